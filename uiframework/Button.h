#pragma once
// A button, check box or radio button control.

#include "uiframework/Wnd.h"

class CButton : public CWnd {
public:
    int GetCheck() const { return static_cast<int>(SendMessageA(BM_GETCHECK)); }
    void SetCheck(int nCheck) const { SendMessageA(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
};
