// The registry script processor against the real registry, in a scratch key of HKCU.

#include "comframework/RegistryScript.h"
#include "winhandle/UniqueHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using comframework::CRegistryScript;
using comframework::QuoteForRegistryScript;
using comframework::RegistryReplacement;

namespace {

// InScratch spells out the same path as nested script keys, so the two must change together.
const char SCRATCH[] = "Software\\TickvaneTests\\RegistryScript";

// Wraps a body in the scratch path: HKCU\Software\TickvaneTests\RegistryScript.
std::string InScratch(const std::string& body) {
    // Every level is marked NoRemove, so unregistering a body leaves the scratch key and its
    // parents in place for the checks that follow.
    return "HKCU\r\n{\r\n\tNoRemove Software\r\n\t{\r\n\t\tNoRemove TickvaneTests\r\n\t\t{\r\n"
           "\t\t\tNoRemove RegistryScript\r\n\t\t\t{\r\n" +
           body + "\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";
}

// An empty sub names the scratch key itself, without a trailing backslash.
std::string Path(const std::string& sub) {
    return sub.empty() ? std::string(SCRATCH) : std::string(SCRATCH) + "\\" + sub;
}

// Any failure to open the key counts as missing, not just its absence.
bool KeyExists(const std::string& sub) {
    winhandle::UniqueHKey key;
    return RegOpenKeyExA(HKEY_CURRENT_USER, Path(sub).c_str(), 0, KEY_READ, key.put()) ==
           ERROR_SUCCESS;
}

// The value's text, or "<missing>".
std::string ReadString(const std::string& sub, const char* name) {
    // One byte is held back from the size, so the text stays terminated. A null name reads the
    // key's default value. Every type is accepted by the call, so that a value of the wrong type
    // is told apart from a missing one.
    char buffer[1024] = {};
    DWORD size = sizeof(buffer) - 1;
    DWORD type = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, Path(sub).c_str(), name, RRF_RT_ANY, &type, buffer, &size) !=
        ERROR_SUCCESS)
        return "<missing>";
    return type == REG_SZ ? std::string(buffer) : "<not a string>";
}

// Creates missing parents as well, so "Kept\\Fresh\\Stale\\Deeper" makes four keys at once. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void CreateKey(const std::string& sub) {
    winhandle::UniqueHKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Path(sub).c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, key.put(), nullptr));
}

class RegistryScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left. The result is ignored because the key is
        // normally absent.
        RegDeleteTreeA(HKEY_CURRENT_USER, SCRATCH);
        CreateKey("");
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TickvaneTests"); }

    // Wraps the body in the scratch path, parses it and then registers or unregisters it. A parse
    // failure returns before either is called.
    HRESULT Run(const std::string& body, bool bRegister,
                const std::vector<RegistryReplacement>& replacements = {}) {
        CRegistryScript script;
        HRESULT hr = script.Parse(InScratch(body), replacements);
        if (FAILED(hr))
            return hr;
        return bRegister ? script.Register() : script.Unregister();
    }
};

// One script for most of the tests: a plain key (Thing.1), a kept parent (Kept) and a key that is
// rebuilt each time (Fresh). Below Fresh are string and number values, a %MODULE% replacement, a
// quoted name with a space and a doubled quote that stands for one.
const char TREE[] =
    "Thing.1 = s 'A thing'\r\n"
    "{\r\n"
    "\tCLSID = s '{01234567-89AB-CDEF-0123-456789ABCDEF}'\r\n"
    "}\r\n"
    "NoRemove Kept\r\n"
    "{\r\n"
    "\tForceRemove Fresh = s 'new'\r\n"
    "\t{\r\n"
    "\t\tForceRemove 'Programmable'\r\n"
    "\t\tInprocServer32 = s '%MODULE%'\r\n"
    "\t\t{\r\n"
    "\t\t\tval ThreadingModel = s 'Apartment'\r\n"
    "\t\t\tval Count = d '42'\r\n"
    "\t\t}\r\n"
    "\t\t'Two Words' = s 'it''s here'\r\n"
    "\t}\r\n"
    "}";

TEST_F(RegistryScriptTest, RegisterWritesKeysValuesAndReplacements) {
    // The replacement lands inside a quoted value, so its own quote has to be doubled:
    // C:\it's\a.dll goes in as C:\it''s\a.dll and is read back below with one quote.
    ASSERT_EQ(S_OK, Run(TREE, true, {{"MODULE", QuoteForRegistryScript("C:\\it's\\a.dll")}}));
    EXPECT_EQ("A thing", ReadString("Thing.1", nullptr));
    EXPECT_EQ("{01234567-89AB-CDEF-0123-456789ABCDEF}", ReadString("Thing.1\\CLSID", nullptr));
    EXPECT_EQ("new", ReadString("Kept\\Fresh", nullptr));
    EXPECT_TRUE(KeyExists("Kept\\Fresh\\Programmable"));
    EXPECT_EQ("C:\\it's\\a.dll", ReadString("Kept\\Fresh\\InprocServer32", nullptr));
    EXPECT_EQ("Apartment", ReadString("Kept\\Fresh\\InprocServer32", "ThreadingModel"));
    // Read directly, because ReadString gives the content of REG_SZ values only. The type filter
    // makes the call fail unless a DWORD was stored.
    DWORD count = 0, size = sizeof(count);
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_CURRENT_USER, Path("Kept\\Fresh\\InprocServer32").c_str(),
                                          "Count", RRF_RT_REG_DWORD, nullptr, &count, &size));
    EXPECT_EQ(42u, count);
    EXPECT_EQ("it's here", ReadString("Kept\\Fresh\\Two Words", nullptr));
}

TEST_F(RegistryScriptTest, ForceRemoveDropsWhatWasThereBefore) {
    // Stale lies inside the ForceRemove key and must go with its own subkey, while Neighbour lies
    // beside that key under the NoRemove parent and must survive.
    CreateKey("Kept\\Fresh\\Stale\\Deeper");
    CreateKey("Kept\\Neighbour");
    ASSERT_EQ(S_OK, Run(TREE, true, {{"MODULE", "m"}}));
    EXPECT_FALSE(KeyExists("Kept\\Fresh\\Stale"));
    EXPECT_TRUE(KeyExists("Kept\\Fresh\\InprocServer32"));
    EXPECT_TRUE(KeyExists("Kept\\Neighbour"));
}

TEST_F(RegistryScriptTest, UnregisterRemovesTheTreeButKeepsNoRemoveAndForeignSubkeys) {
    ASSERT_EQ(S_OK, Run(TREE, true, {{"MODULE", "m"}}));
    // Created after registration and named nowhere in the script, so Fresh still has a subkey when
    // its turn to be removed comes.
    CreateKey("Kept\\Fresh\\Foreign");
    ASSERT_EQ(S_OK, Run(TREE, false, {{"MODULE", "m"}}));
    EXPECT_FALSE(KeyExists("Thing.1"));
    EXPECT_TRUE(KeyExists("Kept"));
    // A key with a subkey the script does not name stays, and so does its value...
    EXPECT_TRUE(KeyExists("Kept\\Fresh\\Foreign"));
    EXPECT_EQ("new", ReadString("Kept\\Fresh", nullptr));
    // ...while the listed subkeys beneath it are gone.
    EXPECT_FALSE(KeyExists("Kept\\Fresh\\InprocServer32"));
    EXPECT_FALSE(KeyExists("Kept\\Fresh\\Programmable"));
    EXPECT_FALSE(KeyExists("Kept\\Fresh\\Two Words"));
}

TEST_F(RegistryScriptTest, UnregisterDeletesListedNamedValuesOfKeptKeys) {
    ASSERT_EQ(S_OK, Run(TREE, true, {{"MODULE", "m"}}));
    // Here the foreign subkey sits one level deeper and keeps InprocServer32 itself alive. The key
    // stays, but the named value the script lists for it must still be deleted.
    CreateKey("Kept\\Fresh\\InprocServer32\\Foreign");
    ASSERT_EQ(S_OK, Run(TREE, false, {{"MODULE", "m"}}));
    EXPECT_TRUE(KeyExists("Kept\\Fresh\\InprocServer32"));
    EXPECT_EQ("<missing>", ReadString("Kept\\Fresh\\InprocServer32", "ThreadingModel"));
}

// Nothing was registered first, so every key in the script is absent. That must count as success,
// so that unregistering can be repeated.
TEST_F(RegistryScriptTest, UnregisterOfMissingKeysSucceeds) {
    EXPECT_EQ(S_OK, Run(TREE, false, {{"MODULE", "m"}}));
    EXPECT_TRUE(KeyExists(""));
}

// The whole of TREE is valid and comes first, so Thing.1 and Kept\Fresh are written before the
// second Kept block fails on a name of 300 characters; the registry's limit is 255.
TEST_F(RegistryScriptTest, FailurePartWayRemovesWhatWasWritten) {
    // A key name longer than the registry allows fails after the first keys are written.
    std::string body = std::string(TREE) + "\r\nNoRemove Kept\r\n{\r\n\t'" + std::string(300, 'x') +
                       "' = s 'too long'\r\n}";
    // Exists before the run, so the cleanup must not take it along, even though it lies under a
    // key the script names.
    CreateKey("Kept\\Neighbour");
    HRESULT hr = Run(body, true, {{"MODULE", "m"}});
    // Any failure code will do here; what matters is the state of the registry afterwards.
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_FALSE(KeyExists("Thing.1"));
    EXPECT_FALSE(KeyExists("Kept\\Fresh"));
    EXPECT_TRUE(KeyExists("Kept\\Neighbour"));
}

struct BadScript {
    const char* what;
    std::string text;
};

// Needs no fixture or scratch key, because the rows go through Parse alone and neither Register
// nor Unregister is called.
TEST(RegistryScriptParse, MalformedScriptsFailBeforeWritingAnything) {
    const BadScript rows[] = {
        {"unknown root", "HKXX\r\n{\r\n}\r\n"},
        {"missing open brace", "HKCU\r\n\tKey = s 'v'\r\n}\r\n"},
        {"missing close brace", "HKCU\r\n{\r\n\tKey = s 'v'\r\n"},
        {"unterminated quote", "HKCU\r\n{\r\n\tKey = s 'v\r\n}\r\n"},
        {"unknown value type", "HKCU\r\n{\r\n\tKey = q 'v'\r\n}\r\n"},
        {"unquoted value", "HKCU\r\n{\r\n\tKey = s v\r\n}\r\n"},
        {"bad number", "HKCU\r\n{\r\n\tKey = d 'x1'\r\n}\r\n"},
        {"value without name", "HKCU\r\n{\r\n\tKey\r\n\t{\r\n\t\tval = s 'v'\r\n\t}\r\n}\r\n"},
        {"unknown replacement", "HKCU\r\n{\r\n\tKey = s '%NOPE%'\r\n}\r\n"},
        {"unclosed replacement", "HKCU\r\n{\r\n\tKey = s '%MODULE'\r\n}\r\n"},
        {"flag without key", "HKCU\r\n{\r\n\tForceRemove\r\n}\r\n"},
    };
    for (const BadScript& row : rows) {
        CRegistryScript script;
        // MODULE is supplied for every row, so the two replacement rows fail for their own
        // reasons: NOPE is not in the list, and '%MODULE' has no closing percent sign.
        EXPECT_EQ(E_FAIL, script.Parse(row.text, {{"MODULE", "m"}})) << row.what;
    }
}

TEST(RegistryScriptParse, PercentPairIsAPercentSign) {
    CRegistryScript script;
    // The replacement list is empty, so the pair would be refused as an unknown name if it were
    // read as a replacement with nothing between the signs.
    EXPECT_EQ(S_OK, script.Parse("HKCU\r\n{\r\n\tKey = s '100%%'\r\n}\r\n", {}));
}

struct QuoteRow {
    const char* in;
    const char* out;
};

// Each quote is doubled on its own, wherever it stands: a pair of quotes becomes four, not left as
// if it were already escaped. Backslashes and empty text pass through unchanged.
TEST(RegistryScriptQuote, DoublesEverySingleQuote) {
    const QuoteRow rows[] = {
        {"", ""}, {"C:\\a.dll", "C:\\a.dll"}, {"'", "''"}, {"C:\\it's\\o'k.dll", "C:\\it''s\\o''k.dll"},
        {"''", "''''"},
    };
    for (const QuoteRow& row : rows)
        EXPECT_EQ(row.out, QuoteForRegistryScript(row.in)) << row.in;
}

}  // namespace
