// The options command of a band made by the built TickvaneXP.dll, as the shell makes it: the
// dialog's controls come from the module's activation context (common controls 6).

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>
#include <shobjidl.h>

#include <string>

#include "band/Guids.h"
#include "comframework/ComPtr.h"
#include "band/tests/BandTestHost.h"
#include "dialogs/tests/ModalDriver.h"
#include "resources/resource.h"

namespace dialogs_tests {
namespace {

using comframework::ComPtr;

// build/<preset>/TickvaneXP.dll, two folders above this program's (band\tests).
std::string DllPath() {
    // A null module handle asks for the path of the running program; the returned length, not a
    // terminator, sizes the string.
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, length);
    // The first cut drops the program's file name, the next two the folders tests and band:
    // build\x\band\tests\t.exe ends as build\x.
    for (int up = 0; up < 3; ++up)
        dir = dir.substr(0, dir.find_last_of('\\'));
    return dir + "\\TickvaneXP.dll";
}

TEST(DllOptionsCommand, TheDialogTakesVersionSixControlsAndOkSaves) {
    CBandTestHost host;  // windows, site and a clean settings key
    HMODULE module = LoadLibraryA(DllPath().c_str());
    ASSERT_NE(nullptr, module) << DllPath();
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto pfnGetClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    ASSERT_NE(nullptr, pfnGetClassObject);
    {
        // This block ends the lives of factory, band and menu before DllCanUnloadNow is asked,
        // since a reference still held would keep its answer from being S_OK.
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(S_OK, pfnGetClassObject(CLSID_Tickvane, IID_IClassFactory, factory.PutVoid()));
        ComPtr<IObjectWithSite> band;
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IObjectWithSite, band.PutVoid()));
        ASSERT_EQ(S_OK, band->SetSite(host.SiteObject()));
        ComPtr<IContextMenu> menu;
        ASSERT_EQ(S_OK, band->QueryInterface(IID_IContextMenu, menu.PutVoid()));

        // Filled in while the dialog is open and checked after Run returns, when its controls can
        // no longer be asked.
        bool bIdealSize = false;
        bool bThemed = false;
        ModalDriver driver;
        HRESULT hr = E_FAIL;
        driver.Run("Tickvane Options",
                   [&] {
                       CMINVOKECOMMANDINFO ici = {};
                       ici.cbSize = sizeof(ici);
                       // A verb whose high word is zero is a command offset instead of a string.
                       ici.lpVerb = MAKEINTRESOURCEA(0);
                       hr = menu->InvokeCommand(&ici);
                   },
                   [&](HWND dlg) {
                       // Only version 6 buttons know their ideal size.
                       SIZE size = {};
                       bIdealSize = SendDlgItemMessageA(dlg, IDOK, BCM_GETIDEALSIZE, 0,
                                                        reinterpret_cast<LPARAM>(&size)) != 0;
                       bThemed = GetWindowTheme(GetDlgItem(dlg, IDOK)) != nullptr;
                       // The text has to be in place before the click on OK, because OK is what
                       // saves it.
                       SetItemText(dlg, IDC_FORMAT, "%H:%M");
                       Click(dlg, IDOK);
                   });
        EXPECT_EQ(S_OK, hr);
        EXPECT_TRUE(bIdealSize);
        EXPECT_TRUE(bThemed);
        // Reading the setting back shows that OK stored the new text and did not merely close the
        // dialog.
        std::string format;
        EXPECT_TRUE(ReadSettingsString("Format", format));
        EXPECT_EQ("%H:%M", format);

        ComPtr<IDockingWindow> docking;
        ASSERT_EQ(S_OK, band->QueryInterface(IID_IDockingWindow, docking.PutVoid()));
        // The band closes its window first and lets go of its site afterwards.
        docking->CloseDW(0);
        band->SetSite(nullptr);
    }
    // Every object is gone: the module may go as well.
    using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();
    auto pfnCanUnloadNow = reinterpret_cast<CanUnloadNow>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    ASSERT_NE(nullptr, pfnCanUnloadNow);
    // S_OK means that no object or lock is left in the module, so FreeLibrary below cannot pull
    // code from under a live object.
    EXPECT_EQ(S_OK, pfnCanUnloadNow());
    FreeLibrary(module);
}

}  // namespace
}  // namespace dialogs_tests
