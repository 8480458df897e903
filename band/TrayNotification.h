#pragma once
// Tells the shell that desk band registrations changed, so that the taskbar's Toolbars menu
// lists (or drops) the band at once instead of after its next background refresh.

// Best effort: true when the shell took the call. Under a shell without the tray band
// service (Windows before Vista, Wine) nothing happens.
bool NotifyDeskBandRegistrationChanged() noexcept;
