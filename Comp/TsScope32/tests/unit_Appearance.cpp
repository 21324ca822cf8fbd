// Colours, fonts and the Y-axis width.
#include <gtest/gtest.h>

#include "DrawUtil.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"

namespace {

// Outer size in pixels, borders included, as the difference of the window's screen coordinates.
SIZE WindowSize(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// Measures the stock ANSI_VAR_FONT, whose average character width is the unit of the expected
// Y-axis widths below. A stock object belongs to the system, so nothing is deleted here.
void AnsiVarMetrics(int* height, int* averageWidth)
{
    TSU_GetFontMetrics(NULL, (HFONT)GetStockObject(ANSI_VAR_FONT), height, averageWidth);
}

}  // namespace

TEST(ScopeAppearance, DefaultColours)
{
    CScopeHost host;
    // One entry per colour index, 0 to 19, in COLORREF byte order 0x00BBGGRR: 0x0000FF is red and
    // 0x800000 is dark blue. Entries 2 and 3 are asked from the system because they follow the
    // user's desktop colours. A new colour index needs an entry here too, or the loop reads past
    // the array.
    const COLORREF expected[] = {0xFFFFFF, 0xC0C0C0, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW),
                                 0x000000, 0x000000, 0x000080, 0x0000FF, 0x0000FF, 0xC0C0C0, 0x808000,
                                 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                 0x808080, 0x0000FF};
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        EXPECT_EQ(expected[i], SCOPE_GetColor(host.Scope(), i)) << i;
}

TEST(ScopeAppearance, PairColourSetsBothCursorsAndIndex20IsRefused)
{
    CScopeHost host;
    // Index 19 stands for a pair: one write must reach cursors 16 and 17 together and read back as
    // a single colour.
    EXPECT_TRUE(SCOPE_SetColor(host.Scope(), 19, 0x00FF00));
    CScopeDisplay* display = DisplayOf(host.Scope());
    EXPECT_EQ(0x00FF00u, display->Cursors().Get(16).color);
    EXPECT_EQ(0x00FF00u, display->Cursors().Get(17).color);
    // Cursor 15 still has 0x808080, so the write to the pair did not spill over to its neighbour.
    EXPECT_EQ(0x808080u, display->Cursors().Get(15).color);
    EXPECT_EQ(0x00FF00u, SCOPE_GetColor(host.Scope(), 19));
    EXPECT_FALSE(SCOPE_SetColor(host.Scope(), 20, 0x123456));
    // A refused index reads as 0, which is also plain black, so only the FALSE from SCOPE_SetColor
    // tells a refusal from a colour.
    EXPECT_EQ(0u, SCOPE_GetColor(host.Scope(), 20));
    EXPECT_EQ(0x00FF00u, SCOPE_GetColor(host.Scope(), 19));
}

TEST(ScopeAppearance, ColoursSurviveAReplacement)
{
    CScopeHost host;
    // Each index gets its own colour, for example 3 gives RGB(30, 0, 252), so two swapped entries
    // would show as well as a lost one.
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        SCOPE_SetColor(host.Scope(), i, RGB(i * 10, 0, 255 - i));
    SCOPE_ChangeMode(host.Scope(), 1);
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_OR, SCOPE_FLAG_PERSISTENT);
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        EXPECT_EQ(RGB(i * 10, 0, 255 - i), SCOPE_GetColor(host.Scope(), i)) << i;
}

TEST(ScopeAppearance, AnOversizedFontGivesTheDefaultFont)
{
    // Heights and widths beyond the limit either way (a huge width overflowed the axes' label
    // spacing).
    const struct {
        // Each row puts one dimension out of range and leaves the other acceptable, so height and
        // width are tested separately. LONG_MIN is special: negating it overflows, so a limit
        // check that takes the absolute value first would miss it.
        LONG height, width;
    } oversized[] = {{200, 0}, {-200, 0}, {LONG_MIN, 0}, {-12, 200}, {-12, LONG_MAX}, {0, -200}};
    for (const auto& o : oversized) {
        // A new host for each row, so the default font found below cannot be left over from the
        // row before.
        CScopeHost host;
        LOGFONTA big = {};
        big.lfHeight = o.height;
        big.lfWidth = o.width;
        lstrcpyA(big.lfFaceName, "Courier New");
        // The call succeeds even though the description is not used: the default font replaces it
        // without an error.
        EXPECT_TRUE(SCOPE_SetFont(host.Scope(), &big, TRUE));
        LOGFONTA font = {};
        EXPECT_TRUE(SCOPE_GetFont(host.Scope(), &font));
        EXPECT_STREQ("Arial", font.lfFaceName) << o.height << " x " << o.width;
        EXPECT_EQ(OUT_TT_ONLY_PRECIS, font.lfOutPrecision);
        // The default font takes its face name from Arial but its height from the stock font, so
        // the expected height is read at run time.
        LOGFONTA stock = {};
        ASSERT_TRUE(TSU_GetDCLogFont(NULL, (HFONT)GetStockObject(ANSI_VAR_FONT), &stock));
        EXPECT_EQ(stock.lfHeight, font.lfHeight);
        EXPECT_EQ(0, font.lfEscapement);
    }
}

TEST(ScopeAppearance, SetFontKeepsAUsableDescription)
{
    CScopeHost host;
    LOGFONTA wanted = {};
    wanted.lfHeight = -20;
    wanted.lfWeight = FW_BOLD;
    lstrcpyA(wanted.lfFaceName, "Courier New");
    EXPECT_TRUE(SCOPE_SetFont(host.Scope(), &wanted, FALSE));
    LOGFONTA font = {};
    SCOPE_GetFont(host.Scope(), &font);
    EXPECT_EQ(-20, font.lfHeight);
    EXPECT_EQ(FW_BOLD, font.lfWeight);
    EXPECT_STREQ("Courier New", font.lfFaceName);
    // The description is not kept word for word: the precision was left at 0 in the request and
    // comes back as TrueType only.
    EXPECT_EQ(OUT_TT_ONLY_PRECIS, font.lfOutPrecision);
}

TEST(ScopeAppearance, WmSetFontShowsInGetFontAndWmGetFont)
{
    CScopeHost host;
    HFONT font = CreateFontA(-24, 0, 0, 0, FW_NORMAL, TRUE, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_MODERN, "Courier New");
    LOGFONTA expected = {};
    // The expected values are read back from the font through a helper, not copied from the
    // arguments of CreateFontA.
    ASSERT_TRUE(TSU_GetDCLogFont(NULL, font, &expected));
    SendMessageA(host.Scope(), WM_SETFONT, (WPARAM)font, TRUE);
    LOGFONTA got = {};
    SCOPE_GetFont(host.Scope(), &got);
    EXPECT_EQ(expected.lfHeight, got.lfHeight);
    EXPECT_EQ(expected.lfItalic, got.lfItalic);
    // Without this line the italic comparison would also pass if both sides had lost the flag.
    EXPECT_NE(0, got.lfItalic);
    EXPECT_STREQ(expected.lfFaceName, got.lfFaceName);
    HFONT normal = (HFONT)SendMessageA(host.Scope(), WM_GETFONT, 0, 0);
    ASSERT_NE(nullptr, normal);
    EXPECT_NE(font, normal);   // the display's own font, made from the description
    LOGFONTA described = {};
    GetObjectA(normal, sizeof(described), &described);
    EXPECT_EQ(expected.lfHeight, described.lfHeight);
    // WM_SETFONT does not hand over ownership, so the test deletes its own font. The display goes
    // on with the one it made.
    DeleteObject(font);

    // A null font handle asks for the default font again.
    SendMessageA(host.Scope(), WM_SETFONT, 0, FALSE);
    SCOPE_GetFont(host.Scope(), &got);
    EXPECT_STREQ("Arial", got.lfFaceName);
}

TEST(ScopeAppearance, SpinnersTakeTheCharacterHeight)
{
    CScopeHost host;
    LOGFONTA wanted = {};
    wanted.lfHeight = -30;
    lstrcpyA(wanted.lfFaceName, "Arial");
    SCOPE_SetFont(host.Scope(), &wanted, TRUE);
    // The height is measured from the font in use, since -30 asks for a character height and the
    // cell height may be larger.
    int h = 0, w = 0;
    TSU_GetFontMetrics(NULL, (HFONT)SendMessageA(host.Scope(), WM_GETFONT, 0, 0), &h, &w);
    ASSERT_GT(h, 0);
    const SIZE y = WindowSize(GetDlgItem(host.Scope(), 3));
    const SIZE x = WindowSize(GetDlgItem(host.Scope(), 4));
    // Control 3 is upright and control 4 lies flat: with h = 34 they measure 34 x 68 and 68 x 34.
    EXPECT_EQ(h, y.cx);
    EXPECT_EQ(2 * h, y.cy);
    EXPECT_EQ(2 * h, x.cx);
    EXPECT_EQ(h, x.cy);
}

TEST(ScopeAppearance, YAxisWidthAutomaticAndNew)
{
    int height = 0, average = 0;
    AnsiVarMetrics(&height, &average);
    ASSERT_GT(average, 0);
    CScopeHost host;
    // A new display starts at 14 average widths, which differs from the 12 that the automatic
    // width gives below.
    EXPECT_EQ(14 * average, SCOPE_GetYAxisWidth(host.Scope()));
    for (int width : {-1, 500, 201}) {
        // Sets a valid width first, so an ignored call would leave 40 and fail, and no result
        // carries over from the previous round.
        SCOPE_SetYAxisWidth(host.Scope(), 40);
        SCOPE_SetYAxisWidth(host.Scope(), width);
        EXPECT_EQ(12 * average, SCOPE_GetYAxisWidth(host.Scope())) << width;
    }
    // Only some negative values mean automatic: -1 does, while -7 gives the width of a window
    // border.
    SCOPE_SetYAxisWidth(host.Scope(), -7);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), SCOPE_GetYAxisWidth(host.Scope()));
}

TEST(ScopeAppearance, ShowAllComponentsRestoresTheYAxis)
{
    int height = 0, average = 0;
    AnsiVarMetrics(&height, &average);
    CScopeHost host;
    // The host's answer to the notification becomes the return value of SCOPE_ShowAllComponents,
    // so 9 proves that the host was asked.
    host.Answer(SCOPE_NOTIFY_SCALE_CHANGED, 9);
    EXPECT_EQ(9, SCOPE_ShowAllComponents(host.Scope(), FALSE));
    EXPECT_EQ(SCOPE_FLAGS_COMPONENTS, SCOPE_GetFlags(host.Scope()));
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), SCOPE_GetYAxisWidth(host.Scope()));
    SCOPE_SetYAxisWidth(host.Scope(), 0);
    EXPECT_EQ(9, SCOPE_ShowAllComponents(host.Scope(), TRUE));
    EXPECT_EQ(0u, SCOPE_GetFlags(host.Scope()));
    EXPECT_EQ(12 * average, SCOPE_GetYAxisWidth(host.Scope()));
    // Both calls to SCOPE_ShowAllComponents notified the host, so a total of 2 means the width
    // change between them sent no such notification.
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}
