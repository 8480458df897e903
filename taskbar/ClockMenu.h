#pragma once
// The clock's right-click menu.

#include <windows.h>

#include "winhandle/UniqueHandle.h"

enum ClockCommand : UINT {
    CMD_DATE_TIME = 1,
    CMD_OPTIONS = 2,
    CMD_AUTOSTART = 3,
    CMD_EXIT = 4,
};

// "Date/Time Properties..." (the default, as a double click), "Tickvane Options...", a
// separator, "Start with Windows" (checked when autostartOn), "Exit".
winhandle::UniqueHMenu BuildClockMenu(bool autostartOn);
