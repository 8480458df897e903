/*
 * Turns starting at sign-in on and off through one registry value of the current user.
 * SetAutoStart writes or deletes it, and IsAutoStartOn compares it with the same AutoStartCommand
 * text, so a value naming another path reads as off.
 */
#include "taskbar/AutoStart.h"

#include <windows.h>

#include <vector>

#include "winhandle/UniqueHandle.h"

std::string AutoStartCommand(const std::string& programPath) {
    // The quotes keep a path with spaces in one piece, as in "C:\My Apps\clock.exe" --autostart.
    return "\"" + programPath + "\" " + AUTOSTART_OPTION;
}

bool IsAutoStartOn(const std::string& programPath) {
    winhandle::UniqueHKey key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExA(key.get(), RUN_VALUE_NAME, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0 || size > 4096)
        return false;
    // The spare zero byte ends the string even when the value was stored without a terminator.
    std::vector<char> buffer(size + 1, '\0');
    if (::RegQueryValueExA(key.get(), RUN_VALUE_NAME, nullptr, &type,
                           reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return false;
    // Paths compare without regard to case, as the file system does.
    return ::lstrcmpiA(buffer.data(), AutoStartCommand(programPath).c_str()) == 0;
}

bool SetAutoStart(const std::string& programPath, bool on) {
    winhandle::UniqueHKey key;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, nullptr, 0,
                          KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS)
        return false;
    if (!on) {
        // A value that is already absent is as good as one just removed.
        const LONG result = ::RegDeleteValueA(key.get(), RUN_VALUE_NAME);
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    const std::string command = AutoStartCommand(programPath);
    // The size of a REG_SZ value includes its terminator, hence the extra byte.
    return ::RegSetValueExA(key.get(), RUN_VALUE_NAME, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(command.c_str()),
                            static_cast<DWORD>(command.size() + 1)) == ERROR_SUCCESS;
}

std::string ProgramPath() {
    char path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // Zero means failure and a full buffer means a truncated path; both give an empty string.
    return length && length < sizeof path ? std::string(path, length) : std::string();
}
