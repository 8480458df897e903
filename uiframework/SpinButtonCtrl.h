/*
 * Turns calls into up-down messages for the held window; ranges come in a 16-bit and a 32-bit
 * form, positions in 32 bits.
 */
#pragma once
// An up-down control.

#include <commctrl.h>

#include "uiframework/Wnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    // UDM_SETRANGE: wParam 0, lParam MAKELPARAM(nUpper, nLower).
    void SetRange(short nLower, short nUpper) const {
        // The upper limit goes in the low word: 0 to 100 packs as 0x00000064.
        SendMessageA(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
    }
    void SetRange32(int nLower, int nUpper) const { SendMessageA(UDM_SETRANGE32, nLower, nUpper); }
    // Returns the position before the change.
    int SetPos(int nPos) const { return static_cast<int>(SendMessageA(UDM_SETPOS32, 0, nPos)); }
    int GetPos() const { return static_cast<int>(SendMessageA(UDM_GETPOS32, 0, 0)); }
    HWND SetBuddy(HWND hWndBuddy) const {
        return reinterpret_cast<HWND>(SendMessageA(UDM_SETBUDDY, reinterpret_cast<WPARAM>(hWndBuddy)));
    }
};
