#pragma once
// A static text or picture control.

#include "uiframework/Wnd.h"

class CStatic : public CWnd {};
