/*
 * Wraps three edit-control messages, each sent synchronously to the held window through the
 * SendMessageA inherited from CWnd.
 */
#pragma once
// An edit control.

#include "uiframework/Wnd.h"

class CEdit : public CWnd {
public:
    void SetSel(int nStart, int nEnd) const { SendMessageA(EM_SETSEL, nStart, nEnd); }
    void LimitText(int nChars) const { SendMessageA(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
    void SetReadOnly(BOOL bReadOnly = TRUE) const { SendMessageA(EM_SETREADONLY, bReadOnly); }
};
