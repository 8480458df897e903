/*
 * Creates one class's objects through a supplied function and ties outside use of the factory to a
 * module lock. Create queries a new factory whose count is zero, so a successful query supplies
 * the first reference. AddRef and Release turn the crossing between one and two references into
 * taking or dropping the lock, and the fall to zero into deletion.
 */
#include "comframework/ClassFactory.h"

#include "comframework/InterfaceTable.h"

#include <new>

namespace comframework {

namespace {
const InterfaceEntry CLASS_FACTORY_INTERFACES[] = {
    {&IID_IClassFactory, &InterfaceCast<CComClassFactory, IClassFactory>},
    {nullptr, nullptr},
};
}  // namespace

CComClassFactory::CComClassFactory(CreateInstanceFn pfnCreateInstance) noexcept
    : m_pModule(CComModule::Current()), m_pfnCreateInstance(pfnCreateInstance) {}

HRESULT CComClassFactory::Create(CreateInstanceFn pfnCreateInstance, REFIID riid,
                                 void** ppv) noexcept {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    auto* p = new (std::nothrow) CComClassFactory(pfnCreateInstance);
    if (!p)
        return E_OUTOFMEMORY;
    HRESULT hr = p->QueryInterface(riid, ppv);
    // A failed query took no reference, so no later Release would free the object and it is
    // deleted directly.
    if (FAILED(hr))
        delete p;
    return hr;
}

STDMETHODIMP CComClassFactory::QueryInterface(REFIID riid, void** ppv) {
    return QueryInterfaceFromTable(this, CLASS_FACTORY_INTERFACES, riid, ppv);
}

STDMETHODIMP_(ULONG) CComClassFactory::AddRef() {
    LONG n = InterlockedIncrement(&m_nRef);
    if (n == 2 && m_pModule)
        m_pModule->Lock();
    return static_cast<ULONG>(n);
}

STDMETHODIMP_(ULONG) CComClassFactory::Release() {
    LONG n = InterlockedDecrement(&m_nRef);
    if (n == 1) {
        if (m_pModule)
            m_pModule->Unlock();
    } else if (n == 0) {
        delete this;
    }
    return static_cast<ULONG>(n);
}

STDMETHODIMP CComClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) {
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // An outer object must ask for IUnknown, the one interface whose calls the new object does not
    // delegate to it.
    if (pUnkOuter && !InlineIsEqualGUID(riid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    return m_pfnCreateInstance(pUnkOuter, riid, ppvObject);
}

STDMETHODIMP CComClassFactory::LockServer(BOOL fLock) {
    if (m_pModule) {
        if (fLock)
            m_pModule->Lock();
        else
            m_pModule->Unlock();
    }
    return S_OK;
}

}  // namespace comframework
