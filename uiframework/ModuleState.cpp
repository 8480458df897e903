#include "uiframework/ModuleState.h"

namespace {
HINSTANCE g_hResource = nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return g_hResource ? g_hResource : ::GetModuleHandleA(nullptr);
}

void AfxSetResourceHandle(HINSTANCE hInstance) { g_hResource = hInstance; }

HRESULT AfxDllCanUnloadNow() { return S_OK; }
