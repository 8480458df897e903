#pragma once
// Binds a class to its CLSID and gives the object map its creators: the cached class
// factory, and instances aggregated when a controlling IUnknown is given.

#include "comframework/ClassFactory.h"
#include "comframework/ComAggObject.h"
#include "comframework/ComBoundary.h"
#include "comframework/ComObject.h"

namespace comframework {

template <typename T, const CLSID* pclsid>
class CComCoClass {
public:
    static const CLSID& GetObjectCLSID() noexcept { return *pclsid; }

    static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) noexcept {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (pUnkOuter && !InlineIsEqualGUID(riid, IID_IUnknown))
            return CLASS_E_NOAGGREGATION;
        return ComBoundary([&] {
            return pUnkOuter ? CComAggObject<T>::CreateInstance(pUnkOuter, riid, ppv)
                             : CComObject<T>::CreateInstance(riid, ppv);
        });
    }

    static HRESULT GetClassObject(CreateInstanceFn pfnCreateInstance, REFIID riid,
                                  void** ppv) noexcept {
        return CComClassFactory::Create(pfnCreateInstance, riid, ppv);
    }
};

}  // namespace comframework
