#pragma once
// The full file path of a module as the loader reports it.

#include <windows.h>

#include <string>

namespace comframework {

// Fails with the system error when the path cannot be read, and with
// HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) when it fills a MAX_PATH buffer
// (it may have been cut short).
[[nodiscard]] HRESULT GetModulePath(HINSTANCE hModule, std::string& path);

// HRESULT of the calling thread's last error, E_FAIL when there is none.
HRESULT LastErrorResult() noexcept;

}  // namespace comframework
