#pragma once
// One class served by the module: how to register it, make its class object and make
// its instances. The map is an array ended by an entry with a null pclsid.

#include <unknwn.h>

namespace comframework {

using CreateInstanceFn = HRESULT (*)(IUnknown* pUnkOuter, REFIID riid, void** ppv);

struct ObjectMapEntry {
    const CLSID* pclsid;
    HRESULT (*pfnUpdateRegistry)(bool bRegister);
    // Makes the class object for pfnCreateInstance and queries it for riid.
    HRESULT (*pfnGetClassObject)(CreateInstanceFn pfnCreateInstance, REFIID riid, void** ppv);
    CreateInstanceFn pfnCreateInstance;
    IUnknown* pCachedClassObject;      // made on first request, released by CComModule::Term
    void (*pfnObjectMain)(bool bStarting);
};

}  // namespace comframework
