#pragma once
// The module object of an in-process server: its lock count, its object map and the lazy,
// cached creation of class objects.

#include "comframework/CriticalSection.h"
#include "comframework/ObjectMapEntry.h"

#include <windows.h>

namespace comframework {

class CComModule {
public:
    // The one module object of the image; the module locks of its objects go to it.
    CComModule() noexcept;
    ~CComModule();
    CComModule(const CComModule&) = delete;
    CComModule& operator=(const CComModule&) = delete;

    static CComModule* Current() noexcept;

    // Stores the map, the instance and the type library's identifier, and runs each
    // entry's per-class initialisation.
    HRESULT Init(ObjectMapEntry* pObjectMap, HINSTANCE hInstance, const GUID* pLibId) noexcept;
    // Releases the cached class objects and runs each entry's per-class termination.
    void Term() noexcept;

    LONG Lock() noexcept;
    LONG Unlock() noexcept;
    LONG GetLockCount() const noexcept;

    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) noexcept;

    // Each entry's registration routine, stopping at the first failure, then the type library.
    HRESULT RegisterServer(bool bRegTypeLib) noexcept;
    HRESULT UnregisterServer(bool bUnRegTypeLib) noexcept;

    // Runs the module's REGISTRY resource nResId, with %MODULE% standing for the module's
    // full path (its quotes doubled).
    HRESULT UpdateRegistryFromResource(UINT nResId, bool bRegister) noexcept;

    HINSTANCE GetModuleInstance() const noexcept { return m_hInstance; }
    const GUID& GetTypeLibId() const noexcept { return m_libId; }

private:
    volatile LONG m_nLockCount = 0;
    ObjectMapEntry* m_pObjectMap = nullptr;
    HINSTANCE m_hInstance = nullptr;
    GUID m_libId = GUID_NULL;
    CCriticalSection m_csObjectMap;
};

}  // namespace comframework
