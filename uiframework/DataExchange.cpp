/*
 * Moves values between dialog controls and variables, one step per control, in the direction the
 * exchange object holds. Each step first records its control there, which lets a later length
 * check or a failure find it again. A failure throws through the caller's list of steps, so steps
 * already run keep their effect and the rest never start.
 */
#include "uiframework/DataExchange.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "uiframework/Dialog.h"
#include "uiframework/WinApp.h"

namespace {

std::string GetText(HWND hWnd) {
    const int len = ::GetWindowTextLengthA(hWnd);
    if (len <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(len) + 1);
    // The size passed includes the NUL. The reported length can exceed the real one, so the string
    // is built from the count actually copied.
    const int copied = ::GetWindowTextA(hWnd, buffer.data(), len + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

// Setting an edit's text moves its caret and sends EN_CHANGE: skip it when nothing changes.
void SetTextIfDifferent(HWND hWnd, const std::string& text) {
    if (GetText(hWnd) != text)
        ::SetWindowTextA(hWnd, text.c_str());
}

}  // namespace

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    m_idLastControl = nIDC;
    // Cleared for every control, so PrepareEditCtrl must set it after this call; a check box
    // following an edit is then not taken for one.
    m_bEditLastControl = false;
    return m_pDlgWnd->GetDlgItem(nIDC);
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    const HWND hWnd = PrepareCtrl(nIDC);
    m_bEditLastControl = true;
    return hWnd;
}

void CDataExchange::Fail(const std::string& message) {
    ::MessageBoxA(m_pDlgWnd->GetSafeHwnd(), message.c_str(), AppName(),
                  MB_ICONEXCLAMATION | MB_OK);
    if (m_idLastControl != 0) {
        const HWND hWnd = m_pDlgWnd->GetDlgItem(m_idLastControl);
        if (hWnd && ::IsWindowEnabled(hWnd)) {
            ::SetFocus(hWnd);
            if (m_bEditLastControl)
                ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
        }
    }
    throw uiframework_detail::DataExchangeFailed{};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& ctrl) {
    // The exchange runs many times for one window; this keeps a control from being attached and
    // registered twice.
    if (ctrl.GetSafeHwnd())
        return;
    if (const HWND hWnd = pDX->PrepareCtrl(nIDC)) {
        ctrl.Attach(hWnd);
        pDX->m_pDlgWnd->RegisterAttachedControl(&ctrl);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
    const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetText(hWnd);
    else
        SetTextIfDifferent(hWnd, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    const HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        char text[64] = {};
        ::GetWindowTextA(hWnd, text, static_cast<int>(sizeof(text)));
        // What a "%d" read takes: blanks, a sign, at least one digit. strtol rather than
        // sscanf: the C library's scanf and printf would bring their floating-point code.
        char* end = text;
        const long parsed = std::strtol(text, &end, 10);
        // No digits leave end at the start. Only the leading number counts: " -7x" gives -7, while
        // "x7" and an empty text fail.
        if (end == text)
            pDX->Fail("Please enter an integer.");
        value = static_cast<int>(parsed);
    } else {
        SetTextIfDifferent(hWnd, std::to_string(value));
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    const HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(hWnd, BM_GETCHECK, 0, 0));
    } else {
        // value is a reference, so the caller's variable is corrected as well: 5 becomes 0, while
        // 2, the indeterminate state, is kept.
        if (value < 0 || value > 2)
            value = 0;
        ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    const HWND hWnd = pDX->PrepareCtrl(nIDC);
    // An index of -1 survives the round trip: writing it clears the selection.
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
    // The size counts bytes, so a double-byte character takes two. With nChars 10, 10 bytes pass
    // and 11 fail.
    if (pDX->m_bSaveAndValidate && value.size() > static_cast<size_t>(nChars < 0 ? 0 : nChars)) {
        pDX->Fail("Please enter no more than " + std::to_string(nChars) + " characters.");
    } else if (pDX->GetLastControlId() != 0 && pDX->IsLastControlEdit()) {
        ::SendMessageA(pDX->m_pDlgWnd->GetDlgItem(pDX->GetLastControlId()), EM_LIMITTEXT,
                       static_cast<WPARAM>(nChars), 0);
    }
}
