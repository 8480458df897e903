/*
 * Keeps one memory DC for the object's life and swaps DIB sections in and out of it as the size
 * changes.
 */
#include "taskbar/AlphaBitmap.h"

CAlphaBitmap::~CAlphaBitmap() { Free(); }

void CAlphaBitmap::Free() {
    // GDI does not delete a bitmap that is still selected into a DC, so the original goes back in
    // first.
    if (m_hOldBitmap)
        ::SelectObject(m_hdc.get(), m_hOldBitmap);
    m_hOldBitmap = nullptr;
    m_hBitmap.reset();
    m_pBits = nullptr;
    m_nWidth = m_nHeight = 0;
}

bool CAlphaBitmap::Resize(int width, int height) {
    if (width == m_nWidth && height == m_nHeight && m_pBits)
        return true;
    // From here on a failure leaves the object empty, with null bits and zero size; the earlier
    // pixels are gone.
    Free();
    if (width <= 0 || height <= 0)
        return false;
    if (!m_hdc)
        m_hdc.reset(::CreateCompatibleDC(nullptr));
    if (!m_hdc)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    m_hBitmap.reset(::CreateDIBSection(m_hdc.get(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
    if (!m_hBitmap || !pBits) {
        m_hBitmap.reset();
        return false;
    }
    m_hOldBitmap = ::SelectObject(m_hdc.get(), m_hBitmap.get());
    m_pBits = static_cast<std::uint32_t*>(pBits);
    m_nWidth = width;
    m_nHeight = height;
    return true;
}
