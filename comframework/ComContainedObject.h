#pragma once
// The object inside an aggregate: every IUnknown call goes to the controlling IUnknown.

#include <unknwn.h>

namespace comframework {

template <typename T>
class CComContainedObject final : public T {
public:
    // Not noexcept: T's construction may throw (std::bad_alloc), and CreateInstance turns that
    // into E_OUTOFMEMORY.
    explicit CComContainedObject(IUnknown* pUnkOuter) : m_pUnkOuter(pUnkOuter) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        return m_pUnkOuter->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return m_pUnkOuter->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_pUnkOuter->Release(); }

private:
    IUnknown* m_pUnkOuter;  // not counted: the outer object owns the aggregate
};

}  // namespace comframework
