/*
 * Gives the band its COM view of the host: interface lookup, the host's window handle and a place
 * to report focus.
 */
#include "tools/bandhost/HostSite.h"

STDMETHODIMP CHostSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered through the IOleWindow base each time, because COM compares object
    // identity by that pointer and the class inherits IUnknown twice.
    if (InlineIsEqualGUID(riid, IID_IUnknown) || InlineIsEqualGUID(riid, IID_IOleWindow))
        *ppv = static_cast<IOleWindow*>(this);
    else if (InlineIsEqualGUID(riid, IID_IInputObjectSite))
        *ppv = static_cast<IInputObjectSite*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP CHostSite::GetWindow(HWND* phwnd) {
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_hwnd;
    return S_OK;
}

STDMETHODIMP CHostSite::OnFocusChangeIS(IUnknown*, BOOL fSetFocus) {
    m_bBandFocus = fSetFocus != FALSE;
    return S_OK;
}
