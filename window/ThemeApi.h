#pragma once
// The visual-style calls the band window makes, behind one interface so that the themed
// painting can be exercised where the system has no "TASKBAR" style.

#include <windows.h>
#include <uxtheme.h>

class IThemeApi {
public:
    virtual HTHEME OpenThemeData(HWND hWnd, LPCWSTR pszClassList) = 0;
    virtual HRESULT CloseThemeData(HTHEME hTheme) = 0;
    virtual HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                        const RECT* pRect, const RECT* pClipRect) = 0;

protected:
    ~IThemeApi() = default;
};

// The real UxTheme functions.
IThemeApi& SystemThemeApi();
