// The text colour from the visual style's colour-scheme name.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "window/ThemeTextColor.h"

namespace {

constexpr char THEME_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";

// Puts back the prefix's own ColorName when the test ends.
class ColorNameGuard {
public:
    // A missing value, or one that is not a string, leaves m_bHad false, and the destructor then
    // deletes ColorName instead of writing an empty one.
    ColorNameGuard() {
        char value[256] = {};
        DWORD size = sizeof(value);
        m_bHad = ::RegGetValueA(HKEY_CURRENT_USER, THEME_KEY, "ColorName", RRF_RT_REG_SZ, nullptr,
                                value, &size) == ERROR_SUCCESS;
        m_strValue = value;
    }
    ~ColorNameGuard() {
        if (m_bHad)
            Set(m_strValue.c_str());
        else
            Set(nullptr);
    }
    // Null deletes the value while "" stores an empty string, so the two remain separate cases.
    static void Set(const char* name) {
        HKEY key = nullptr;
        // Opens the key or creates it when absent, so the test also runs where no theme was ever
        // set.
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, THEME_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr) != ERROR_SUCCESS)
            return;
        // REG_SZ data includes the terminating null, hence the + 1: "Blue" is stored as 5 bytes.
        if (name)
            ::RegSetValueExA(key, "ColorName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                             static_cast<DWORD>(std::string(name).size() + 1));
        else
            ::RegDeleteValueA(key, "ColorName");
        ::RegCloseKey(key);
    }

private:
    bool m_bHad = false;
    std::string m_strValue;
};

struct ColorCase {
    const char* name;  // null: no value
    COLORREF expected;
};

TEST(ThemeTextColorTest, SchemeNames) {
    // Black is expected just for the exact spellings "HomeStead" and "Metallic"; a change of case,
    // another name, an empty name or no value gives white.
    const ColorCase cases[] = {
        {"HomeStead", RGB(0, 0, 0)},       {"Metallic", RGB(0, 0, 0)},
        {"homestead", RGB(255, 255, 255)}, {"METALLIC", RGB(255, 255, 255)},
        {"NormalColor", RGB(255, 255, 255)}, {"Blue", RGB(255, 255, 255)},
        {"", RGB(255, 255, 255)},          {nullptr, RGB(255, 255, 255)},
    };
    // Must be built before the first Set, or it would save a test name as the user's own.
    ColorNameGuard guard;
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "<none>");
        ColorNameGuard::Set(c.name);
        EXPECT_EQ(c.expected, GetThemeTextColor());
    }
}

}  // namespace
