#pragma once
// The desk band object that the shell hosts in the taskbar. It draws nothing itself: it
// creates the band window under its site's window and forwards the shell's requests to it.

#include "band/Guids.h"
#include "comframework/ComCoClass.h"
#include "comframework/ComObjectRoot.h"
#include "comframework/ComPtr.h"
#include "comframework/InterfaceTable.h"
#include "dialogs/ClockOptionsTarget.h"
#include "window/BandCallbacks.h"
#include "window/DateTimeProperties.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <memory>

class CWnd;
class CTickvaneDlg;
class CClockOptionsDlg;

class CTickvane : public comframework::CComObjectRoot,
                  public comframework::CComCoClass<CTickvane, &CLSID_Tickvane>,
                  public IDeskBand,
                  public IObjectWithSite,
                  public IPersistStream,
                  public IContextMenu,
                  public IInputObject,
                  public CBandCallbacks,
                  public IClockOptionsTarget {
public:
    CTickvane() noexcept;

    static const comframework::InterfaceEntry* GetInterfaceTable() noexcept;
    // Runs the registry script (REGISTRY 102).
    static HRESULT UpdateRegistry(bool bRegister) noexcept;

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;

    // IDockingWindow
    STDMETHODIMP ShowDW(BOOL fShow) override;
    STDMETHODIMP CloseDW(DWORD dwReserved) override;
    STDMETHODIMP ResizeBorderDW(LPCRECT prcBorder, IUnknown* punkToolbarSite,
                                BOOL fReserved) override;

    // IDeskBand
    STDMETHODIMP GetBandInfo(DWORD dwBandID, DWORD dwViewMode, DESKBANDINFO* pdbi) override;

    // IObjectWithSite
    STDMETHODIMP SetSite(IUnknown* pUnkSite) override;
    STDMETHODIMP GetSite(REFIID riid, void** ppvSite) override;

    // IPersist
    STDMETHODIMP GetClassID(CLSID* pClassID) override;

    // IPersistStream: the settings live in the registry, nothing goes into the stream.
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(IStream* pStm) override;
    STDMETHODIMP Save(IStream* pStm, BOOL fClearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* pcbSize) override;

    // IContextMenu
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) override;
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* pici) override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, CHAR* pszName,
                                  UINT cchMax) override;

    // IInputObject
    STDMETHODIMP UIActivateIO(BOOL fActivate, MSG* pMsg) override;
    STDMETHODIMP HasFocusIO() override;
    STDMETHODIMP TranslateAcceleratorIO(MSG* pMsg) override;

    // CBandCallbacks, called by the band window.
    void OnFocusChange(BOOL fSetFocus) override;
    bool ShowDateTimeProperties() override;

    // IClockOptionsTarget, called by the options dialog: on to the band window, if any.
    void ApplySettings(const ClockSettings& settings) override;

    // True when a band window object exists afterwards.
    bool CreateBandWindow() noexcept;

    // How the Date/Time properties are launched; tests set their own.
    ShellExecuteFunction m_pfnShellExecute = &::ShellExecuteA;

    // A host that lets the object go without CloseDW still gets its band window torn down
    // as CloseDW does: the window holds a plain pointer back to this object and must not
    // outlive it. The site goes first, so that the dying object is not handed to it.
    void FinalRelease() noexcept;

protected:
    ~CTickvane();

private:
    // CloseDW's teardown: the band window (whose destructor saves the settings), then the
    // parent window wrapper. The fields are cleared first, so a call that arrives while the
    // window is being destroyed finds no band window.
    void DestroyBandWindow() noexcept;

    BOOL m_bFocus = FALSE;
    HWND m_hwndSite = nullptr;
    std::unique_ptr<CWnd> m_pParentWnd;
    std::unique_ptr<CTickvaneDlg> m_pBandWindow;
    // The options dialog while its modal run is on the stack; it edits m_pBandWindow.
    CClockOptionsDlg* m_pOptionsDlg = nullptr;
    DWORD m_dwViewMode = 0;
    DWORD m_dwBandID = 0;
    comframework::ComPtr<IInputObjectSite> m_pInputObjectSite;
};
