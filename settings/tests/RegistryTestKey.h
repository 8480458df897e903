#pragma once
// Test-side access to the registry through the plain API, independent of CProfile.

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace settings_tests {

// A value as the registry holds it (narrow view, as RegQueryValueExA gives it).
struct RawValue {
    DWORD type = REG_NONE;
    std::string bytes;
};

bool operator==(const RawValue& a, const RawValue& b);
// Type and bytes in hex, for failure messages.
void PrintTo(const RawValue& value, std::ostream* os);
// Bytes in hex, for failure messages about binary text.
std::string HexBytes(const std::string& bytes);

// Bytes of a REG_DWORD / little-endian 32-bit value.
std::string DwordBytes(DWORD value);

// Deletes the key (with everything below it) when made and when it goes, so each test
// starts from nothing and leaves nothing behind.
class RegistryTestKey {
public:
    explicit RegistryTestKey(std::string path, HKEY root = HKEY_CURRENT_USER);
    ~RegistryTestKey();
    RegistryTestKey(const RegistryTestKey&) = delete;
    RegistryTestKey& operator=(const RegistryTestKey&) = delete;

    const std::string& Path() const { return m_path; }
    HKEY Root() const { return m_root; }

private:
    HKEY m_root;
    std::string m_path;
};

// The test's own key under HKCU\Software\TickvaneTests, named after the running test.
std::string TestKeyPath();

bool KeyExists(HKEY root, const std::string& path);
bool DeleteKeyTree(HKEY root, const std::string& path);
// Creates the key when missing. Returns whether the value was written.
bool SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const std::string& bytes);
// False when the key or value is missing.
bool GetRawValue(HKEY root, const std::string& path, const std::string& name, RawValue& value);
// Names of the values in the key, in the registry's order; empty when the key is missing.
std::vector<std::string> ValueNames(HKEY root, const std::string& path);

}  // namespace settings_tests
