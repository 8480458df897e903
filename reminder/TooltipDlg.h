#pragma once
// The break reminder popup: a title and a centred message that go away at the first click or
// key release. It reopens where it was last closed, as long as that point is on a monitor.

#include <string>

#include "uiframework/Dialog.h"

inline constexpr char TOOLTIP_SECTION[] = "TooltipDlg";
// The value the position reads default to: no position stored.
inline constexpr int TOOLTIP_NO_POSITION = -32768;

class CTooltipDlg : public CDialog {
public:
    explicit CTooltipDlg(CWnd* pParent);

    // Runs the popup modally; returns once it has been closed, whichever way.
    void ShowModal(const std::string& title, const std::string& message);

    std::string m_strMessage;
    std::string m_strTitle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyUp(WPARAM wParam, LPARAM lParam);
    void OnTextClicked();
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
