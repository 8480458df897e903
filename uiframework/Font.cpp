/*
 * Keeps one owned GDI font in m_hFont.
 */
#include "uiframework/Font.h"

BOOL CFont::CreateFontIndirectA(const LOGFONTA* pLogFont) {
    m_hFont.reset(pLogFont ? ::CreateFontIndirectA(pLogFont) : nullptr);
    return m_hFont ? TRUE : FALSE;
}

BOOL CFont::Attach(HFONT hFont) {
    m_hFont.reset(hFont);
    return hFont != nullptr;
}

HFONT CFont::Detach() { return m_hFont.release(); }

BOOL CFont::DeleteObject() {
    // Read before the reset, which empties the handle: with no font held the result is FALSE.
    const bool had = static_cast<bool>(m_hFont);
    return m_hFont.reset() && had;
}
