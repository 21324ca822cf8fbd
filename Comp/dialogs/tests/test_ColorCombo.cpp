/*
 * Tests the colour combo, the swatch lines of an owner-drawn list and the font sample window
 * inside a FieldHost dialog. The combo tests compare line counts, positions and selected colours
 * with the standard colour table. The drawing tests force a repaint, grab the client area and
 * check pixels, either at positions derived from the line's rectangle or against the same text
 * drawn on a separate canvas. Controls are declared before the host in each test, since the host's
 * window has to go first.
 */
#include "ColorCombo.h"

#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"
#include "DibCanvas.h"
#include "FieldDialogs.h"
#include "FieldHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ColorComboTest : public ::testing::Test {
protected:
    void SetUp() override { StartDialogLibrary(); }
};

// A display that cannot show Navy and Teal exactly.
COLORREF WINAPI PaletteDisplay(HDC, COLORREF color)
{
    // Both colours come back as black, so a combo that leaves out inexact colours drops two lines.
    return color == RGB(0, 0, 128) || color == RGB(0, 128, 128) ? RGB(0, 0, 0) : color;
}

TEST_F(ColorComboTest, LinesInTableOrder)
{
    TDM_ColorCombo all(TRUE);
    TDM_ColorCombo shown(FALSE);   // this display shows every colour
    // The replacement is in force just while palette and paletteAll are constructed. palette still
    // shows 14 lines when bound later, so the display is consulted in the constructor, not at
    // binding.
    TDM_NearestColorFunction previous = TDM_SetNearestColorFunction(PaletteDisplay);
    TDM_ColorCombo palette(FALSE);
    TDM_ColorCombo paletteAll(TRUE);
    TDM_SetNearestColorFunction(previous);
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_COLORCOMBO, all);
    ASSERT_EQ(TDM_STANDARD_COLOR_COUNT, all.GetCount());
    for (int i = 0; i < TDM_STANDARD_COLOR_COUNT; ++i)
        EXPECT_EQ(TDM_STANDARD_COLORS[i].color, all.GetItemColor(i)) << i;
    // One combo box item serves all four controls in turn. Its lines are cleared after each
    // removal, or the next control's count would include those of the one before.
    host.RemoveControl(&all);
    SendMessageA(host.Item(IDC_COLORCOMBO), CB_RESETCONTENT, 0, 0);
    host.Bind(IDC_COLORCOMBO, shown);
    EXPECT_EQ(TDM_STANDARD_COLOR_COUNT, shown.GetCount());
    host.RemoveControl(&shown);
    SendMessageA(host.Item(IDC_COLORCOMBO), CB_RESETCONTENT, 0, 0);
    host.Bind(IDC_COLORCOMBO, palette);
    ASSERT_EQ(14, palette.GetCount());
    // In the full table Navy is at 4, Purple at 5, Teal at 6 and Gray at 7. Without Navy, Purple
    // moves up to 4; without Teal as well, Gray follows at 5.
    EXPECT_EQ(RGB(128, 0, 128), palette.GetItemColor(4));   // Purple follows Olive
    EXPECT_EQ(RGB(128, 128, 128), palette.GetItemColor(5));
    host.RemoveControl(&palette);
    SendMessageA(host.Item(IDC_COLORCOMBO), CB_RESETCONTENT, 0, 0);
    host.Bind(IDC_COLORCOMBO, paletteAll);
    EXPECT_EQ(TDM_STANDARD_COLOR_COUNT, paletteAll.GetCount());
}

TEST_F(ColorComboTest, SelectingColours)
{
    TDM_ColorCombo combo(TRUE);
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_COLORCOMBO, combo);
    EXPECT_EQ(0u, combo.GetSelectedColor());   // nothing selected: black
    combo.SelectColor(RGB(0, 128, 0));
    EXPECT_EQ(2, combo.GetCurSel());
    combo.SaveBaseline();
    EXPECT_FALSE(combo.IsModified());

    // A colour no line offers gets a line of its own, and is what the combo gives back.
    combo.SelectColor(RGB(1, 2, 3));
    // The 16 table lines fill indexes 0 to 15, so the added line is the 17th, at index 16.
    EXPECT_EQ(17, combo.GetCount());
    EXPECT_EQ(16, combo.GetCurSel());
    EXPECT_EQ(RGB(1, 2, 3), combo.GetSelectedColor());
    combo.SaveBaseline();
    EXPECT_FALSE(combo.IsModified());
    combo.SelectColor(RGB(4, 5, 6));   // the extra line is reused
    EXPECT_EQ(17, combo.GetCount());
    EXPECT_EQ(RGB(4, 5, 6), combo.GetSelectedColor());
    // Choosing a table colour leaves the extra line in place, which is why RGB(4, 5, 6) is found
    // at 16 again afterwards.
    combo.SelectColor(RGB(255, 0, 0));
    EXPECT_EQ(9, combo.GetCurSel());
    combo.SelectColor(RGB(4, 5, 6));
    EXPECT_EQ(16, combo.GetCurSel());

    // An index of -1 clears the combo box's selection, and the colour falls back to black even
    // though the extra line still exists.
    SendMessageA(host.Item(IDC_COLORCOMBO), CB_SETCURSEL, (WPARAM)-1, 0);
    EXPECT_EQ(0u, combo.GetSelectedColor());
}

TEST_F(ColorComboTest, SwatchOfASixteenPixelListLine)
{
    TDM_OwnerDataListBox list;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_OWNERLIST, list);
    TDM_NamedColorItem black(RGB(0, 0, 0), "Black"), red(RGB(255, 0, 0), "Red");
    list.AddItem(&black);
    list.AddItem(&red);
    list.SetItemHeight(0, 16);
    HWND window = host.Item(IDC_OWNERLIST);
    RECT line;
    list.GetItemRect(1, &line);
    ASSERT_EQ(16, line.bottom - line.top);
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    host.Pump();
    auto canvas = GrabClient(window);
    // A black frame of 14 x 14 at (left + 1, top + 1), red inside.
    const int left = line.left + 1, top = line.top + 1;
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(RGB(0, 0, 0), canvas->At(left + i, top)) << i;
        EXPECT_EQ(RGB(0, 0, 0), canvas->At(left + i, top + 13)) << i;
        EXPECT_EQ(RGB(0, 0, 0), canvas->At(left, top + i)) << i;
        EXPECT_EQ(RGB(0, 0, 0), canvas->At(left + 13, top + i)) << i;
    }
    // The frame is one pixel thick, so the red runs from offset 1 to offset 12 in both directions;
    // these are its opposite corners.
    EXPECT_EQ(RGB(255, 0, 0), canvas->At(left + 1, top + 1));
    EXPECT_EQ(RGB(255, 0, 0), canvas->At(left + 12, top + 12));
    // Nothing but ground in the 4 pixels between swatch and name.
    COLORREF ground = canvas->At(line.right - 2, line.top);
    // The swatch covers offsets 0 to 13, so the gap is offsets 14 to 17. The ground colour is
    // sampled near the line's right end, away from swatch and name.
    for (int x = left + 14; x < left + 18; ++x) {
        for (int y = line.top; y < line.bottom; ++y)
            EXPECT_EQ(ground, canvas->At(x, y)) << x << "," << y;
    }
}

TEST_F(ColorComboTest, FontSampleShowsFaceAndPoints)
{
    TDM_FontSampleWnd sample;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_FONTSAMPLE, sample);
    HWND window = sample.GetWindow();
    ASSERT_NE((HWND)NULL, window);
    HDC screen = GetDC(NULL);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    LOGFONTA font = {};
    // A negative lfHeight gives the character height without internal leading, which is what a
    // point size measures. The sample has to turn it back into points for its label: 16 * 72 / 96
    // = 12.
    font.lfHeight = -MulDiv(12, dpi, 72);   // -16 at 96 dpi
    lstrcpyA(font.lfFaceName, "Arial");
    const COLORREF back = RGB(255, 255, 0), ink = RGB(0, 0, 255);
    sample.SetSampleFont(&font, ink);
    sample.SetBackColor(back);
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    auto canvas = GrabClient(window);
    RECT client;
    GetClientRect(window, &client);

    // The same text drawn the same way: centred, on the back colour.
    CDibCanvas expected(client.right, client.bottom, back);
    HFONT made = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(expected.DC(), made);
    // With TA_CENTER the x passed to ExtTextOutA is the middle of the text, so half the client
    // width centres it without using size.cx.
    SetTextAlign(expected.DC(), TA_CENTER);
    SetTextColor(expected.DC(), ink);
    SetBkColor(expected.DC(), back);
    const char text[] = "Arial 12";
    SIZE size;
    GetTextExtentPoint32A(expected.DC(), text, lstrlenA(text), &size);
    ExtTextOutA(expected.DC(), client.right / 2, (client.bottom - size.cy) / 2, ETO_CLIPPED, &client,
                text, lstrlenA(text), NULL);
    // The font must be out of the DC before it is deleted.
    SelectObject(expected.DC(), old);
    DeleteObject(made);
    int ink_pixels = 0;
    // The outer two pixels are skipped because the sample's sunken frame lies there and the
    // expected canvas has none.
    for (int y = 2; y < client.bottom - 2; ++y) {
        for (int x = 2; x < client.right - 2; ++x) {
            ASSERT_EQ(expected.At(x, y), canvas->At(x, y)) << x << "," << y;
            ink_pixels += canvas->At(x, y) == ink;
        }
    }
    // Matching pixels alone would also pass if both canvases were blank; this proves that text was
    // drawn.
    EXPECT_GT(ink_pixels, 20);
    // A sunken frame: the top-left edge darker than the ground.
    EXPECT_NE(back, canvas->At(0, 0));
    EXPECT_NE(back, canvas->At(client.right - 1, client.bottom - 1));
}

}  // namespace
