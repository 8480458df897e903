/*
 * Gives the band tests one shared copy of the built DLL and a few process and GUID helpers. The
 * first call to CTestDll::Get finds the DLL relative to the test program, loads it and looks up
 * its exports; later calls return the same object. Bands are made through the DLL's own class
 * factory, so tests take the same path as a real host. A failed load is reported as a test failure
 * and leaves the module and export pointers null, so callers check Module() first.
 */
#include "band/tests/TestDll.h"

#include "band/Guids.h"
#include "winhandle/UniqueHandle.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <type_traits>
#include <vector>

std::string TestProgramDir() {
    char buffer[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n);
    return path.substr(0, path.find_last_of('\\') + 1);
}

CTestDll& CTestDll::Get() {
    static CTestDll dll;
    return dll;
}

CTestDll::CTestDll() {
    std::string dir = TestProgramDir();  // ...\band\tests\ -> the build folder
    for (int up = 0; up < 2; ++up)
        dir = dir.substr(0, dir.find_last_of('\\', dir.size() - 2) + 1);
    m_path = dir + "TickvaneXP.dll";
    m_hModule = LoadLibraryA(m_path.c_str());
    if (!m_hModule) {
        ADD_FAILURE() << "cannot load " << m_path << ": error " << GetLastError();
        return;
    }
    // Replaces the built path with the one the loader reports, so Path() names the module actually
    // in use.
    char loaded[MAX_PATH] = {};
    GetModuleFileNameA(m_hModule, loaded, MAX_PATH);
    m_path = loaded;
    // The cast takes its target type from the member passed in, so the signatures are written only
    // once, in the class.
    auto get = [this](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
            reinterpret_cast<void*>(GetProcAddress(m_hModule, name)));
        if (!fn)
            ADD_FAILURE() << "no export " << name;
    };
    get(DllCanUnloadNow, "DllCanUnloadNow");
    get(DllGetClassObject, "DllGetClassObject");
    get(DllRegisterServer, "DllRegisterServer");
    get(DllUnregisterServer, "DllUnregisterServer");
}

comframework::ComPtr<IClassFactory> CTestDll::ClassFactory() {
    comframework::ComPtr<IClassFactory> factory;
    EXPECT_EQ(S_OK, DllGetClassObject(CLSID_Tickvane, IID_IClassFactory, factory.PutVoid()));
    return factory;
}

comframework::ComPtr<IDeskBand> CTestDll::CreateBand() {
    comframework::ComPtr<IDeskBand> band;
    comframework::ComPtr<IClassFactory> factory = ClassFactory();
    if (factory) {
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDeskBand, band.PutVoid()));
    }
    return band;
}

int RunAndWait(const std::string& commandLine) {
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a non-const command line, so it gets a writable, terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    winhandle::UniqueHandleKernel process(pi.hProcess);
    winhandle::UniqueHandleKernel thread(pi.hThread);
    if (WaitForSingleObject(process.get(), 120000) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

std::string GuidText(REFGUID guid) {
    // The braced form has 38 characters plus a terminator, so 64 leaves room.
    wchar_t wide[64] = {};
    StringFromGUID2(guid, wide, 64);
    char narrow[64] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof(narrow), nullptr, nullptr);
    return narrow;
}
