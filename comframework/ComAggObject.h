#pragma once
// An aggregate: its own IUnknown, counted on its own, answers IID_IUnknown with itself and
// hands every other request to the contained object's interface table. The interfaces
// handed out pass their IUnknown calls to the controlling IUnknown.

#include "comframework/ComContainedObject.h"
#include "comframework/InterfaceTable.h"
#include "comframework/ModuleLock.h"

#include <new>

namespace comframework {

template <typename T>
class CComAggObject final : public IUnknown {
public:
    explicit CComAggObject(IUnknown* pUnkOuter) : m_contained(pUnkOuter) {}
    ~CComAggObject() { m_contained.FinalRelease(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (InlineIsEqualGUID(riid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        return QueryInterfaceFromTable(static_cast<T*>(&m_contained), T::GetInterfaceTable(),
                                       riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRef; }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG n = --m_nRef;
        if (n == 0) {
            m_nRef = DESTROYING_REF;
            delete this;
        }
        return n;
    }

    // Makes an aggregate with no references yet and queries it for riid; one that lacks
    // riid is destroyed at once.
    static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
        auto* p = new (std::nothrow) CComAggObject<T>(pUnkOuter);
        if (!p)
            return E_OUTOFMEMORY;
        HRESULT hr = p->QueryInterface(riid, ppv);
        if (FAILED(hr)) {
            p->m_nRef = DESTROYING_REF;
            delete p;
        }
        return hr;
    }

private:
    // As in CComObjectRoot::MarkDestroying: no second destruction from references taken
    // during teardown.
    static constexpr ULONG DESTROYING_REF = 0x3FFFFFFF;

    ULONG m_nRef = 0;
    CModuleLock m_moduleLock;
    CComContainedObject<T> m_contained;
};

}  // namespace comframework
