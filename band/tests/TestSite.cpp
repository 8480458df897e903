/*
 * Stands in for the shell's side of the band: a visible top-level window to be the parent and a
 * COM object to be the site. The options decide which interfaces QueryInterface admits to and
 * whether GetWindow succeeds, so tests can drive the band into its failure paths. Focus
 * notifications are only recorded, for the test to compare later.
 */
#include "band/tests/TestSite.h"

namespace {

const char SITE_CLASS[] = "TickvaneTestSite";

ATOM RegisterSiteClass() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = SITE_CLASS;
    // Win32 takes a system colour as a class brush in the form of its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    return RegisterClassA(&wc);
}

}  // namespace

CTestSite::CTestSite(const Options& options) : m_options(options) {
    // A function-local static, so the class is registered once per program, before the first site
    // creates its window.
    static ATOM atom = RegisterSiteClass();
    (void)atom;
    m_hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, SITE_CLASS, "site", WS_POPUP | WS_VISIBLE, 0, 980, 400, 40,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

CTestSite::~CTestSite() {
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

STDMETHODIMP CTestSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (InlineIsEqualGUID(riid, IID_IUnknown))
        *ppv = static_cast<IOleWindow*>(this);
    else if (InlineIsEqualGUID(riid, IID_IOleWindow) && m_options.oleWindow)
        *ppv = static_cast<IOleWindow*>(this);
    else if (InlineIsEqualGUID(riid, IID_IInputObjectSite) && m_options.inputObjectSite)
        *ppv = static_cast<IInputObjectSite*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP CTestSite::GetWindow(HWND* phwnd) {
    *phwnd = m_options.nullWindow ? nullptr : m_hwnd;
    // The failure code goes together with the null handle, so a band that checks either one
    // notices.
    return m_options.nullWindow ? E_FAIL : S_OK;
}

STDMETHODIMP CTestSite::OnFocusChangeIS(IUnknown* punkObj, BOOL fSetFocus) {
    m_focusCalls.push_back({punkObj, fSetFocus});
    return S_OK;
}

int CountChildWindows(HWND hwnd) {
    int count = 0;
    EnumChildWindows(
        hwnd,
        [](HWND, LPARAM lParam) -> BOOL {
            ++*reinterpret_cast<int*>(lParam);
            // TRUE keeps the enumeration going; FALSE would stop the count at the first child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

void PumpMessages() {
    MSG msg;
    // PeekMessageA does not wait, so the loop ends when the queue is empty.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
