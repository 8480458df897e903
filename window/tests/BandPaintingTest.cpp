// The band's pixels: alignment, line layout, shadow, minimum size, themed and unthemed modes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BandTestSupport.h"
#include "window/TaskbarEdge.h"
#include "testsupport/SettingsKey.h"
#include "winhandle/SelectedObject.h"
#include "window/TextLayout.h"
#include "window/GdiTextPainter.h"
#include "window/ThemeTextColor.h"

namespace bandtest {
namespace {

// Records the theme calls; the "background part" is a solid fill of its own colour.
class FakeThemeApi : public IThemeApi {
public:
    // Unlike the white or black the tests expect for text, so a pixel of this colour can only come
    // from the background part.
    static constexpr COLORREF BACKGROUND = RGB(10, 200, 30);

    // Notes the class before it looks at themed, so a refused open still counts in classes.
    // Handles are made-up numbers, 0x7010 for the first open and 0x7020 for the second, so a
    // reopened theme differs from the one before it. They serve for comparison and are not
    // pointers to anything.
    HTHEME OpenThemeData(HWND, LPCWSTR pszClassList) override {
        classes.emplace_back(pszClassList);
        if (!themed)
            return nullptr;
        ++live;
        next += 0x10;
        return reinterpret_cast<HTHEME>(next);
    }
    // Keeps the handle so that a test can tell which theme was closed, and lowers live, which a
    // second close of the same theme would take below zero.
    HRESULT CloseThemeData(HTHEME hTheme) override {
        closed.push_back(hTheme);
        --live;
        return S_OK;
    }
    // Keeps the arguments of the latest call only, while draws counts the calls. The target
    // rectangle is copied, so it must not be null. The clip rectangle is merely noted as given or
    // not.
    HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                const RECT* pRect, const RECT* pClipRect) override {
        ++draws;
        drawnTheme = hTheme;
        part = iPartId;
        state = iStateId;
        rect = *pRect;
        clipped = pClipRect != nullptr;
        winhandle::UniqueHBrush brush(::CreateSolidBrush(BACKGROUND));
        ::FillRect(hdc, pRect, brush.get());
        return S_OK;
    }

    bool themed = true;
    std::vector<std::wstring> classes;
    std::vector<HTHEME> closed;
    // Opens minus closes: 0 once each theme handed out has been closed.
    int live = 0;
    int draws = 0;
    uintptr_t next = 0x7000;
    HTHEME drawnTheme = nullptr;
    int part = 0;
    // Starts at a value no test expects, so a recorded 0 proves that a draw took place.
    int state = -1;
    RECT rect = {};
    bool clipped = false;
};

// The size goes in twice, in the structure and as an argument, and both must agree. 340 bytes are
// the size field, nine ints and five LOGFONTA of 60 bytes: 4 + 36 + 300, which stops before
// iPaddedBorderWidth.
NONCLIENTMETRICSA Metrics() {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = 340;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0);
    return metrics;
}

// Without a font the result stays zeroed, so a comparison of face name or height fails instead of
// reading garbage.
LOGFONTA FontOf(const CTickvaneDlg& dlg) {
    LOGFONTA lf = {};
    if (dlg.Font())
        ::GetObjectA(dlg.Font(), sizeof(lf), &lf);
    return lf;
}

// The text rectangle the platform measures for this band's font and flags.
RECT Measure(CTickvaneDlg& dlg, UINT flags) {
    RECT rc = {};
    // DT_CALCRECT takes this rectangle as its start and replaces it with the extent of the text.
    // The band therefore needs its window and its font before it can be measured.
    dlg.GetClientRect(&rc);
    winhandle::UniqueHdc dc(::CreateCompatibleDC(nullptr));
    // Declared after the DC and so destroyed before it, while the DC still exists.
    const winhandle::SelectedObject selected(dc.get(), dlg.Font());
    ::DrawTextA(dc.get(), dlg.Text().c_str(), static_cast<int>(dlg.Text().size()), &rc,
                flags | DT_CALCRECT);
    return rc;
}

class BandPaintingTest : public BandTest {
protected:
    // The three values must be in the registry before MakeBand, because the constructor is what
    // loads them. The window is created last, sized and shown, so the band comes back ready for
    // Render.
    std::unique_ptr<CTickvaneDlg> Band(const char* format, int alignment, bool shadow,
                                       int width = 300, int height = 40) {
        testsupport::StoreString("Format", format);
        testsupport::StoreInt("", "Alignment", alignment);
        testsupport::StoreInt("", "ShadowText", shadow ? 1 : 0);
        auto dlg = MakeBand();
        CreateBand(*dlg, width, height);
        return dlg;
    }
    static COLORREF Background() { return ::GetSysColor(COLOR_BTNFACE); }
};

// A stored alignment and the edge at which its ink should show up.
struct AlignCase {
    int alignment;
    char where;  // 'l', 'c', 'r'
};

TEST_F(BandPaintingTest, Alignment) {
    // 0, 1 and 2 are left, centre and right. Values outside that range, here 3 and -1, must paint
    // like 2.
    const AlignCase cases[] = {{0, 'l'}, {1, 'c'}, {2, 'r'}, {3, 'r'}, {-1, 'r'}};
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.alignment);
        auto dlg = Band("%Y %Y", c.alignment, false);
        const Pixels pixels = Render(*dlg);
        const RECT text = BoundsOf(pixels, dlg->TextColor());
        ASSERT_FALSE(IsEmpty(text));
        const int leftGap = text.left;
        const int rightGap = pixels.width - text.right;
        // Three pixels of slack allow for the blank margin glyphs carry at their sides. The gap of
        // over 100 on the far side shows that the text is really short in the 300-pixel band and
        // does not touch both edges.
        switch (c.where) {
        case 'l': EXPECT_LE(leftGap, 3); EXPECT_GT(rightGap, 100); break;
        case 'r': EXPECT_LE(rightGap, 3); EXPECT_GT(leftGap, 100); break;
        default: EXPECT_LE(std::abs(leftGap - rightGap), 3); break;
        }
        // The window goes before the object does at the end of the turn. The destructor then saves
        // its settings, which the next call of Band overwrites with its own three values.
        dlg->DestroyWindow();
    }
}

// No fake theme is set here, so the test counts on a desktop where the band gets no theme. It then
// takes the face and height of the caption font, and the system's menu text and button face
// colours.
TEST_F(BandPaintingTest, UnthemedColoursAndBackground) {
    auto dlg = Band("%Y", 1, false);
    EXPECT_FALSE(dlg->Theme());
    EXPECT_EQ(::GetSysColor(COLOR_MENUTEXT), dlg->TextColor());
    const Pixels pixels = Render(*dlg);
    EXPECT_EQ(Background(), pixels.at(0, 0));
    EXPECT_EQ(Background(), pixels.at(pixels.width - 1, pixels.height - 1));
    const NONCLIENTMETRICSA metrics = Metrics();
    const LOGFONTA lf = FontOf(*dlg);
    EXPECT_STREQ(metrics.lfCaptionFont.lfFaceName, lf.lfFaceName);
    EXPECT_EQ(metrics.lfCaptionFont.lfHeight, lf.lfHeight);
    // The weight follows the band's own setting, not the weight of the caption font.
    EXPECT_EQ(dlg->Settings().BoldText ? FW_BOLD : FW_NORMAL, lf.lfWeight);
}

// A text colour and its complement, each channel being 255 minus the other: 0x12 gives 0xED, 0x80
// gives 0x7F and 0xF0 gives 0x0F.
struct ShadowCase {
    COLORREF text;
    COLORREF shadow;
};

// The GDI painter alone, on a memory bitmap: no window is needed for the colours.
Pixels PaintAlone(const char* text, bool shadow, COLORREF crText) {
    constexpr int WIDTH = 200, HEIGHT = 40;
    winhandle::UniqueHdc dc(::CreateCompatibleDC(nullptr));
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = WIDTH;
    // A negative height makes the rows run top-down, the order in which Pixels indexes them.
    bmi.bmiHeader.biHeight = -HEIGHT;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    winhandle::UniqueHBitmap bitmap(
        ::CreateDIBSection(dc.get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    const winhandle::SelectedObject selected(dc.get(), bitmap.get());
    const RECT rc = {0, 0, WIDTH, HEIGHT};
    // Grey is neither a text nor a shadow colour in the cases, so an exact match can only be ink
    // of the painter.
    winhandle::UniqueHBrush grey(::CreateSolidBrush(RGB(128, 128, 128)));
    ::FillRect(dc.get(), &rc, grey.get());
    NONCLIENTMETRICSA metrics = Metrics();
    winhandle::UniqueHFont font(::CreateFontIndirectA(&metrics.lfCaptionFont));
    ClockSettings settings;
    settings.Format = text;
    settings.ShadowText = shadow;
    // The layout is worked out first, with the same DC and font, and the painter then draws from
    // it. The text is also given as the format, since it holds no marks to expand.
    const TextLayout layout = LayOutClockText(dc.get(), font.get(), text, settings, rc);
    PaintClockText(dc.get(), font.get(), text, layout, crText);
    ::GdiFlush();
    Pixels pixels;
    pixels.width = WIDTH;
    pixels.height = HEIGHT;
    // GDI may batch its drawing, so the flush has to come before the bits are read directly.
    const auto* p = static_cast<const std::uint32_t*>(bits);
    // A DIB pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the channels are taken apart
    // and packed again: 0x001280F0 becomes RGB(0x12, 0x80, 0xF0).
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
        pixels.data.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    return pixels;
}

// Paints the same text with and without the shadow and compares the boxes of the two colours. The
// box without shadow is the reference that shows whether the second pass moved the text.
TEST(GdiTextPainter, ShadowIsTheComplementOnePixelRightAndDown) {
    const ShadowCase cases[] = {{RGB(255, 255, 255), RGB(0, 0, 0)},
                                {RGB(0, 0, 0), RGB(255, 255, 255)},
                                {RGB(0x12, 0x80, 0xF0), RGB(0xED, 0x7F, 0x0F)}};
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT alone = BoundsOf(PaintAlone("2009", false, c.text), c.text);
        EXPECT_TRUE(IsEmpty(BoundsOf(PaintAlone("2009", false, c.text), c.shadow)))
            << "no shadow pass when off";

        const Pixels pixels = PaintAlone("2009", true, c.text);
        const RECT text = BoundsOf(pixels, c.text);
        const RECT shadow = BoundsOf(pixels, c.shadow);
        ASSERT_FALSE(IsEmpty(alone));
        ASSERT_FALSE(IsEmpty(shadow));
        EXPECT_TRUE(::EqualRect(&alone, &text)) << "the text itself does not move";
        EXPECT_EQ(text.right + 1, shadow.right);
        EXPECT_EQ(text.bottom + 1, shadow.bottom);
        // The text may cover the first column or row of the shadow, so these edges are only
        // bounded from one side. On the right and at the bottom the shadow sticks out past the
        // text, which makes the exact test above possible.
        EXPECT_GE(shadow.left, text.left + 1);
        EXPECT_GE(shadow.top, text.top + 1);
    }
}

TEST_F(BandPaintingTest, BandDrawsTheShadowInTheComplementOfItsColour) {
    auto dlg = Band("%Y", 1, true);
    const Pixels pixels = Render(*dlg);
    EXPECT_FALSE(IsEmpty(BoundsOf(pixels, dlg->TextColor())));
    // The mask clears the top byte, which the complement sets and which an RGB pixel has as zero.
    // Without it no pixel could match.
    EXPECT_FALSE(IsEmpty(BoundsOf(pixels, ~dlg->TextColor() & 0x00FFFFFF)));
    dlg->DestroyWindow();
}

// DT_VCENTER works only together with DT_SINGLELINE, so text of several lines needs a shift of its
// own. The test measures the natural height h, then compares the top of the ink at h with the top
// at other heights.
TEST_F(BandPaintingTest, MultiLineTextIsShiftedByHalfTheSpareHeight) {
    auto probe = Band("%Y\\n%m", 1, false);
    const RECT measured = Measure(*probe, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    const int h = measured.bottom - measured.top;
    probe->DestroyWindow();
    // Stops when the measurement failed, and keeps h - 3 a usable window height below.
    ASSERT_GT(h, 10);

    // A new band for each height; the result is the first row with ink, not the top of the text
    // rectangle.
    auto topAt = [&](int height) {
        auto dlg = Band("%Y\\n%m", 1, false, 300, height);
        const RECT text = BoundsOf(Render(*dlg), dlg->TextColor());
        dlg->DestroyWindow();
        return text.top;
    };
    // Only differences to this row are compared, so the blank space above the glyphs cancels out.
    const int base = topAt(h);
    // Half the spare height, rounded towards zero: 3 gives 1, and -3 gives -1 rather than -2. A
    // band too low for its text thus moves it up and cuts it at both ends.
    const struct {
        int extra;
        int dy;
    } cases[] = {{4, 2}, {3, 1}, {0, 0}, {-3, -1}, {10, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(base + c.dy, topAt(h + c.extra));
    }
}

TEST_F(BandPaintingTest, SingleLineTextIsCentredNotShifted) {
    for (const int height : {20, 40, 41}) {
        SCOPED_TRACE(height);
        auto dlg = Band("%Y", 1, false, 300, height);
        const RECT text = BoundsOf(Render(*dlg), dlg->TextColor());
        dlg->DestroyWindow();
        // Ink is centred to within the font's internal leading.
        const int above = text.top;
        // The bottom of the box is exclusive, so this counts the blank rows: ink in rows 14 to 25
        // of 40 has bottom 26 and leaves 14 above and 14 below.
        const int below = height - text.bottom;
        EXPECT_LE(std::abs(above - below), 4) << above << " " << below;
    }
}

struct MinimumCase {
    RECT measured;
    int width;
    int height;
};

// Width and height are raised separately, to at least 70 and 16. The size is a difference of
// edges, so {5, 2, 76, 19} gives 71 by 17, and the reversed {10, 10, 0, 0}, with its negative
// extent, ends at the floor too.
TEST(TextLayout, MinimumSizeFloor) {
    const MinimumCase cases[] = {
        {{0, 0, 50, 13}, 70, 16},   {{0, 0, 120, 30}, 120, 30}, {{0, 0, 70, 16}, 70, 16},
        {{5, 2, 76, 19}, 71, 17},   {{0, 0, 69, 15}, 70, 16},   {{10, 10, 0, 0}, 70, 16},
    };
    for (const MinimumCase& c : cases) {
        SCOPED_TRACE(c.measured.right);
        const SIZE size = MinimumClockSize(c.measured);
        EXPECT_EQ(c.width, size.cx);
        EXPECT_EQ(c.height, size.cy);
    }
}

// Goes from short to wide and back to short text, because a minimum that could only grow would
// pass the first two steps.
TEST_F(BandPaintingTest, MinimumSizeFollowsTheTextBothWays) {
    auto dlg = Band("x", 1, false, 300, 40);
    const UINT flags = DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_SINGLELINE;
    for (const char* format : {"x", "WWWWWWWWWWWWWWWWWWWWWWWW", "x"}) {
        SCOPED_TRACE(format);
        dlg->SetFormat(format);
        // Painting and measuring both use the stored text, so it has to be formatted anew before
        // either.
        dlg->UpdateClockText(true);
        Render(*dlg);
        const RECT measured = Measure(*dlg, flags);
        EXPECT_EQ(std::max(70, static_cast<int>(measured.right - measured.left)), dlg->MinimumSize().cx);
        EXPECT_EQ(std::max(16, static_cast<int>(measured.bottom - measured.top)), dlg->MinimumSize().cy);
    }
    // The loop would also pass if the wide text measured less than the floor. This last step
    // proves that it exceeds 70.
    dlg->SetFormat("WWWWWWWWWWWWWWWWWWWWWWWW");
    dlg->UpdateClockText(true);
    Render(*dlg);
    EXPECT_GT(dlg->MinimumSize().cx, 70);
}

TEST_F(BandPaintingTest, PaintMessageUsesTheSamePaint) {
    auto dlg = Band("WWWWWWWWWWWWWWWWWWWWWWWW", 1, false, 300, 40);
    // UpdateWindow sends WM_PAINT only when there is something to update, hence the invalidation
    // first. The grown minimum width then shows that the real paint message measures the text as
    // Render does.
    dlg->Invalidate(TRUE);
    dlg->UpdateWindow();
    EXPECT_FALSE(HasUpdate(*dlg));
    EXPECT_GT(dlg->MinimumSize().cx, 70);
}

// Bands that draw through the fake theme, which belongs to the fixture and so outlives a band
// local to a test, including the close during its destruction.
class ThemedBandTest : public BandPaintingTest {
protected:
    std::unique_ptr<CTickvaneDlg> ThemedBand(bool shadow = false) {
        testsupport::StoreInt("", "ShadowText", shadow ? 1 : 0);
        auto dlg = MakeBand();
        // Must come before CreateBand, since creating the window already opens the theme.
        dlg->SetThemeApi(theme);
        dlg->SetFormat("%Y");
        CreateBand(*dlg, 300, 40);
        return dlg;
    }
    FakeThemeApi theme;
};

TEST_F(ThemedBandTest, OpensTaskbarThemeWithMenuFontAndThemeColour) {
    auto dlg = ThemedBand();
    // One open for the whole creation, none of them repeated by sizing or showing the window.
    ASSERT_EQ(1u, theme.classes.size());
    EXPECT_EQ(L"TASKBAR", theme.classes[0]);
    ASSERT_TRUE(dlg->Theme());
    const NONCLIENTMETRICSA metrics = Metrics();
    const LOGFONTA lf = FontOf(*dlg);
    EXPECT_STREQ(metrics.lfMenuFont.lfFaceName, lf.lfFaceName);
    EXPECT_EQ(metrics.lfMenuFont.lfHeight, lf.lfHeight);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    // The test's registry holds no colour-scheme name: the default scheme's white.
    EXPECT_EQ(RGB(255, 255, 255), dlg->TextColor());
}

TEST_F(ThemedBandTest, BackgroundPartDrawnByPaintNotByErase) {
    auto dlg = ThemedBand();
    // Erasing answers "done" and draws nothing.
    winhandle::UniqueHdc dc(::CreateCompatibleDC(nullptr));
    winhandle::UniqueHBitmap bitmap(::CreateBitmap(8, 8, 1, 32, nullptr));
    {
        // The block ends the selection before Render and before the bitmap and the DC are
        // destroyed.
        const winhandle::SelectedObject selected(dc.get(), bitmap.get());
        ::SetPixel(dc.get(), 2, 2, RGB(1, 2, 3));
        EXPECT_NE(0, dlg->SendMessageA(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get())));
        EXPECT_EQ(RGB(1, 2, 3), ::GetPixel(dc.get(), 2, 2));
    }

    const Pixels pixels = Render(*dlg);
    // Counted from the creation of the band, so this also shows that nothing was painted before
    // Render, and that its erase request did not draw the part a second time.
    EXPECT_EQ(1, theme.draws);
    EXPECT_EQ(dlg->Theme(), theme.drawnTheme);
    // Wine's shell always answers that its taskbar is at the bottom.
    EXPECT_EQ(1, theme.part);
    EXPECT_EQ(0, theme.state);
    EXPECT_FALSE(theme.clipped);
    const RECT expected = {0, 0, 300, 40};
    EXPECT_TRUE(::EqualRect(&expected, &theme.rect));
    EXPECT_EQ(FakeThemeApi::BACKGROUND, pixels.at(0, 0));
    EXPECT_EQ(FakeThemeApi::BACKGROUND, pixels.at(299, 39));
    EXPECT_FALSE(IsEmpty(BoundsOf(pixels, dlg->TextColor())));
}

// WM_THEMECHANGED must close the old theme and open a new one, while a settings change keeps the
// handle and only renews font and colour.
TEST_F(ThemedBandTest, ThemeChangeReopensAndSettingChangeOnlyRebuildsTheFont) {
    auto dlg = ThemedBand();
    const HTHEME first = dlg->Theme();
    const HFONT firstFont = dlg->Font();
    // Empties the update region, so that a later update can only come from the message.
    Validate(*dlg);
    EXPECT_EQ(0, dlg->SendMessageA(WM_THEMECHANGED));
    ASSERT_EQ(1u, theme.closed.size());
    EXPECT_EQ(first, theme.closed[0]);
    EXPECT_EQ(2u, theme.classes.size());
    // The second open hands out 0x7020 where the first gave 0x7010.
    EXPECT_NE(first, dlg->Theme());
    EXPECT_NE(firstFont, dlg->Font());
    EXPECT_TRUE(HasUpdate(*dlg));

    const HFONT secondFont = dlg->Font();
    EXPECT_EQ(RGB(255, 255, 255), dlg->TextColor());
    // A colour scheme with black text, chosen meanwhile, is read again.
    const char metallic[] = "Metallic";
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegSetKeyValueA(HKEY_CURRENT_USER,
                                "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager",
                                "ColorName", REG_SZ, metallic, sizeof(metallic)));
    Validate(*dlg);
    // The scheme is read while the message is handled, so the key can go straight afterwards and
    // is not left for other tests.
    dlg->SendMessageA(WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager");
    EXPECT_EQ(2u, theme.classes.size()) << "the theme is not reopened";
    EXPECT_NE(secondFont, dlg->Font());
    EXPECT_EQ(RGB(0, 0, 0), dlg->TextColor());
    EXPECT_TRUE(HasUpdate(*dlg));
}

// With false the theme and the font are released and nothing takes their place, a state the paint
// code has to cope with.
TEST_F(ThemedBandTest, RefreshWithoutOpenLeavesNoThemeAndNoFont) {
    auto dlg = ThemedBand();
    dlg->RefreshTheme(false);
    EXPECT_FALSE(dlg->Theme());
    EXPECT_FALSE(dlg->Font());
    EXPECT_EQ(0, theme.live);
    // Painting without a font still works.
    Render(*dlg);
}

TEST_F(ThemedBandTest, DestroyClosesTheTheme) {
    auto dlg = ThemedBand();
    dlg->DestroyWindow();
    // The one open of the creation has been matched by a close.
    EXPECT_EQ(0, theme.live);
    EXPECT_FALSE(dlg->Font());
}

TEST_F(ThemedBandTest, NoThemeMeansUnthemedMode) {
    // Set before the band is made, because the answer is asked for during creation.
    theme.themed = false;
    auto dlg = ThemedBand();
    EXPECT_FALSE(dlg->Theme());
    EXPECT_EQ(::GetSysColor(COLOR_MENUTEXT), dlg->TextColor());
    const Pixels pixels = Render(*dlg);
    EXPECT_EQ(0, theme.draws);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), pixels.at(0, 0));
}

}  // namespace
}  // namespace bandtest
