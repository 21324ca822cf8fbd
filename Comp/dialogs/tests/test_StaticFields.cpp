/*
 * Exercises text fields bound to a real dialog: a static that fills a template with arguments,
 * colours its text, reports clicks and shortens paths, and a combo box with an edit part. The
 * usual path is to make the field, bind it through FieldHost, act on it or its window, and compare
 * the field's state with what the window shows. Settings made before Bind matter, because some are
 * kept for the window and others are dropped. Posted input takes effect only once the host pumps
 * its messages.
 */
#include "StaticFields.h"

#include "BoxCapture.h"
#include "DialogLibraryFixture.h"
#include "FieldDialogs.h"
#include "FieldHost.h"
#include "FieldValidation.h"
#include "FileUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StaticFieldTest : public ::testing::Test {
protected:
    void SetUp() override { StartDialogLibrary(); }
};

TEST_F(StaticFieldTest, TemplateFilledWithArguments)
{
    TDM_FormattedStatic text;
    EXPECT_TRUE(text.SetTemplate("ignored %0"));   // before the first binding: no effect
    // Unlike the template, an argument set before binding is kept, so the 5 shows up as soon as
    // the control is bound.
    EXPECT_TRUE(text.SetArgInt(0, 5));
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_FORMATTED, text);
    EXPECT_EQ("5 and ", host.Text(IDC_FORMATTED));   // an argument never set shows nothing
    EXPECT_TRUE(text.SetArgFloat(1, 2.5f, 2, 6));
    EXPECT_EQ("5 and 2.50", host.Text(IDC_FORMATTED));
    // 0.125 lies exactly halfway between 0.12 and 0.13; the expected text takes the upper one.
    EXPECT_TRUE(text.SetArgDouble(1, 0.125, -1, 2));
    EXPECT_EQ("5 and 0.13", host.Text(IDC_FORMATTED));
    // The template marks run from %0 to %9, so 10 and -1 fall just outside on either side and are
    // refused.
    EXPECT_FALSE(text.SetArg(10, "x"));
    EXPECT_FALSE(text.SetArg(-1, "x"));
    // A null argument is accepted but changes nothing: argument 0 still shows 5.
    EXPECT_TRUE(text.SetArg(0, nullptr));
    EXPECT_EQ("5 and 0.13", host.Text(IDC_FORMATTED));
    EXPECT_TRUE(text.SetTemplate("%1 then %0"));   // once bound, templates take effect
    EXPECT_EQ("0.13 then 5", host.Text(IDC_FORMATTED));
    EXPECT_FALSE(text.IsModified());   // a display, not a setting
}

TEST_F(StaticFieldTest, LongArgumentsAreCut)
{
    TDM_FormattedStatic text;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_FORMATTED, text);
    text.SetTemplate("%0%1%2%3%4%5%6%7%8%9");
    // If each of the ten marks were filled with 1000 letters, the text would be 10000 long. The
    // window ends up with 4095, which with its terminator makes 4096 bytes.
    std::string arg(1000, 'a');
    for (int i = 0; i < TDM_FORMAT_ARGS; ++i)
        EXPECT_TRUE(text.SetArg(i, arg.c_str()));
    EXPECT_EQ(4095, GetWindowTextLengthA(host.Item(IDC_FORMATTED)));
}

TEST_F(StaticFieldTest, TextColour)
{
    TDM_FormattedStatic text;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_FORMATTED, text);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), text.GetTextColor());
    text.SetTextColor(RGB(200, 0, 0));
    EXPECT_EQ(RGB(200, 0, 0), text.GetTextColor());
    HDC dc = GetDC(host.Item(IDC_FORMATTED));
    // A static asks its parent for colours with this message before it paints. Sending it by hand
    // lets the test read back what the handler left in the device context.
    HBRUSH brush = (HBRUSH)SendMessageA(host.Dialog(), WM_CTLCOLORSTATIC, (WPARAM)dc,
                                        (LPARAM)host.Item(IDC_FORMATTED));
    EXPECT_NE((HBRUSH)NULL, brush);
    EXPECT_EQ(RGB(200, 0, 0), GetTextColor(dc));
    LOGBRUSH logBrush;
    GetObjectA(brush, sizeof logBrush, &logBrush);
    // The text background must match the brush, or the letters would stand on a strip of another
    // colour.
    EXPECT_EQ(logBrush.lbColor, GetBkColor(dc));
    ReleaseDC(host.Item(IDC_FORMATTED), dc);
    // CLR_INVALID drops the chosen colour and brings back the system one.
    text.SetTextColor(CLR_INVALID);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), text.GetTextColor());
}

TEST_F(StaticFieldTest, ClicksOnANotifyingStatic)
{
    TDM_FormattedStatic text;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_FORMATTED, text);
    HWND window = host.Item(IDC_FORMATTED);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    PostMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    host.Pump();
    std::vector<int> clicks;
    // The control may report other events too, so only the two click codes are kept, in the order
    // they arrived.
    for (int code : host.EventCodes()) {
        if (code == TDM_EV_CLICK || code == TDM_EV_DBLCLK)
            clicks.push_back(code);
    }
    EXPECT_EQ((std::vector<int>{TDM_EV_CLICK, TDM_EV_DBLCLK}), clicks);
}

TEST_F(StaticFieldTest, PathCompactedToTheWidth)
{
    TDM_FormattedStatic path;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_PATH, path);
    const char longPath[] = "C:\\Program Files\\Orrin Labs\\Corvane\\Settings\\Amplifier\\last.ccf";
    path.SetPathText(longPath);
    HWND window = host.Item(IDC_PATH);
    RECT client;
    GetClientRect(window, &client);
    char expected[2 * MAX_PATH];
    HDC dc = GetDC(window);
    // Text width depends on the selected font, so the control's own font goes into the context
    // before measuring; with the default one the path could be cut elsewhere.
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(window, WM_GETFONT, 0, 0));
    // The path is fitted to two pixels less than the client width, and the expected text has to
    // use the same margin.
    TSU_CompactPathToWidth(dc, longPath, expected, sizeof expected, client.right - 2);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    EXPECT_EQ(expected, host.Text(IDC_PATH));
    // Without this check the test would also pass if the path were never shortened at all.
    EXPECT_NE(std::string(longPath), host.Text(IDC_PATH));
}

class ComboEditTest : public StaticFieldTest {};

TEST_F(ComboEditTest, LettersTypedOrPicked)
{
    TDM_ComboEditField field;
    field.SetName("Label");
    field.SetLetters();
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_COMBOEDIT, field);
    field.AddString("abc");
    field.AddString("line 42");
    HWND edit = field.GetEditWindow();
    ASSERT_NE((HWND)NULL, edit);
    // The characters go to the inner edit window, not to the combo box, and are posted so that
    // they pass through the message loop like typing.
    for (char c : std::string("ab1c"))
        PostMessageA(edit, WM_CHAR, (BYTE)c, 1);
    host.Pump();
    EXPECT_STREQ("abc", field.GetText());   // the digit was refused
    EXPECT_TRUE(field.Validate(TRUE, nullptr));

    // A picked line is taken whatever it holds, and then fails the letters check.
    SendMessageA(host.Item(IDC_COMBOEDIT), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL does not notify the parent, so the selection change is sent separately, as a
    // user's pick would send it.
    SendMessageA(host.Dialog(), WM_COMMAND, MAKEWPARAM(IDC_COMBOEDIT, CBN_SELCHANGE),
                 (LPARAM)host.Item(IDC_COMBOEDIT));
    EXPECT_STREQ("line 42", field.GetText());
    EXPECT_FALSE(field.Validate(TRUE, nullptr));
    // The box shows the letters message of the named field.
    BoxCapture shown = CaptureBox([&] { return field.Validate(FALSE, nullptr); });
    // The same message is shown directly and its picture compared, which covers the wording that
    // the caption alone would not.
    BoxCapture expected = CaptureBox([&] {
        TDM_ShowValidationText(&field, "Validation Error\r\n\r\nField 'Label' must contain letters.");
        return 0;
    });
    EXPECT_EQ("Error", shown.caption);
    EXPECT_EQ(host.Dialog(), shown.owner);
    EXPECT_EQ(expected.pixels, shown.pixels);
}

TEST_F(ComboEditTest, ChangesAreCaseSensitiveAndLeavingKeepsTheText)
{
    TDM_ComboEditField field;
    field.SetText("abc");
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_COMBOEDIT, field);
    EXPECT_EQ("abc", host.Text(IDC_COMBOEDIT));
    EXPECT_FALSE(field.IsModified());
    // Only the case differs from "abc", so a comparison that ignored case would miss this change.
    SetWindowTextA(host.Item(IDC_COMBOEDIT), "ABC");
    EXPECT_TRUE(field.IsModified());
    field.SaveBaseline();
    EXPECT_FALSE(field.IsChanged());

    host.applyLater = 0;
    SetWindowTextA(host.Item(IDC_COMBOEDIT), "");
    for (char c : std::string("Typed"))
        PostMessageA(field.GetEditWindow(), WM_CHAR, (BYTE)c, 1);
    host.Pump();
    // The counter was reset before the box was emptied, so the 5 comes from the five letters and
    // emptying the box adds nothing.
    EXPECT_EQ(5, host.applyLater);
    SetFocus(field.GetEditWindow());
    // Moving the focus to the list makes the edit part lose it, the moment at which a field could
    // rewrite its text.
    SetFocus(host.Item(IDC_LIST));
    host.Pump();
    EXPECT_EQ("Typed", host.Text(IDC_COMBOEDIT));
    EXPECT_STREQ("Typed", field.GetText());
}

}  // namespace
