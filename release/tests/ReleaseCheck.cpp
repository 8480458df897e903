// tickvane-releasecheck: asks Windows about a packaged TickvaneXP.dll for the zip test.
//   tickvane-releasecheck version DLL   loads DLL, finds its exports, prints its version block
//   tickvane-releasecheck server        prints the file registered as the band's server
//   tickvane-releasecheck hold DLL      keeps DLL loaded, as Explorer does, until standard
//                                       input ends; prints "loaded" once it is
#include "band/Guids.h"
#include "winhandle/UniqueHandle.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool UnloadModule(HMODULE h) { return ::FreeLibrary(h) != FALSE; }
using UniqueHModule = winhandle::UniqueHandle<HMODULE, &UnloadModule>;

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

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
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data())) {
        return Fail("cannot read the version block of", path);
    }
    void* data = nullptr;
    UINT length = 0;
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

    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length) ||
        length < 2 * sizeof(WORD)) {
        return Fail("no translation in", path);
    }
    const auto* translation = static_cast<const WORD*>(data);
    for (const char* name : {"FileVersion", "ProductVersion"}) {
        char query[96];
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                      translation[1], name);
        if (!VerQueryValueA(block.data(), query, &data, &length) || length == 0) {
            return Fail("no string", query);
        }
        std::printf("%s %s\n", name, static_cast<const char*>(data));
    }
    return 0;
}

int PrintServer() {
    const GUID& g = CLSID_Tickvane;
    char key[128];
    std::snprintf(key, sizeof key,
                  "CLSID\\{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}\\InprocServer32",
                  static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    const LSTATUS status =
        RegGetValueA(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, path, &size);
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return Fail("not registered:", key);
    }
    std::printf("%s\n", path);
    return 0;
}

int HoldLoaded(const char* path) {
    UniqueHModule module(LoadLibraryA(path));
    if (!module) {
        return Fail("cannot load", path);
    }
    std::printf("loaded\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "version") == 0) {
        return PrintVersion(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "server") == 0) {
        return PrintServer();
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        return HoldLoaded(argv[2]);
    }
    std::fputs("usage: tickvane-releasecheck version DLL | server | hold DLL\n", stderr);
    return EXIT_USAGE;
}
