/*
 * Moves the taskbar settings between TaskbarSettings and the registry through a CProfile that
 * lives for one call. Loading passes each field's current content as the default, while each save
 * function writes a single value and leaves the others alone.
 */
#include "settings/TaskbarSettings.h"

#include "settings/ClockSettings.h"
#include "settings/Profile.h"

void LoadTaskbarSettings(TaskbarSettings& settings) {
    CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
    settings.ShowOnAllTaskbars =
        profile.GetBool("", "ShowOnAllTaskbars", settings.ShowOnAllTaskbars);
    const int offset = profile.GetInt("", "TaskbarClockOffset", settings.TaskbarClockOffset);
    // A stored -5 becomes 0 and 40 stays 40; no upper bound is applied here.
    settings.TaskbarClockOffset = offset < 0 ? 0 : offset;
    settings.HoldReminderInFullScreen =
        profile.GetBool("", "HoldReminderInFullScreen", settings.HoldReminderInFullScreen);
}

void SaveTaskbarClockOffset(const TaskbarSettings& settings) {
    CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
    profile.WriteInt("", "TaskbarClockOffset", settings.TaskbarClockOffset);
}

void SaveHoldReminderInFullScreen(const TaskbarSettings& settings) {
    CProfile profile(SETTINGS_KEY_PATH, true, FALSE);
    profile.WriteBool("", "HoldReminderInFullScreen", settings.HoldReminderInFullScreen);
}
