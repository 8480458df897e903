#pragma once
// The module's application object: starts and ends the module object with the DLL.

#include "uiframework/WinApp.h"

class CTickvaneApp : public CWinApp {
public:
    CTickvaneApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
};
