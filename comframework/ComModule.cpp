/*
 * Keeps the server's module-wide state and drives the object map. Init stores the map, and the
 * registration, class object and shutdown calls then walk it entry by entry up to the null pclsid.
 * Before Init and after Term the map pointer is null, so those walks find nothing. Objects reach
 * the module through the pointer that the constructor publishes, and raise and lower its lock
 * count.
 */
#include "comframework/ComModule.h"

#include "comframework/ComBoundary.h"
#include "comframework/ModulePath.h"
#include "comframework/RegistryScript.h"
#include "comframework/TypeLibRegistration.h"

#include <string>

namespace comframework {

namespace {
CComModule* g_pModule = nullptr;
}

CComModule::CComModule() noexcept {
    g_pModule = this;
}

CComModule::~CComModule() {
    // A module object constructed later may have replaced the pointer; in that case it is left
    // alone.
    if (g_pModule == this)
        g_pModule = nullptr;
}

CComModule* CComModule::Current() noexcept {
    return g_pModule;
}

HRESULT CComModule::Init(ObjectMapEntry* pObjectMap, HINSTANCE hInstance,
                         const GUID* pLibId) noexcept {
    m_pObjectMap = pObjectMap;
    m_hInstance = hInstance;
    // A null pLibId leaves m_libId as it was, which is GUID_NULL on a first Init.
    if (pLibId)
        m_libId = *pLibId;
    for (ObjectMapEntry* e = m_pObjectMap; e && e->pclsid; ++e) {
        if (e->pfnObjectMain)
            e->pfnObjectMain(true);
    }
    return S_OK;
}

void CComModule::Term() noexcept {
    for (ObjectMapEntry* e = m_pObjectMap; e && e->pclsid; ++e) {
        if (IUnknown* p = e->pCachedClassObject) {
            // Cleared before Release, so that code run by the release cannot find the old pointer
            // in the map.
            e->pCachedClassObject = nullptr;
            p->Release();
        }
        if (e->pfnObjectMain)
            e->pfnObjectMain(false);
    }
    m_pObjectMap = nullptr;
}

LONG CComModule::Lock() noexcept {
    return InterlockedIncrement(&m_nLockCount);
}

LONG CComModule::Unlock() noexcept {
    return InterlockedDecrement(&m_nLockCount);
}

LONG CComModule::GetLockCount() const noexcept {
    return m_nLockCount;
}

HRESULT CComModule::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) noexcept {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    for (ObjectMapEntry* e = m_pObjectMap; e && e->pclsid; ++e) {
        if (!InlineIsEqualGUID(rclsid, *e->pclsid))
            continue;
        if (!e->pCachedClassObject) {
            CCriticalSectionHold hold(m_csObjectMap);
            // Checked again under the lock: another thread may have filled the cache while this
            // one waited, and overwriting its pointer would leak a reference.
            if (!e->pCachedClassObject) {
                IUnknown* p = nullptr;
                HRESULT hr = e->pfnGetClassObject(e->pfnCreateInstance, IID_IUnknown,
                                                  reinterpret_cast<void**>(&p));
                // A failure leaves the cache empty, so the next request tries again.
                if (FAILED(hr))
                    return hr;
                e->pCachedClassObject = p;
            }
        }
        return e->pCachedClassObject->QueryInterface(riid, ppv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::RegisterServer(bool bRegTypeLib) noexcept {
    for (ObjectMapEntry* e = m_pObjectMap; e && e->pclsid; ++e) {
        HRESULT hr = e->pfnUpdateRegistry(true);
        if (FAILED(hr))
            return hr;
    }
    return bRegTypeLib ? RegisterModuleTypeLib(m_hInstance) : S_OK;
}

HRESULT CComModule::UnregisterServer(bool bUnRegTypeLib) noexcept {
    for (ObjectMapEntry* e = m_pObjectMap; e && e->pclsid; ++e) {
        HRESULT hr = e->pfnUpdateRegistry(false);
        if (FAILED(hr))
            return hr;
    }
    return bUnRegTypeLib ? UnRegisterModuleTypeLib(m_hInstance) : S_OK;
}

HRESULT CComModule::UpdateRegistryFromResource(UINT nResId, bool bRegister) noexcept {
    return ComBoundary([&] {
        std::string path;
        HRESULT hr = GetModulePath(m_hInstance, path);
        if (FAILED(hr))
            return hr;
        std::string text;
        hr = LoadRegistryScriptResource(m_hInstance, nResId, text);
        if (FAILED(hr))
            return hr;
        CRegistryScript script;
        // A path such as C:\it's\a.dll goes in as C:\it''s\a.dll, which the parser reads back as
        // the original inside quotes.
        hr = script.Parse(text, {{"MODULE", QuoteForRegistryScript(path)}});
        if (FAILED(hr))
            return hr;
        return bRegister ? script.Register() : script.Unregister();
    });
}

}  // namespace comframework
