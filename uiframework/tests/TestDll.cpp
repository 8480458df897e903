// A module with an application object of its own, for the DLL entry tests. It reports through
// the process environment, which outlives the module.

#include <windows.h>

#include "uiframework/ActivationContext.h"
#include "uiframework/ModuleState.h"
#include "uiframework/WinApp.h"

namespace {

class CTestApp : public CWinApp {
public:
    BOOL InitInstance() override {
        char fail[8] = {};
        ::GetEnvironmentVariableA("UIFW_TEST_FAIL_INIT", fail, sizeof(fail));
        HMODULE self = nullptr;
        ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                 GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCSTR>(&ProbeAddress), &self);
        ::SetEnvironmentVariableA("UIFW_TEST_RESOURCE_IS_DLL",
                                  ResourceModule() == self ? "1" : "0");
        ::SetEnvironmentVariableA("UIFW_TEST_HAS_ACTCTX",
                                  CActivationContext::Module().IsValid() ? "1" : "0");
        ::SetEnvironmentVariableA("UIFW_TEST_INIT", "1");
        return fail[0] == '1' ? FALSE : TRUE;
    }
    int ExitInstance() override {
        ::SetEnvironmentVariableA("UIFW_TEST_EXIT", "1");
        return 0;
    }

    static void ProbeAddress() {}
};

CTestApp theApp;

}  // namespace

