/*
 * Ties the module object to the DLL's life: it is initialized before the base class starts and
 * terminated before the base class ends.
 */
#include "band/TickvaneApp.h"

#include "band/Guids.h"
#include "band/TickvaneModule.h"
#include "uiframework/ModuleState.h"

CTickvaneApp theApp;

CTickvaneApp::CTickvaneApp() : CWinApp(nullptr) {}

BOOL CTickvaneApp::InitInstance() {
    g_module.Init(g_objectMap, ResourceModule(), &LIBID_TICKVANELib);
    return CWinApp::InitInstance();
}

int CTickvaneApp::ExitInstance() {
    g_module.Term();
    return CWinApp::ExitInstance();
}
