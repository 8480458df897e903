#pragma once
// Dialog data exchange: DoDataExchange lists steps that run in order in one direction; the
// first failing step shows its message, moves the focus to its control and stops the exchange.

#include <windows.h>

#include <string>

class CDialog;
class CWnd;

namespace uiframework_detail {
// Thrown by CDataExchange::Fail, caught by CDialog::UpdateData.
struct DataExchangeFailed {};
}  // namespace uiframework_detail

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;  // TRUE: members from controls
    CDialog* m_pDlgWnd;

    // The control of the step being run; Fail and DDV_ steps refer to it.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    int GetLastControlId() const { return m_idLastControl; }
    bool IsLastControlEdit() const { return m_bEditLastControl; }

    // Shows message in an exclamation box owned by the dialog, focuses the last control
    // (selecting all of an edit's text) and stops the exchange; UpdateData returns FALSE.
    [[noreturn]] void Fail(const std::string& message);

private:
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

// Attaches ctrl to the control nIDC (when it is not attached yet), in both directions.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& ctrl);
// In: the control's text (left alone when it already holds exactly that). Out: its text.
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// In: "%d". Out: at most 63 characters read with "%d"; anything but one integer fails with
// "Please enter an integer."
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// BM_SETCHECK (a value outside 0..2 is written as 0) / BM_GETCHECK.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// CB_SETCURSEL / CB_GETCURSEL (-1 when nothing is selected).
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Follows the DDX_Text of an edit. In: EM_LIMITTEXT nChars. Out: fails with "Please enter no
// more than N characters." when value is longer, else EM_LIMITTEXT nChars.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
