// The DLL entry: starts and ends the module's application object.

#include <windows.h>

#include "uiframework/ActivationContext.h"
#include "uiframework/ModuleState.h"
#include "uiframework/WinApp.h"

namespace {

BOOL ProcessAttach(HINSTANCE hInstance) {
    // Recorded before InitInstance runs, so that resources it asks for come from this DLL; until
    // then ResourceModule() answers with the executable.
    SetResourceModule(hInstance);
    CActivationContext::Module().CreateFromModule(hInstance);
    CWinApp* app = CWinApp::GetApp();
    if (!app)
        return TRUE;
    BOOL ok = FALSE;
    try {
        ok = app->InitInstance();
    } catch (...) {
        // An exception must not leave DllMain, so a throwing InitInstance counts as one that
        // returned FALSE.
        ok = FALSE;
    }
    if (!ok) {
        try {
            app->ExitInstance();
        } catch (...) {
        }
        CActivationContext::Module().Release();
    }
    return ok;
}

void ProcessDetach() {
    if (CWinApp* app = CWinApp::GetApp()) {
        try {
            app->ExitInstance();
        } catch (...) {
        }
    }
    // Released last, so that the context still exists while ExitInstance runs.
    CActivationContext::Module().Release();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return ProcessAttach(hInstance);
    case DLL_PROCESS_DETACH:
        ProcessDetach();
        break;
    default:
        break;
    }
    return TRUE;
}
