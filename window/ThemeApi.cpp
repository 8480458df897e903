/*
 * Forwards each IThemeApi call unchanged to the UxTheme function of the same name.
 */
#include "window/ThemeApi.h"

namespace {

class CSystemThemeApi final : public IThemeApi {
public:
    HTHEME OpenThemeData(HWND hWnd, LPCWSTR pszClassList) override {
        // The leading :: matters: without it the method would name itself.
        return ::OpenThemeData(hWnd, pszClassList);
    }
    HRESULT CloseThemeData(HTHEME hTheme) override { return ::CloseThemeData(hTheme); }
    HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                const RECT* pRect, const RECT* pClipRect) override {
        return ::DrawThemeBackground(hTheme, hdc, iPartId, iStateId, pRect, pClipRect);
    }
};

}  // namespace

IThemeApi& SystemThemeApi() {
    // One static object, so pointers to it kept by windows and theme handles stay valid between
    // calls.
    static CSystemThemeApi api;
    return api;
}
