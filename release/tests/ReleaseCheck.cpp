// tickvane-releasecheck: asks Windows about a packaged TickvaneXP.dll for the zip test.
//   tickvane-releasecheck version DLL   loads DLL, finds its exports, prints its version block
//   tickvane-releasecheck server        prints the file registered as the band's server
//   tickvane-releasecheck hold DLL      keeps DLL loaded, as Explorer does, until standard
//                                       input ends; prints "loaded" once it is
//   tickvane-releasecheck user-band     creates the band from the user's own registration
//                                       (HKCU\Software\Classes, which Windows merges into
//                                       HKEY_CLASSES_ROOT), shows it in a host window and
//                                       prints the DLL it came from
//   tickvane-releasecheck related CODE  prints "PRODUCTCODE VERSION" for each installed
//                                       product of the upgrade code CODE
#include "band/Guids.h"
#include "comframework/ComPtr.h"
#include "tools/bandhost/HostSite.h"
#include "winhandle/UniqueHandle.h"

#include <windows.h>
#include <msi.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives FreeLibrary the plain bool signature used for the handle's cleanup function.
bool UnloadModule(HMODULE h) { return ::FreeLibrary(h) != FALSE; }
using UniqueHModule = winhandle::UniqueHandle<HMODULE, &UnloadModule>;

// A command that could not do its work returns 1, a command line that was not understood returns
// 2, and success is 0.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// Prints the thread's last error, so a caller whose status arrives another way must store it with
// SetLastError first. The return value lets callers leave with the exit code in one statement.
int Fail(const char* what, const char* detail) {
    std::fprintf(stderr, "tickvane-releasecheck: %s %s (error %lu)\n", what, detail,
                 GetLastError());
    return EXIT_FAILED;
}

std::string VersionText(DWORD high, DWORD low) {
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(high), LOWORD(high), HIWORD(low),
                  LOWORD(low));
    return text;
}

// Stops at the first thing that is missing, so exit code 0 means that the exports, the fixed
// version and both version strings were found. Lines printed before a failure stay in the output.
int PrintVersion(const char* path) {
    // Loading runs the module's entry, as the shell's load would.
    UniqueHModule module(LoadLibraryA(path));
    if (!module) {
        return Fail("cannot load", path);
    }
    for (const char* name : {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                             "DllUnregisterServer"}) {
        if (GetProcAddress(module.get(), name) == nullptr) {
            return Fail("no export", name);
        }
    }

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) {
        return Fail("no version block in", path);
    }
    // The pointers VerQueryValueA hands out below point into this buffer, so it has to outlive
    // their use.
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data())) {
        return Fail("cannot read the version block of", path);
    }
    void* data = nullptr;
    UINT length = 0;
    // The root query returns the binary version record. The length is checked before the cast so
    // that no field is read past its end.
    if (!VerQueryValueA(block.data(), "\\", &data, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
        return Fail("no fixed version in", path);
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
    if (fixed->dwSignature != 0xFEEF04BD) {
        return Fail("bad fixed version signature in", path);
    }
    std::printf("file %s\n", VersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str());
    std::printf("product %s\n",
                VersionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());

    // The value is a list of language and code page pairs. At least one whole pair, 4 bytes, is
    // required, and only the first is used.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length) ||
        length < 2 * sizeof(WORD)) {
        return Fail("no translation in", path);
    }
    const auto* translation = static_cast<const WORD*>(data);
    for (const char* name : {"FileVersion", "ProductVersion"}) {
        char query[96];
        // The pair names the string table in hexadecimal: 0x0409 and 0x04E4 with FileVersion give
        // \StringFileInfo\040904e4\FileVersion.
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                      translation[1], name);
        if (!VerQueryValueA(block.data(), query, &data, &length) || length == 0) {
            return Fail("no string", query);
        }
        std::printf("%s %s\n", name, static_cast<const char*>(data));
    }
    return 0;
}

// The band's InprocServer32 path below root, or false with the error set.
bool ReadServer(HKEY root, const char* classes, std::string& key, std::string& server) {
    const GUID& g = CLSID_Tickvane;
    char text[160];
    // classes is either empty or ends in a backslash, since it is joined directly to CLSID.
    std::snprintf(text, sizeof text,
                  "%sCLSID\\{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}\\InprocServer32",
                  classes, static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0],
                  g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    // Filled in before the read, so a caller can name the key in its message when the read fails.
    key = text;
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    // The null value name reads the key's default value. The call returns its status instead of
    // setting the last error, which is why a failure is copied there for Fail. A path that does
    // not fit the buffer is a failure too.
    const LSTATUS status =
        RegGetValueA(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &size);
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return false;
    }
    server = path;
    return true;
}

int PrintServer() {
    std::string key, server;
    // No prefix here, because this root already is the classes key.
    if (!ReadServer(HKEY_CLASSES_ROOT, "", key, server)) {
        return Fail("not registered:", key.c_str());
    }
    std::printf("%s\n", server.c_str());
    return 0;
}

bool DestroyHostWindow(HWND h) { return ::DestroyWindow(h) != FALSE; }
using UniqueHWnd = winhandle::UniqueHandle<HWND, &DestroyHostWindow>;

// Handles what is queued now and returns; it does not wait for more.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// What the shell does with a band, up to a shown window, from the per-user registration.
int ShowUserBand() {
    // The DLL is loaded by its registered path and asked for its class object directly. A
    // CoCreateInstance call would leave the choice of registration to COM, and this check is about
    // the user's own.
    std::string key, server;
    if (!ReadServer(HKEY_CURRENT_USER, "Software\\Classes\\", key, server)) {
        return Fail("no per-user registration:", key.c_str());
    }
    // Declared before the host window and the site, so it is unloaded after both are gone. The
    // band's code has to stay mapped while its window or objects exist.
    UniqueHModule module(LoadLibraryA(server.c_str()));
    if (!module) {
        return Fail("cannot load", server.c_str());
    }
    using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto getClassObject = reinterpret_cast<GetClassObjectFunction>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "DllGetClassObject")));
    if (!getClassObject) {
        return Fail("no DllGetClassObject in", server.c_str());
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TickvaneReleaseCheckHost";
    if (!RegisterClassA(&wc)) {
        return Fail("cannot register", wc.lpszClassName);
    }
    UniqueHWnd host(CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "host",
                                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 40,
                                    nullptr, nullptr, wc.hInstance, nullptr));
    if (!host) {
        return Fail("cannot create", "the host window");
    }
    CHostSite site(host.get());

    // Each step below runs only if the one before it succeeded, so hr keeps the first failure. It
    // is reported after the cleanup, not at the point where it happens.
    HRESULT hr = E_FAIL;
    HWND band = nullptr;
    bool shown = false;
    {
        // The inner block releases these references before the host window is destroyed and the
        // DLL is unloaded.
        comframework::ComPtr<IClassFactory> factory;
        comframework::ComPtr<IDeskBand> deskBand;
        comframework::ComPtr<IObjectWithSite> withSite;
        hr = getClassObject(CLSID_Tickvane, IID_IClassFactory, factory.PutVoid());
        if (SUCCEEDED(hr))
            hr = factory->CreateInstance(nullptr, IID_IDeskBand, deskBand.PutVoid());
        if (SUCCEEDED(hr))
            hr = deskBand->QueryInterface(IID_IObjectWithSite, withSite.PutVoid());
        // The site comes before GetWindow, since it is through the site that a band finds the
        // window to be its parent.
        if (SUCCEEDED(hr))
            hr = withSite->SetSite(static_cast<IOleWindow*>(&site));
        if (SUCCEEDED(hr))
            hr = deskBand->GetWindow(&band);
        if (SUCCEEDED(hr)) {
            SetWindowPos(band, nullptr, 2, 2, 200, 36, SWP_NOZORDER | SWP_NOACTIVATE);
            hr = deskBand->ShowDW(TRUE);
            Pump();
            // Taken before the band is hidden and closed. IsWindowVisible also needs the parents
            // to be visible, which the host is from its creation.
            shown = IsWindowVisible(band) && GetParent(band) == host.get();
            deskBand->ShowDW(FALSE);
            deskBand->CloseDW(0);
        }
        // Null if an earlier step failed. Otherwise the band must let go of the site, which is a
        // local object of this function.
        if (withSite)
            withSite->SetSite(nullptr);
    }
    if (FAILED(hr)) {
        // Puts the COM result where Fail looks for its error number.
        SetLastError(static_cast<DWORD>(hr));
        return Fail("the band failed from", server.c_str());
    }
    if (!shown) {
        return Fail("the band's window did not show in the host, from", server.c_str());
    }
    // Asks the loaded module for its path rather than repeating the registry's text, so the output
    // names the file that was really used.
    char loaded[MAX_PATH] = {};
    GetModuleFileNameA(module.get(), loaded, MAX_PATH);
    std::printf("%s\n", loaded);
    return 0;
}

int PrintRelatedProducts(const char* upgradeCode) {
    // A product code in braces has 38 characters, plus the terminator.
    char product[39];
    // The index has to start at 0 and rise by one per call. Any status but success ends the loop,
    // so no related product means empty output and exit code 0.
    for (DWORD i = 0; MsiEnumRelatedProductsA(upgradeCode, 0, i, product) == ERROR_SUCCESS; ++i) {
        char version[64] = {};
        DWORD size = sizeof version;
        if (MsiGetProductInfoA(product, INSTALLPROPERTY_VERSIONSTRING, version, &size) !=
            ERROR_SUCCESS) {
            // Keeps the line in two columns when a product's version cannot be read.
            std::snprintf(version, sizeof version, "?");
        }
        std::printf("%s %s\n", product, version);
    }
    return 0;
}

int HoldLoaded(const char* path) {
    UniqueHModule module(LoadLibraryA(path));
    if (!module) {
        return Fail("cannot load", path);
    }
    std::printf("loaded\n");
    // Output to a pipe is buffered, so without the flush a reader waiting for this word would not
    // get it while the DLL is held.
    std::fflush(stdout);
    // Input is discarded; only its end matters. The module is unloaded when the function returns
    // after that.
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The argument count is tested together with the command word, so a known command with a
    // missing or extra argument falls through to the usage text.
    if (argc == 3 && std::strcmp(argv[1], "version") == 0) {
        return PrintVersion(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "server") == 0) {
        return PrintServer();
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        return HoldLoaded(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "user-band") == 0) {
        CoInitialize(nullptr);
        // Runs as a function of its own so that its interface pointers and the DLL are released
        // before CoUninitialize.
        const int status = ShowUserBand();
        CoUninitialize();
        return status;
    }
    if (argc == 3 && std::strcmp(argv[1], "related") == 0) {
        return PrintRelatedProducts(argv[2]);
    }
    std::fputs("usage: tickvane-releasecheck version DLL | server | hold DLL | user-band |"
               " related UPGRADECODE\n", stderr);
    return EXIT_USAGE;
}
