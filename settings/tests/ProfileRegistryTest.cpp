/*
 * Checks CProfile on the registry, comparing it with raw reads and writes made through the test
 * helpers. The tables cover how base and section form a key path, which paths are refused, how
 * stored bytes of various types are read, and what each write stores. The last tests cover the
 * state a profile carries between calls: it keeps one key open, reuses it while the section stays
 * the same and lets it go on a change of section or on CloseKey. Opening a key creates it if it is
 * missing, even for a read, and several checks depend on that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>

#include "settings/Profile.h"
#include "settings/tests/RegistryTestKey.h"
#include "testsupport/PrivateRegistry.h"
#include "winhandle/UniqueHandle.h"

using namespace settings_tests;

// Stops the build if the destructor is no longer virtual, since deleting a derived object through
// a CProfile pointer would then be undefined.
static_assert(std::has_virtual_destructor_v<CProfile>);

namespace {

// No row stores this number or the text below, so a result equal to one of them can only be the
// default.
constexpr int INT_DEFAULT = -7777;
const char STRING_DEFAULT[] = "<default>";

// Takes the size separately so that zero bytes inside or at the end survive; Bytes("hello", 6)
// includes the terminator.
std::string Bytes(const char* data, size_t size) {
    return std::string(data, size);
}

// '@' in a row stands for the running test's own key path.
std::string Expand(const char* pattern, const std::string& testKey) {
    // With a test key of K, the pattern \@\Base becomes \K\Base. The tables need this because the
    // key path is known only while a test runs.
    std::string text;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '@')
            text += testKey;
        else
            text += *p;
    }
    return text;
}

class ProfileRegistryTest : public ::testing::Test {
protected:
    // The path is made for the running test, and the tests below expect the key not to exist until
    // something creates it.
    RegistryTestKey m_key{TestKeyPath()};
    const std::string& Key() const { return m_key.Path(); }
};

// --- where the values go ---------------------------------------------------------------

struct PathRow {
    const char* base;
    const char* section;
    const char* key;  // below HKCU
};

class ProfilePathTest : public ProfileRegistryTest,
                        public ::testing::WithParamInterface<PathRow> {};

// Writes through the profile and looks in the expected key, then places a value there and reads it
// through the profile. Both directions must therefore agree on the same key.
TEST_P(ProfilePathTest, WritesAndReadsTheNormalisedKey) {
    const PathRow& row = GetParam();
    const std::string key = Expand(row.key, Key());
    CProfile profile(Expand(row.base, Key()), true, FALSE);

    EXPECT_TRUE(profile.WriteInt(Expand(row.section, Key()), "Written", 42));
    RawValue value;
    ASSERT_TRUE(GetRawValue(HKEY_CURRENT_USER, key, "Written", value)) << key;
    EXPECT_EQ(value, (RawValue{REG_DWORD, DwordBytes(42)}));

    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, key, "Placed", REG_SZ, Bytes("there", 6)));
    EXPECT_EQ(profile.GetString(Expand(row.section, Key()), "Placed", STRING_DEFAULT), "there");
}

INSTANTIATE_TEST_SUITE_P(Rows, ProfilePathTest, ::testing::Values(
    PathRow{"\\@\\Base", "", "@\\Base"},
    PathRow{"\\@\\Base", "TooltipDlg", "@\\Base\\TooltipDlg"},
    PathRow{"@\\Base", "Sec", "@\\Base\\Sec"},
    PathRow{"\\@\\Base\\", "Sec", "@\\Base\\Sec"},
    PathRow{"@\\Base\\", "", "@\\Base"},
    PathRow{"\\", "@\\Sec", "@\\Sec"},
    PathRow{"", "@\\Sec", "@\\Sec"},
    PathRow{"\\@", "Deep\\Er", "@\\Deep\\Er"}));

// With base and section both empty the profile hands out the root itself.
TEST_F(ProfileRegistryTest, EmptyBaseAndSectionAddressTheRootKey) {
    // Brings the test's key into being, so that the loop has something to open below the root.
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, Key(), "Marker", REG_DWORD, DwordBytes(1)));
    for (const char* base : {"\\", ""}) {
        SCOPED_TRACE(base);
        CProfile profile(base, true, FALSE);
        // The handle stays with the profile, which keeps it for reuse, so the test does not close
        // it.
        const HKEY root = profile.OpenSection("");
        ASSERT_NE(root, nullptr);
        winhandle::UniqueHKey child;
        // Opening the test's path relative to this handle succeeds only if the handle really is
        // the root where the marker was placed.
        EXPECT_EQ(::RegOpenKeyExA(root, Key().c_str(), 0, KEY_READ, child.put()), ERROR_SUCCESS);
    }
}

// The third constructor argument selects HKEY_LOCAL_MACHINE when TRUE and HKEY_CURRENT_USER when
// FALSE.
TEST_F(ProfileRegistryTest, LocalMachineRootIsUsedWhenAsked) {
    if (!testsupport::RunningUnderWine())
        GTEST_SKIP() << "writes the machine's own registry; runs only under Wine";
    // The fixture's own key lies under HKEY_CURRENT_USER, so the same path under the other root
    // needs a guard of its own.
    RegistryTestKey machineKey(Key(), HKEY_LOCAL_MACHINE);
    {
        CProfile profile("\\" + Key(), true, TRUE);
        EXPECT_TRUE(profile.WriteInt("", "Machine", 5));
        EXPECT_EQ(profile.GetInt("", "Machine", INT_DEFAULT), 5);
    }
    RawValue value;
    EXPECT_TRUE(GetRawValue(HKEY_LOCAL_MACHINE, Key(), "Machine", value));
    EXPECT_EQ(value, (RawValue{REG_DWORD, DwordBytes(5)}));
    // Shows that the value did not also end up under the current user.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key()));
}

// A path the registry refuses: only one of two leading backslashes is dropped.
struct BadPathRow {
    const char* base;
    const char* section;
};

class ProfileBadPathTest : public ProfileRegistryTest,
                           public ::testing::WithParamInterface<BadPathRow> {};

// A key that cannot be opened is not reported by the read functions, which just return the
// default; only OpenSection and the writes show the failure.
TEST_P(ProfileBadPathTest, ReadsGiveDefaultsAndWritesFail) {
    const BadPathRow& row = GetParam();
    CProfile profile(Expand(row.base, Key()), true, FALSE);
    const std::string section = Expand(row.section, Key());

    EXPECT_EQ(profile.OpenSection(section), nullptr);
    EXPECT_EQ(profile.GetString(section, "Name", STRING_DEFAULT), STRING_DEFAULT);
    EXPECT_EQ(profile.GetInt(section, "Name", INT_DEFAULT), INT_DEFAULT);
    // Asking with both defaults shows that the answer follows the default and is not a fixed
    // value.
    EXPECT_TRUE(profile.GetBool(section, "Name", true));
    EXPECT_FALSE(profile.GetBool(section, "Name", false));
    EXPECT_FALSE(profile.WriteString(section, "Name", "x"));
    EXPECT_FALSE(profile.WriteInt(section, "Name", 1));
    EXPECT_FALSE(profile.WriteBool(section, "Name", true));
    // Closing succeeds although the open failed, because there is no key to close.
    EXPECT_TRUE(profile.CloseKey());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Key()));

    // A failed open leaves the profile closed, not stuck: another section still opens.
    if (row.base[0] == '\0') {
        // Only an empty base allows this step: there the bad backslash came from the section,
        // while a bad base would spoil the path of any section.
        EXPECT_TRUE(profile.WriteInt(Key(), "Name", 3));
        EXPECT_EQ(profile.GetInt(Key(), "Name", INT_DEFAULT), 3);
    }
}

// Two leading backslashes in the base leave \K after one is dropped. In the last row the backslash
// belongs to the section, where none is dropped.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileBadPathTest, ::testing::Values(
    BadPathRow{"\\\\@", ""},
    BadPathRow{"\\\\@", "Sec"},
    BadPathRow{"", "\\@"}));

// --- reading values placed with the plain API ------------------------------------------

struct ReadRow {
    const char* label;
    DWORD type;
    std::string bytes;
    std::string text;    // GetString
    bool intRead;        // false: GetInt gives the default
    int number;          // GetInt when intRead
};

// GoogleTest picks this up by argument type and prints the label instead of the row's bytes.
void PrintTo(const ReadRow& row, std::ostream* os) {
    *os << row.label;
}

class ProfileReadTest : public ProfileRegistryTest,
                        public ::testing::WithParamInterface<ReadRow> {};

TEST_P(ProfileReadTest, TakesTheStoredBytes) {
    const ReadRow& row = GetParam();
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, Key(), "Value", row.type, row.bytes));
    RawValue stored;
    ASSERT_TRUE(GetRawValue(HKEY_CURRENT_USER, Key(), "Value", stored));
    // Whether a number can be read depends on the byte count, so a terminator added by the
    // platform would turn the row into a different case.
    ASSERT_EQ(stored.bytes.size(), row.bytes.size()) << "the platform changed the stored size";

    CProfile profile("\\" + Key(), true, FALSE);
    const std::string text = profile.GetString("", "Value", STRING_DEFAULT);
    EXPECT_EQ(text.size(), row.text.size());
    // Compared through EXPECT_TRUE so that a mismatch shows the bytes in hex and does not print up
    // to a megabyte of text twice.
    EXPECT_TRUE(text == row.text) << HexBytes(text);

    const int expected = row.intRead ? row.number : INT_DEFAULT;
    EXPECT_EQ(profile.GetInt("", "Value", INT_DEFAULT), expected);
    // A readable number must give the same flag under both defaults, while an unreadable one must
    // give back whichever default was passed.
    EXPECT_EQ(profile.GetBool("", "Value", true), row.intRead ? row.number != 0 : true);
    EXPECT_EQ(profile.GetBool("", "Value", false), row.intRead ? row.number != 0 : false);
}

// 65535 characters and a terminator make exactly 64 KB. Registry text is expected whole at this
// size and at 1 MB, unlike text from an INI file, which is cut at 4095 characters.
const std::string BIG_TEXT(65535, 'x');
const std::string HUGE_TEXT(1 << 20, 'h');

// Numbers are taken in little-endian order with missing high bytes as zero: the bytes 34 12 give
// 0x1234. The big-endian type gets no special treatment, so its bytes 00 00 00 01 give 0x01000000
// and not 1. Four bytes with the top bit set come out negative.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileReadTest, ::testing::Values(
    ReadRow{"sz", REG_SZ, Bytes("hello", 6), "hello", false, 0},
    ReadRow{"sz number", REG_SZ, Bytes("1800", 5), "1800", false, 0},
    ReadRow{"sz empty", REG_SZ, Bytes("", 1), "", true, 0},
    ReadRow{"sz no bytes", REG_SZ, Bytes("", 0), "", true, 0},
    ReadRow{"sz of 4 bytes", REG_SZ, Bytes("abc", 4), "abc", true, 0x00636261},
    ReadRow{"sz of 3 bytes", REG_SZ, Bytes("ab", 3), "ab", true, 0x00006261},
    ReadRow{"sz without terminator", REG_SZ, Bytes("abc", 3), "abc", true, 0x00636261},
    ReadRow{"sz of 64 KB", REG_SZ, BIG_TEXT + '\0', BIG_TEXT, false, 0},
    ReadRow{"sz of 64 KB without terminator", REG_SZ, BIG_TEXT, BIG_TEXT, false, 0},
    ReadRow{"sz of 1 MB", REG_SZ, HUGE_TEXT + '\0', HUGE_TEXT, false, 0},
    ReadRow{"dword 1800", REG_DWORD, DwordBytes(1800), "\x08\x07", true, 1800},
    ReadRow{"dword 0x31", REG_DWORD, DwordBytes(0x31), "1", true, 0x31},
    ReadRow{"dword 0", REG_DWORD, DwordBytes(0), "", true, 0},
    ReadRow{"dword 2", REG_DWORD, DwordBytes(2), "\x02", true, 2},
    ReadRow{"dword -1", REG_DWORD, DwordBytes(0xFFFFFFFF), "\xff\xff\xff\xff", true, -1},
    ReadRow{"dword INT_MIN", REG_DWORD, DwordBytes(0x80000000), "", true, INT_MIN},
    ReadRow{"dword INT_MAX", REG_DWORD, DwordBytes(0x7FFFFFFF), "\xff\xff\xff\x7f", true, INT_MAX},
    ReadRow{"big-endian dword", REG_DWORD_BIG_ENDIAN, Bytes("\0\0\0\x01", 4), "", true, 0x01000000},
    ReadRow{"binary 0 bytes", REG_BINARY, "", "", true, 0},
    ReadRow{"binary 1 byte", REG_BINARY, "\x85", "\x85", true, 0x85},
    ReadRow{"binary 2 bytes", REG_BINARY, "\x34\x12", "\x34\x12", true, 0x1234},
    ReadRow{"binary 3 bytes", REG_BINARY, "\x01\x02\x83", "\x01\x02\x83", true, 0x830201},
    ReadRow{"binary 4 bytes", REG_BINARY, "\x01\x02\x03\x84", "\x01\x02\x03\x84", true,
            -2080177663 /* 0x84030201 */},
    ReadRow{"binary 5 bytes", REG_BINARY, "\x01\x02\x03\x04\x05", "\x01\x02\x03\x04\x05", false, 0},
    ReadRow{"binary zero inside", REG_BINARY, Bytes("ab\0cd", 5), "ab", false, 0},
    ReadRow{"qword", REG_QWORD, Bytes("\x05\0\0\0\0\0\0\0", 8), "\x05", false, 0},
    ReadRow{"multi sz", REG_MULTI_SZ, Bytes("a\0b\0", 5), "a", false, 0},
    ReadRow{"expand sz", REG_EXPAND_SZ, Bytes("%TEMP%", 7), "%TEMP%", false, 0},
    ReadRow{"none of 4 bytes", REG_NONE, DwordBytes(9), "\x09", true, 9}));

// Reading a section that does not exist creates its key but stores no value in it, so a read is
// not free of effects on the registry.
TEST_F(ProfileRegistryTest, MissingValueGivesDefaultAndLeavesTheKeyCreated) {
    CProfile profile("\\" + Key(), true, FALSE);
    EXPECT_EQ(profile.GetString("Sec", "Missing", STRING_DEFAULT), STRING_DEFAULT);
    EXPECT_EQ(profile.GetString("Sec", "Missing", ""), "");
    EXPECT_EQ(profile.GetInt("Sec", "Missing", INT_DEFAULT), INT_DEFAULT);
    EXPECT_TRUE(profile.GetBool("Sec", "Missing", true));
    EXPECT_FALSE(profile.GetBool("Sec", "Missing", false));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Key() + "\\Sec"));
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, Key() + "\\Sec").empty());
}

// --- writing values and reading them with the plain API --------------------------------

struct WriteRow {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything; each reaches
    // its data through constants and the profile passed in.
    void (*write)(CProfile&);
    RawValue stored;
};

void PrintTo(const WriteRow& row, std::ostream* os) {
    *os << row.label;
}

class ProfileWriteTest : public ProfileRegistryTest,
                         public ::testing::WithParamInterface<WriteRow> {};

TEST_P(ProfileWriteTest, StoresTypeAndBytes) {
    const WriteRow& row = GetParam();
    // Something of another type first: a write replaces it whole.
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, Key(), "Value", REG_BINARY, "\x01\x02\x03\x04\x05"));
    {
        // The profile is destroyed before the raw read, so the check does not depend on its open
        // handle.
        CProfile profile("\\" + Key(), true, FALSE);
        row.write(profile);
    }
    RawValue value;
    ASSERT_TRUE(GetRawValue(HKEY_CURRENT_USER, Key(), "Value", value));
    // Compares type and bytes, so neither REG_BINARY nor any of the five old bytes may remain.
    EXPECT_EQ(value, row.stored);
}

// Strings are stored with their terminator, an empty one as a single zero byte, and flags as the
// DWORD 1 or 0. The last row writes under VALUE and must replace the existing Value, because value
// names ignore letter case.
INSTANTIATE_TEST_SUITE_P(Rows, ProfileWriteTest, ::testing::Values(
    WriteRow{"string", [](CProfile& p) { EXPECT_TRUE(p.WriteString("", "Value", "hello")); },
             {REG_SZ, Bytes("hello", 6)}},
    WriteRow{"empty string", [](CProfile& p) { EXPECT_TRUE(p.WriteString("", "Value", "")); },
             {REG_SZ, Bytes("", 1)}},
    WriteRow{"string of 64 KB",
             [](CProfile& p) { EXPECT_TRUE(p.WriteString("", "Value", BIG_TEXT)); },
             {REG_SZ, BIG_TEXT + '\0'}},
    WriteRow{"int 1800", [](CProfile& p) { EXPECT_TRUE(p.WriteInt("", "Value", 1800)); },
             {REG_DWORD, DwordBytes(1800)}},
    WriteRow{"int -1", [](CProfile& p) { EXPECT_TRUE(p.WriteInt("", "Value", -1)); },
             {REG_DWORD, DwordBytes(0xFFFFFFFF)}},
    WriteRow{"int INT_MIN", [](CProfile& p) { EXPECT_TRUE(p.WriteInt("", "Value", INT_MIN)); },
             {REG_DWORD, DwordBytes(0x80000000)}},
    WriteRow{"int INT_MAX", [](CProfile& p) { EXPECT_TRUE(p.WriteInt("", "Value", INT_MAX)); },
             {REG_DWORD, DwordBytes(0x7FFFFFFF)}},
    WriteRow{"bool true", [](CProfile& p) { EXPECT_TRUE(p.WriteBool("", "Value", true)); },
             {REG_DWORD, DwordBytes(1)}},
    WriteRow{"bool false", [](CProfile& p) { EXPECT_TRUE(p.WriteBool("", "Value", false)); },
             {REG_DWORD, DwordBytes(0)}},
    WriteRow{"name in other case",
             [](CProfile& p) { EXPECT_TRUE(p.WriteInt("", "VALUE", 7)); },
             {REG_DWORD, DwordBytes(7)}}));

// The stored values are an empty string, a negative number and false, which a reader could easily
// mistake for missing ones. The defaults differ from all three, so such a mistake would show.
TEST_F(ProfileRegistryTest, WrittenValuesReadBackThroughANewProfile) {
    {
        CProfile writer("\\" + Key(), true, FALSE);
        EXPECT_TRUE(writer.WriteString("Sec", "Text", ""));
        EXPECT_TRUE(writer.WriteInt("Sec", "Number", -1800));
        EXPECT_TRUE(writer.WriteBool("Sec", "Flag", false));
    }
    CProfile reader("\\" + Key(), true, FALSE);
    EXPECT_EQ(reader.GetString("Sec", "Text", STRING_DEFAULT), "");
    EXPECT_EQ(reader.GetInt("Sec", "Number", INT_DEFAULT), -1800);
    EXPECT_FALSE(reader.GetBool("Sec", "Flag", true));
}

// --- the open key and its reuse --------------------------------------------------------

// A key deleted from outside while the profile holds it open stays deleted as long as the
// profile keeps using that handle; a fresh open would create it again.
TEST_F(ProfileRegistryTest, SameSectionInAnyLetterCaseReusesTheOpenKey) {
    const std::string section = Key() + "\\TooltipDlg";
    ASSERT_TRUE(SetRawValue(HKEY_CURRENT_USER, section, "Left", REG_DWORD, DwordBytes(10)));
    // With an empty base the section is the whole path below the root, so the test can switch
    // between unrelated keys using one profile.
    CProfile profile("", true, FALSE);
    const HKEY opened = profile.OpenSection(section);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(profile.GetInt(section, "Left", INT_DEFAULT), 10);

    // Deletes the key behind the profile's back. The handle stays open, but reads and writes
    // through it fail from now on.
    ASSERT_TRUE(DeleteKeyTree(HKEY_CURRENT_USER, section));
    std::string otherCase = section;
    // Changes only ASCII letters; digits and backslashes keep their value.
    for (char& c : otherCase)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);

    for (const std::string& name : {section, otherCase}) {
        SCOPED_TRACE(name);
        // The same handle for both spellings shows that section names are compared without regard
        // to case and that no new open took place.
        EXPECT_EQ(profile.OpenSection(name), opened);
        EXPECT_EQ(profile.GetInt(name, "Left", INT_DEFAULT), INT_DEFAULT);
        EXPECT_EQ(profile.GetString(name, "Left", STRING_DEFAULT), STRING_DEFAULT);
        EXPECT_FALSE(profile.WriteInt(name, "Left", 11));
        EXPECT_FALSE(profile.WriteString(name, "Left", "x"));
        // Had either call opened the section again, the key would exist once more.
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, section));
    }

    // Another section closes the stale key; coming back opens (and creates) it afresh.
    EXPECT_EQ(profile.GetInt(Key() + "\\Other", "Left", INT_DEFAULT), INT_DEFAULT);
    EXPECT_TRUE(profile.WriteInt(section, "Left", 12));
    RawValue value;
    ASSERT_TRUE(GetRawValue(HKEY_CURRENT_USER, section, "Left", value));
    EXPECT_EQ(value, (RawValue{REG_DWORD, DwordBytes(12)}));
}

// Unlike the deletion in the test before, this one happens after CloseKey, so the profile holds no
// stale handle and the next write succeeds.
TEST_F(ProfileRegistryTest, CloseKeyForgetsTheKeySoTheNextReadOpensAfresh) {
    CProfile profile("\\" + Key(), true, FALSE);
    EXPECT_TRUE(profile.CloseKey());  // nothing open yet
    EXPECT_EQ(profile.GetInt("Sec", "Missing", INT_DEFAULT), INT_DEFAULT);
    // The read above found no value but created the key, which the profile now holds open.
    ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, Key() + "\\Sec"));

    EXPECT_TRUE(profile.CloseKey());
    ASSERT_TRUE(DeleteKeyTree(HKEY_CURRENT_USER, Key()));
    // Must open the section again and create both the test's key and Sec, since the whole tree was
    // deleted.
    EXPECT_TRUE(profile.WriteInt("Sec", "Placed", 4));
    // Finds the value through another spelling of the section just used.
    EXPECT_EQ(profile.GetInt("SEC", "Placed", INT_DEFAULT), 4);
    EXPECT_TRUE(profile.CloseKey());
    // Closing twice in a row succeeds, so callers need not track whether a key is open.
    EXPECT_TRUE(profile.CloseKey());
}

}  // namespace
