#pragma once
// The module's one application object: the DLL entry runs its InitInstance on process attach
// and its ExitInstance on detach.

#include <windows.h>

#include "uiframework/CmdTarget.h"

class CWinApp : public CCmdTarget {
public:
    // Registers the object as the module's application; there is one per module.
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;

    // False fails the module load (ExitInstance still runs).
    virtual BOOL InitInstance();
    // The exit code; the base returns 0.
    virtual int ExitInstance();

    // The name given to the constructor, else the resource module's file name without its
    // extension. Captions of the framework's message boxes.
    const char* GetAppName() const;

    static CWinApp* GetApp();

private:
    const char* m_pszAppNameGiven;
};

// The application's name, or the resource module's name when there is no application object.
const char* AppName();
