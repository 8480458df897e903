/*
 * Carries the band object through its life between the shell and the band window. SetSite finds
 * the site's window, has CreateBandWindow make the band window under it and then keeps the site's
 * IInputObjectSite for focus notices. CloseDW and FinalRelease both hide the window and end in
 * DestroyBandWindow. Methods that use the window check m_pBandWindow first, because the host can
 * call them before SetSite or after CloseDW.
 */
#include "band/Tickvane.h"

#include "comframework/ComBoundary.h"
#include "comframework/ComModule.h"
#include "comframework/ModuleLock.h"
#include "dialogs/ClockOptionsDlg.h"
#include "resources/resource.h"
#include "uiframework/ActivationScope.h"
#include "uiframework/Wnd.h"
#include "window/TextLayout.h"
#include "window/TickvaneDlg.h"

#include <memory>
#include <utility>

using comframework::ComBoundary;
using comframework::ComPtr;
using comframework::InterfaceCast;
using comframework::InterfaceEntry;

namespace {

// Each IID names the base through which the object is cast: IOleWindow and IDockingWindow go by
// IDeskBand, and IPersist goes by IPersistStream, which derive from them. The null row ends the
// table.
const InterfaceEntry TICKVANE_INTERFACES[] = {
    {&IID_IOleWindow, &InterfaceCast<CTickvane, IDeskBand>},
    {&IID_IDockingWindow, &InterfaceCast<CTickvane, IDeskBand>},
    {&IID_IDeskBand, &InterfaceCast<CTickvane, IDeskBand>},
    {&IID_IObjectWithSite, &InterfaceCast<CTickvane, IObjectWithSite>},
    {&IID_IPersist, &InterfaceCast<CTickvane, IPersistStream>},
    {&IID_IPersistStream, &InterfaceCast<CTickvane, IPersistStream>},
    {&IID_IContextMenu, &InterfaceCast<CTickvane, IContextMenu>},
    {&IID_IInputObject, &InterfaceCast<CTickvane, IInputObject>},
    {nullptr, nullptr},
};

}  // namespace

CTickvane::CTickvane() noexcept = default;

// Defaulted here and not in the header, because the unique_ptr members need CWnd and CTickvaneDlg
// as complete types to delete them.
CTickvane::~CTickvane() = default;

void CTickvane::FinalRelease() noexcept {
    m_pInputObjectSite.Reset();
    ShowDW(FALSE);
    DestroyBandWindow();
}

const InterfaceEntry* CTickvane::GetInterfaceTable() noexcept {
    return TICKVANE_INTERFACES;
}

HRESULT CTickvane::UpdateRegistry(bool bRegister) noexcept {
    comframework::CComModule* pModule = comframework::CComModule::Current();
    if (!pModule)
        return E_UNEXPECTED;
    return pModule->UpdateRegistryFromResource(IDR_TICKVANE, bRegister);
}

STDMETHODIMP CTickvane::GetWindow(HWND* phwnd) {
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_pBandWindow ? m_pBandWindow->GetSafeHwnd() : nullptr;
    return S_OK;
}

STDMETHODIMP CTickvane::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

STDMETHODIMP CTickvane::ShowDW(BOOL fShow) {
    if (m_pBandWindow && m_pBandWindow->GetSafeHwnd())
        ::ShowWindow(m_pBandWindow->GetSafeHwnd(), fShow ? SW_SHOW : SW_HIDE);
    return S_OK;
}

STDMETHODIMP CTickvane::CloseDW(DWORD) {
    ShowDW(FALSE);
    DestroyBandWindow();
    return S_OK;
}

STDMETHODIMP CTickvane::ResizeBorderDW(LPCRECT, IUnknown*, BOOL) {
    return E_NOTIMPL;
}

STDMETHODIMP CTickvane::GetBandInfo(DWORD dwBandID, DWORD dwViewMode, DESKBANDINFO* pdbi) {
    if (!pdbi)
        return E_INVALIDARG;
    m_dwBandID = dwBandID;
    m_dwViewMode = dwViewMode;
    // Only the fields whose mask bits the host has set are filled in.
    if (pdbi->dwMask & DBIM_MINSIZE) {
        // Without a window, the clock's floor.
        const SIZE minimum = m_pBandWindow ? m_pBandWindow->MinimumSize()
                                           : SIZE{MIN_CLOCK_WIDTH, MIN_CLOCK_HEIGHT};
        pdbi->ptMinSize.x = minimum.cx;
        pdbi->ptMinSize.y = minimum.cy;
    }
    if (pdbi->dwMask & DBIM_MAXSIZE) {
        // In a DESKBANDINFO, -1 means no maximum in that direction.
        pdbi->ptMaxSize.x = -1;
        pdbi->ptMaxSize.y = -1;
    }
    if (pdbi->dwMask & DBIM_INTEGRAL) {
        // A sizing step of one pixel; the host heeds it only together with DBIMF_VARIABLEHEIGHT,
        // which the mode flags below report.
        pdbi->ptIntegral.x = 1;
        pdbi->ptIntegral.y = 1;
    }
    if (pdbi->dwMask & DBIM_ACTUAL) {
        pdbi->ptActual.x = 0;
        pdbi->ptActual.y = 0;
    }
    if (pdbi->dwMask & DBIM_TITLE)
        pdbi->wszTitle[0] = L'\0';
    if (pdbi->dwMask & DBIM_MODEFLAGS)
        pdbi->dwModeFlags = DBIMF_VARIABLEHEIGHT;
    // The host keeps its own background.
    if (pdbi->dwMask & DBIM_BKCOLOR)
        pdbi->dwMask &= ~static_cast<DWORD>(DBIM_BKCOLOR);
    return S_OK;
}

STDMETHODIMP CTickvane::SetSite(IUnknown* pUnkSite) {
    return ComBoundary([&]() -> HRESULT {
        // The old site is dropped first, so neither a null site nor a failure further down leaves
        // it in use.
        m_pInputObjectSite.Reset();
        if (!pUnkSite)
            return S_OK;

        // SetSite(nullptr) has returned by now and left the band window standing; CloseDW or
        // FinalRelease takes it down.
        m_hwndSite = nullptr;
        ComPtr<IOleWindow> oleWindow;
        IOleWindow* pOleWindow = nullptr;
        if (SUCCEEDED(pUnkSite->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&pOleWindow))) &&
            pOleWindow) {
            // Attach takes over the reference that QueryInterface added.
            oleWindow.Attach(pOleWindow);
            HWND hwnd = nullptr;
            (void)oleWindow->GetWindow(&hwnd);
            m_hwndSite = hwnd;
        }
        if (!m_hwndSite)
            return E_FAIL;
        // m_pInputObjectSite is still empty here, so a focus change during creation updates
        // m_bFocus but is not passed to the site.
        if (!CreateBandWindow())
            return E_FAIL;

        IInputObjectSite* pSite = nullptr;
        if (FAILED(pUnkSite->QueryInterface(IID_IInputObjectSite, reinterpret_cast<void**>(&pSite))) ||
            !pSite)
            return E_FAIL;
        m_pInputObjectSite.Attach(pSite);
        return S_OK;
    });
}

STDMETHODIMP CTickvane::GetSite(REFIID riid, void** ppvSite) {
    if (!ppvSite)
        return E_POINTER;
    *ppvSite = nullptr;
    // E_FAIL tells the caller that no site is set. Otherwise the site's own QueryInterface picks
    // the pointer and adds the caller's reference.
    if (!m_pInputObjectSite)
        return E_FAIL;
    return m_pInputObjectSite->QueryInterface(riid, ppvSite);
}

STDMETHODIMP CTickvane::GetClassID(CLSID* pClassID) {
    if (!pClassID)
        return E_POINTER;
    *pClassID = CLSID_Tickvane;
    return S_OK;
}

STDMETHODIMP CTickvane::IsDirty() {
    // S_FALSE means that there is nothing to save, in line with Load and Save, which leave the
    // stream untouched.
    return S_FALSE;
}

STDMETHODIMP CTickvane::Load(IStream*) {
    return S_OK;
}

STDMETHODIMP CTickvane::Save(IStream*, BOOL) {
    return S_OK;
}

STDMETHODIMP CTickvane::GetSizeMax(ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

// IContextMenu and ShowDateTimeProperties: ContextMenu.cpp.

STDMETHODIMP CTickvane::UIActivateIO(BOOL fActivate, MSG*) {
    if (fActivate && m_pBandWindow && m_pBandWindow->GetSafeHwnd())
        ::SetFocus(m_pBandWindow->GetSafeHwnd());
    return S_OK;
}

STDMETHODIMP CTickvane::HasFocusIO() {
    return m_bFocus ? S_OK : S_FALSE;
}

STDMETHODIMP CTickvane::TranslateAcceleratorIO(MSG*) {
    // S_FALSE leaves the keystroke to the host.
    return S_FALSE;
}

void CTickvane::OnFocusChange(BOOL fSetFocus) {
    // Recorded before the site is told, so a host that asks HasFocusIO from inside the notice gets
    // the new state.
    m_bFocus = fSetFocus;
    if (m_pInputObjectSite)
        (void)m_pInputObjectSite->OnFocusChangeIS(static_cast<IDeskBand*>(this), fSetFocus);
}

bool CTickvane::CreateBandWindow() noexcept {
    // A second SetSite keeps the window that exists, under the parent it was made with.
    if (m_pBandWindow)
        return true;
    if (!m_hwndSite)
        return false;
    try {
        // A wrapper without a band window is left from an earlier call that threw before the
        // window object existed; it gives up its old handle and is used again.
        if (m_pParentWnd)
            (void)m_pParentWnd->Detach();
        else
            m_pParentWnd = std::make_unique<CWnd>();
        m_pParentWnd->Attach(m_hwndSite);

        CActivationScope scope;
        m_pBandWindow = std::make_unique<CTickvaneDlg>(this, m_pParentWnd.get());
        // A window that could not be made leaves the object in place; CloseDW removes it.
        (void)m_pBandWindow->Create(IDD_TICKVANE_DIALOG, m_pParentWnd.get());
    } catch (...) {
        // An exception from Create still leaves the object made above, so the answer is true; one
        // from the constructor leaves none.
        return m_pBandWindow != nullptr;
    }
    return m_pBandWindow != nullptr;
}

void CTickvane::DestroyBandWindow() noexcept {
    // The dialog edits the window that is about to go, so it is told before anything is torn down.
    if (m_pOptionsDlg)
        m_pOptionsDlg->ReleaseBand();
    std::unique_ptr<CTickvaneDlg> bandWindow = std::move(m_pBandWindow);
    std::unique_ptr<CWnd> parentWnd = std::move(m_pParentWnd);
    if (bandWindow) {
        bool deletesItself = false;
        try {
            // With a reminder open the popup's modal loop still runs on the window's stack.
            // The module stays loaded until the window has deleted itself.
            deletesItself =
                bandWindow->ReleaseWhileReminding(std::make_shared<comframework::CModuleLock>());
            if (!deletesItself)
                bandWindow->DestroyWindow();
        } catch (...) {
            // The window is gone or going either way; the object still has to go.
        }
        // A window that deletes itself is let go without a delete; deleting it here would pull it
        // from under its running modal loop.
        if (deletesItself)
            (void)bandWindow.release();
        else
            bandWindow.reset();
    }
    // The handle is the host's window, so the wrapper gives it up and does not destroy it.
    if (parentWnd)
        (void)parentWnd->Detach();
}
