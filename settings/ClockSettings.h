#pragma once
// The band's settings record and its place in the registry.

#include <string>

// Below HKEY_CURRENT_USER; the values sit directly in this key.
inline constexpr char SETTINGS_KEY_PATH[] = "\\Software\\Zembrel\\TickvaneXP";

// Field names are the registry value names.
struct ClockSettings {
    // The \n is the two characters backslash and n: the formatter's line break.
    std::string Format = "%a %#m/%#d\\n%#I:%M %p";
    int Alignment = 1;  // 0 left, 1 centre, 2 right
    bool BoldText = true;
    bool ShadowText = true;
    int IdleSecondsThreshold = 30;  // read only: set in the store from outside
    int WorkingSecondsThreshold = 1800;
    bool TrackWorkingTime = true;
    bool ClearWorkingTimeAfterWarning = true;  // read only: set in the store from outside
};

// Fills each field from the store; a value that is missing or unreadable keeps the field's
// current value.
void LoadSettings(ClockSettings& settings);
// Writes the six fields the options dialog edits; failures are ignored.
void SaveSettings(const ClockSettings& settings);
// Takes those six fields from edited into settings; the two read-only ones stay.
void TakeEditedSettings(const ClockSettings& edited, ClockSettings& settings);
