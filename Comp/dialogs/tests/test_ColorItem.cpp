/*
 * Draws single owner-draw items straight into a bitmap canvas, with no window or list control, and
 * checks the pixels. DrawLine builds the DRAWITEMSTRUCT a control would send, with the fixed
 * rectangle kLine, so expected positions can be written as plain numbers. ExpectFrame and
 * ExpectFilled then compare borders and areas with a colour. The remaining tests check the
 * standard colour table and the item's name, user data and height helper.
 */
#include "ColorItem.h"

#include "DibCanvas.h"

#include <gtest/gtest.h>

namespace {

// A 16-pixel line at (10, 20), 100 pixels wide.
const RECT kLine = {10, 20, 110, 36};

// Fields not set here stay zero, and the window is NULL, so the items under test have to draw from
// the type, DC, rectangle and state alone.
void DrawLine(TDM_OwnerDrawItem& item, CDibCanvas& canvas, UINT type, UINT state)
{
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = type;
    draw.hDC = canvas.DC();
    draw.rcItem = kLine;
    draw.itemState = state;
    item.Draw(NULL, &draw);
}

// Every pixel of the rectangle's border has the colour.
void ExpectFrame(const CDibCanvas& canvas, const RECT& r, COLORREF colour)
{
    // Rectangles exclude their right and bottom edges, as in GDI, so the last column is right - 1
    // and the last row bottom - 1.
    for (int x = r.left; x < r.right; ++x) {
        EXPECT_EQ(colour, canvas.At(x, r.top)) << x;
        EXPECT_EQ(colour, canvas.At(x, r.bottom - 1)) << x;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        EXPECT_EQ(colour, canvas.At(r.left, y)) << y;
        EXPECT_EQ(colour, canvas.At(r.right - 1, y)) << y;
    }
}

// ASSERT_EQ leaves this helper at the first wrong pixel, so a bad fill gives one failure rather
// than hundreds; the calling test carries on.
void ExpectFilled(const CDibCanvas& canvas, const RECT& r, COLORREF colour)
{
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x)
            ASSERT_EQ(colour, canvas.At(x, y)) << x << "," << y;
    }
}

TEST(ColorTable, SixteenStandardColoursInOrder)
{
    EXPECT_STREQ("Black", TDM_STANDARD_COLORS[0].name);
    EXPECT_EQ(RGB(128, 0, 0), TDM_STANDARD_COLORS[1].color);
    EXPECT_STREQ("Silver", TDM_STANDARD_COLORS[8].name);
    EXPECT_EQ(RGB(192, 192, 192), TDM_STANDARD_COLORS[8].color);
    EXPECT_STREQ("Fuchsia", TDM_STANDARD_COLORS[13].name);
    EXPECT_EQ(RGB(255, 0, 255), TDM_STANDARD_COLORS[13].color);
    EXPECT_STREQ("White", TDM_STANDARD_COLORS[15].name);
}

TEST(NamedColorItem, SwatchAndNameOfASixteenPixelLine)
{
    // Blue differs from the ground, frame, swatch and text colours, so a pixel left unpainted or
    // painted outside the line shows up.
    CDibCanvas canvas(140, 60, RGB(0, 0, 255));
    SetBkColor(canvas.DC(), RGB(255, 255, 255));
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
    TDM_NamedColorItem item(RGB(255, 0, 0), "Red");
    DrawLine(item, canvas, ODT_COMBOBOX, 0);

    // A 14x14 swatch at (left + 1, top + 1): black frame, red inside.
    ExpectFrame(canvas, {11, 21, 25, 35}, RGB(0, 0, 0));
    ExpectFilled(canvas, {12, 22, 24, 34}, RGB(255, 0, 0));
    // The line's ground in the DC's background colour, nothing outside the line.
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(10, 20));
    // (9, 20) is one pixel left of the line, and (110, 36) is its excluded bottom-right corner.
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(9, 20));
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(110, 36));
    // The text starts 4 pixels right of the swatch: nothing drawn before, some ink after.
    ExpectFilled(canvas, {25, 20, 29, 36}, RGB(255, 255, 255));
    int ink = 0;
    for (int y = 20; y < 36; ++y) {
        for (int x = 29; x < 60; ++x)
            ink += canvas.At(x, y) == RGB(0, 0, 0);
    }
    EXPECT_GT(ink, 10);

    RECT text;
    item.GetTextRect(kLine.left, kLine.top, kLine.right, kLine.bottom, &text);
    // Line left 10, plus 1 of margin, 14 of swatch and 4 of gap, makes 29.
    EXPECT_EQ(29, text.left);
    EXPECT_EQ(110, text.right);
    // The DC's colours are given back.
    EXPECT_EQ(RGB(255, 255, 255), GetBkColor(canvas.DC()));
}

TEST(NamedColorItem, SelectedLineIsHighlighted)
{
    CDibCanvas canvas(140, 60);
    SetBkColor(canvas.DC(), RGB(255, 255, 255));
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
    TDM_NamedColorItem item(RGB(0, 128, 0), "Green");
    DrawLine(item, canvas, ODT_COMBOBOX, ODS_SELECTED);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(highlight, canvas.At(10, 20));
    // x = 27 lies in the gap between the swatch, which ends at 25, and the text at 29, so the
    // highlight has to fill the gap too.
    EXPECT_EQ(highlight, canvas.At(27, 22));
    EXPECT_EQ(highlight, canvas.At(109, 35));
    ExpectFilled(canvas, {12, 22, 24, 34}, RGB(0, 128, 0));
    // Drawing a selected line changes the DC's colours; both must be back afterwards, or the next
    // item drawn would inherit them.
    EXPECT_EQ(RGB(0, 0, 0), GetTextColor(canvas.DC()));
    EXPECT_EQ(RGB(255, 255, 255), GetBkColor(canvas.DC()));
}

TEST(ColorItem, SwatchInsideAWhiteLine)
{
    for (UINT type : {(UINT)ODT_COMBOBOX, (UINT)ODT_LISTBOX}) {
        CDibCanvas canvas(140, 60, RGB(0, 0, 255));
        TDM_ColorItem item(RGB(0, 128, 128));
        DrawLine(item, canvas, type, ODS_FOCUS);
        // In a list the focus rectangle takes the outer pixel: the swatch moves in by one.
        int inset = type == ODT_LISTBOX ? 3 : 2;
        // For a combo box this is {12, 22, 108, 34}, for a list box {13, 23, 107, 33}.
        RECT frame = {kLine.left + inset, kLine.top + inset, kLine.right - inset,
                      kLine.bottom - inset};
        ExpectFrame(canvas, frame, RGB(0, 0, 0));
        ExpectFilled(canvas, {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1},
                     RGB(0, 128, 128));
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(kLine.left + 1, kLine.top + 1)) << type;
    }
}

TEST(ColorItem, SelectionFrameInTheHighlightColour)
{
    CDibCanvas canvas(140, 60);
    TDM_ColorItem item(RGB(255, 255, 0));
    DrawLine(item, canvas, ODT_COMBOBOX, ODS_SELECTED);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The highlight is two pixels thick, checked as two nested frames. The black swatch frame then
    // sits at an inset of 2, as in an unselected combo line.
    ExpectFrame(canvas, kLine, highlight);
    ExpectFrame(canvas, {11, 21, 109, 35}, highlight);
    ExpectFrame(canvas, {12, 22, 108, 34}, RGB(0, 0, 0));
}

TEST(OwnerDrawItem, NameIsCutAndUserDataKept)
{
    std::string longName(300, 'n');
    TDM_NamedColorItem item(0, longName.c_str());
    EXPECT_EQ(127u, strlen(item.GetName()));
    item.SetUserData(7);
    EXPECT_EQ(7, item.GetUserData());
    RECT thin = {0, 0, 10, 1};
    // Half of a one-pixel height would be 0 in whole numbers; the result is kept at 1.
    EXPECT_EQ(1, TDM_NamedColorItem::HalfHeight(&thin));
    item.LoadName(GetModuleHandleA(NULL), 9999);   // no such string
    // A failed load clears the name instead of keeping the earlier one.
    EXPECT_STREQ("", item.GetName());
}

}  // namespace
