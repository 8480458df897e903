#pragma once
// A host site of the test's own: a real top-level window for the band's parent, IOleWindow
// and IInputObjectSite each offered or not, and a record of the focus notifications.

#include <windows.h>
#include <shobjidl.h>

#include <vector>

class CTestSite final : public IOleWindow, public IInputObjectSite {
public:
    struct Options {
        bool oleWindow = true;
        bool inputObjectSite = true;
        bool nullWindow = false;  // IOleWindow::GetWindow hands back no window
    };

    CTestSite() : CTestSite(Options()) {}
    explicit CTestSite(const Options& options);
    ~CTestSite();
    CTestSite(const CTestSite&) = delete;
    CTestSite& operator=(const CTestSite&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRef; }
    STDMETHODIMP_(ULONG) Release() override { return --m_nRef; }  // owned by the test

    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    STDMETHODIMP OnFocusChangeIS(IUnknown* punkObj, BOOL fSetFocus) override;

    HWND Window() const { return m_hwnd; }
    // References held by others (the test's own is not counted).
    ULONG ForeignReferences() const { return m_nRef - 1; }

    struct FocusCall {
        IUnknown* punk;
        BOOL fSetFocus;
    };
    std::vector<FocusCall> m_focusCalls;

private:
    Options m_options;
    HWND m_hwnd = nullptr;
    ULONG m_nRef = 1;
};

// The windows that are children of hwnd (all levels).
int CountChildWindows(HWND hwnd);
// Dispatches what is queued for this thread.
void PumpMessages();
