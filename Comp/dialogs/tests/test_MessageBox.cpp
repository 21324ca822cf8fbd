/*
 * Shows real message boxes and checks what CaptureBox brings back: result, caption, buttons, font,
 * owner and pixels. A test hands it a call that opens a box and, where needed, an action such as a
 * click or a key for the open window. Text drawn by the box is checked by comparing pictures, and
 * text in an edit control by reading it back. Expected sizes are computed from the captured font
 * and the system metrics, so they follow the settings of the machine. Application name and font
 * definition outlast a box, so the fixture clears them around each test.
 */
#include "MessageBox.h"

#include "BoxCapture.h"
#include "ControlTestRes.h"
#include "DialogLibraryFixture.h"
#include "DrawUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case starts with neither environment variable set, and leaves none behind.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartDialogLibrary();
        TDM_SetApplicationName(NULL);
        TDM_SetFontDefinition(NULL);
    }
    // Runs after a failed ASSERT too, so a name or font set by one test cannot change the boxes of
    // the next.
    void TearDown() override
    {
        TDM_SetApplicationName(NULL);
        TDM_SetFontDefinition(NULL);
    }
};

int Show(UINT style, const char* text = "Check the settings.")
{
    return TDM_ShowMessageBox(NULL, (HINSTANCE)NULL, text, style);
}

// One style with its expected behaviour. Entry i of results belongs to entry i of buttons, so both
// lists must have the same length.
struct ButtonRow {
    UINT style;
    std::vector<std::pair<const char*, int>> buttons;   // label and control ID, in order
    std::vector<int> results;                           // of each button's click
    int escape;   // 0: the box stays open
    int enter;
};

// The default button has ID 101 and the others count up from 102 in display order. With the third
// of Abort, Retry and Ignore as default, Ignore is 101, Abort 102 and Retry 103. Escape gives 2
// where there is a Cancel button and 1 for a lone OK; the other rows stay open.
const ButtonRow kButtonRows[] = {
    {MB_OK, {{"OK", 101}}, {1}, 1, 1},
    {MB_OKCANCEL | MB_DEFBUTTON2, {{"OK", 102}, {"Cancel", 101}}, {1, 2}, 2, 2},
    {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {{"&Abort", 102}, {"&Retry", 103}, {"&Ignore", 101}},
     {3, 4, 5}, 0, 5},
    {MB_YESNOCANCEL, {{"&Yes", 101}, {"&No", 102}, {"Cancel", 103}}, {6, 7, 2}, 2, 6},
    {MB_YESNO, {{"&Yes", 101}, {"&No", 102}}, {6, 7}, 0, 6},
    {MB_YESNO | MB_DEFBUTTON2, {{"&Yes", 102}, {"&No", 101}}, {6, 7}, 0, 7},
    {MB_RETRYCANCEL, {{"&Retry", 101}, {"Cancel", 102}}, {4, 2}, 2, 4},
};

TEST_F(MessageBoxTest, ButtonsKeysAndFocusFollowTheStyle)
{
    for (const ButtonRow& row : kButtonRows) {
        SCOPED_TRACE(row.style);
        // A click ends the box, so a new one is shown for every button. Labels, IDs and focus are
        // the same each time and are compared in the first round alone.
        for (size_t i = 0; i < row.buttons.size(); ++i) {
            const int id = row.buttons[i].second;
            BoxCapture box = CaptureBox([&] { return Show(row.style); },
                                        [id](HWND w) { PostMessageA(GetDlgItem(w, id), BM_CLICK, 0, 0); });
            ASSERT_TRUE(box.shown);
            EXPECT_EQ(row.results[i], box.result) << id;
            if (i > 0)
                continue;
            ASSERT_EQ(row.buttons.size(), box.buttons.size());
            for (size_t b = 0; b < row.buttons.size(); ++b) {
                EXPECT_EQ(row.buttons[b].first, box.buttons[b].label);
                EXPECT_EQ(row.buttons[b].second, box.buttons[b].id);
                EXPECT_EQ(box.buttons[b].id == 101, box.buttons[b].isDefault);
            }
            EXPECT_EQ(101, box.focusId);   // the default button
        }
        // Keys go to the focused button; a click on the last button afterwards ends a box
        // that the key left open.
        const int lastId = row.buttons.back().second;
        // For a row with escape 0 this is the result expected after Escape. Abort, Retry, Ignore
        // stays open on the key, and the click on Ignore then gives 5.
        const int lastResult = row.results.back();
        auto keyThenClick = [lastId](UINT key) {
            return [key, lastId](HWND w) {
                PostKey(GetFocus(), key);
                PostMessageA(GetDlgItem(w, lastId), BM_CLICK, 0, 0);
            };
        };
        EXPECT_EQ(row.escape ? row.escape : lastResult,
                  CaptureBox([&] { return Show(row.style); }, keyThenClick(VK_ESCAPE)).result);
        EXPECT_EQ(row.enter, CaptureBox([&] { return Show(row.style); }, keyThenClick(VK_RETURN)).result);
    }
}

TEST_F(MessageBoxTest, CaptionFollowsTheKindAndApplicationName)
{
    // The last two rows use icon values that match none of the named kinds, and these fall back to
    // "Information".
    const struct {
        UINT style;
        const char* caption;
    } rows[] = {
        {MB_ICONERROR, "Error"},         {MB_ICONQUESTION, "Query"},
        {MB_ICONWARNING, "Warning"},     {TDM_MB_UNEXPECTED, "Unexpected Error"},
        {0, "Information"},              {MB_ICONINFORMATION, "Information"},
        {0x50, "Information"},           {0xF0, "Information"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.caption, CaptureBox([&] { return Show(row.style); }).caption) << row.style;
    TDM_SetApplicationName("Rig");
    EXPECT_EQ("Rig - Warning", CaptureBox([] { return Show(MB_ICONWARNING); }).caption);
}

// Both boxes must have been shown, or two failed captures with empty data would count as equal.
bool SamePicture(const BoxCapture& a, const BoxCapture& b)
{
    return a.shown && b.shown && a.pixels == b.pixels && a.caption == b.caption;
}

TEST_F(MessageBoxTest, TemplatesTakeTextsAndStringIds)
{
    HINSTANCE module = GetModuleHandleA(NULL);
    // The reference is plain text without placeholders. The templates below must produce the same
    // picture, down to the pixel.
    const BoxCapture expected =
        CaptureBox([] { return Show(MB_ICONWARNING, "Gain of channel 2 is too high"); });
    // Strings first..last joined, a missing id skipped, an argument given as a string id.
    EXPECT_TRUE(SamePicture(expected, CaptureBox([&] {
        return TDM_MessageBoxFromResources(NULL, module, IDS_BOX_FIRST, IDS_BOX_LAST,
                                           MB_ICONWARNING, IDS_BOX_ARG);
    })));
    // Placeholders count from 0, so %0 takes IDS_BOX_ARG and %1 takes "too high". The number is
    // looked up as a string in the module and must read "channel 2" for the pictures to match.
    EXPECT_TRUE(SamePicture(expected, CaptureBox([&] {
        return TDM_ShowMessageBox(NULL, module, "Gain of %0 is %1", MB_ICONWARNING, IDS_BOX_ARG,
                                  "too high");
    })));
    // The counter-check: one different digit must already make the pictures differ.
    EXPECT_FALSE(SamePicture(expected, CaptureBox([&] {
        return TDM_ShowMessageBox(NULL, module, "Gain of %0 is %1", MB_ICONWARNING, "channel 1",
                                  "too high");
    })));

    // Input that cannot give a text must return TDM_MBR_FAILED without opening a window.
    const struct {
        const char* name;
        std::function<int()> show;
    } refused[] = {
        {"null template", [] { return TDM_ShowMessageBox(NULL, (HINSTANCE)NULL, nullptr, MB_OK); }},
        {"no module", [] { return TDM_MessageBoxFromResources(NULL, NULL, IDS_BOX_FIRST, IDS_BOX_LAST, MB_OK); }},
        {"last before first", [&] { return TDM_MessageBoxFromResources(NULL, module, IDS_BOX_LAST, IDS_BOX_FIRST, MB_OK); }},
        {"timed, null template", [] { return TDM_TimedMessageBox(NULL, 100, nullptr, MB_OK); }},
    };
    for (const auto& row : refused) {
        const BoxCapture box = CaptureBox(row.show);
        EXPECT_EQ(TDM_MBR_FAILED, box.result) << row.name;
        EXPECT_FALSE(box.shown) << row.name;
    }
}

TEST_F(MessageBoxTest, FontFromTheEnvironment)
{
    const int dpi = [] {
        HDC dc = GetDC(NULL);
        const int value = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(NULL, dc);
        return value;
    }();
    // A missing definition gives face and size by default, a lone number changes just the size,
    // and "face,size" sets both.
    const struct {
        const char* definition;
        const char* face;
        int points;
    } rows[] = {
        {NULL, "MS Sans Serif", 9},
        {"12", "MS Sans Serif", 12},
        {"Arial,10", "Arial", 10},
    };
    for (const auto& row : rows) {
        TDM_SetFontDefinition(row.definition);
        const BoxCapture box = CaptureBox([] { return Show(MB_OK); });
        EXPECT_STREQ(row.face, box.font.lfFaceName) << row.face;
        // A negative lfHeight asks for a character height rather than a cell height. At 96 dpi, 9
        // points give -12 and 10 points give -13, since the division drops the fraction.
        EXPECT_EQ(-(dpi * row.points / 72), box.font.lfHeight) << row.points;
    }
}

// The box's own measures, from the font of its buttons.
struct Measures {
    int buttonWidth, buttonHeight, margin, minimumWidth, boxWidth, boxHeight;
};

// Rebuilds the box's font from the captured LOGFONT and derives the sizes the layout should have.
// The results are in pixels, without the window frame.
Measures Measure(const BoxCapture& box)
{
    HFONT font = CreateFontIndirectA(&box.font);
    const DWORD units = TSU_GetAverageCharSize(font);
    HDC dc = GetDC(NULL);
    HGDIOBJ old = SelectObject(dc, font);
    Measures m;
    // Dialog units: a quarter of the average character width across and an eighth of its height
    // down. For a 6 by 13 pixel average the button is 75 by 22 and the margin 9.
    m.buttonWidth = LOWORD(units) * 50 / 4;
    // One long label widens all the buttons, as they share the width of the widest.
    for (const BoxButton& button : box.buttons)
        m.buttonWidth = std::max(m.buttonWidth, TSU_GetTextWidth(dc, button.label.c_str()) + 8);
    // The font must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    DeleteObject(font);
    m.buttonHeight = HIWORD(units) * 14 / 8;
    m.margin = LOWORD(units) * 6 / 4;
    const int count = (int)box.buttons.size();
    // One margin goes with each button and two more are added. With 75 pixel buttons and a margin
    // of 9, three buttons need 84 * 3 + 18 = 270.
    m.minimumWidth = (m.buttonWidth + m.margin) * count + 2 * m.margin;
    m.boxWidth = box.windowRect.right - box.windowRect.left - 2 * GetSystemMetrics(SM_CXDLGFRAME);
    m.boxHeight = box.windowRect.bottom - box.windowRect.top - GetSystemMetrics(SM_CYCAPTION) -
                  GetSystemMetrics(SM_CYDLGFRAME);
    return m;
}

int ScreenHalfHeight()
{
    HDC dc = GetDC(NULL);
    const int value = GetDeviceCaps(dc, VERTRES) / 2;
    ReleaseDC(NULL, dc);
    return value;
}

TEST_F(MessageBoxTest, ButtonRowLayout)
{
    const BoxCapture box = CaptureBox([] { return Show(MB_YESNOCANCEL | MB_ICONQUESTION); });
    ASSERT_EQ(3u, box.buttons.size());
    const Measures m = Measure(box);
    // Three buttons have two gaps between them, so one margin is added to cancel the third. In a
    // box 300 wide, with buttons of 75 and a margin of 9, x is (309 - 252) / 2 = 28, and the row
    // ends at 271, leaving 29 on the right.
    int x = (m.boxWidth + m.margin - (m.margin + m.buttonWidth) * 3) / 2;
    for (const BoxButton& button : box.buttons) {
        EXPECT_EQ(x, button.rect.left) << button.label;
        EXPECT_EQ(m.boxHeight - m.margin - m.buttonHeight, button.rect.top) << button.label;
        EXPECT_EQ(m.buttonWidth, button.rect.right - button.rect.left);
        EXPECT_EQ(m.buttonHeight, button.rect.bottom - button.rect.top);
        x += m.buttonWidth + m.margin;
    }
}

TEST_F(MessageBoxTest, BoxWidthFollowsTheText)
{
    // A short text: the minimum width.
    const BoxCapture shortBox = CaptureBox([] { return Show(MB_OKCANCEL | MB_ICONWARNING, "Hi"); });
    const Measures s = Measure(shortBox);
    EXPECT_EQ(s.minimumWidth, s.boxWidth);
    EXPECT_FALSE(shortBox.hasEdit);

    // One longer line: margins, icon and the line itself.
    const char* line = "The amplifier did not answer the last command in time, please retry.";
    const BoxCapture lineBox = CaptureBox([&] { return Show(MB_OK | MB_ICONWARNING, line); });
    const Measures l = Measure(lineBox);
    HFONT font = CreateFontIndirectA(&lineBox.font);
    HDC dc = GetDC(NULL);
    HGDIOBJ old = SelectObject(dc, font);
    // DT_CALCRECT draws nothing and writes the size the text needs back into this rectangle. The
    // width of 2000 leaves the line room before it would wrap.
    RECT rect = {0, 0, 2000, 2000};
    DrawTextA(dc, line, -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, old);
    ReleaseDC(NULL, dc);
    DeleteObject(font);
    // If the line were narrower than the minimum width, the checks below would say nothing about
    // the text.
    ASSERT_GT(rect.right, l.minimumWidth);
    // The three margins are left of the icon, between icon and text, and right of the text.
    EXPECT_LE(l.boxWidth, 3 * l.margin + GetSystemMetrics(SM_CXICON) + rect.right);
    EXPECT_GE(l.boxWidth, l.minimumWidth);
}

// Pixels of a colour other than the background right of `left` and above `bottom`.
size_t Ink(const std::vector<DWORD>& pixels, int width, int left, int bottom, DWORD background)
{
    size_t ink = 0;
    // The pixels are taken row by row from the top without padding. At a width of 300, index 650
    // is row 2, column 50.
    for (size_t i = 0; i < pixels.size() && (int)(i / width) < bottom; ++i)
        ink += (int)(i % width) >= left && pixels[i] != background;
    return ink;
}

TEST_F(MessageBoxTest, WordWiderThanTheBoxIsShownWhole)
{
    // A file name with no place to break it, longer than the box is wide.
    std::string name;
    // Adds 11 characters a time, so the loop ends with 121. Underscores give the word wrap no
    // space to break at.
    while (name.size() < 120)
        name += "gain_sweep_";
    const std::string text = "Cannot open C:\\Corvane\\" + name + "run.ccf";
    const BoxCapture box = CaptureBox([&] { return Show(MB_OK, text.c_str()); });
    ASSERT_FALSE(box.hasEdit);
    const Measures m = Measure(box);
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    // GetSysColor returns red in the lowest byte, while the captured pixels have blue there. The
    // colour 0x030201 becomes 0x010203.
    const DWORD background = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    // The text, right of the information icon and above the buttons.
    const size_t shown = Ink(box.pixels, m.boxWidth, m.margin + GetSystemMetrics(SM_CXICON),
                             m.boxHeight - m.margin - m.buttonHeight, background);

    // The same text on one line wide enough for all of it.
    HFONT font = CreateFontIndirectA(&box.font);
    CDibCanvas canvas(4000, 200, face);
    HGDIOBJ old = SelectObject(canvas.DC(), font);
    SetTextColor(canvas.DC(), GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(canvas.DC(), face);
    RECT line = {0, 0, canvas.Width(), canvas.Height()};
    DrawTextA(canvas.DC(), text.c_str(), -1, &line, DT_SINGLELINE);
    SelectObject(canvas.DC(), old);
    DeleteObject(font);
    const size_t whole = Ink(canvas.Pixels(), canvas.Width(), 0, canvas.Height(), background);
    // With an empty reference the comparison below would hold for any box.
    ASSERT_GT(whole, 0u);
    // Compares amounts of ink, since the text is broken into lines differently in the two
    // pictures. Of 2000 reference pixels at least 1940 must be there.
    EXPECT_GE(shown * 100, whole * 97) << shown << " of " << whole << " text pixels shown";
}

TEST_F(MessageBoxTest, TallTextGoesIntoAnEditControl)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "Line " + std::to_string(i) + "\r\n";
    const BoxCapture box = CaptureBox([&] { return Show(MB_OK, text.c_str()); });
    // Text too tall for the permitted box height, half the screen, moves into an edit control and
    // keeps its line breaks.
    ASSERT_TRUE(box.hasEdit);
    EXPECT_EQ(text, box.editText);
    EXPECT_LE(Measure(box).boxHeight, ScreenHalfHeight());
}

TEST_F(MessageBoxTest, ErrorTextIsShownAsItIs)
{
    // The percent signs look like placeholders and must come through unchanged. The 60 extra lines
    // push the text into an edit control, where it can be read back exactly.
    std::string text = "C:\\data\\run%3.dat could not be written: access %1 denied";
    for (int i = 0; i < 60; ++i)
        text += "\r\ndetail " + std::to_string(i);
    const BoxCapture box =
        CaptureBox([&] { return TDM_ShowErrorText(NULL, text.c_str(), "Saving failed", MB_ICONERROR); });
    ASSERT_TRUE(box.hasEdit);
    // The heading comes first, then one blank line. Without a heading, as below, the text starts
    // at once.
    EXPECT_EQ("Saving failed\r\n\r\n" + text, box.editText);
    EXPECT_EQ("Error", box.caption);

    const BoxCapture textOnly =
        CaptureBox([&] { return TDM_ShowErrorText(NULL, text.c_str(), NULL, MB_ICONERROR); });
    EXPECT_EQ(text, textOnly.editText);
}

TEST_F(MessageBoxTest, TimedBoxEndsItself)
{
    // The empty action leaves the box alone, so the time limit has to end it.
    const BoxCapture box = CaptureBox([] { return TDM_TimedMessageBox(NULL, 300, "Closing", MB_OK); },
                                      [](HWND) {});
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(TDM_MBR_TIMEOUT, box.result);
    EXPECT_GE(box.elapsedMs, 300u);
}

TEST_F(MessageBoxTest, TaskModalBoxIsOwnedByTheThreadsMainWindow)
{
    // The main window is created between two popups, so neither taking the first nor the last
    // window of the thread would find it.
    TestWindow popup(WS_POPUP, 0, 0, 50, 50);
    TestWindow main(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    // EnumThreadWindows lists the newest first; the popup is skipped either way.
    TestWindow popup2(WS_POPUP, 0, 0, 50, 50);
    const BoxCapture box = CaptureBox([] { return TDM_ShowMessageBox(NULL, (HINSTANCE)NULL, "x", MB_TASKMODAL); });
    EXPECT_EQ(main.Get(), box.owner);
    // Without MB_TASKMODAL the box stays unowned, although the same main window still exists.
    const BoxCapture unowned = CaptureBox([] { return Show(MB_OK); });
    EXPECT_TRUE(unowned.owner == NULL);
}

}  // namespace
