// A test program that crashes reports where and ends at once, instead of waiting for a
// debugger that nobody attaches.

#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(record->ExceptionAddress), &module);
    char name[MAX_PATH] = "?";
    if (module)
        GetModuleFileNameA(module, name, MAX_PATH);
    std::fprintf(stderr, "crash: exception 0x%08lX at %s+0x%llX\n", record->ExceptionCode, name,
                 static_cast<unsigned long long>(static_cast<const char*>(record->ExceptionAddress) -
                                                 reinterpret_cast<const char*>(module)));
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

const bool g_installed = [] {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
    return true;
}();

}  // namespace
