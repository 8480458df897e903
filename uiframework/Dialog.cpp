/*
 * Creates dialogs from templates in the resource module and runs them modeless or with a message
 * loop of its own. Creation passes the object to DialogProc, which binds it to the window and
 * calls OnInitDialog to fill lists and load the controls. For a modal run, DoModal disables the
 * owner, centres the dialog if nothing else placed it, and loops until EndDialog stores a result
 * or the window is gone. The window is destroyed only after the loop, and the attached controls
 * are let go with it.
 */
#include "uiframework/Dialog.h"

#include <cstring>

#include "uiframework/DataExchange.h"
#include "uiframework/ModuleState.h"

namespace {

// Codes as stored in the records; they differ from the Win32 messages LB_ADDSTRING and
// CB_ADDSTRING, so ExecuteDlgInit maps them.
constexpr WORD DLGINIT_LB_ADDSTRING = 0x0401;
constexpr WORD DLGINIT_CB_ADDSTRING = 0x0403;

// Copies the bytes because resource fields may be unaligned.
WORD ReadWord(const BYTE* p) {
    WORD value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

DWORD ReadDword(const BYTE* p) {
    DWORD value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// A resource of the resource module, with its size; null when missing.
const BYTE* LoadModuleResource(UINT id, LPCSTR type, DWORD* pSize) {
    const HINSTANCE hInstance = ResourceModule();
    const HRSRC hResInfo = ::FindResourceA(hInstance, MAKEINTRESOURCEA(id), type);
    if (!hResInfo)
        return nullptr;
    const HGLOBAL hRes = ::LoadResource(hInstance, hResInfo);
    // The data belongs to the loaded module and is not freed here.
    const BYTE* data = hRes ? static_cast<const BYTE*>(::LockResource(hRes)) : nullptr;
    *pSize = data ? ::SizeofResource(hInstance, hResInfo) : 0;
    return data;
}

// Re-enables the owner on every way out of DoModal, when the run disabled it.
class OwnerDisabler {
public:
    explicit OwnerDisabler(HWND hWndOwner) {
        if (hWndOwner && ::IsWindowEnabled(hWndOwner)) {
            ::EnableWindow(hWndOwner, FALSE);
            m_hWnd = hWndOwner;
        }
    }
    ~OwnerDisabler() { Enable(); }
    OwnerDisabler(const OwnerDisabler&) = delete;
    OwnerDisabler& operator=(const OwnerDisabler&) = delete;

    // Clears the handle, so the destructor does nothing after DoModal's earlier call.
    void Enable() {
        if (m_hWnd)
            ::EnableWindow(m_hWnd, TRUE);
        m_hWnd = nullptr;
    }

private:
    HWND m_hWnd = nullptr;
};

// Ends by writing false, not the earlier value, so scopes on one flag must not nest; DoModal's
// first test sees to that.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

// A count rather than a flag, so an UpdateData inside another leaves the outer one's lock in
// place.
class CounterScope {
public:
    explicit CounterScope(int& counter) : m_counter(counter) { ++m_counter; }
    ~CounterScope() { --m_counter; }
    CounterScope(const CounterScope&) = delete;
    CounterScope& operator=(const CounterScope&) = delete;

private:
    int& m_counter;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    if (m_hWnd)
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, false) != nullptr;
}

HWND CDialog::CreateFromTemplate(HWND hWndParent, bool bModal) {
    DWORD size = 0;
    const BYTE* resource = LoadModuleResource(m_nIDTemplate, MAKEINTRESOURCEA(5), &size);
    if (!resource || size < sizeof(DLGTEMPLATE))
        return nullptr;

    // A copy, DWORD-aligned, whose style the modal run may change.
    std::vector<DWORD> copy((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    // The buffer is rounded up to whole DWORDs: 30 bytes need (30 + 3) / 4 = 8, which is 32 bytes.
    std::memcpy(copy.data(), resource, size);
    BYTE* bytes = reinterpret_cast<BYTE*>(copy.data());
    // An extended template starts with version 1 and signature 0xFFFF and has its style at offset
    // 12, after the help id and extended style. A plain one starts with the style. The fixed
    // extended header takes 26 bytes.
    const bool extended = size >= 26 && ReadWord(bytes) == 1 && ReadWord(bytes + 2) == 0xFFFF;
    BYTE* styleField = bytes + (extended ? 12 : 0);
    DWORD style = ReadDword(styleField);
    m_bTemplateCentred = (style & DS_CENTER) != 0;
    if (bModal) {
        // The modal loop shows the dialog once the queue is empty.
        style &= ~static_cast<DWORD>(WS_VISIBLE);
        std::memcpy(styleField, &style, sizeof(style));
    }

    // Must precede the creation call, during which WM_INITDIALOG arrives and DialogProc may set
    // it.
    m_bMovedDuringInit = false;
    return ::CreateDialogIndirectParamA(ResourceModule(),
                                        reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()),
                                        hWndParent, &CDialog::DialogProc,
                                        reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    // Everything after WM_INITDIALOG reaches the object through its subclassed procedure.
    if (message != WM_INITDIALOG || lParam == 0)
        return FALSE;
    auto* dlg = reinterpret_cast<CDialog*>(lParam);
    // An exception must not travel through the system code that called this procedure.
    try {
        if (dlg->m_hWnd != hWnd)
            dlg->SubclassCreated(hWnd);
        RECT before = {};
        ::GetWindowRect(hWnd, &before);
        const BOOL result = dlg->OnInitDialog();
        RECT after = {};
        // OnInitDialog may have destroyed the window. Only a moved top-left corner counts; a
        // change of size alone still lets DoModal centre the dialog.
        if (::IsWindow(hWnd) && ::GetWindowRect(hWnd, &after))
            dlg->m_bMovedDuringInit = after.left != before.left || after.top != before.top;
        return result;
    } catch (...) {
        return FALSE;
    }
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd || m_bInModal)
        return -1;
    const HWND hWndParent = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    // The parent may be a child window, but the window to disable is its top-level ancestor.
    const HWND hWndOwner = hWndParent ? ::GetAncestor(hWndParent, GA_ROOT) : nullptr;

    FlagScope inModal(m_bInModal);
    // Set before creation, so that an EndDialog called from OnInitDialog can clear it and the loop
    // then never starts.
    m_bContinueModal = true;
    m_nModalResult = -1;
    // The owner stays disabled only when it was enabled: a run nested in another modal run
    // leaves re-enabling to the outer one.
    OwnerDisabler owner(hWndOwner);

    if (!CreateFromTemplate(hWndOwner, true) || !m_hWnd)
        return m_nModalResult;
    if (!m_bTemplateCentred && !m_bMovedDuringInit)
        CentreForModal(hWndOwner);

    RunModalLoop();

    // The owner must be enabled before the dialog goes, or Windows may activate another program's
    // window instead. Hiding first keeps the dialog from showing during the switch.
    if (m_hWnd) {
        const bool wasActive = ::GetActiveWindow() == m_hWnd;
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        owner.Enable();
        if (hWndOwner && wasActive)
            ::SetActiveWindow(hWndOwner);
        DestroyWindow();
    }
    return m_nModalResult;
}

void CDialog::RunModalLoop() {
    bool shown = false;
    MSG msg;
    while (m_bContinueModal && m_hWnd) {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Leave the quit for the outer loop.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                // No EndDialog has run at this point, so DoModal returns -1.
                break;
            }
            // IsDialogMessageA handles keys such as Tab, Enter and Esc and dispatches what it
            // takes, so those messages must not be dispatched again.
            if (!::IsDialogMessageA(m_hWnd, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            continue;
        }
        if (!shown) {
            shown = true;
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            // Showing can queue messages or end the dialog, so both are checked again before
            // waiting.
            continue;
        }
        ::WaitMessage();
    }
}

void CDialog::CentreForModal(HWND hWndOwner) {
    RECT rcDlg = {};
    GetWindowRect(&rcDlg);
    const int width = rcDlg.right - rcDlg.left;
    const int height = rcDlg.bottom - rcDlg.top;

    MONITORINFO primary = {};
    primary.cbSize = sizeof(primary);
    ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);

    RECT rcCenter = primary.rcWork;
    RECT rcArea = primary.rcWork;
    if (hWndOwner) {
        const auto ownerStyle = static_cast<DWORD>(::GetWindowLongA(hWndOwner, GWL_STYLE));
        // A hidden or minimized owner has no useful position; the primary work area's centre is
        // used instead, still kept within the owner's monitor.
        if ((ownerStyle & WS_VISIBLE) && !(ownerStyle & WS_MINIMIZE))
            ::GetWindowRect(hWndOwner, &rcCenter);
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        if (::GetMonitorInfoA(::MonitorFromWindow(hWndOwner, MONITOR_DEFAULTTONEAREST), &mi))
            rcArea = mi.rcWork;
    }

    int x = (rcCenter.left + rcCenter.right) / 2 - width / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - height / 2;
    // The left and top limits come last, so a dialog too big for the area keeps its top-left
    // corner visible: width 1000 in 0 to 800 gives x = -200, then 0.
    if (x + width > rcArea.right)
        x = rcArea.right - width;
    if (y + height > rcArea.bottom)
        y = rcArea.bottom - height;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y < rcArea.top)
        y = rcArea.top;
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDialog::EndDialog(int nResult) {
    // A modal run only records the result here; DoModal destroys the window once the loop has
    // ended.
    if (m_bInModal) {
        m_nModalResult = nResult;
        m_bContinueModal = false;
        // Wakes the loop should it be waiting on an empty queue.
        if (m_hWnd)
            ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, nResult);
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (!m_hWnd)
        return FALSE;
    // Held while the steps change controls, and dropped on the failure path too.
    CounterScope lock(m_nLockNotifications);
    try {
        CDataExchange dx(this, bSaveAndValidate);
        DoDataExchange(&dx);
    } catch (const uiframework_detail::DataExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::ExecuteDlgInit(UINT nIDTemplate) {
    DWORD size = 0;
    const BYTE* data = LoadModuleResource(nIDTemplate, MAKEINTRESOURCEA(240), &size);
    if (!data)
        return TRUE;
    BOOL ok = TRUE;
    DWORD pos = 0;
    // Records {WORD control, WORD message, DWORD length, bytes}, unaligned, ended by a 0 WORD.
    while (size - pos >= sizeof(WORD)) {
        const WORD control = ReadWord(data + pos);
        if (control == 0)
            break;
        if (size - pos < 8)
            return FALSE;
        const WORD code = ReadWord(data + pos + 2);
        const DWORD length = ReadDword(data + pos + 4);
        pos += 8;
        // Comparing with the bytes left avoids a sum that a huge length could wrap. It also keeps
        // pos within size, so size - pos never underflows.
        if (length > size - pos)
            return FALSE;
        // The copy guarantees a terminating NUL even when the record lacks one.
        const std::string text(reinterpret_cast<const char*>(data + pos), length);
        // Advances before the code is tested, so a record of another kind is skipped whole.
        pos += length;
        UINT message = 0;
        if (code == DLGINIT_CB_ADDSTRING)
            message = CB_ADDSTRING;
        else if (code == DLGINIT_LB_ADDSTRING)
            message = LB_ADDSTRING;
        else
            continue;
        const LRESULT result = SendDlgItemMessageA(control, message, 0,
                                                   reinterpret_cast<LPARAM>(text.c_str()));
        // LB_ERR and LB_ERRSPACE have the same values, so this covers list boxes too. Later
        // records are still processed.
        if (result == CB_ERR || result == CB_ERRSPACE)
            ok = FALSE;
    }
    return ok;
}

// Stores the pointer without owning it: the control object must outlive the dialog's window.
void CDialog::RegisterAttachedControl(CWnd* pControl) { m_attachedControls.push_back(pControl); }

BOOL CDialog::OnInitDialog() {
    // Lists are filled first, because selecting an index in the exchange needs the items to be
    // there.
    ExecuteDlgInit(m_nIDTemplate);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // A failed check keeps the dialog open for correction.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Detaching also lets DDX_Control attach the same objects again when the dialog is next created.
void CDialog::PostNcDestroy() {
    // The controls went with the dialog.
    for (CWnd* control : m_attachedControls)
        control->Detach();
    m_attachedControls.clear();
}
