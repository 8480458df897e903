// Counts the calls of ITrayDeskBand on objects of its one class. The class object is static;
// the DLL never asks to be unloaded, so the counts outlive every COM apartment of a test.

#include "band/tests/TrayDeskBandRecorder.h"

#include <shobjidl.h>

#include <new>

namespace {

// Serves every activation of CLSID_TrayDeskBand from one static factory, which makes a new
// recorder object per CreateInstance. The recorders hold nothing but their reference count; their
// methods add to the single g_state, so calls on several objects or threads end up in the same
// totals. RecorderState hands out a pointer to that struct, through which a test reads the counts
// and can also set the HRESULT that DeskBandRegistrationChanged returns.
TrayRecorderState g_state = {0, 0, S_OK};

class CTrayRecorder final : public ITrayDeskBand {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (InlineIsEqualGUID(riid, IID_IUnknown) || InlineIsEqualGUID(riid, IID_ITrayDeskBand)) {
            *ppv = static_cast<ITrayDeskBand*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override {
        // The new count is kept in a local because m_refs is gone once the object has deleted
        // itself.
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP ShowDeskBand(REFCLSID) override { return Other(); }
    STDMETHODIMP HideDeskBand(REFCLSID) override { return Other(); }
    STDMETHODIMP IsDeskBandShown(REFCLSID) override { return Other(); }
    STDMETHODIMP DeskBandRegistrationChanged() override {
        InterlockedIncrement(&g_state.registrationChanged);
        return g_state.result;
    }

private:
    static HRESULT Other() {
        InterlockedIncrement(&g_state.otherCalls);
        return E_NOTIMPL;
    }
    LONG m_refs = 1;
};

class CRecorderFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (InlineIsEqualGUID(riid, IID_IUnknown) || InlineIsEqualGUID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object, so its counts are fixed numbers: Release frees nothing, and
    // QueryInterface can hand out the pointer without an AddRef.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* recorder = new (std::nothrow) CTrayRecorder;
        if (!recorder)
            return E_OUTOFMEMORY;
        HRESULT hr = recorder->QueryInterface(riid, ppv);
        // Gives up the reference the object was created with. After a successful QueryInterface
        // the count has gone 1, 2, 1 and the caller owns the last reference; after E_NOINTERFACE
        // it goes 1, 0 and the object deletes itself, with *ppv null.
        recorder->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

CRecorderFactory g_factory;

}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!InlineIsEqualGUID(rclsid, CLSID_TrayDeskBand))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() {
    return S_FALSE;
}

extern "C" TrayRecorderState* STDAPICALLTYPE RecorderState() {
    return &g_state;
}
