// The band's context menu: its two commands, their help texts and verbs, and the launch of
// the system's Date/Time properties.

#include "band/Tickvane.h"

#include "comframework/ComBoundary.h"
#include "dialogs/ClockOptionsDlg.h"
#include "uiframework/ActivationScope.h"
#include "uiframework/Wnd.h"
#include "window/DateTimeProperties.h"
#include "window/TickvaneDlg.h"

#include <cstring>

using comframework::ComBoundary;

namespace {

constexpr UINT CMD_OPTIONS = 0;
constexpr UINT CMD_DATE_TIME = 1;
constexpr UINT COMMAND_COUNT = 2;

struct BandCommand {
    const char* pszMenuText;  // also the verb
    const char* pszHelpText;
};

const BandCommand BAND_COMMANDS[COMMAND_COUNT] = {
    {"Tickvane Options...", "Options for configuring Tickvane"},
    {"Date/Time Properties...", "Display the system Date/Time properties"},
};

// The host's own item, useless for a band without a title.
constexpr char SHOW_TITLE_TEXT[] = "Sho&w Title";
constexpr int MENU_TEXT_CHARS = 256;

// At most cchMax - 1 characters and a NUL; nothing at all when cchMax is 0.
void CopyTruncated(char* pszDest, UINT cchMax, const char* pszText) {
    if (cchMax == 0)
        return;
    size_t length = std::strlen(pszText);
    if (length > cchMax - 1)
        length = cchMax - 1;
    std::memcpy(pszDest, pszText, length);
    pszDest[length] = '\0';
}

}  // namespace

STDMETHODIMP CTickvane::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT,
                                         UINT uFlags) {
    if (uFlags & CMF_DEFAULTONLY)
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);

    ::InsertMenuA(hmenu, indexMenu, MF_BYPOSITION | MF_STRING, idCmdFirst + CMD_DATE_TIME,
                  BAND_COMMANDS[CMD_DATE_TIME].pszMenuText);
    ::SetMenuDefaultItem(hmenu, indexMenu, TRUE);
    ::InsertMenuA(hmenu, indexMenu + 1, MF_BYPOSITION | MF_STRING, idCmdFirst + CMD_OPTIONS,
                  BAND_COMMANDS[CMD_OPTIONS].pszMenuText);

    char text[MENU_TEXT_CHARS] = {};
    if (::GetMenuStringA(hmenu, indexMenu + 2, text, MENU_TEXT_CHARS, MF_BYPOSITION) != 0 &&
        std::strcmp(text, SHOW_TITLE_TEXT) == 0)
        ::DeleteMenu(hmenu, indexMenu + 2, MF_BYPOSITION);

    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, COMMAND_COUNT);
}

STDMETHODIMP CTickvane::InvokeCommand(CMINVOKECOMMANDINFO* pici) {
    return ComBoundary([&]() -> HRESULT {
        // A verb given as a string names none of the band's commands.
        if (!pici || !IS_INTRESOURCE(pici->lpVerb))
            return E_INVALIDARG;
        switch (LOWORD(reinterpret_cast<ULONG_PTR>(pici->lpVerb))) {
        case CMD_DATE_TIME:
            (void)ShowDateTimeProperties();
            return S_OK;
        case CMD_OPTIONS: {
            if (!m_pBandWindow)
                return S_OK;
            // The host may close the band, and let the object go, from inside the dialog's
            // modal loop: the object stays alive until the run is over, and the teardown
            // tells the dialog that its band window is gone.
            comframework::ComPtr<IUnknown> self(static_cast<IDeskBand*>(this));
            // The dialog's controls bind the version 6 common controls.
            CActivationScope scope;
            CClockOptionsDlg::Run(m_pParentWnd.get(), m_pBandWindow->Settings(), this,
                                  m_pOptionsDlg);
            return S_OK;
        }
        default:
            return E_INVALIDARG;
        }
    });
}

STDMETHODIMP CTickvane::GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, CHAR* pszName,
                                         UINT cchMax) {
    switch (uType) {
    case GCS_VERBA:
    case GCS_HELPTEXTA: {
        if (idCmd >= COMMAND_COUNT || (!pszName && cchMax != 0))
            return E_INVALIDARG;
        const BandCommand& command = BAND_COMMANDS[idCmd];
        CopyTruncated(pszName, cchMax,
                      uType == GCS_VERBA ? command.pszMenuText : command.pszHelpText);
        return S_OK;
    }
    case GCS_VALIDATEA:
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

void CTickvane::ApplySettings(const ClockSettings& settings) {
    if (m_pBandWindow)
        m_pBandWindow->ApplySettings(settings);
}

bool CTickvane::ShowDateTimeProperties() {
    return LaunchDateTimeProperties(m_hwndSite, m_pfnShellExecute);
}
