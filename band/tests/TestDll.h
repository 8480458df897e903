#pragma once
// TickvaneXP.dll as the shell sees it: loaded by path, used through its four exports.

#include "comframework/ComPtr.h"

#include <windows.h>
#include <shobjidl.h>

#include <string>

class CTestDll {
public:
    // Loads build/<preset>/TickvaneXP.dll (two folders above the test program) once for the
    // whole test program.
    static CTestDll& Get();

    const std::string& Path() const { return m_path; }
    HMODULE Module() const { return m_hModule; }

    HRESULT (STDAPICALLTYPE* DllCanUnloadNow)() = nullptr;
    HRESULT (STDAPICALLTYPE* DllGetClassObject)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT (STDAPICALLTYPE* DllRegisterServer)() = nullptr;
    HRESULT (STDAPICALLTYPE* DllUnregisterServer)() = nullptr;

    comframework::ComPtr<IClassFactory> ClassFactory();
    // A new band object, asked for IDeskBand.
    comframework::ComPtr<IDeskBand> CreateBand();

private:
    CTestDll();
    std::string m_path;
    HMODULE m_hModule = nullptr;
};

// The folder of the test program, with a trailing backslash.
std::string TestProgramDir();
// Runs a program with a command line and waits for it; its exit code, or -1.
int RunAndWait(const std::string& commandLine);
// The braced upper-case text of a GUID.
std::string GuidText(REFGUID guid);
