#include "taskbar/ClockMenu.h"

winhandle::UniqueHMenu BuildClockMenu(bool autostartOn) {
    winhandle::UniqueHMenu menu(::CreatePopupMenu());
    if (!menu)
        return menu;
    ::AppendMenuA(menu.get(), MF_STRING, CMD_DATE_TIME, "Date/Time Properties...");
    ::AppendMenuA(menu.get(), MF_STRING, CMD_OPTIONS, "Tickvane Options...");
    ::AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu.get(), MF_STRING | (autostartOn ? MF_CHECKED : MF_UNCHECKED), CMD_AUTOSTART,
                  "Start with Windows");
    ::AppendMenuA(menu.get(), MF_STRING, CMD_EXIT, "Exit");
    ::SetMenuDefaultItem(menu.get(), CMD_DATE_TIME, FALSE);
    return menu;
}
