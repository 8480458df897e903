/*
 * Keeps the pointer through which the module finds its application object, and works out the name
 * it goes by. The constructor registers the object, the destructor unregisters it, and AppName
 * works with or without one.
 */
#include "uiframework/WinApp.h"

#include <string>

#include "uiframework/ModuleState.h"

namespace {

CWinApp* g_pApp = nullptr;

// The resource module's file name without directory and extension.
const char* ModuleBaseName() {
    static std::string name;
    // Only a name that was found is kept, so a failed lookup is tried again on the next call.
    if (name.empty()) {
        char path[MAX_PATH] = {};
        const DWORD len = ::GetModuleFileNameA(ResourceModule(), path, MAX_PATH);
        // A length of MAX_PATH means that the path was cut off.
        if (len == 0 || len >= MAX_PATH)
            return "";
        std::string base(path, len);
        const size_t slash = base.find_last_of("\\/");
        if (slash != std::string::npos)
            base.erase(0, slash + 1);
        // Only the last extension goes: tool.v2.dll gives tool.v2.
        const size_t dot = base.rfind('.');
        if (dot != std::string::npos)
            base.erase(dot);
        name = base;
    }
    return name.c_str();
}

}  // namespace

// The name is kept as a pointer, so the string must outlive the object.
CWinApp::CWinApp(const char* pszAppName) : m_pszAppNameGiven(pszAppName) { g_pApp = this; }

CWinApp::~CWinApp() {
    // A later object may have registered itself since; its registration must stay.
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

const char* CWinApp::GetAppName() const {
    return m_pszAppNameGiven ? m_pszAppNameGiven : ModuleBaseName();
}

CWinApp* CWinApp::GetApp() { return g_pApp; }

const char* AppName() {
    const CWinApp* app = CWinApp::GetApp();
    return app ? app->GetAppName() : ModuleBaseName();
}
