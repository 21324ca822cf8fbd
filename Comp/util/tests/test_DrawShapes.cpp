/*
 * Checks the drawing helpers by painting on memory canvases and comparing pixels. Simple shapes
 * are compared with positions worked out by OnRing; frames and buttons are compared with other
 * renderings of the same helper, so that system colours need not be written into the tests. Frame
 * and Button each draw on a new canvas and return its pixels, which keeps the pictures
 * independent. Several tests also check that the DC gets back the objects and colours it had.
 */
#include "DrawUtil.h"

#include "DibCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

// Tells whether a point lies on the one-pixel outline of the rectangle moved in by inset. Right
// and bottom are exclusive in a RECT, hence the - 1: for {5, 7, 25, 19} and inset 0 the outline
// runs from 5 to 24 across and from 7 to 18 down.
bool OnRing(int x, int y, const RECT& r, int inset)
{
    const int left = r.left + inset, top = r.top + inset;
    const int right = r.right - 1 - inset, bottom = r.bottom - 1 - inset;
    const bool inX = x >= left && x <= right, inY = y >= top && y <= bottom;
    return ((x == left || x == right) && inY) || ((y == top || y == bottom) && inX);
}

TEST(DrawShapes, NormalizeAndClamp)
{
    RECT r = {10, 20, 2, 4};
    TSU_NormalizeRect(&r);
    EXPECT_EQ(2, r.left);
    EXPECT_EQ(4, r.top);
    EXPECT_EQ(10, r.right);
    EXPECT_EQ(20, r.bottom);

    // The right and bottom edges don't belong to the box, so the largest allowed point is 29, 39:
    // the point 30, 40 moves there, while 29, 39 stays.
    const RECT box = {10, 20, 30, 40};
    const struct {
        int x, y, expectedX, expectedY;
    } cases[] = {
        {15, 25, 15, 25}, {9, 19, 10, 20}, {30, 40, 29, 39}, {29, 39, 29, 39},
        {10, 20, 10, 20}, {-100, 1000, 10, 39},
    };
    for (const auto& c : cases) {
        int x = c.x, y = c.y;
        TSU_ClampPointToRect(&box, &x, &y);
        EXPECT_EQ(c.expectedX, x) << c.x;
        EXPECT_EQ(c.expectedY, y) << c.y;
    }
}

TEST(DrawShapes, RectOutlineTouchesExactlyTheBorder)
{
    CDibCanvas canvas(40, 30);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    const HGDIOBJ penBefore = GetCurrentObject(canvas.DC(), OBJ_PEN);
    const HGDIOBJ brushBefore = GetCurrentObject(canvas.DC(), OBJ_BRUSH);
    const RECT r = {5, 7, 25, 19};
    TSU_DrawRectOutline(canvas.DC(), &r, red);
    // Every pixel is checked, so both a gap in the outline and a filled interior would fail.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            ASSERT_EQ(OnRing(x, y, r, 0) ? kRed : kWhite, canvas.At(x, y)) << x << "," << y;
    EXPECT_EQ(penBefore, GetCurrentObject(canvas.DC(), OBJ_PEN));
    EXPECT_EQ(brushBefore, GetCurrentObject(canvas.DC(), OBJ_BRUSH));

    // Without a pen: the DC's own.
    canvas.Fill(kWhite);
    // The pen is selected by the test itself this time, so red pixels prove that NULL leaves the
    // DC's pen in use.
    SelectObject(canvas.DC(), red);
    TSU_DrawRectOutline(canvas.DC(), &r, NULL);
    EXPECT_EQ(kRed, canvas.At(24, 18));
    EXPECT_EQ(kWhite, canvas.At(25, 19));
    // The pen has to leave the DC before it can be deleted.
    SelectObject(canvas.DC(), penBefore);
    DeleteObject(red);
}

TEST(DrawShapes, HalftoneInvertTwiceRestoresThePicture)
{
    CDibCanvas canvas(64, 48);
    // Neighbouring pixels differ, so a pixel restored from the wrong place or with a wrong value
    // would be noticed.
    for (int y = 0; y < 48; ++y)   // some picture to restore
        for (int x = 0; x < 64; ++x)
            SetPixel(canvas.DC(), x, y, RGB(x * 4, y * 5, (x ^ y) * 3));
    const std::vector<DWORD> original = canvas.Pixels();
    HBRUSH halftone = TSU_CreateHalftoneBrush();
    ASSERT_TRUE(halftone != NULL);
    const HGDIOBJ brushBefore = GetCurrentObject(canvas.DC(), OBJ_BRUSH);
    const RECT r = {3, 5, 51, 41};

    TSU_InvertRectPattern(canvas.DC(), &r, halftone);
    const std::vector<DWORD> once = canvas.Pixels();
    int changed = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (once[y * 64 + x] != original[y * 64 + x]) {
                ++changed;
                // PtInRect leaves out the right and bottom edges, so a change in column 51 or row
                // 41 would fail.
                EXPECT_TRUE(PtInRect(&r, POINT{x, y})) << x << "," << y;
            }
    // The rectangle is 51 - 3 = 48 wide and 41 - 5 = 36 high, so 864 of its 1728 pixels change.
    EXPECT_EQ(48 * 36 / 2, changed);   // a checkerboard: every other pixel
    EXPECT_EQ(brushBefore, GetCurrentObject(canvas.DC(), OBJ_BRUSH));

    // Inverting the same pixels again undoes the first pass, which needs the same rectangle and
    // the same brush alignment.
    TSU_InvertRectPattern(canvas.DC(), &r, halftone);
    EXPECT_TRUE(original == canvas.Pixels());
    DeleteObject(halftone);
}

TEST(DrawShapes, FillsInTheNearestColour)
{
    CDibCanvas rectFill(20, 20), regionFill(20, 20), polygonFill(20, 20);
    const COLORREF colour = RGB(10, 200, 30);
    const RECT r = {2, 3, 12, 15};
    TSU_FillRectNearest(rectFill.DC(), &r, colour);
    HRGN region = CreateRectRgnIndirect(&r);
    TSU_FillRgnNearest(regionFill.DC(), region, colour);
    DeleteObject(region);
    // The region is made from the same rectangle, so both helpers must fill exactly the same
    // pixels.
    EXPECT_TRUE(rectFill.Pixels() == regionFill.Pixels());
    EXPECT_EQ(colour, rectFill.At(2, 3));
    // The last pixel inside is 11, 14; the corner 12, 15 is already outside.
    EXPECT_EQ(colour, rectFill.At(11, 14));
    EXPECT_EQ(kWhite, rectFill.At(12, 15));

    const HGDIOBJ brushBefore = GetCurrentObject(polygonFill.DC(), OBJ_BRUSH);
    const POINT triangle[] = {{1, 1}, {18, 1}, {1, 18}};
    TSU_FillPolygonNearest(polygonFill.DC(), triangle, 3, colour);
    EXPECT_EQ(colour, polygonFill.At(4, 4));
    EXPECT_EQ(RGB(0, 0, 0), polygonFill.At(1, 1));   // outlined with the DC's pen
    // This point lies beyond the slanted side, so it shows that the triangle and not its bounding
    // box was filled.
    EXPECT_EQ(kWhite, polygonFill.At(17, 17));
    EXPECT_EQ(brushBefore, GetCurrentObject(polygonFill.DC(), OBJ_BRUSH));
}

// Draws a frame on a fresh canvas and returns its pixels.
std::vector<DWORD> Frame(UINT flags, const RECT& r, HPEN pen = NULL)
{
    CDibCanvas canvas(40, 30);
    if (pen)
        SelectObject(canvas.DC(), pen);
    // The helper gets a copy, so that the comparison after the call can tell whether it altered
    // the rectangle.
    RECT copy = r;
    TSU_Draw3DFrame(canvas.DC(), &copy, flags);
    EXPECT_TRUE(EqualRect(&copy, &r));   // the caller's rectangle is left alone
    // Takes the caller's pen out of the DC, so that the caller is able to delete it afterwards.
    SelectObject(canvas.DC(), GetStockObject(BLACK_PEN));
    return canvas.Pixels();
}

TEST(DrawShapes, Draw3DFrameVariants)
{
    // The ring counts below assume borders one pixel wide.
    ASSERT_EQ(1, GetSystemMetrics(SM_CXBORDER));
    const RECT r = {4, 3, 34, 26};
    const std::vector<DWORD> blank = CDibCanvas(40, 30).Pixels();
    const std::vector<DWORD> sunken = Frame(TSU_FRAME_SUNKEN, r);
    EXPECT_TRUE(sunken != blank);
    EXPECT_TRUE(Frame(TSU_FRAME_SUNKEN2, r) == sunken);
    EXPECT_TRUE(Frame(0, r) != sunken);                    // raised
    EXPECT_TRUE(Frame(TSU_FRAME_FLAT, r) != sunken);
    // Flat takes precedence: adding the sunken flag to it changes nothing.
    EXPECT_TRUE(Frame(TSU_FRAME_FLAT | TSU_FRAME_SUNKEN, r) == Frame(TSU_FRAME_FLAT, r));

    // Border rectangles in the DC's pen, then the edge inside them.
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    const struct {
        UINT flags;
        int rings;
    } cases[] = {
        {TSU_FRAME_BORDER | TSU_FRAME_SUNKEN, 1},
        {TSU_FRAME_BORDER | TSU_FRAME_THICK | TSU_FRAME_SUNKEN, 2},
        {TSU_FRAME_THICK | TSU_FRAME_SUNKEN, 0},   // thick alone adds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const std::vector<DWORD> framed = Frame(c.flags, r, red);
        // The expected picture is put together from the rings and a plain sunken frame drawn
        // inside them. With two rings, {4, 3, 34, 26} shrinks to {6, 5, 32, 24}.
        RECT inner = r;
        InflateRect(&inner, -c.rings, -c.rings);
        const std::vector<DWORD> edge = Frame(TSU_FRAME_SUNKEN, inner);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                bool ring = false;
                for (int i = 0; i < c.rings; ++i)
                    ring = ring || OnRing(x, y, r, i);
                // Pixels in the bitmap are stored as 0xRRGGBB, while a COLORREF has red in its
                // lowest byte. Red is therefore 0xFF0000 here and not kRed.
                const DWORD want = ring ? 0xFF0000 : edge[y * 40 + x];
                ASSERT_EQ(want, framed[y * 40 + x]) << x << "," << y;
            }
    }
    DeleteObject(red);
}

struct ButtonPicture {
    std::vector<DWORD> pixels;
    int width;
    // Rows follow each other without gaps, so a pixel's index is y * width + x. The coordinates
    // are not checked.
    DWORD at(int x, int y) const { return pixels[y * width + x]; }
};

ButtonPicture Button(UINT flags, HFONT font = NULL)
{
    // The green ground differs from the colours a button is expected to use, so places the helper
    // leaves unpainted stay recognisable.
    CDibCanvas canvas(120, 40, RGB(0, 128, 0));
    const RECT r = {0, 0, 120, 40};
    TSU_DrawButtonFace(canvas.DC(), &r, "Apply", flags, font);
    return {canvas.Pixels(), 120};
}

TEST(DrawShapes, ButtonFacePressedShiftsTheTextByOnePixel)
{
    // The loop reads columns 5 to 113 of the normal face and 6 to 114 of the pressed one. Both
    // stay inside the focus rectangle, which runs along columns 4 and 115.
    const ButtonPicture up = Button(0), pressed = Button(TSU_BUTTON_PRESSED | TSU_BUTTON_FOCUSED);
    // Inside the focus rectangle, the pressed face is the normal face moved right and down.
    for (int y = 5; y < 34; ++y)
        for (int x = 5; x < 114; ++x)
            ASSERT_EQ(up.at(x, y), pressed.at(x + 1, y + 1)) << x << "," << y;
    EXPECT_TRUE(Button(TSU_BUTTON_DOWN).pixels != up.pixels);
}

TEST(DrawShapes, ButtonFaceFocusRectangleFourPixelsIn)
{
    // Each case draws the same button with and without the focus flag, so the differences are what
    // focus alone adds. A disabled button must not get a focus rectangle.
    const RECT r = {0, 0, 120, 40};
    const struct {
        UINT without, with;
        bool focusRect;
    } cases[] = {
        {TSU_BUTTON_PRESSED, TSU_BUTTON_PRESSED | TSU_BUTTON_FOCUSED, true},
        {0, TSU_BUTTON_FOCUSED, true},
        {TSU_BUTTON_DISABLED, TSU_BUTTON_DISABLED | TSU_BUTTON_FOCUSED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.with);
        const ButtonPicture a = Button(c.without), b = Button(c.with);
        int onFocusRing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x) {
                if (a.at(x, y) == b.at(x, y))
                    continue;
                // Focus adds a border rectangle around the edge, which moves the edge in by one.
                const bool frame = OnRing(x, y, r, 0) || OnRing(x, y, r, 1) || OnRing(x, y, r, 2);
                // Differences may lie only on this ring or on the outer three; one anywhere else,
                // such as in the text, fails the test.
                if (OnRing(x, y, r, 4))
                    ++onFocusRing;
                else
                    ASSERT_TRUE(frame) << x << "," << y;
            }
        // The focus rectangle is dotted, so only some of the ring's pixels need to differ.
        EXPECT_EQ(c.focusRect, onFocusRing > 0);
        EXPECT_EQ(0u, b.at(0, 0));   // the border rectangle in the DC's (black) pen
    }
}

TEST(DrawShapes, ButtonFaceColoursAndRestoredDC)
{
    CDibCanvas canvas(120, 40);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    // Unusual colours that are unlikely to be a default, so getting them back means that they were
    // really restored.
    SetTextColor(canvas.DC(), RGB(1, 2, 3));
    SetBkColor(canvas.DC(), RGB(4, 5, 6));
    const HGDIOBJ fontBefore = GetCurrentObject(canvas.DC(), OBJ_FONT);
    const RECT r = {0, 0, 120, 40};
    TSU_DrawPushButton(canvas.DC(), &r, "Apply", FALSE, FALSE, font);
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(canvas.DC()));
    EXPECT_EQ(RGB(4, 5, 6), GetBkColor(canvas.DC()));
    EXPECT_EQ(fontBefore, GetCurrentObject(canvas.DC(), OBJ_FONT));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.At(10, 20));   // the whole face is filled

    // The push button is the face with pressed 1 and focused 4; the font is used.
    EXPECT_TRUE(Button(TSU_BUTTON_PRESSED | TSU_BUTTON_FOCUSED, font).pixels
                != Button(TSU_BUTTON_PRESSED | TSU_BUTTON_FOCUSED).pixels);
    // Uses the same size, ground colour and font as Button, because the two pictures are compared
    // pixel by pixel.
    CDibCanvas push(120, 40, RGB(0, 128, 0));
    TSU_DrawPushButton(push.DC(), &r, "Apply", TRUE, TRUE, font);
    EXPECT_TRUE(push.Pixels() == Button(TSU_BUTTON_PRESSED | TSU_BUTTON_FOCUSED, font).pixels);

    // Disabled text is drawn in the grey-text colour.
    auto contains = [](const ButtonPicture& p, COLORREF c) {
        // Swaps red and blue to turn a COLORREF into the bitmap's pixel order: RGB(1, 2, 3)
        // becomes 0x010203.
        const DWORD pixel = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        // Starts 8 pixels in, clear of the edges and of the focus ring, so that a match comes from
        // the face or its text.
        for (int y = 8; y < 32; ++y)
            for (int x = 8; x < 112; ++x)
                if (p.at(x, y) == pixel)
                    return true;
        return false;
    };
    // If both system colours were equal, the checks below could not tell enabled text from
    // disabled.
    ASSERT_NE(GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_BTNTEXT));
    const ButtonPicture enabled = Button(0, font), disabled = Button(TSU_BUTTON_DISABLED, font);
    EXPECT_TRUE(contains(enabled, GetSysColor(COLOR_BTNTEXT)));
    EXPECT_FALSE(contains(disabled, GetSysColor(COLOR_BTNTEXT)));
    EXPECT_TRUE(contains(disabled, GetSysColor(COLOR_GRAYTEXT)));
    DeleteObject(font);
}

}  // namespace
