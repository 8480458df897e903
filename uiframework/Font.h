#pragma once
// A font object: owns its GDI font and deletes it when it goes.

#include <windows.h>

#include "winhandle/UniqueHandle.h"

class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Replaces any font held; FALSE (and no font) when the font cannot be created.
    BOOL CreateFontIndirectA(const LOGFONTA* pLogFont);
    // Takes ownership of hFont.
    BOOL Attach(HFONT hFont);
    HFONT Detach();
    BOOL DeleteObject();

    HFONT GetSafeHandle() const { return m_hFont.get(); }

private:
    winhandle::UniqueHFont m_hFont;
};
