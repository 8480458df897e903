#pragma once
// Adds a class to (or removes it from) a component category through the system's
// component categories manager.

#include <windows.h>

// True when the manager was made and the category call succeeded.
bool UpdateImplementedCategory(REFCLSID clsid, REFGUID catid, bool bRegister) noexcept;
