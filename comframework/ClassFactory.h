#pragma once
// The cached class object of one class. Its count is interlocked; while anyone outside the
// module holds it (count above 1: the module's cache holds the first reference) it keeps
// one module lock.

#include "comframework/ComModule.h"
#include "comframework/ObjectMapEntry.h"

#include <unknwn.h>

namespace comframework {

class CComClassFactory final : public IClassFactory {
public:
    explicit CComClassFactory(CreateInstanceFn pfnCreateInstance) noexcept;

    // Makes a class factory with no references yet and queries it for riid.
    static HRESULT Create(CreateInstanceFn pfnCreateInstance, REFIID riid, void** ppv) noexcept;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

private:
    ~CComClassFactory() = default;

    volatile LONG m_nRef = 0;
    CComModule* m_pModule;
    CreateInstanceFn m_pfnCreateInstance;
};

}  // namespace comframework
