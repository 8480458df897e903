#pragma once
// "Start with Windows": the user's Run value that starts the program at sign-in.

#include <string>

// Below HKEY_CURRENT_USER.
inline constexpr char RUN_KEY_PATH[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char RUN_VALUE_NAME[] = "Tickvane";
inline constexpr char AUTOSTART_OPTION[] = "--autostart";

// The program's quoted path followed by " --autostart".
std::string AutoStartCommand(const std::string& programPath);
// True when the Run value holds exactly AutoStartCommand(programPath) (letter case aside).
bool IsAutoStartOn(const std::string& programPath);
// Writes or removes the Run value; true when the registry now says what was asked.
bool SetAutoStart(const std::string& programPath, bool on);
// This program's own path.
std::string ProgramPath();
