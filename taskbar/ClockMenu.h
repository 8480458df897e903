#pragma once
// The clock's right-click menu.

#include <windows.h>

#include "winhandle/UniqueHandle.h"

enum ClockCommand : UINT {
    CMD_DATE_TIME = 1,
    CMD_OPTIONS = 2,
    CMD_AUTOSTART = 3,
    CMD_EXIT = 4,
    CMD_HOLD_IN_FULL_SCREEN = 5,
    CMD_PAUSE_REMINDERS = 6,
};

// What the menu shows checked or worded by state.
struct ClockMenuState {
    bool autostartOn = false;
    bool holdInFullScreen = true;
    bool remindersPaused = false;
};

// "Date/Time Properties..." (the default, as a double click), "Tickvane Options...", a
// separator, "Hold reminders in full screen" (checked when held), "Pause reminders for an
// hour" or, during a pause, "Resume reminders", a separator, "Start with Windows" (checked
// when on), "Exit".
winhandle::UniqueHMenu BuildClockMenu(const ClockMenuState& state);
