#pragma once
// The module the framework takes its dialog templates and other resources from.

#include <windows.h>

// Set by the DLL entry to the DLL's instance; in a program it is the executable's.
HINSTANCE ResourceModule();
void SetResourceModule(HINSTANCE hInstance);
