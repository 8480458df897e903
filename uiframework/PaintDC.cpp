/*
 * Pairs BeginPaint with EndPaint, skipping the latter when no device context was obtained.
 */
#include "uiframework/PaintDC.h"

#include "uiframework/Wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()), m_hDC(::BeginPaint(m_hWnd, &m_ps)) {}

CPaintDC::~CPaintDC() {
    if (m_hDC)
        ::EndPaint(m_hWnd, &m_ps);
}
