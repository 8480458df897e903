/*
 * Builds a new popup menu from a snapshot of the state and hands its ownership to the caller.
 * Check marks and wording are fixed at that moment, so a state change shows only in a menu built
 * afterwards.
 */
#include "taskbar/ClockMenu.h"

namespace {

UINT CheckedIf(bool on) { return MF_STRING | (on ? MF_CHECKED : MF_UNCHECKED); }

}  // namespace

winhandle::UniqueHMenu BuildClockMenu(const ClockMenuState& state) {
    winhandle::UniqueHMenu menu(::CreatePopupMenu());
    // The caller receives an empty handle when the menu cannot be created.
    if (!menu)
        return menu;
    ::AppendMenuA(menu.get(), MF_STRING, CMD_DATE_TIME, "Date/Time Properties...");
    ::AppendMenuA(menu.get(), MF_STRING, CMD_OPTIONS, "Tickvane Options...");
    ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu.get(), CheckedIf(state.holdInFullScreen), CMD_HOLD_IN_FULL_SCREEN,
                  "Hold reminders in full screen");
    ::AppendMenuA(menu.get(), MF_STRING, CMD_PAUSE_REMINDERS,
                  state.remindersPaused ? "Resume reminders" : "Pause reminders for an hour");
    ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu.get(), CheckedIf(state.autostartOn), CMD_AUTOSTART, "Start with Windows");
    ::AppendMenuA(menu.get(), MF_STRING, CMD_EXIT, "Exit");
    ::SetMenuDefaultItem(menu.get(), CMD_DATE_TIME, FALSE);
    return menu;
}
