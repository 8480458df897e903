#pragma once
// Dialogs from templates in the resource module: modeless (Create) or modal (DoModal).

#include <windows.h>

#include <vector>

#include "uiframework/Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
public:
    CDialog();
    CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates the dialog as a child (or owned popup) of pParentWnd. OnInitDialog runs
    // before it returns.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Modal run on the calling thread. The owner is the top-level window containing the parent;
    // it is disabled during the run (when it was enabled) and enabled and reactivated before
    // the return. Every window's messages and timers keep being dispatched; the dialog is shown
    // once the queue is first empty. A template without DS_CENTER whose OnInitDialog did not
    // move the window is centred over the owner and kept inside its monitor's work area.
    // Returns the EndDialog result, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();

    // Ends a modal run with nResult; a modeless dialog is hidden (::EndDialog).
    void EndDialog(int nResult);

    // Runs DoDataExchange: FALSE = controls from members, TRUE = members from controls.
    // FALSE when a step failed (its message was shown and the focus moved to the control).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Runs the template's dialog-initialisation resource (type 240, same name): CB_ADDSTRING
    // and LB_ADDSTRING records. TRUE when there was nothing to run or every record ran.
    BOOL ExecuteDlgInit(UINT nIDTemplate);

    UINT GetTemplateId() const { return m_nIDTemplate; }
    CWnd* GetParentWnd() const { return m_pParentWnd; }
    // Remembers a control object attached by DDX_Control: detached when the window goes.
    void RegisterAttachedControl(CWnd* pControl);

protected:
    // Base: the dialog-initialisation resource, then UpdateData(FALSE); TRUE (default focus).
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Base: UpdateData(TRUE), and EndDialog(IDOK) only when it succeeded.
    virtual void OnOK();
    // Base: EndDialog(IDCANCEL).
    virtual void OnCancel();

    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateFromTemplate(HWND hWndParent, bool bModal);
    void RunModalLoop();
    void CentreForModal(HWND hWndOwner);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    bool m_bInModal = false;
    bool m_bContinueModal = false;
    INT_PTR m_nModalResult = -1;
    bool m_bMovedDuringInit = false;
    bool m_bTemplateCentred = false;
    std::vector<CWnd*> m_attachedControls;
};
