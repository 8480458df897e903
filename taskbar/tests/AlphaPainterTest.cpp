// The per-pixel-alpha painter, pixel by pixel, against the definition of premultiplied
// colour and against the band's GDI painter on the same layout.

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/ClockSettings.h"
#include "taskbar/AlphaBitmap.h"
#include "taskbar/AlphaTextPainter.h"
#include "taskbar/ClockFont.h"
#include "window/GdiTextPainter.h"
#include "window/TextLayout.h"

namespace {

constexpr int W = 120;
constexpr int H = 40;

// The two bitmaps PaintAlphaClockText works with, and the layout it was given, kept together so
// that a test can compare pixels with rectangles.
struct Painted {
    CAlphaBitmap bitmap;
    CAlphaBitmap scratch;
    TextLayout layout;
};

// An ASSERT in here ends only this helper, not the test that called it. The layout is measured on
// the scratch bitmap's DC, so both bitmaps need their size first.
void Paint(Painted& p, HFONT font, const std::string& text, const ClockSettings& settings,
           COLORREF colour) {
    ASSERT_TRUE(p.bitmap.Resize(W, H));
    ASSERT_TRUE(p.scratch.Resize(W, H));
    p.layout = LayOutClockText(p.scratch.Dc(), font, text, settings, RECT{0, 0, W, H});
    PaintAlphaClockText(p.bitmap, p.scratch, font, text, p.layout, colour);
}

std::uint32_t Alpha(std::uint32_t pixel) { return pixel >> 24; }

// Sets the shadow and bold explicitly, so the tests that start from here do not depend on the
// defaults of ClockSettings.
ClockSettings Plain() {
    ClockSettings s;
    s.Format = "%H:%M";
    s.ShadowText = false;
    s.BoldText = false;
    return s;
}

TEST(AlphaPainterTest, BackgroundHasAlphaOneAndTextIsPremultiplied) {
    const winhandle::UniqueHFont font = CreateClockFont(96, true);
    Painted p;
    // Three different channel values, so swapped channels would show up as a mismatch.
    const COLORREF colour = RGB(200, 100, 50);
    Paint(p, font.get(), "12:34", Plain(), colour);
    int text = 0, opaque = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::uint32_t px = p.bitmap.Pixel(x, y);
            const std::uint32_t a = Alpha(px);
            // Alpha 0 would let mouse clicks fall through a layered window, so even the empty
            // background must have at least 1.
            ASSERT_GE(a, 1u) << x << "," << y;
            // A coverage of 1 lands here as well: 200 * 1 / 255 is 0 in integers, so such a pixel
            // equals the background.
            if (a == 1) {
                EXPECT_EQ(px, 0x01000000u) << x << "," << y;
                continue;
            }
            ++text;
            // Premultiplied: each channel is the colour's scaled by the coverage.
            EXPECT_EQ((px >> 16) & 0xFF, 200 * a / 255) << x << "," << y;
            // The division truncates: with an alpha of 128 the green channel is 100 * 128 / 255 =
            // 50.
            EXPECT_EQ((px >> 8) & 0xFF, 100 * a / 255) << x << "," << y;
            EXPECT_EQ(px & 0xFF, 50 * a / 255) << x << "," << y;
            if (a == 255) {
                ++opaque;
                // At full coverage the colour is unscaled: 200, 100, 50 are C8, 64, 32 in hex.
                EXPECT_EQ(px, 0xFFC86432u);
            }
        }
    }
    EXPECT_GT(text, 40);
    // Without fully covered pixels the exact colour check above would not have run at all.
    EXPECT_GT(opaque, 5);
    // Grayscale antialiasing: edges with partial coverage.
    EXPECT_LT(opaque, text);
}

TEST(AlphaPainterTest, ShadowIsTheTextOnePixelDownAndRightInTheComplement) {
    const winhandle::UniqueHFont font = CreateClockFont(96, false);
    ClockSettings settings = Plain();
    // The same text is painted twice. The picture without the shadow serves as the coverage map
    // from which the expected shadow is computed.
    Painted without, with;
    Paint(without, font.get(), "12:34", settings, RGB(255, 255, 255));
    settings.ShadowText = true;
    Paint(with, font.get(), "12:34", settings, RGB(255, 255, 255));
    int shadowOnly = 0;
    // Starts at 1 because each pixel is compared with its upper left neighbour.
    for (int y = 1; y < H; ++y) {
        for (int x = 1; x < W; ++x) {
            if (Alpha(without.bitmap.Pixel(x, y)) != 1)
                continue;  // text covers it
            // Black (the complement of white) with the text's coverage one pixel up-left.
            const std::uint32_t a = Alpha(without.bitmap.Pixel(x - 1, y - 1));
            // Premultiplied black has zero colour channels, so only the alpha remains: a coverage
            // of 128 becomes 0x80000000. Where the neighbour is background, the pixel must stay
            // background.
            const std::uint32_t expected = a > 1 ? a << 24 : 0x01000000u;
            EXPECT_EQ(with.bitmap.Pixel(x, y), expected) << x << "," << y;
            shadowOnly += a > 1;
        }
    }
    // Guards against a pass in which no shadow pixel was compared.
    EXPECT_GT(shadowOnly, 10);
    EXPECT_EQ(with.layout.rcShadow.left, with.layout.rcText.left + 1);
    EXPECT_EQ(with.layout.rcShadow.top, with.layout.rcText.top + 1);
}

RECT BoundsWhere(const CAlphaBitmap& b, bool (*lit)(std::uint32_t)) {
    // Starts inside out, so the first lit pixel sets all four sides. With nothing lit it stays
    // {120, 40, 0, 0}, which the test's left < right check rejects.
    RECT rc = {W, H, 0, 0};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (lit(b.Pixel(x, y))) {
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                // Right and bottom are exclusive, as in other Windows rectangles: a single lit
                // pixel at 5,7 gives {5, 7, 6, 8}.
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
    return rc;
}

TEST(AlphaPainterTest, TextLandsWhereTheBandPainterPutsIt) {
    struct Row {
        // The source line of the row, printed on failure to tell which case broke.
        int line;
        const char* format;
        const char* text;
        int alignment;
        bool bold, shadow;
    } rows[] = {
        {__LINE__, "%H:%M", "12:34", 0, false, false},
        {__LINE__, "%H:%M", "12:34", 1, false, true},
        {__LINE__, "%H:%M", "12:34", 2, true, false},
        {__LINE__, "%H:%M", "12:34", 7, true, true},
        {__LINE__, "%a\\n%H:%M", "Wed\n12:34", 0, false, true},
        {__LINE__, "%a\\n%H:%M", "Wed\n12:34", 1, true, false},
        {__LINE__, "%a\\n%H:%M", "Wed\n12:34", 2, true, true},
    };
    for (const Row& row : rows) {
        ClockSettings settings;
        settings.Format = row.format;
        settings.Alignment = row.alignment;
        settings.BoldText = row.bold;
        settings.ShadowText = row.shadow;
        const winhandle::UniqueHFont font = CreateClockFont(96, row.bold);
        Painted alpha;
        // White text makes its shadow black, so the bounds taken below cover the text alone in
        // both pictures, even in the rows with a shadow.
        Paint(alpha, font.get(), row.text, settings, RGB(255, 255, 255));

        // The band's painter on the same layout, white text over black.
        CAlphaBitmap gdi;
        ASSERT_TRUE(gdi.Resize(W, H));
        // The GDI picture needs a black ground: any colour left in the bitmap would count as lit.
        std::fill_n(gdi.Bits(), W * H, 0u);
        const TextLayout layout =
            LayOutClockText(gdi.Dc(), font.get(), row.text, settings, RECT{0, 0, W, H});
        EXPECT_TRUE(::EqualRect(&layout.rcText, &alpha.layout.rcText)) << "line " << row.line;
        PaintClockText(gdi.Dc(), font.get(), row.text, layout, RGB(255, 255, 255));
        ::GdiFlush();

        // GDI may batch its drawing, so the bits are read only after the flush. The mask drops the
        // alpha byte, which would otherwise make the other picture's background of 0x01000000
        // count as lit.
        const RECT fromGdi = BoundsWhere(gdi, [](std::uint32_t px) { return (px & 0xFFFFFF) != 0; });
        const RECT fromAlpha =
            BoundsWhere(alpha.bitmap, [](std::uint32_t px) { return (px & 0xFFFFFF) != 0; });
        EXPECT_TRUE(::EqualRect(&fromGdi, &fromAlpha))
            << "line " << row.line << ": gdi " << fromGdi.left << "," << fromGdi.top << ","
            << fromGdi.right << "," << fromGdi.bottom << " alpha " << fromAlpha.left << ","
            << fromAlpha.top << "," << fromAlpha.right << "," << fromAlpha.bottom;
        EXPECT_LT(fromAlpha.left, fromAlpha.right) << "line " << row.line;
    }
}

}  // namespace
