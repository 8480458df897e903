/*
 * Gives tests raw access to the registry through narrow Win32 calls that take a root and a path
 * and report failure by return value, not by assertion. A value travels as its type plus its exact
 * bytes, which operator== compares and PrintTo renders when an expectation fails. RegistryTestKey
 * wipes its subtree when constructed and again when destroyed, but does not create the key;
 * SetRawValue does that on the first write.
 */
#include "settings/tests/RegistryTestKey.h"

#include <gtest/gtest.h>

#include <utility>

#include "winhandle/UniqueHandle.h"

namespace settings_tests {

bool operator==(const RawValue& a, const RawValue& b) {
    return a.type == b.type && a.bytes == b.bytes;
}

std::string HexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Bounds the output: 40 bytes come out as 32 hex pairs followed by "... (40 bytes)".
    const size_t shown = bytes.size() < 32 ? bytes.size() : 32;
    for (size_t i = 0; i < shown; ++i) {
        // Plain char may be signed, and a byte such as 0xE9 would then be negative and index
        // before the table.
        const auto b = static_cast<unsigned char>(bytes[i]);
        text += digits[b >> 4];
        text += digits[b & 0xF];
        text += ' ';
    }
    if (shown < bytes.size())
        text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

void PrintTo(const RawValue& value, std::ostream* os) {
    *os << "{type " << value.type << ", " << value.bytes.size() << " bytes: "
        << HexBytes(value.bytes) << "}";
}

std::string DwordBytes(DWORD value) {
    std::string bytes(4, '\0');
    // Least significant byte first, so 48 gives 30 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

RegistryTestKey::RegistryTestKey(std::string path, HKEY root)
    : m_root(root), m_path(std::move(path)) {
    DeleteKeyTree(m_root, m_path);
}

RegistryTestKey::~RegistryTestKey() {
    DeleteKeyTree(m_root, m_path);
}

std::string TestKeyPath() {
    // Null outside a running test, so this may only be called while one runs.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A backslash would split the name into a further key level.
    for (char& c : name)
        if (c == '\\')
            c = '_';
    return "Software\\TickvaneTests\\" + name;
}

bool KeyExists(HKEY root, const std::string& path) {
    winhandle::UniqueHKey key;
    return ::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

bool DeleteKeyTree(HKEY root, const std::string& path) {
    const LONG rc = ::RegDeleteTreeA(root, path.c_str());
    // A key that was not there counts as deleted, so deleting twice succeeds.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type,
                 const std::string& bytes) {
    winhandle::UniqueHKey key;
    if (::RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                          nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return false;
    // The registry adds a terminator to a string whose count leaves it out when a zero byte
    // follows the counted data; a non-zero byte there keeps the bytes exactly as given.
    std::string data = bytes + 'X';
    // The count leaves out the extra byte: it is there to be looked at, not stored.
    return ::RegSetValueExA(key.get(), name.c_str(), 0, type,
                            reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool GetRawValue(HKEY root, const std::string& path, const std::string& name, RawValue& value) {
    winhandle::UniqueHKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return false;
    DWORD cb = 0;
    // Asks for type and size only; the data is fetched once the buffer has that size.
    if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &value.type, nullptr, &cb) !=
        ERROR_SUCCESS)
        return false;
    value.bytes.assign(cb, '\0');
    // An empty value is complete already, its type having come with the size.
    if (cb == 0)
        return true;
    // The size is checked again because the value could change between the two calls.
    return ::RegQueryValueExA(key.get(), name.c_str(), nullptr, &value.type,
                              reinterpret_cast<BYTE*>(&value.bytes[0]), &cb) == ERROR_SUCCESS &&
           cb == value.bytes.size();
}

std::vector<std::string> ValueNames(HKEY root, const std::string& path) {
    std::vector<std::string> names;
    winhandle::UniqueHKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        // Room for the longest value name, 16383 characters, and its terminator. The call
        // overwrites cch with the name's length, so it has to be set afresh each round.
        char name[16384];
        DWORD cch = sizeof(name);
        if (::RegEnumValueA(key.get(), i, name, &cch, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, cch);
    }
    return names;
}

}  // namespace settings_tests
