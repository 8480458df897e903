#pragma once
// A 32-bit top-down DIB section selected into its own memory DC: what UpdateLayeredWindow
// takes, and what the per-pixel-alpha painter draws into.

#include <windows.h>

#include <cstdint>

#include "winhandle/UniqueHandle.h"

class CAlphaBitmap {
public:
    CAlphaBitmap() = default;
    ~CAlphaBitmap();
    CAlphaBitmap(const CAlphaBitmap&) = delete;
    CAlphaBitmap& operator=(const CAlphaBitmap&) = delete;

    // Makes the bitmap width x height (kept when it already is); false when GDI refuses.
    bool Resize(int width, int height);

    HDC Dc() const { return m_hdc.get(); }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Pixels 0xAARRGGBB, row after row from the top; null before the first Resize.
    std::uint32_t* Bits() const { return m_pBits; }
    std::uint32_t Pixel(int x, int y) const { return m_pBits[y * m_nWidth + x]; }

private:
    void Free();

    winhandle::UniqueHdc m_hdc;
    winhandle::UniqueHBitmap m_hBitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    std::uint32_t* m_pBits = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
