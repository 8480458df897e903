#pragma once
// The clock's settings key as tests see it, through the plain registry API (in the test
// program's private registry).

#include <string>

namespace testsupport {

// HKCU\Software\Zembrel\TickvaneXP, without the leading backslash.
inline constexpr char SETTINGS_SUBKEY[] = "Software\\Zembrel\\TickvaneXP";

// Deletes the settings key with everything below it.
void DeleteSettingsKey();
// A DWORD of the settings key, or of its sub-key section when section is not empty; false
// when missing.
bool ReadStoredInt(const char* section, const char* name, int* pValue);
// Writes a DWORD there, creating the key.
void StoreInt(const char* section, const char* name, int value);
// Writes a REG_SZ into the settings key itself, creating it.
void StoreString(const char* name, const std::string& value);

}  // namespace testsupport
