/*
 * Reads, writes and deletes settings values through the registry API alone. The paths hang below
 * HKEY_CURRENT_USER, so the override in force at the time of a call decides which registry it
 * touches.
 */
#include "testsupport/SettingsKey.h"

#include <windows.h>

#include "winhandle/UniqueHandle.h"

namespace testsupport {

namespace {

// A null or empty section means the settings key itself; "Clock" gives
// Software\Zembrel\TickvaneXP\Clock.
std::string SectionPath(const char* section) {
    return section && *section ? std::string(SETTINGS_SUBKEY) + "\\" + section
                               : std::string(SETTINGS_SUBKEY);
}

}  // namespace

void DeleteSettingsKey() { ::RegDeleteTreeA(HKEY_CURRENT_USER, SETTINGS_SUBKEY); }

bool ReadStoredInt(const char* section, const char* name, int* pValue) {
    const std::string path = SectionPath(section);
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type filter makes a value that is not a REG_DWORD fail like a missing one. *pValue is
    // written only on success, so a caller's default survives.
    if (::RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                       &size) != ERROR_SUCCESS)
        return false;
    *pValue = static_cast<int>(value);
    return true;
}

void StoreInt(const char* section, const char* name, int value) {
    const std::string path = SectionPath(section);
    winhandle::UniqueHKey key;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          key.put(), nullptr) != ERROR_SUCCESS)
        return;
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF, and ReadStoredInt turns it back into
    // -1.
    const DWORD data = static_cast<DWORD>(value);
    ::RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                     sizeof(data));
}

// The stored size includes the terminating zero, as REG_SZ expects: "abc" takes 4 bytes.
void StoreString(const char* name, const std::string& value) {
    winhandle::UniqueHKey key;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_SUBKEY, 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return;
    ::RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
}

}  // namespace testsupport
