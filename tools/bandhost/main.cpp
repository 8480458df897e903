// bandhost: hosts TickvaneXP's desk band in a taskbar-like window, as the shell does.
//   bandhost [--edge bottom|top|left|right] [--seconds N] [--screenshot FILE.png]

#include "tools/bandhost/HostOptions.h"
#include "tools/bandhost/TaskbarWindow.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>

namespace {

// Ties COM to a scope. CoInitialize also succeeds with S_FALSE when COM was already started on the
// thread, and that call needs its CoUninitialize too; a failed one must not get any.
class CComApartment {
public:
    CComApartment() noexcept : m_hr(CoInitialize(nullptr)) {}
    ~CComApartment() {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    // A copy would call CoUninitialize a second time for one CoInitialize.
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;
    bool Ok() const noexcept { return SUCCEEDED(m_hr); }

private:
    HRESULT m_hr;
};

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "bandhost: %s\nusage: bandhost [--edge bottom|top|left|right] [--seconds N] "
                             "[--screenshot FILE.png]\n",
                     error.c_str());
        return 1;
    }
    // Declared before the taskbar object so that it is destroyed after it: releasing the band
    // still needs COM.
    CComApartment apartment;
    if (!apartment.Ok()) {
        std::fprintf(stderr, "bandhost: COM did not start\n");
        return 1;
    }
    try {
        CTaskbarWindow taskbar(options);
        if (!taskbar.Create())
            return 1;
        // Gives 0, or 2 after a failed screenshot; 1 is kept for failures to start and for
        // exceptions.
        return taskbar.Run();
    } catch (...) {
        std::fprintf(stderr, "bandhost: out of memory\n");
        return 1;
    }
}
