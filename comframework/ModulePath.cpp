/*
 * Wraps two Win32 queries so that their failures come back as HRESULTs.
 */
#include "comframework/ModulePath.h"

namespace comframework {

HRESULT LastErrorResult() noexcept {
    DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

HRESULT GetModulePath(HINSTANCE hModule, std::string& path) {
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(hModule, buffer, MAX_PATH);
    if (n == 0)
        return LastErrorResult();
    if (n >= MAX_PATH)
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    // On success n leaves out the terminating NUL, so it is the exact path length.
    path.assign(buffer, n);
    return S_OK;
}

}  // namespace comframework
