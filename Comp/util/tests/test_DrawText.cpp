/*
 * Checks the text measuring and drawing helpers against what GDI itself reports or draws with the
 * same font, so that no fixed pixel sizes are needed. The measuring tests select a font by hand,
 * record its extent or metrics and compare them with the helper's answer. The drawing tests render
 * through the helper on one canvas and through ExtTextOutA, at a position worked out in the test,
 * on another, then compare the pixels. A font has to be out of every DC before it is deleted,
 * which fixes the order of the cleanup.
 */
#include "DrawUtil.h"

#include "DibCanvas.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

// A TrueType font of the given pixel height; the tests read its sizes at run time.
HFONT MakeFont(int height, BYTE pitchAndFamily = DEFAULT_PITCH | FF_SWISS, const char* face = "Tahoma")
{
    // Fields not set below stay zero, which GDI takes as default width, no rotation and default
    // precision and quality.
    LOGFONTA lf = {};
    // A negative height asks for the character height without internal leading; the tests here
    // pass only negative values.
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    // An empty face leaves the choice to pitch and family. A name may have at most 31 characters,
    // the room in lfFaceName before the terminator.
    strcpy(lf.lfFaceName, face);
    return CreateFontIndirectA(&lf);
}

// Measures with whatever font is selected in dc, so the caller selects it first. The text counts
// as a single line.
SIZE Extent(HDC dc, const char* text)
{
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
    return size;
}

TEST(TextHelpers, MeasuresInTheGivenFontAndRestoresTheDC)
{
    CDibCanvas canvas(8, 8);
    HFONT big = MakeFont(-30);
    HGDIOBJ before = GetCurrentObject(canvas.DC(), OBJ_FONT);
    SelectObject(canvas.DC(), big);
    const SIZE expected = Extent(canvas.DC(), "WWWWWW");
    SelectObject(canvas.DC(), before);
    // Width and height must differ, or the checks below could not notice swapped outputs.
    ASSERT_NE(expected.cx, expected.cy);

    int height = -1, width = -1;
    TSU_GetTextExtent(canvas.DC(), big, "WWWWWW", &height, &width);   // height comes first
    EXPECT_EQ(expected.cy, height);
    EXPECT_EQ(expected.cx, width);
    EXPECT_EQ(before, GetCurrentObject(canvas.DC(), OBJ_FONT));
    EXPECT_LT(TSU_GetTextWidth(canvas.DC(), "WWWWWW"), width);   // the DC's own font is smaller

    int tmHeight = -1, average = -1;
    // The reference is read from the canvas DC below, so both DCs have to give the same metrics
    // for this font.
    TSU_GetFontMetrics(NULL, big, &tmHeight, &average);   // on the screen DC
    TEXTMETRICA tm;
    SelectObject(canvas.DC(), big);
    GetTextMetricsA(canvas.DC(), &tm);
    SelectObject(canvas.DC(), before);
    EXPECT_EQ(tm.tmHeight, tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, average);
    TSU_GetTextExtent(canvas.DC(), big, "x", NULL, NULL);   // outputs may be skipped
    DeleteObject(big);
}

TEST(TextHelpers, FailedMeasureGivesZero)
{
    // Starting at -1 shows that the helper writes zeros on failure instead of leaving the outputs
    // alone.
    int height = -1, width = -1;
    TSU_GetTextExtent(NULL, NULL, NULL, &height, &width);
    EXPECT_EQ(0, height);
    EXPECT_EQ(0, width);
    // Set back to -1, since the zeros of the first call would hide a second call that writes
    // nothing.
    height = width = -1;
    TSU_GetFontMetrics((HDC)(ULONG_PTR)0x1234, NULL, &height, &width);   // not a DC
    EXPECT_EQ(0, height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, TSU_GetTextWidth(NULL, NULL));
}

TEST(TextHelpers, MultilineExtent)
{
    CDibCanvas canvas(8, 8);
    HFONT font = MakeFont(-16);
    HGDIOBJ before = SelectObject(canvas.DC(), font);
    const SIZE shortLine = Extent(canvas.DC(), "a");
    const SIZE longLine = Extent(canvas.DC(), "bbbbbb");
    // The font goes out again so that the helper has to select it from its argument.
    SelectObject(canvas.DC(), before);

    int height = -1, width = -1;
    // The height is that of three lines and the width that of the widest one. The widest is in the
    // middle, so measuring just the first or last line would fail.
    TSU_GetMultilineTextExtent(canvas.DC(), font, "a\nbbbbbb\na", &height, &width);
    EXPECT_EQ(3 * shortLine.cy, height);
    EXPECT_EQ(longLine.cx, width);

    // An empty text counts as no line at all, not as one empty line. The outputs still hold the
    // previous results, so this call must have written the zeros.
    TSU_GetMultilineTextExtent(canvas.DC(), font, "", &height, &width);
    EXPECT_EQ(0, height);
    EXPECT_EQ(0, width);

    int tabbed = 0, plain = 0;
    TSU_GetMultilineTextExtent(canvas.DC(), font, "a\tb", NULL, &tabbed);   // tabs expanded
    TSU_GetMultilineTextExtent(canvas.DC(), font, "ab", NULL, &plain);
    EXPECT_GT(tabbed, plain);
    EXPECT_EQ(before, GetCurrentObject(canvas.DC(), OBJ_FONT));
    DeleteObject(font);
}

TEST(TextHelpers, AverageCharSizeOfTheAlphabet)
{
    HFONT font = MakeFont(-20);
    CDibCanvas canvas(8, 8);
    SelectObject(canvas.DC(), font);
    const SIZE alphabet = Extent(canvas.DC(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The stock font frees the test's font for deletion and sets up the reference for the NULL
    // case below.
    SelectObject(canvas.DC(), GetStockObject(SYSTEM_FONT));
    DWORD size = TSU_GetAverageCharSize(font);
    // The low word is the average width and the high word the height. Integer division drops the
    // rest: a total width of 525 over 52 letters gives 10.
    EXPECT_EQ(alphabet.cx / 52, LOWORD(size));   // truncated
    EXPECT_EQ(alphabet.cy, HIWORD(size));
    // No font: the system font.
    const SIZE system = Extent(canvas.DC(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(MAKELONG(system.cx / 52, system.cy), TSU_GetAverageCharSize(NULL));
    DeleteObject(font);
}

TEST(TextHelpers, CurrentFontStaysSelected)
{
    CDibCanvas canvas(8, 8);
    HFONT font = MakeFont(-12);
    SelectObject(canvas.DC(), font);
    EXPECT_EQ(font, TSU_GetCurrentFont(canvas.DC()));
    // Asking for the font must not change it; this catches a helper that swaps the font out to
    // learn its handle and does not put it back.
    EXPECT_EQ(font, GetCurrentObject(canvas.DC(), OBJ_FONT));
    SelectObject(canvas.DC(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(TextHelpers, DCLogFontSubstitutesAFaceByFamily)
{
    // The last row shows that the face follows the family: a font asked for as Tahoma still has to
    // come back as Arial.
    const struct {
        BYTE pitchAndFamily;
        const char* face;
        const char* expectedFace;
    } cases[] = {
        {FIXED_PITCH | FF_MODERN, "", "Courier New"},
        {VARIABLE_PITCH | FF_ROMAN, "", "Times New Roman"},
        {VARIABLE_PITCH | FF_SWISS, "Tahoma", "Arial"},
    };
    CDibCanvas canvas(8, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedFace);
        HFONT font = MakeFont(-17, c.pitchAndFamily, c.face);
        HGDIOBJ before = SelectObject(canvas.DC(), font);
        TEXTMETRICA tm;
        // The family is in the high four bits of tmPitchAndFamily and the pitch flags are in the
        // low four, hence the 0xF0 masks below.
        GetTextMetricsA(canvas.DC(), &tm);
        SelectObject(canvas.DC(), before);
        // The system picks the font; only test the mapping for the family it really gave.
        if ((tm.tmPitchAndFamily & 0xF0) != (c.pitchAndFamily & 0xF0)) {
            // Deleted first, because FAIL returns from the test and continue skips the cleanup at
            // the end of the loop.
            DeleteObject(font);
            if ((c.pitchAndFamily & 0xF0) == FF_MODERN)
                FAIL() << "no modern font: family bits " << (tm.tmPitchAndFamily & 0xF0);
            continue;
        }
        LOGFONTA lf;
        // The pattern makes any field the helper leaves unset show up as wrong in the checks
        // below.
        memset(&lf, 0x5A, sizeof lf);
        ASSERT_TRUE(TSU_GetDCLogFont(canvas.DC(), font, &lf));
        EXPECT_STREQ(c.expectedFace, lf.lfFaceName);
        // Internal leading minus cell height is the negative, character height form of lfHeight: a
        // height of 20 with a leading of 3 gives -17.
        EXPECT_EQ(tm.tmInternalLeading - tm.tmHeight, lf.lfHeight);
        EXPECT_LT(lf.lfHeight, 0);
        EXPECT_EQ(tm.tmWeight, lf.lfWeight);
        EXPECT_EQ(tm.tmCharSet, lf.lfCharSet);
        EXPECT_EQ(OUT_TT_PRECIS, lf.lfOutPrecision);
        // Only the family may remain; the pitch bits have to be zero.
        EXPECT_EQ(c.pitchAndFamily & 0xF0, lf.lfPitchAndFamily);
        EXPECT_EQ(0, lf.lfWidth);
        EXPECT_EQ(0, lf.lfEscapement);
        EXPECT_EQ(0, lf.lfOrientation);
        EXPECT_EQ(0, lf.lfStrikeOut);
        EXPECT_EQ(0, lf.lfClipPrecision);
        EXPECT_EQ(0, lf.lfQuality);
        EXPECT_EQ(before, GetCurrentObject(canvas.DC(), OBJ_FONT));
        DeleteObject(font);
    }
}

// Width of `text` in the canvas font; looks for a text of odd width so that the rounding to an
// even width shows.
std::string TextOfOddWidth(HDC dc)
{
    // Widths depend on the font, so several texts are tried. An empty result tells the caller that
    // none was odd.
    const char* candidates[] = {"Wg", "Wgi", "Wgil", "Ax", "Axy", "Axyz", "Hi", "Hil", "mW", "mWi"};
    for (const char* text : candidates)
        if (Extent(dc, text).cx % 2 == 1)
            return text;
    return "";
}

TEST(TextHelpers, CenteredXKeepsTheTextInsideTheRectangle)
{
    CDibCanvas canvas(120, 24), expected(120, 24);
    HFONT font = MakeFont(-14);
    for (CDibCanvas* c : {&canvas, &expected}) {
        SelectObject(c->DC(), font);
        // With TA_CENTER, ExtTextOutA takes x as the middle of the text, which is what expectedX
        // means.
        SetTextAlign(c->DC(), TA_CENTER | TA_TOP);
        SetBkMode(c->DC(), TRANSPARENT);
    }
    const std::string text = TextOfOddWidth(canvas.DC());
    ASSERT_FALSE(text.empty());
    const int w = Extent(canvas.DC(), text.c_str()).cx + 1;   // counted even
    // For a text 15 wide, w is 16 and half of it 8. A request for 98 with the right edge at 100
    // then moves to 92, and 5 at the left edge moves to 8. The last rectangle is 15 wide from 30,
    // so its middle is 30 + 7 = 37.
    const struct {
        int x;
        RECT rect;
        int expectedX;
    } cases[] = {
        {5, {0, 0, 100, 20}, w / 2},          // pushed right from the left edge
        {98, {0, 0, 100, 20}, 100 - w / 2},   // pushed left from the right edge
        {50, {0, 0, 100, 20}, 50},            // already inside
        {5, {100, 20, 0, 0}, w / 2},          // corners given the other way round
        {2, {30, 0, 30 + w - 1, 20}, 30 + (w - 1) / 2},   // narrower than the text: centred
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", right " << c.rect.right);
        canvas.Fill(RGB(255, 255, 255));
        expected.Fill(RGB(255, 255, 255));
        TSU_DrawTextCenteredX(canvas.DC(), c.x, 3, text.c_str(), &c.rect);
        // The reference needs ordered corners, so a copy is normalised; the helper gets the row's
        // rectangle as it stands.
        RECT clip = c.rect;
        TSU_NormalizeRect(&clip);
        ExtTextOutA(expected.DC(), c.expectedX, 3, ETO_CLIPPED, &clip, text.c_str(),
                    (UINT)text.size(), NULL);
        EXPECT_TRUE(canvas.Pixels() == expected.Pixels());
    }
    // The comparison sees a one-pixel shift.
    expected.Fill(RGB(255, 255, 255));
    RECT all = {0, 0, 120, 24};
    ExtTextOutA(expected.DC(), 51, 3, ETO_CLIPPED, &all, text.c_str(), (UINT)text.size(), NULL);
    canvas.Fill(RGB(255, 255, 255));
    TSU_DrawTextCenteredX(canvas.DC(), 50, 3, text.c_str(), &all);
    EXPECT_FALSE(canvas.Pixels() == expected.Pixels());
    for (CDibCanvas* c : {&canvas, &expected})
        SelectObject(c->DC(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(TextHelpers, CenteredYKeepsTheTextInsideTheRectangle)
{
    CDibCanvas canvas(60, 110), expected(60, 110);
    // A font whose text height is odd, so that the rounding to an even height shows.
    HFONT font = NULL;
    int h = 0;
    // Tries ever larger fonts and keeps the first one of odd text height. The loop stops there, so
    // h belongs to the kept font.
    for (int size = -9; size >= -30 && font == NULL; --size) {
        HFONT f = MakeFont(size);
        HGDIOBJ before = SelectObject(canvas.DC(), f);
        h = Extent(canvas.DC(), "Wg").cy;
        SelectObject(canvas.DC(), before);
        if (h % 2 == 1)
            font = f;
        else
            DeleteObject(f);
    }
    ASSERT_TRUE(font != NULL);
    const int even = h + 1;
    for (CDibCanvas* c : {&canvas, &expected}) {
        SelectObject(c->DC(), font);
        SetBkMode(c->DC(), TRANSPARENT);
    }
    // Here y is the wanted middle but expectedTop the upper edge. With even = 16, y 95 would reach
    // past 100, so the top becomes 84, while y 50 gives 42. The last rectangle runs from 10 to 24;
    // its middle is 17, so the text starts at 9 and is clipped above.
    const struct {
        int y;
        RECT rect;
        int expectedTop;
    } cases[] = {
        {95, {0, 0, 60, 100}, 100 - even},   // would pass the bottom
        {2, {0, 0, 60, 100}, 0},             // would start above the top
        {50, {0, 0, 60, 100}, 50 - even / 2},
        {95, {0, 100, 60, 0}, 100 - even},   // corners given the other way round
        {90, {0, 10, 60, 10 + even - 2}, 10 + (even - 2) / 2 - even / 2},   // lower than the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << ", bottom " << c.rect.bottom);
        canvas.Fill(RGB(255, 255, 255));
        expected.Fill(RGB(255, 255, 255));
        TSU_DrawTextCenteredY(canvas.DC(), 4, c.y, "Wg", &c.rect);
        RECT clip = c.rect;
        TSU_NormalizeRect(&clip);
        ExtTextOutA(expected.DC(), 4, c.expectedTop, ETO_CLIPPED, &clip, "Wg", 2, NULL);
        EXPECT_TRUE(canvas.Pixels() == expected.Pixels());
    }
    for (CDibCanvas* c : {&canvas, &expected})
        SelectObject(c->DC(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

}  // namespace
