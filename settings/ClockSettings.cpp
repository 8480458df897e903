/*
 * Moves the band's settings between a ClockSettings record and one registry key, and copies edited
 * values between records. Each load or save builds its own CProfile, which opens the key at the
 * first value and closes it on return, so calls share no state.
 */
#include "settings/ClockSettings.h"

#include "settings/Profile.h"

void LoadSettings(ClockSettings& settings) {
    CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
    settings.Format = profile.GetString("", "Format", settings.Format);
    settings.Alignment = profile.GetInt("", "Alignment", settings.Alignment);
    // Booleans are read as integers: 0 is false, and any other number is true.
    settings.BoldText = profile.GetBool("", "BoldText", settings.BoldText);
    settings.ShadowText = profile.GetBool("", "ShadowText", settings.ShadowText);
    settings.TrackWorkingTime = profile.GetBool("", "TrackWorkingTime", settings.TrackWorkingTime);
    settings.WorkingSecondsThreshold =
        profile.GetInt("", "WorkingSecondsThreshold", settings.WorkingSecondsThreshold);
    settings.IdleSecondsThreshold =
        profile.GetInt("", "IdleSecondsThreshold", settings.IdleSecondsThreshold);
    settings.ClearWorkingTimeAfterWarning = profile.GetBool(
        "", "ClearWorkingTimeAfterWarning", settings.ClearWorkingTimeAfterWarning);
}

void SaveSettings(const ClockSettings& settings) {
    CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
    profile.WriteString("", "Format", settings.Format);
    profile.WriteInt("", "Alignment", settings.Alignment);
    profile.WriteBool("", "BoldText", settings.BoldText);
    profile.WriteBool("", "ShadowText", settings.ShadowText);
    profile.WriteBool("", "TrackWorkingTime", settings.TrackWorkingTime);
    // Negative numbers survive the round trip: -5 is stored as the DWORD 0xFFFFFFFB and reads back
    // as -5.
    profile.WriteInt("", "WorkingSecondsThreshold", settings.WorkingSecondsThreshold);
}

// A newly editable field must be added both here and in SaveSettings, or its edit is lost.
void TakeEditedSettings(const ClockSettings& edited, ClockSettings& settings) {
    settings.Format = edited.Format;
    settings.Alignment = edited.Alignment;
    settings.BoldText = edited.BoldText;
    settings.ShadowText = edited.ShadowText;
    settings.TrackWorkingTime = edited.TrackWorkingTime;
    settings.WorkingSecondsThreshold = edited.WorkingSecondsThreshold;
}
