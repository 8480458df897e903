#pragma once
// Registration of the type library held in a module's TYPELIB resource 1.

#include <windows.h>

namespace comframework {

// Loads the module's type library by its full path and registers it machine-wide with that
// path and no help directory.
HRESULT RegisterModuleTypeLib(HINSTANCE hModule) noexcept;

// Loads the module's type library and removes the registration of its identifier, version,
// locale and target.
HRESULT UnRegisterModuleTypeLib(HINSTANCE hModule) noexcept;

}  // namespace comframework
