#pragma once
// The module the framework takes its resources from, and its unload check.

#include <windows.h>

// Set by the DLL entry to the DLL's instance; in a program it is the executable's.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstance);

// S_OK when no COM object or class factory of the framework is in use, else S_FALSE.
// The framework makes none, so this is always S_OK.
HRESULT AfxDllCanUnloadNow();
