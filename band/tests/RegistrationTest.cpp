// Registration of the built DLL: through the exports called directly, in the test program's
// private registry, and through regsvr32, in the registry of the build's Wine prefix.

#include "band/Guids.h"
#include "band/tests/TestDll.h"
#include "band/tests/TrayDeskBandRecorder.h"
#include "testsupport/PrivateRegistry.h"
#include "winhandle/UniqueHandle.h"

#include <gtest/gtest.h>

#include <oleauto.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using comframework::ComPtr;

namespace {

const char DESKBAND_CATEGORY[] = "{00021492-0000-0000-C000-000000000046}";

std::string ClsidKey() {
    return "CLSID\\" + GuidText(CLSID_Tickvane);
}

// Any failure to open the key counts as absent, not just a missing one. The handle is closed when
// key leaves scope.
bool KeyExists(const std::string& path) {
    winhandle::UniqueHKey key;
    return RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// The REG_SZ value, "<missing>" when there is none, "<type N>" for another type.
std::string ReadValue(const std::string& path, const char* name) {
    winhandle::UniqueHKey key;
    // A key that cannot be opened gets a marker of its own, so a row that expects "<missing>"
    // passes only when the key is there and has no such value.
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return "<no key>";
    char buffer[1024] = {};
    // One byte is held back from the zero-filled buffer, so at most 1023 bytes are read and the
    // text ends in a null even when the stored value has none.
    DWORD size = sizeof(buffer) - 1;
    DWORD type = 0;
    // A value too long for the buffer fails here too and reads as "<missing>".
    if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return "<missing>";
    if (type != REG_SZ)
        return "<type " + std::to_string(type) + ">";
    return std::string(buffer);
}

// Creates missing parent keys as well. A failed ASSERT marks the test as failed but returns only
// from this helper.
void CreateKey(const std::string& path) {
    winhandle::UniqueHKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                             nullptr, key.put(), nullptr));
}

// Every key, default value and named value beneath path, one per line, in registry order.
void DumpTree(HKEY parent, const std::string& name, const std::string& indent, std::string& out) {
    winhandle::UniqueHKey key;
    // A key that cannot be opened adds no line, so its absence shows as a difference between two
    // dumps.
    if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return;
    out += indent + name + "\n";
    for (DWORD i = 0;; ++i) {
        char valueName[256] = {};
        // The call overwrites both sizes with the lengths it found, so they are set afresh for
        // each value; otherwise a short value would shrink the room for the next.
        DWORD nameSize = sizeof(valueName);
        char data[1024] = {};
        DWORD dataSize = sizeof(data) - 1;
        DWORD type = 0;
        // Any error ends the loop, normally the one that says there are no more values.
        if (RegEnumValueA(key.get(), i, valueName, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data),
                          &dataSize) != ERROR_SUCCESS)
            break;
        // A REG_SZ value has type 1, so a line reads "  [ThreadingModel]=1:Apartment"; the default
        // value has an empty name and gives "[]=1:" and its text.
        out += indent + "  [" + valueName + "]=" + std::to_string(type) + ":" + data + "\n";
    }
    for (DWORD i = 0;; ++i) {
        char subkey[256] = {};
        DWORD size = sizeof(subkey);
        if (RegEnumKeyExA(key.get(), i, subkey, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // Two more spaces for each level keep the nesting visible, so a key that moved to another
        // parent changes the dump.
        DumpTree(key.get(), subkey, indent + "  ", out);
    }
}

// Joins the four trees that registration writes into one text, so that two states of the registry
// can be compared with a single string comparison.
std::string DumpRegistration() {
    std::string out;
    DumpTree(HKEY_CLASSES_ROOT, "Zembrel.TickvaneXP.1", "", out);
    DumpTree(HKEY_CLASSES_ROOT, "Zembrel.TickvaneXP", "", out);
    DumpTree(HKEY_CLASSES_ROOT, ClsidKey(), "", out);
    DumpTree(HKEY_CLASSES_ROOT, "TypeLib\\" + GuidText(LIBID_TICKVANELib), "", out);
    return out;
}

// Keeps a path with spaces together as one argument on the command line.
std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

struct ValueRow {
    std::string path;
    const char* name;  // null: the default value
    std::string expected;
};

// The keys and values that registration writes, for a module at modulePath.
std::vector<ValueRow> ExpectedValues(const std::string& modulePath) {
    const std::string clsid = GuidText(CLSID_Tickvane);
    const std::string key = ClsidKey();
    // Rows that expect "<missing>" stand for keys that must exist without a default value, such as
    // Programmable. The module's path appears twice, for the server and for the type library.
    return {
        {"Zembrel.TickvaneXP.1", nullptr, "Tickvane XP"},
        {"Zembrel.TickvaneXP.1\\CLSID", nullptr, clsid},
        {"Zembrel.TickvaneXP", nullptr, "Tickvane XP"},
        {"Zembrel.TickvaneXP\\CLSID", nullptr, clsid},
        {"Zembrel.TickvaneXP\\CurVer", nullptr, "Zembrel.TickvaneXP.1"},
        {key, nullptr, "Tickvane XP"},
        {key + "\\ProgID", nullptr, "Zembrel.TickvaneXP.1"},
        {key + "\\VersionIndependentProgID", nullptr, "Zembrel.TickvaneXP"},
        {key + "\\Programmable", nullptr, "<missing>"},
        {key + "\\InprocServer32", nullptr, modulePath},
        {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {key + "\\TypeLib", nullptr, GuidText(LIBID_TICKVANELib)},
        {key + "\\Implemented Categories\\" + DESKBAND_CATEGORY, nullptr, "<missing>"},
        {"TypeLib\\" + GuidText(LIBID_TICKVANELib) + "\\1.0\\0\\win64", nullptr, modulePath},
    };
}

void ExpectRegisteredAt(const std::string& modulePath) {
    for (const ValueRow& row : ExpectedValues(modulePath)) {
        EXPECT_TRUE(KeyExists(row.path)) << row.path;
        EXPECT_EQ(row.expected, ReadValue(row.path, row.name)) << row.path << " " << (row.name ? row.name : "");
    }
}

std::string TrayClassKey() {
    return "CLSID\\" + GuidText(CLSID_TrayDeskBand);
}

// Registers band_tray_recorder.dll (beside the test program) as the shell's tray band service
// for the life of the object, then removes its class key. The test holds the DLL loaded, so its
// counts survive COM letting go of it.
class CTrayRecorderRegistration {
public:
    // Each step that fails reports it and returns early, leaving the members to tell how far it
    // came. Ready() then gives false, and the destructor undoes only what was done.
    CTrayRecorderRegistration() {
        const std::string path = TestProgramDir() + "band_tray_recorder.dll";
        m_module = LoadLibraryA(path.c_str());
        if (!m_module) {
            ADD_FAILURE() << "cannot load " << path << ": error " << GetLastError();
            return;
        }
        auto stateFn = reinterpret_cast<TrayRecorderStateFn>(
            reinterpret_cast<void*>(GetProcAddress(m_module, "RecorderState")));
        if (!stateFn) {
            ADD_FAILURE() << "no export RecorderState";
            return;
        }
        m_state = stateFn();
        // A class that is already registered belongs to someone else. Returning while
        // m_bRegistered is still false keeps the destructor from deleting it.
        if (KeyExists(TrayClassKey())) {
            ADD_FAILURE() << TrayClassKey() << " exists already";
            return;
        }
        winhandle::UniqueHKey key;
        const std::string server = TrayClassKey() + "\\InprocServer32";
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, server.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            key.put(), nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot create " << server;
            return;
        }
        // Set as soon as the key exists, before its values are written, so that the destructor
        // removes the key whatever happens to them.
        m_bRegistered = true;
        // The size of a REG_SZ value includes its terminating null, hence the 1 added to the
        // length; sizeof(model) below counts it already.
        RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
        // Both: the stand-in is reached directly from either kind of apartment.
        const char model[] = "Both";
        RegSetValueExA(key.get(), "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model),
                       sizeof(model));
    }
    ~CTrayRecorderRegistration() {
        if (m_bRegistered)
            RegDeleteTreeA(HKEY_CLASSES_ROOT, TrayClassKey().c_str());
        if (m_module)
            FreeLibrary(m_module);
    }
    // A copy would delete the key and free the module a second time.
    CTrayRecorderRegistration(const CTrayRecorderRegistration&) = delete;
    CTrayRecorderRegistration& operator=(const CTrayRecorderRegistration&) = delete;

    bool Ready() const { return m_bRegistered && m_state; }
    // Valid only when Ready() is true, and only during the life of this object, which keeps the
    // DLL loaded.
    TrayRecorderState& State() { return *m_state; }

private:
    HMODULE m_module = nullptr;
    TrayRecorderState* m_state = nullptr;
    bool m_bRegistered = false;
};

// What CoCreateInstance of the shell's tray band service gives in a fresh single-threaded
// apartment.
HRESULT CreateTrayDeskBand() {
    // This value stays if COM cannot be initialised on the thread, so such a failure is not taken
    // for an answer of the service.
    HRESULT hr = E_UNEXPECTED;
    // A thread of its own leaves the apartment of the calling thread alone. It is joined at once,
    // so the captured hr outlives it.
    std::thread([&] {
        if (FAILED(CoInitialize(nullptr)))
            return;
        ComPtr<ITrayDeskBand> tray;
        hr = CoCreateInstance(CLSID_TrayDeskBand, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_ITrayDeskBand, tray.PutVoid());
        // The interface has to go before CoUninitialize, which may unload the server that
        // implements it.
        tray.Reset();
        CoUninitialize();
    }).join();
    return hr;
}

// Clears away what an earlier run may have left before each test and unregisters again after it,
// so a test may leave the band registered when it ends or fails.
class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, dll.Module());
        (void)dll.DllUnregisterServer();
        // Unregistering leaves a class key that still has a foreign subkey, and the tests could
        // not tell such a leftover from their own result.
        ASSERT_FALSE(KeyExists(ClsidKey()));
    }
    void TearDown() override { (void)dll.DllUnregisterServer(); }

    CTestDll& dll = CTestDll::Get();
};

// regsvr32 and COM's class lookup work in another process or outside the overridable keys,
// so these tests use the machine's own registry: only that of a Wine prefix.
class MachineRegistrationTest : public RegistrationTest {
protected:
    void SetUp() override {
        // The skip returns from SetUp with m_real still null, which TearDown takes as the sign
        // that nothing was set up.
        if (!testsupport::RunningUnderWine())
            GTEST_SKIP() << "registers the DLL for the whole machine; runs only under Wine";
        ASSERT_NE(nullptr, testsupport::PrivateRegistry::Current());
        // Has to come before the base SetUp, which already unregisters the DLL and must do so in
        // the registry the test will use.
        m_real = std::make_unique<testsupport::PrivateRegistry::RealRegistryScope>(
            *testsupport::PrivateRegistry::Current());
        RegistrationTest::SetUp();
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp; without this check it would unregister the DLL
        // although the test never ran.
        if (m_real)
            RegistrationTest::TearDown();
        // Released after the base TearDown, so that the cleanup still reaches the same registry as
        // the test.
        m_real.reset();
    }

private:
    std::unique_ptr<testsupport::PrivateRegistry::RealRegistryScope> m_real;
};

TEST_F(MachineRegistrationTest, Regsvr32WritesTheKeysAndTheTypeLibrary) {
    // regsvr32 ends with 0 only when DllRegisterServer succeeded.
    ASSERT_EQ(0, RunAndWait("regsvr32.exe /s " + Quoted(dll.Path())));
    ExpectRegisteredAt(dll.Path());

    ComPtr<ITypeLib> typeLib;
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_TICKVANELib, 1, 0, 0, typeLib.Put()));
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(S_OK, typeLib->GetLibAttr(&attr));
    EXPECT_TRUE(InlineIsEqualGUID(LIBID_TICKVANELib, attr->guid));
    EXPECT_EQ(0u, attr->lcid);
    EXPECT_EQ(SYS_WIN64, attr->syskind);
    EXPECT_EQ(1, attr->wMajorVerNum);
    EXPECT_EQ(0, attr->wMinorVerNum);
    // The library owns this structure, so it goes back through ReleaseTLibAttr; the type
    // attributes below go back to their type in the same way.
    typeLib->ReleaseTLibAttr(attr);

    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(CLSID_Tickvane, coclass.Put()));
    TYPEATTR* typeAttr = nullptr;
    ASSERT_EQ(S_OK, coclass->GetTypeAttr(&typeAttr));
    EXPECT_EQ(TKIND_COCLASS, typeAttr->typekind);
    EXPECT_TRUE(typeAttr->wTypeFlags & TYPEFLAG_FCANCREATE);
    EXPECT_EQ(1, typeAttr->cImplTypes);
    coclass->ReleaseTypeAttr(typeAttr);

    BSTR name = nullptr, doc = nullptr;
    // The index -1 asks for the library's own name and description instead of those of one of its
    // types.
    ASSERT_EQ(S_OK, typeLib->GetDocumentation(-1, &name, &doc, nullptr, nullptr));
    EXPECT_STREQ(L"TICKVANELib", name);
    EXPECT_STREQ(L"Tickvane XP 1.0 Type Library", doc);
    // The two strings belong to the caller once the call has returned.
    SysFreeString(name);
    SysFreeString(doc);

    // The shell creates the band from its registration.
    ComPtr<IDeskBand> band;
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    // EXPECT and not ASSERT: a failure must not return from the test before CoUninitialize has
    // balanced CoInitialize.
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_Tickvane, nullptr, CLSCTX_INPROC_SERVER, IID_IDeskBand, band.PutVoid()));
    // Releases the band while COM is still initialised on this thread.
    band.Reset();
    CoUninitialize();
}

TEST_F(RegistrationTest, RegisteringTwiceEqualsOnceAndRebuildsTheClassKey) {
    ASSERT_EQ(S_OK, dll.DllRegisterServer());
    ExpectRegisteredAt(dll.Path());
    std::string once = DumpRegistration();
    // A subkey that registration does not write. It must be gone after the second run, which shows
    // that the class key is built anew and not just written over.
    CreateKey(ClsidKey() + "\\Stale");
    ASSERT_EQ(S_OK, dll.DllRegisterServer());
    EXPECT_FALSE(KeyExists(ClsidKey() + "\\Stale"));
    EXPECT_EQ(once, DumpRegistration());
}

enum class Apartment { None, Single, Multi };

struct NotificationRow {
    const char* what;
    bool recorder;        // the stand-in is registered as the shell's service
    HRESULT shellResult;  // what it answers
    Apartment apartment;  // of the thread that calls the exports
};

// What one register-and-unregister run on a new thread saw.
struct NotificationRun {
    // The starting values match none of the expectations, so a thread that returns early because
    // COM could not be initialised makes the row fail.
    HRESULT registered = E_UNEXPECTED;
    HRESULT unregistered = E_UNEXPECTED;
    LONG callsAfterRegister = -1;
    LONG callsAfterUnregister = -1;
    std::string registry;         // after registering
    HRESULT comAfterwards = E_UNEXPECTED;  // CoInitialize(Ex) on the thread after both calls
};

// COM finds the stand-in for the shell's tray band service only in the machine's registry:
// the prefix's, under Wine; on Windows that class belongs to the system and is never touched.
TEST_F(MachineRegistrationTest, RegisteringAndUnregisteringTellTheShellBestEffort) {
    // Wine has no tray band service; the rows without the stand-in rely on that.
    ASSERT_EQ(REGDB_E_CLASSNOTREG, CreateTrayDeskBand());

    // The rows cross the presence of the service with the state of COM on the calling thread; the
    // last one has the service answer with a failure, which must not reach the result of either
    // export.
    const NotificationRow rows[] = {
        {"no service, no COM on the thread", false, S_OK, Apartment::None},
        {"no service, single-threaded apartment", false, S_OK, Apartment::Single},
        {"service, no COM on the thread", true, S_OK, Apartment::None},
        {"service, single-threaded apartment", true, S_OK, Apartment::Single},
        {"service, multithreaded apartment", true, S_OK, Apartment::Multi},
        {"service that fails the call", true, E_FAIL, Apartment::None},
    };
    std::string registryWithoutService;
    for (const auto& row : rows) {
        CTrayRecorderRegistration* recorder = nullptr;
        std::unique_ptr<CTrayRecorderRegistration> owner;
        if (row.recorder) {
            owner = std::make_unique<CTrayRecorderRegistration>();
            recorder = owner.get();
            ASSERT_TRUE(recorder->Ready()) << row.what;
            recorder->State() = {0, 0, row.shellResult};
        }
        auto calls = [&] { return recorder ? recorder->State().registrationChanged : 0; };

        NotificationRun run;
        // COM is initialised for each thread separately, so a new thread per row gives a known
        // starting state. The join before the checks makes the captured variables safe to read.
        std::thread([&] {
            HRESULT init = S_OK;
            if (row.apartment == Apartment::Single)
                init = CoInitialize(nullptr);
            else if (row.apartment == Apartment::Multi)
                init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            if (FAILED(init))
                return;
            run.registered = dll.DllRegisterServer();
            run.callsAfterRegister = calls();
            // Taken between the two calls, while the band is registered.
            run.registry = DumpRegistration();
            run.unregistered = dll.DllUnregisterServer();
            run.callsAfterUnregister = calls();
            // The exports leave the thread's COM as they found it: S_OK when they were not
            // initialised before, S_FALSE when the thread's own apartment is still there.
            run.comAfterwards = row.apartment == Apartment::Multi
                                    ? CoInitializeEx(nullptr, COINIT_MULTITHREADED)
                                    : CoInitialize(nullptr);
            // S_FALSE counts as success and needs a CoUninitialize as well; the second one below
            // balances the row's own initialisation.
            if (SUCCEEDED(run.comAfterwards))
                CoUninitialize();
            if (row.apartment != Apartment::None)
                CoUninitialize();
        }).join();

        EXPECT_EQ(S_OK, run.registered) << row.what;
        EXPECT_EQ(S_OK, run.unregistered) << row.what;
        // One notification for each export: the count is 1 after registering and 2 after
        // unregistering, also in the row where the service fails the call.
        EXPECT_EQ(row.recorder ? 1 : 0, run.callsAfterRegister) << row.what;
        EXPECT_EQ(row.recorder ? 2 : 0, run.callsAfterUnregister) << row.what;
        if (recorder) {
            EXPECT_EQ(0, recorder->State().otherCalls) << row.what;
        }
        EXPECT_EQ(row.apartment == Apartment::None ? S_OK : S_FALSE, run.comAfterwards) << row.what;
        // Telling the shell, or failing to, writes nothing of the band's.
        if (registryWithoutService.empty())
            registryWithoutService = run.registry;
        // The first row supplies the reference and so compares equal to itself; the five later
        // rows are measured against it.
        EXPECT_EQ(registryWithoutService, run.registry) << row.what;
        EXPECT_FALSE(KeyExists(ClsidKey())) << row.what;
        owner.reset();
        EXPECT_FALSE(KeyExists(TrayClassKey())) << row.what;
    }
    ASSERT_EQ(S_OK, dll.DllRegisterServer());
    ExpectRegisteredAt(dll.Path());
    EXPECT_EQ(registryWithoutService, DumpRegistration());
}

struct UnregisterRow {
    const char* what;
    bool regsvr32;
    // Adds a key below the class key that registration did not write, as another program might.
    bool foreignSubkey;
};

// Registers the band, unregisters it by the way the row names and checks what is left. It is a
// free function so that tests of both fixtures can run it.
void ExpectUnregisterRemovesOnlyWhatTheScriptOwns(CTestDll& dll, const UnregisterRow& row) {
    ASSERT_EQ(S_OK, dll.DllRegisterServer()) << row.what;
    if (row.foreignSubkey)
        CreateKey(ClsidKey() + "\\Foreign");
    if (row.regsvr32) {
        EXPECT_EQ(0, RunAndWait("regsvr32.exe /u /s " + Quoted(dll.Path()))) << row.what;
    } else {
        EXPECT_EQ(S_OK, dll.DllUnregisterServer()) << row.what;
    }
    EXPECT_FALSE(KeyExists("Zembrel.TickvaneXP.1")) << row.what;
    EXPECT_FALSE(KeyExists("Zembrel.TickvaneXP")) << row.what;
    // The parent key is shared by all classes and has to survive.
    EXPECT_TRUE(KeyExists("CLSID")) << row.what;
    // The class key may stay only when it still holds the foreign subkey: in that row both are
    // left while InprocServer32 is gone, and in the others the class key goes too.
    EXPECT_EQ(row.foreignSubkey, KeyExists(ClsidKey())) << row.what;
    EXPECT_EQ(row.foreignSubkey, KeyExists(ClsidKey() + "\\Foreign")) << row.what;
    EXPECT_FALSE(KeyExists(ClsidKey() + "\\InprocServer32")) << row.what;
    EXPECT_FALSE(KeyExists(ClsidKey() + "\\Implemented Categories")) << row.what;
    EXPECT_FALSE(KeyExists("TypeLib\\" + GuidText(LIBID_TICKVANELib) + "\\1.0")) << row.what;
    ComPtr<ITypeLib> typeLib;
    EXPECT_NE(S_OK, LoadRegTypeLib(LIBID_TICKVANELib, 1, 0, 0, typeLib.Put())) << row.what;
    // Removes the foreign subkey, which unregistering leaves in place; otherwise the next SetUp
    // would find the class key and fail.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ClsidKey().c_str());
}

TEST_F(RegistrationTest, UnregisterRemovesOnlyWhatTheScriptOwns) {
    const UnregisterRow rows[] = {
        {"export", false, false},
        {"export, class key with a foreign subkey", false, true},
    };
    for (const auto& row : rows)
        ExpectUnregisterRemovesOnlyWhatTheScriptOwns(dll, row);
}

TEST_F(MachineRegistrationTest, Regsvr32UnregisterRemovesOnlyWhatTheScriptOwns) {
    ExpectUnregisterRemovesOnlyWhatTheScriptOwns(dll, {"regsvr32 /u", true, false});
}

TEST_F(MachineRegistrationTest, ModulePathWithAQuoteIsWrittenOnce) {
    char temp[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, temp));
    // The folder name has two apostrophes. ExpectRegisteredAt compares the whole path, so an
    // apostrophe that was doubled or dropped on the way to the registry would show.
    std::string dir = std::string(temp) + "tick'vane o'clock";
    // The result is not checked, because the folder may be there from an earlier run; if it could
    // not be made, the copy below fails.
    CreateDirectoryA(dir.c_str(), nullptr);
    std::string copy = dir + "\\TickvaneXP.dll";
    ASSERT_TRUE(CopyFileA(dll.Path().c_str(), copy.c_str(), FALSE));

    EXPECT_EQ(0, RunAndWait("regsvr32.exe /s " + Quoted(copy)));
    ExpectRegisteredAt(copy);
    EXPECT_EQ(0, RunAndWait("regsvr32.exe /u /s " + Quoted(copy)));
    EXPECT_FALSE(KeyExists(ClsidKey()));

    // A folder can be removed only when it is empty, so the file goes first.
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(dir.c_str());
}

TEST_F(MachineRegistrationTest, ModulePathThatFillsTheBufferFailsRegistration) {
    char temp[MAX_PATH] = {};
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, temp));
    // Nested folders and a long file name, so that the DLL's full path is longer than MAX_PATH.
    std::vector<std::string> dirs;
    std::string dir = std::string(temp) + "tickvane-long";
    // Each round adds 41 characters, a backslash and 40 letters, until the path passes 180: from
    // 40 it grows to 81, 122, 163 and 204. Every folder is made before the next is nested in it.
    for (;;) {
        dirs.push_back(dir);
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << dir;
        if (dir.size() > 180)
            break;
        dir += "\\" + std::string(40, 'd');
    }
    // Fills the name so that the path has 269 characters whatever the folder's length: with 204
    // for dir, 50 letters are added, and 204 + 11 + 50 + 4 makes 269, against a MAX_PATH of 260.
    std::string copy = dir + "\\TickvaneXP" + std::string(MAX_PATH + 10 - dir.size() - 16, 'x') + ".dll";
    ASSERT_GT(copy.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(CopyFileA(dll.Path().c_str(), copy.c_str(), FALSE)) << GetLastError();

    // regsvr32's code for a failing DllRegisterServer; nothing is left behind.
    EXPECT_EQ(5, RunAndWait("regsvr32.exe /s " + Quoted(copy)));
    EXPECT_FALSE(KeyExists(ClsidKey()));
    EXPECT_FALSE(KeyExists("Zembrel.TickvaneXP"));

    // A failed registration does not tell the shell.
    std::unique_ptr<CTrayRecorderRegistration> recorder;
    if (testsupport::RunningUnderWine()) {
        recorder = std::make_unique<CTrayRecorderRegistration>();
        ASSERT_TRUE(recorder->Ready());
        // Clears the counts, so that only the direct call below can raise them.
        recorder->State() = {0, 0, S_OK};
    }

    // The narrow loader refuses such a path; the wide one, as regsvr32 uses, takes it.
    std::wstring wide(copy.begin(), copy.end());
    HMODULE module = LoadLibraryW(wide.c_str());
    ASSERT_NE(nullptr, module) << GetLastError();
    auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    ASSERT_NE(nullptr, registerServer);
    // Calling the export directly shows the exact error, which regsvr32 reduces to its exit code.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), registerServer());
    FreeLibrary(module);
    if (recorder) {
        EXPECT_EQ(0, recorder->State().registrationChanged);
    }
    recorder.reset();

    DeleteFileA(copy.c_str());
    // The list runs from the outermost folder to the innermost, so it is walked backwards: a
    // folder must be empty before it can go.
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it)
        RemoveDirectoryA(it->c_str());
}

TEST(ModuleResources, IdentifiersAgreeAcrossCodeScriptAndTypeLibrary) {
    CTestDll& dll = CTestDll::Get();
    HRSRC info = FindResourceA(dll.Module(), MAKEINTRESOURCEA(102), "REGISTRY");
    ASSERT_NE(nullptr, info);
    // A resource has no terminating null, so its size gives the length of the string.
    std::string script(static_cast<const char*>(LockResource(LoadResource(dll.Module(), info))),
                       SizeofResource(dll.Module(), info));
    auto count = [&](const std::string& what) {
        size_t n = 0;
        // Counts every place where the text occurs; the search goes on one character after the
        // last hit.
        for (size_t at = script.find(what); at != std::string::npos; at = script.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(3u, count(GuidText(CLSID_Tickvane)));
    EXPECT_EQ(1u, count(GuidText(LIBID_TICKVANELib)));
    EXPECT_EQ(1u, count(DESKBAND_CATEGORY));
    // ANSI text with CR LF line ends and tab indentation.
    EXPECT_EQ(count("\n"), count("\r\n"));
    EXPECT_GT(count("\r\n\t"), 0u);

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(dll.Module(), path, MAX_PATH);
    ComPtr<ITypeLib> typeLib;
    // REGKIND_NONE reads the type library out of the DLL without registering it, so this test
    // leaves the registry as it was.
    ASSERT_EQ(S_OK, LoadTypeLibEx(path, REGKIND_NONE, typeLib.Put()));
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(S_OK, typeLib->GetLibAttr(&attr));
    EXPECT_TRUE(InlineIsEqualGUID(LIBID_TICKVANELib, attr->guid));
    typeLib->ReleaseTLibAttr(attr);
    ComPtr<ITypeInfo> coclass;
    EXPECT_EQ(S_OK, typeLib->GetTypeInfoOfGuid(CLSID_Tickvane, coclass.Put()));
}

struct VersionStringRow {
    const char* name;
    const char* expected;
};

TEST(ModuleResources, VersionBlock) {
    CTestDll& dll = CTestDll::Get();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(dll.Path().c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(dll.Path().c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // The pointers that VerQueryValueA gives lead into data, so data has to outlive their use.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwProductVersionLS);
    EXPECT_EQ(0x3Fu, fixed->dwFileFlagsMask);
    EXPECT_EQ(0x28u, fixed->dwFileFlags);
    EXPECT_EQ(0x4u, fixed->dwFileOS);
    EXPECT_EQ(0x2u, fixed->dwFileType);
    EXPECT_EQ(0u, fixed->dwFileSubtype);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &len));
    // Four bytes are one pair of 16-bit numbers, so the block names a single translation.
    ASSERT_EQ(4u, len);
    EXPECT_EQ(0x0409, translation[0]);
    EXPECT_EQ(0x04B0, translation[1]);

    const VersionStringRow rows[] = {
        {"FileDescription", "Tickvane XP Add-In"}, {"FileVersion", "1.0.0.1"},
        {"InternalName", "TickvaneXP"},            {"LegalTrademarks", " "},
        {"OLESelfRegister", " "},                  {"OriginalFilename", "TickvaneXP.DLL"},
        {"PrivateBuild", " "},                     {"ProductName", "Tickvane XP Add-In"},
        {"ProductVersion", "1.0.0.1"},             {"SpecialBuild", " "},
    };
    for (const auto& row : rows) {
        char* text = nullptr;
        // The block's name is the translation pair checked above, 0x0409 and 0x04B0, written as
        // hexadecimal digits.
        std::string query = std::string("\\StringFileInfo\\040904b0\\") + row.name;
        ASSERT_TRUE(VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &len)) << row.name;
        EXPECT_STREQ(row.expected, text) << row.name;
    }
}

struct ManifestRow {
    int id;
    const char* mustHold;
};

TEST(ModuleResources, ManifestsStringsAndExportOrdinals) {
    CTestDll& dll = CTestDll::Get();
    const ManifestRow rows[] = {
        {2, "Microsoft.Windows.Common-Controls"}, {2, "processorArchitecture=\"amd64\""},
        {2, "level=\"asInvoker\" uiAccess=\"false\""}, {2, "6595b64144ccf1df"},
        {1, "name=\"Zembrel.TickvaneXP\" version=\"1.0.0.1\""}, {1, "processorArchitecture=\"X86\""},
        {1, "TickvaneXP - A task bar clock enhancement."}, {1, "Microsoft.Windows.Common-Controls"},
    };
    for (const auto& row : rows) {
        HRSRC info = FindResourceA(dll.Module(), MAKEINTRESOURCEA(row.id), MAKEINTRESOURCEA(24));
        ASSERT_NE(nullptr, info) << row.id;
        // The text is built with its size, as the resource need not end in a null.
        std::string text(static_cast<const char*>(LockResource(LoadResource(dll.Module(), info))),
                         SizeofResource(dll.Module(), info));
        EXPECT_NE(std::string::npos, text.find(row.mustHold)) << row.id << ": " << row.mustHold;
    }
    char text[64] = {};
    // LoadStringA returns the length without the null, 10 for "TickvaneXP", and 0 when the string
    // does not exist.
    EXPECT_EQ(10, LoadStringA(dll.Module(), 100, text, sizeof(text)));
    EXPECT_STREQ("TickvaneXP", text);

    const char* names[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"};
    // Ordinals start at 1 and follow the order of names, so ordinal 3 must lead to the same
    // address as DllRegisterServer.
    for (int ordinal = 1; ordinal <= 4; ++ordinal) {
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(dll.Module(), names[ordinal - 1])),
                  reinterpret_cast<void*>(GetProcAddress(dll.Module(), MAKEINTRESOURCEA(ordinal))))
            << names[ordinal - 1];
    }
}

}  // namespace
