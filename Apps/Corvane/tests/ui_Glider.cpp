// The glider on a dialog, driven by its messages: steps, keys, wheel, menus, editing, display
// prefix and painting.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "ControlsHost.h"
#include "resource.h"

namespace {

// Positions are millivolts: the base maps position p to p, so values carry a milli multiplier.
class CMilliGlider : public CRecordingGlider
{
public:
    // Must stay the inverse of ValueToPos: position 15 is 0.015 here, and 0.015 leads back to 15.
    double PosToValue(int nPos) override { return CGlider::PosToValue(nPos) * 1e-3; }
    int ValueToPos(double dValue) override { return CGlider::ValueToPos(dValue * 1e3); }
};

// A glider over a table of values that does not contain 0.
class CTableGlider : public CRecordingGlider
{
public:
    // Indexed by position and in no required order; the prefix test fills it unsorted.
    std::vector<double> m_table;
    double PosToValue(int nPos) override
    {
        // A position outside the table reads as 0.0 instead of indexing past the end.
        return nPos >= 0 && nPos < (int)m_table.size() ? m_table[nPos] : 0.0;
    }
    // Linear search for the nearest entry. The strict comparison gives a tie to the lower index,
    // and an empty table yields 0 because the loop never runs.
    int ValueToPos(double dValue) override
    {
        int best = 0;
        for (int i = 1; i < (int)m_table.size(); ++i)
            if (fabs(m_table[i] - dValue) < fabs(m_table[best] - dValue))
                best = i;
        return best;
    }
};

// Opens a fresh host dialog for each test, so positions, formats and recorded writes do not leak
// between tests. A test calls Init on a glider before driving it, then reads GetPos for the result
// and m_writes for what was reported.
class Glider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Open());
        m_cursor = LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_GLIDER_CURSOR));
        ASSERT_NE(m_cursor, nullptr) << "cursor 330 from the program's resources";
    }
    void Init(CGlider& glider, const GliderFormat& format, int minPos = -100, int maxPos = 100)
    {
        // The same bounds serve as value range and position range, so one position is one unit of
        // value.
        glider.Init(minPos, maxPos, minPos, maxPos, &format, m_cursor);
    }
    LRESULT Key(CGlider& glider, WPARAM key, int repeat = 1)
    {
        // The repeat count sits in the low word of lParam, so the bare number is enough.
        // SendMessage returns after the key has been handled, and the position can be checked at
        // once.
        return glider.SendMessage(WM_KEYDOWN, key, repeat);
    }

    CControlsHost m_host{nullptr};
    HCURSOR m_cursor = NULL;
};

TEST_F(Glider, KeysStepByTheRepeatCount)
{
    // Page Up and Page Down move 4 per repeat, so two Page Downs reach -8. Inversion mirrors every
    // acting key, Home and End included.
    const struct
    {
        WPARAM key;
        int repeat;
        int normal;    // the position reached from 0
        int inverted;
    } cases[] = {
        {VK_UP, 1, 1, -1},      {VK_RIGHT, 3, 3, -3},   {VK_DOWN, 2, -2, 2},
        {VK_LEFT, 1, -1, 1},    {VK_PRIOR, 1, 4, -4},   {VK_NEXT, 2, -8, 8},
        {VK_HOME, 1, -100, 100}, {VK_END, 1, 100, -100}, {'A', 1, 0, 0},
        {VK_SPACE, 1, 0, 0},
    };
    for (bool inverted : {false, true}) {
        GliderFormat format = TestGliderFormat();
        format.bInverted = inverted;
        Init(m_host.m_gliderA, format);
        for (const auto& c : cases) {
            m_host.m_gliderA.SetPos(0, FALSE);
            // Cleared after positioning, so the count below covers the key alone.
            m_host.m_gliderA.m_writes.clear();
            Key(m_host.m_gliderA, c.key, c.repeat);
            int expected = inverted ? c.inverted : c.normal;
            EXPECT_EQ(m_host.m_gliderA.GetPos(), expected) << c.key << (inverted ? " inverted" : "");
            // Position 0 alone would not tell an ignored key from one that wrote 0 again, hence
            // the separate check on the writes.
            bool acts = c.key != 'A' && c.key != VK_SPACE;
            EXPECT_EQ(m_host.m_gliderA.m_writes.size(), acts ? 1u : 0u) << c.key;
        }
    }
}

TEST_F(Glider, WheelStepsByWholeNotches)
{
    Init(m_host.m_gliderA, TestGliderFormat());
    // A notch is 120 and the division truncates toward zero, so -119 gives no step. The 60 is not
    // carried over either: added to the -240 that follows, it would leave -180 and only one step.
    const struct
    {
        int delta;
        int position;
    } cases[] = {{120, 1}, {60, 0}, {-240, -2}, {-119, 0}};
    for (const auto& c : cases) {
        m_host.m_gliderA.SetPos(0, FALSE);
        m_host.m_gliderA.m_writes.clear();
        // The delta travels as a signed 16-bit number in the high word; the casts keep its bit
        // pattern, so -240 is sent as 0xFF10.
        m_host.m_gliderA.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)c.delta), 0);
        EXPECT_EQ(m_host.m_gliderA.GetPos(), c.position) << c.delta;
        EXPECT_EQ(m_host.m_gliderA.m_writes, std::vector<int>{c.position}) << "a step of 0 still writes";
    }
}

TEST_F(Glider, FractionalStepsRoundWithTheSensitivity)
{
    GliderFormat format = TestGliderFormat();
    // With factors 1 and 2 the fine step is 0.4 and then 0.8, which round to 0 and 1. The argument
    // of SetSensitivity is an index, not the factor: index 2 means x5, so the coarse step adds 50
    // to the 1 already reached.
    format.dFineStep = 0.4;
    Init(m_host.m_gliderA, format);
    m_host.m_gliderA.SetPos(0, FALSE);
    m_host.m_gliderA.Step(1, FALSE, FALSE);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 0);
    EXPECT_EQ(m_host.m_gliderA.m_writes.size(), 1u);
    m_host.m_gliderA.SetSensitivity(1);
    m_host.m_gliderA.Step(1, FALSE, FALSE);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 1);
    m_host.m_gliderA.SetSensitivity(2);
    m_host.m_gliderA.Step(1, FALSE, TRUE);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 51) << "coarse 10 x5";
}

// One step per threshold and message; the travel past it is dropped, not carried.
TEST_F(Glider, DragAccumulatorRestartsAfterAStep)
{
    Init(m_host.m_gliderA, TestGliderFormat());
    CGlider& glider = m_host.m_gliderA;
    // Rows grow downward, so a smaller y raises the value. From row 50, row 38 is 12 pixels up but
    // makes one step; row 35 adds 3 pixels and makes none; row 33 brings the sum to 5 and makes
    // the second. Shift makes the step 4, and Ctrl with Shift makes it 10.
    const struct
    {
        bool inverted;
        WPARAM keys;
        int y[4];        // successive pointer rows after the press at row 50
        int steps[4];    // the position after each
    } cases[] = {
        {false, 0, {38, 35, 33, 33}, {1, 1, 2, 2}},
        {false, 0, {62, 65, 67, 90}, {-1, -1, -2, -3}},
        {true, 0, {38, 35, 33, 33}, {-1, -1, -2, -2}},
        {false, MK_SHIFT, {44, 38, 60, 60}, {4, 8, 4, 4}},
        {false, MK_CONTROL | MK_SHIFT, {44, 44, 44, 44}, {10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        GliderFormat format = TestGliderFormat();
        format.bInverted = c.inverted;
        // Each case starts from its own format and position 0, and the release at the end of the
        // loop body closes the drag before the next Init.
        Init(glider, format);
        glider.SetPos(0, FALSE);
        glider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 50));
        ASSERT_TRUE(glider.IsDragging());
        for (int i = 0; i < 4; ++i) {
            glider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | c.keys, MAKELPARAM(5, c.y[i]));
            EXPECT_EQ(glider.GetPos(), c.steps[i]) << "row " << c.y[i] << (c.inverted ? " inverted" : "");
        }
        // Only x changes against the last message, from 5 to 90.
        glider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, c.y[3]));
        EXPECT_EQ(glider.GetPos(), c.steps[3]) << "horizontal moves do nothing";
        glider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 50));
        EXPECT_FALSE(glider.IsDragging());
    }
}

TEST_F(Glider, ValueMenuInColumns)
{
    GliderFormat format = TestGliderFormat();
    format.bValueMenu = TRUE;
    // Three items to a column: positions 3, 6 and 9 begin a new one, while position 0 needs no
    // break.
    format.nMenuColumn = 3;
    Init(m_host.m_gliderA, format, 0, 11);
    m_host.m_gliderA.SetPos(5, FALSE);
    ASSERT_TRUE(m_host.m_gliderA.BuildValueMenu());
    HMENU menu = m_host.m_gliderA.GetMenu();
    ASSERT_EQ(GetMenuItemCount(menu), 12);
    for (int pos = 0; pos <= 11; ++pos) {
        // Rebuilt on every pass because GetMenuItemInfoA overwrites cch with the length of the
        // text it returned, which would cut the next one short.
        MENUITEMINFOA info = {sizeof info};
        char text[64] = "";
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(menu, pos, TRUE, &info));
        CString expected;
        m_host.m_gliderA.FormatValue(pos, expected, TRUE);
        EXPECT_STREQ(text, (const char*)expected);
        // The item's id is the position itself, which is why command 8 below selects position 8.
        EXPECT_EQ(info.wID, (UINT)pos);
        EXPECT_EQ((info.fType & MFT_MENUBARBREAK) != 0, pos == 3 || pos == 6 || pos == 9) << pos;
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, pos == 5) << pos;
    }
    m_host.m_gliderA.SendMessage(WM_COMMAND, 8, 0);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 8);
    // The log was not cleared after SetPos(5, FALSE), so this also requires that call to record no
    // write.
    EXPECT_EQ(m_host.m_gliderA.m_writes, std::vector<int>{8});
    // Not an item of the menu: no clamping to the range, no write.
    m_host.m_gliderA.SendMessage(WM_COMMAND, 999, 0);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 8);
    EXPECT_EQ(m_host.m_gliderA.m_writes.size(), 1u);
}

TEST_F(Glider, SensitivityMenu)
{
    Init(m_host.m_gliderA, TestGliderFormat());
    ASSERT_TRUE(m_host.m_gliderA.BuildSensitivityMenu());
    HMENU menu = m_host.m_gliderA.GetMenu();
    const char* texts[] = {"Sensitivity", "", "x1 Fine", "x2 Medium", "x5 Coarse"};
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    for (int i = 0; i < 5; ++i) {
        char text[64] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, texts[i]);
        // Item 2 is x1, the sensitivity in force after Init; the title and the separator come
        // before it.
        EXPECT_EQ((GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) != 0, i == 2) << i;
    }
    EXPECT_NE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    // Command ids run one above the sensitivity index because 0 belongs to the title: id 3 selects
    // index 2, the x5 entry.
    m_host.m_gliderA.SendMessage(WM_COMMAND, 3, 0);
    EXPECT_EQ(m_host.m_gliderA.GetSensitivity(), 2);
    m_host.m_gliderA.SetPos(0, FALSE);
    Key(m_host.m_gliderA, VK_UP);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 5) << "every step five times larger";
    m_host.m_gliderA.SendMessage(WM_COMMAND, 0, 0);
    EXPECT_EQ(m_host.m_gliderA.GetSensitivity(), 2) << "the title changes nothing";
    m_host.m_gliderA.SendMessage(WM_COMMAND, 1000, 0);
    EXPECT_EQ(m_host.m_gliderA.GetSensitivity(), 2) << "an id the menu does not have";
}

TEST_F(Glider, DisplayPrefixFromTheValueNearestZero)
{
    // A table without 0 takes the prefix of the entry nearest 0.
    CTableGlider tableGlider;
    // Looking up 0 in this table finds index 1, neither the first nor the last entry, so taking an
    // end of the range would not pass for the nearest value. The glider has no window here; Init
    // and FormatValue work without one.
    tableGlider.m_table = {0.05, 0.002, 0.5};  // nearest 0: 2 mV
    GliderFormat format = TestGliderFormat();
    tableGlider.Init(0, 2, 0, 2, &format, m_cursor);
    EXPECT_EQ(tableGlider.GetDisplayPrefix().nSymbol, 'm');
    CString text;
    tableGlider.FormatValue(1, text, TRUE);
    EXPECT_STREQ((const char*)text, "2 mV");

    // A linear glider takes the value one step from 0, extrapolated outside its range.
    CMilliGlider milli;
    // One step from 0 is position 1, or 0.001, which gives milli although position 1 lies outside
    // the range 10 to 20.
    milli.Init(0.01, 0.02, 10, 20, &format, m_cursor);
    EXPECT_EQ(milli.GetDisplayPrefix().nSymbol, 'm');
    milli.FormatValue(15, text, TRUE);
    EXPECT_STREQ((const char*)text, "15 mV");

    // A fixed prefix overrides the automatic choice: 0.015 / 1e-6 is 15000, and FALSE leaves the
    // units off.
    format.bFixedPrefix = TRUE;
    format.fixedPrefix = SI_MICRO;
    milli.Init(0.01, 0.02, 10, 20, &format, m_cursor);
    milli.FormatValue(15, text, FALSE);
    EXPECT_STREQ((const char*)text, "15000");
}

TEST_F(Glider, FormatValueBeforeInitAndOutsideTheRange)
{
    CRecordingGlider fresh;
    // The preset text separates two outcomes: before Init it is replaced by "NA", while a position
    // outside the range leaves it as it was. A caller that reuses a string therefore keeps the old
    // text in the second case.
    CString text = "kept";
    fresh.FormatValue(0, text, TRUE);
    EXPECT_STREQ((const char*)text, "NA");
    Init(m_host.m_gliderA, TestGliderFormat(), 0, 10);
    text = "kept";
    m_host.m_gliderA.FormatValue(11, text, TRUE);
    EXPECT_STREQ((const char*)text, "kept");
}

// Starts each test with an editable glider at position 7 that holds the focus and has an empty
// write log, so a cancelled edit shows as position 7 with no writes.
class GliderEditing : public Glider
{
protected:
    void SetUp() override
    {
        Glider::SetUp();
        GliderFormat format = TestGliderFormat();
        format.bEditable = TRUE;
        format.nSigDigits = 3;
        format.uMaxDecimals = 1;
        Init(m_host.m_gliderA, format, -50, 50);
        m_host.m_gliderA.SetPos(7, FALSE);
        m_host.m_gliderA.m_writes.clear();
        // Type sends to whichever window has the focus, so the glider must have it before the
        // first character.
        m_host.m_gliderA.SetFocus();
    }
    // The edit box carries the glider's id; the glider was created first.
    HWND Edit()
    {
        HWND child = NULL;
        // Passing the last child back continues the search behind it. The result is NULL when no
        // box exists, and IsWindowVisible(NULL) is FALSE, so the "not visible" checks hold for a
        // hidden box and for one never created.
        while ((child = FindWindowExA(m_host.m_hWnd, child, "Edit", NULL)) != NULL)
            if (GetDlgCtrlID(child) == IDC_GLIDER_A)
                return child;
        return NULL;
    }
    std::string EditText()
    {
        char text[64] = "";
        GetWindowTextA(Edit(), text, sizeof text);
        return text;
    }
    void Type(const char* text)
    {
        // The focus is looked up again for each character: the first goes to the glider, which
        // opens the box and hands it the focus, and the rest go to the box. The unsigned cast
        // keeps characters above 0x7F from being sign-extended.
        for (const char* c = text; *c; ++c)
            SendMessageA(GetFocus(), WM_CHAR, (WPARAM)(unsigned char)*c, 1);
    }
};

TEST_F(GliderEditing, TypingOpensTheEditWithTheCharacter)
{
    Type("5");
    ASSERT_NE(Edit(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Edit()));
    EXPECT_FALSE(m_host.m_gliderA.IsWindowVisible());
    EXPECT_EQ(GetFocus(), Edit());
    EXPECT_EQ(EditText(), "5");
    DWORD start = 0, end = 0;
    SendMessageA(Edit(), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // An empty selection behind the character: the next one typed is appended and does not replace
    // the first.
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);

    Type("\x1B");  // Escape
    EXPECT_FALSE(IsWindowVisible(Edit()));
    EXPECT_TRUE(m_host.m_gliderA.IsWindowVisible());
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 7);
    EXPECT_TRUE(m_host.m_gliderA.m_writes.empty());
    EXPECT_EQ(GetFocus(), m_host.m_gliderA.m_hWnd);
}

TEST_F(GliderEditing, CommitsByEnterOrByLeaving)
{
    const struct
    {
        const char* typed;
        bool leave;    // commit by moving the focus elsewhere, else by Enter
        int position;  // millivolts
    } cases[] = {
        {"12.345", true, 12},  // cut to the format's 3 digits, 1 decimal: 12.3 mV, then a position
        {"-7", false, -7},
        {"99", false, 50},     // clamped to the range
        {"abc", true, 0},      // not a number: 0
    };
    for (const auto& c : cases) {
        m_host.m_gliderA.SetPos(7, FALSE);
        m_host.m_gliderA.m_writes.clear();
        // Opened with the value selected, then typed over.
        m_host.m_gliderA.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
        Type(c.typed);
        ASSERT_EQ(EditText(), c.typed);
        if (c.leave)
            ::SetFocus(m_host.GetDlgItem(IDC_OTHER)->m_hWnd);
        else
            Type("\r");
        EXPECT_EQ(m_host.m_gliderA.GetPos(), c.position) << c.typed;
        // Comparing the whole list demands a single write, so a commit by Enter must not be
        // followed by a second one when the box loses the focus.
        EXPECT_EQ(m_host.m_gliderA.m_writes, std::vector<int>{c.position}) << c.typed;
        EXPECT_FALSE(IsWindowVisible(Edit()));
    }
}

TEST_F(GliderEditing, InfiniteNumberCancels)
{
    // The number overflows to infinity when converted. Unlike "abc", which commits 0, it leaves
    // both the position and the write log alone.
    Type("1e999");
    Type("\r");
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 7);
    EXPECT_TRUE(m_host.m_gliderA.m_writes.empty());
    EXPECT_FALSE(IsWindowVisible(Edit()));
}

TEST_F(GliderEditing, OtherCharactersAndGlidersDoNotOpen)
{
    // In ASCII the comma comes just before the minus sign and the slash lies between the point and
    // the digit 0, so a character range one too wide would open the box here.
    Type(",/x");
    EXPECT_FALSE(IsWindowVisible(Edit()));
    Init(m_host.m_gliderB, TestGliderFormat());
    m_host.m_gliderB.SetFocus();
    Type("5");
    EXPECT_EQ(GetFocus(), m_host.m_gliderB.m_hWnd) << "not editable";
}

TEST_F(GliderEditing, DoubleClickSelectsTheValue)
{
    m_host.m_gliderA.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(IsWindowVisible(Edit()));
    // The number alone, without prefix or unit, and selected from 0 to 1, which is all of it.
    EXPECT_EQ(EditText(), "7");
    DWORD start = 0, end = 0;
    SendMessageA(Edit(), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    Type("\x1B");
}

TEST_F(Glider, PaintColoursFollowFocusAndEnabling)
{
    Init(m_host.m_gliderA, TestGliderFormat());
    m_host.m_gliderA.SetPos(42, FALSE);
    // Blue marks the enabled glider without the focus, red the one with it. Grey is read from the
    // system because it depends on the user's colour settings.
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    m_host.GetDlgItem(IDC_OTHER)->SetFocus();
    // Painting waits for the message loop, so the pixels are counted only after the host has gone
    // quiet.
    PumpQuiet(m_host);
    EXPECT_GT(CountPixels(m_host.m_gliderA, blue), 0);
    EXPECT_EQ(CountPixels(m_host.m_gliderA, red), 0);
    m_host.m_gliderA.SetFocus();
    PumpQuiet(m_host);
    EXPECT_GT(CountPixels(m_host.m_gliderA, red), 0);
    EXPECT_EQ(CountPixels(m_host.m_gliderA, blue), 0);
    // EnableWindow does not take the focus away from the window it disables, so it is moved first
    // and the grey is tested without the focus.
    m_host.GetDlgItem(IDC_OTHER)->SetFocus();
    m_host.m_gliderA.EnableWindow(FALSE);
    PumpQuiet(m_host);
    EXPECT_GT(CountPixels(m_host.m_gliderA, grey), 0);
    EXPECT_EQ(CountPixels(m_host.m_gliderA, blue), 0);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), 42) << "the value is kept while disabled";
}

TEST_F(Glider, OhmSignFromTheSymbolFace)
{
    GliderFormat format = TestGliderFormat();
    format.nUnits = UNITS_OHM;
    Init(m_host.m_gliderOhm, format);
    m_host.m_gliderOhm.SetPos(10, FALSE);
    PumpQuiet(m_host);
    CString text;
    m_host.m_gliderOhm.FormatValue(10, text, TRUE);
    EXPECT_STREQ((const char*)text, "10 ") << "the ohm sign is drawn, not written";
    // The blue text reaches further right than the number and prefix alone.
    HDC dc = GetDC(m_host.m_gliderOhm);
    LOGFONTA font = {};
    // Converts 8 points to pixels at the screen's resolution, 11 at 96 dpi. The minus sign asks
    // for character height instead of cell height.
    font.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lstrcpyA(font.lfFaceName, "MS Sans Serif");
    HFONT hFont = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, hFont);
    SIZE size;
    GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    // A font must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(hFont);
    ReleaseDC(m_host.m_gliderOhm, dc);
    // The measured width covers "10 " with its trailing space, so a glider that drew no sign would
    // have nothing beyond it.
    int rightmost = RightmostOtherThan(m_host.m_gliderOhm, GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(rightmost, size.cx);
}

}  // namespace
