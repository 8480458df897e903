#pragma once
// The host's side of the band: the window the band lives in and the focus notifications.

#include <windows.h>
#include <shobjidl.h>

class CHostSite final : public IOleWindow, public IInputObjectSite {
public:
    explicit CHostSite(HWND hwnd) noexcept : m_hwnd(hwnd) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRef; }
    // The host owns the site; it outlives the band's references.
    STDMETHODIMP_(ULONG) Release() override { return --m_nRef; }

    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    STDMETHODIMP OnFocusChangeIS(IUnknown* punkObj, BOOL fSetFocus) override;

    bool BandHasFocus() const { return m_bBandFocus; }

private:
    HWND m_hwnd;
    ULONG m_nRef = 1;
    bool m_bBandFocus = false;
};
