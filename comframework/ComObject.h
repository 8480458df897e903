#pragma once
// A class T (derived from CComObjectRoot, with a static GetInterfaceTable) made into a
// complete, non-aggregated COM object that holds a module lock while it lives.

#include "comframework/InterfaceTable.h"
#include "comframework/ModuleLock.h"

#include <new>

namespace comframework {

template <typename T>
class CComObject final : public T {
public:
    CComObject() = default;
    ~CComObject() { this->FinalRelease(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        return QueryInterfaceFromTable(static_cast<T*>(this), T::GetInterfaceTable(), riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return this->InternalAddRef(); }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG n = this->InternalRelease();
        if (n == 0) {
            this->MarkDestroying();
            delete this;
        }
        return n;
    }

    // Makes an object with no references yet and queries it for riid; an object that
    // lacks riid is destroyed at once.
    static HRESULT CreateInstance(REFIID riid, void** ppv) {
        auto* p = new (std::nothrow) CComObject<T>();
        if (!p)
            return E_OUTOFMEMORY;
        HRESULT hr = p->QueryInterface(riid, ppv);
        if (FAILED(hr)) {
            p->MarkDestroying();
            delete p;
        }
        return hr;
    }

private:
    CModuleLock m_moduleLock;
};

}  // namespace comframework
