/*
 * Checks CProfile when its second constructor argument is false, which makes it work on an INI
 * file instead of the registry. The fixture derives a file path from the running test's name; the
 * tests fill that file directly and read it through a profile, or write through a profile and
 * inspect the file. The last test makes sure that this mode leaves the registry alone.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "settings/Profile.h"
#include "settings/tests/RegistryTestKey.h"

using namespace settings_tests;

namespace {

// Neither default appears as a stored value, so getting one back shows that nothing was read.
const char STRING_DEFAULT[] = "<default>";
constexpr int INT_DEFAULT = -7777;

// A file that cannot be opened gives an empty string, so the caller's search for a line then
// fails.
std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
            text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this helper; the calling test carries on.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// An INI file of the test's own in the current directory, removed before and after.
class ProfileIniTest : public ::testing::Test {
protected:
    ProfileIniTest() {
        char dir[MAX_PATH];
        ::GetCurrentDirectoryA(MAX_PATH, dir);
        // Parameterised tests have a slash in their name, which a file name cannot hold:
        // ReadsTheFilesKeys/0 gives settings_ReadsTheFilesKeys_0.ini.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        // The path is complete because the Windows INI functions look for a bare file name in the
        // Windows directory.
        m_path = std::string(dir) + "\\settings_" + name + ".ini";
        ::DeleteFileA(m_path.c_str());
    }
    ~ProfileIniTest() override { ::DeleteFileA(m_path.c_str()); }

    std::string m_path;
};

const std::string LONG_TEXT(5000, 'y');

// Text that is not a number is expected as 0, not as the default; only an empty or missing value
// gives INT_DEFAULT.
struct IniReadRow {
    const char* name;
    const char* text;  // GetString with STRING_DEFAULT
    int number;        // GetInt with INT_DEFAULT
};

// GoogleTest finds this by argument type and shows the row's name instead of its raw bytes.
void PrintTo(const IniReadRow& row, std::ostream* os) {
    *os << row.name;
}

class ProfileIniReadTest : public ProfileIniTest,
                           public ::testing::WithParamInterface<IniReadRow> {};

TEST_P(ProfileIniReadTest, ReadsTheFilesKeys) {
    const IniReadRow& row = GetParam();
    // The first section repeats the key Text with another value, so a read that ignored the
    // section would return "wrong".
    WriteFile(m_path,
              "[Other]\r\nText=wrong\r\n"
              "[Clock]\r\nText=hello\r\nNumber=1800\r\nNegative=-1\r\nZero=0\r\nEmpty=\r\n");
    CProfile profile(m_path, false, FALSE);
    EXPECT_EQ(profile.GetString("Clock", row.name, STRING_DEFAULT), row.text);
    EXPECT_EQ(profile.GetInt("Clock", row.name, INT_DEFAULT), row.number);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfileIniReadTest, ::testing::Values(
    IniReadRow{"Text", "hello", 0},
    IniReadRow{"Number", "1800", 1800},
    IniReadRow{"Negative", "-1", -1},
    IniReadRow{"Zero", "0", 0},
    IniReadRow{"Empty", "", INT_DEFAULT},  // the platform gives the default for an empty value
    IniReadRow{"Missing", STRING_DEFAULT, INT_DEFAULT}));

// The defaults for Two and Zero are the opposite of the expected results, so a default cannot pass
// for a value that was read.
TEST_F(ProfileIniTest, BooleansAreNonZeroNumbers) {
    WriteFile(m_path, "[Clock]\r\nTwo=2\r\nZero=0\r\n");
    CProfile profile(m_path, false, FALSE);
    EXPECT_TRUE(profile.GetBool("Clock", "Two", false));
    EXPECT_FALSE(profile.GetBool("Clock", "Zero", true));
    EXPECT_TRUE(profile.GetBool("Clock", "Missing", true));
    EXPECT_FALSE(profile.GetBool("Clock", "Missing", false));
}

TEST_F(ProfileIniTest, LongTextIsCutToTheBuffer) {
    WriteFile(m_path, "[Clock]\r\nLong=" + LONG_TEXT + "\r\n");
    CProfile profile(m_path, false, FALSE);
    // 4095 characters and a terminating zero make up 4096 bytes; the rest of the 5000 is dropped
    // without an error.
    EXPECT_EQ(profile.GetString("Clock", "Long", STRING_DEFAULT), LONG_TEXT.substr(0, 4095));
}

TEST_F(ProfileIniTest, WritesDecimalText) {
    {
        CProfile profile(m_path, false, FALSE);
        EXPECT_TRUE(profile.WriteString("Clock", "Text", "hello"));
        EXPECT_TRUE(profile.WriteInt("Clock", "Number", -1));
        EXPECT_TRUE(profile.WriteBool("Clock", "Yes", true));
        EXPECT_TRUE(profile.WriteBool("Clock", "No", false));
    }
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());  // flush
    const std::string file = ReadFile(m_path);
    // Looks for each line anywhere in the file, so neither order nor spacing between lines
    // matters.
    for (const char* line : {"[Clock]", "Text=hello", "Number=-1", "Yes=1", "No=0"})
        EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;

    CProfile reader(m_path, false, FALSE);
    EXPECT_EQ(reader.GetString("Clock", "Text", STRING_DEFAULT), "hello");
    EXPECT_EQ(reader.GetInt("Clock", "Number", INT_DEFAULT), -1);
    EXPECT_TRUE(reader.GetBool("Clock", "Yes", false));
    EXPECT_FALSE(reader.GetBool("Clock", "No", true));
}

// A leading backslash is part of a file path (the current drive's root), not dropped.
TEST_F(ProfileIniTest, FilePathIsUsedUnchanged) {
    ASSERT_GT(m_path.size(), 2u);
    ASSERT_EQ(m_path[1], ':');
    // Turns C:\dir\a.ini into \dir\a.ini. Both name the same file because m_path was built from
    // the current directory and so lies on the current drive.
    const std::string driveRelative = m_path.substr(2);
    ASSERT_EQ(driveRelative[0], '\\');
    {
        CProfile profile(driveRelative, false, FALSE);
        EXPECT_TRUE(profile.WriteInt("Clock", "Number", 5));
    }
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, driveRelative.c_str());
    EXPECT_NE(ReadFile(m_path).find("Number=5"), std::string::npos);
}

TEST_F(ProfileIniTest, OpensNoRegistryKey) {
    // Shaped like a registry base path, so a profile that ignored its mode would create this key.
    // OpenSection must give null, and closing with nothing open still succeeds.
    const std::string path = "\\" + TestKeyPath();
    RegistryTestKey key(TestKeyPath());
    CProfile profile(path, false, FALSE);
    EXPECT_EQ(profile.OpenSection(""), nullptr);
    EXPECT_EQ(profile.GetInt("", "Number", INT_DEFAULT), INT_DEFAULT);
    EXPECT_TRUE(profile.CloseKey());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, TestKeyPath()));
}

}  // namespace
