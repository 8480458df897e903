#pragma once
// The settings only the taskbar program reads, in the same key as the clock's.

// Field names are the registry value names.
struct TaskbarSettings {
    bool ShowOnAllTaskbars = true;  // read only: set in the store from outside
    int TaskbarClockOffset = 0;     // distance from the taskbar's end, in pixels at 96 DPI
    bool HoldReminderInFullScreen = true;  // written only by the menu item
};

// Fills each field from the store; a value that is missing or unreadable keeps the field's
// current value. An offset below 0 reads as 0.
void LoadTaskbarSettings(TaskbarSettings& settings);
// Writes the offset, which dragging a clock changes; failures are ignored.
void SaveTaskbarClockOffset(const TaskbarSettings& settings);
// Writes the full-screen hold, which its menu item changes; failures are ignored.
void SaveHoldReminderInFullScreen(const TaskbarSettings& settings);
