#pragma once
// The band window carries this window property while it exists, so that another program can
// tell that the clock already shows as a toolbar in the taskbar.

inline constexpr char BAND_WINDOW_PROPERTY[] = "Tickvane.BandWindow";
