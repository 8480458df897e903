/*
 * Holds one module handle and falls back to the executable's while none is set.
 */
#include "uiframework/ModuleState.h"

namespace {
HINSTANCE g_hResource = nullptr;
}

HINSTANCE ResourceModule() { return g_hResource ? g_hResource : ::GetModuleHandleA(nullptr); }

void SetResourceModule(HINSTANCE hInstance) { g_hResource = hInstance; }
