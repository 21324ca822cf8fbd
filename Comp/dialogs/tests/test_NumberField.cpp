/*
 * Types into real edit controls bound to float and integer fields, and checks the text shown, the
 * value returned and the changes reported. Characters are filtered while typing, but whether the
 * text is a usable number is settled when the focus leaves, and its range when the field is
 * validated. The fixture's helpers produce these steps by moving the focus and retyping the text.
 * Because window text and value can differ for a while, many tests read both.
 */
#include "NumberField.h"

#include "BoxCapture.h"
#include "DialogLibraryFixture.h"
#include "FieldDialogs.h"
#include "FieldHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NumberFieldTest : public ::testing::Test {
protected:
    void SetUp() override { StartDialogLibrary(); }
    // Moves the focus away from the field and back to the other edit.
    void Leave(FieldHost& host, int id)
    {
        // The field must have the focus first, or moving to the other edit would not count as
        // leaving it.
        SetFocus(host.Item(id));
        host.Pump();
        SetFocus(host.Item(IDC_PLAIN));
        host.Pump();
    }
    void Retype(FieldHost& host, int id, const char* text)
    {
        // Clears the old text directly, so what is typed next stands alone in the field.
        SetWindowTextA(host.Item(id), "");
        host.Type(id, text);
    }
};

TEST_F(NumberFieldTest, TypingSets)
{
    // The float field lets digits, signs, the point, e, E and spaces through; the integer field
    // drops the point and the letters. So "-1.5e3" leaves "-153" there.
    const struct {
        const char* typed;
        const char* floatShows;
        const char* intShows;
    } cases[] = {
        {"12", "12", "12"},
        {"-1.5e3", "-1.5e3", "-153"},
        {"+2E 1", "+2E 1", "+2 1"},
        {"1a2x", "12", "12"},
        {"123\b", "12", "12"},   // Backspace always passes
    };
    TDM_FloatField floatField;
    TDM_IntField intField;
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_FLOAT, floatField);
    host.Bind(IDC_INT, intField);
    for (const auto& c : cases) {
        Retype(host, IDC_FLOAT, c.typed);
        Retype(host, IDC_INT, c.typed);
        EXPECT_EQ(c.floatShows, host.Text(IDC_FLOAT)) << c.typed;
        EXPECT_EQ(c.intShows, host.Text(IDC_INT)) << c.typed;
    }
    EXPECT_EQ(13, SendMessageA(host.Item(IDC_FLOAT), EM_GETLIMITTEXT, 0, 0));
    // Eleven characters are enough for -2147483648, the longest 32-bit integer.
    EXPECT_EQ(11, SendMessageA(host.Item(IDC_INT), EM_GETLIMITTEXT, 0, 0));
}

TEST_F(NumberFieldTest, EmptiedFieldShowsANumberWhenLeft)
{
    TDM_FloatField floatField;
    TDM_IntField intField;
    // Format and value are set while unbound, and binding shows them together as "3.50".
    floatField.SetFormat(2);
    floatField.SetValue(3.5f);
    intField.SetValue(42);
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_FLOAT, floatField);
    host.Bind(IDC_INT, intField);
    EXPECT_EQ("3.50", host.Text(IDC_FLOAT));
    for (int id : {IDC_FLOAT, IDC_INT}) {
        SetWindowTextA(host.Item(id), "");
        Leave(host, id);
    }
    EXPECT_EQ("0.00", host.Text(IDC_FLOAT));   // the formatted 0
    EXPECT_EQ("42", host.Text(IDC_INT));       // the previous number
    // An unusable float text shows the previous number again.
    floatField.SetValue(1.25f);
    // Both digits and the space pass the typing filter, so this text is rejected only on leaving.
    SetWindowTextA(host.Item(IDC_FLOAT), "1 2");
    Leave(host, IDC_FLOAT);
    EXPECT_EQ("1.25", host.Text(IDC_FLOAT));
}

TEST_F(NumberFieldTest, RangeOfAFloatField)
{
    TDM_FloatField field;
    field.SetName("Level");
    field.SetRange(0, 10);
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_FLOAT, field);
    // A value set by the program is clamped to the range at once, unlike the typed 12 below.
    field.SetValue(12);
    EXPECT_EQ("10", host.Text(IDC_FLOAT));
    Retype(host, IDC_FLOAT, "12");
    Leave(host, IDC_FLOAT);
    EXPECT_EQ("12", host.Text(IDC_FLOAT));   // not clamped while typed

    // A failed check with FALSE shows the error box and puts the focus back on the field. With
    // TRUE it just returns the failure.
    BoxCapture box = CaptureBox([&] { return field.Validate(FALSE, nullptr) ? 1 : 0; });
    EXPECT_EQ(0, box.result);
    EXPECT_TRUE(box.shown);
    EXPECT_EQ("Error", box.caption);
    EXPECT_EQ(host.Dialog(), box.owner);
    ASSERT_EQ(1u, box.buttons.size());
    EXPECT_EQ("OK", box.buttons[0].label);
    EXPECT_TRUE(field.HasFocus());
    EXPECT_FALSE(field.Validate(TRUE, nullptr));   // quiet: no box

    // GetValue returns the typed 12 clamped to 10, without touching the text in the window.
    EXPECT_EQ(10, field.GetValue());
    EXPECT_EQ("12", host.Text(IDC_FLOAT));   // the window keeps it until the next update
}

TEST_F(NumberFieldTest, IntegerTextThatDoesNotFitIsKeptAndFails)
{
    TDM_IntField field;
    field.SetName("Gain");
    field.SetRange(0, 100);
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_INT, field);
    // Cut down to 32 bits these would be 1, 50 and 1, all inside 0 to 100. The overflow itself
    // must therefore fail the check, and the text stays for the user to correct.
    for (const char* typed : {"4294967297", "4294967346", "-4294967295"}) {
        Retype(host, IDC_INT, typed);
        Leave(host, IDC_INT);
        EXPECT_EQ(typed, host.Text(IDC_INT));
        EXPECT_FALSE(field.Validate(TRUE, nullptr)) << typed;
        EXPECT_EQ(typed, host.Text(IDC_INT));
    }
}

TEST_F(NumberFieldTest, FieldNameIsShownLiterally)
{
    // Shown as a template, "%1" would end the text there; shown literally, two names that
    // differ after it give two different boxes.
    TDM_IntField first, second;
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_INT, first);
    host.Bind(IDC_PLAIN, second);
    auto shownBox = [&](TDM_IntField& field, const char* name) {
        field.SetName(name);
        // The 5 set below lies outside 0 to 1, so Validate fails and opens a box with the field's
        // name.
        field.SetRange(0, 1);
        SetWindowTextA(field.GetWindow(), "5");
        BoxCapture box = CaptureBox([&] { return field.Validate(FALSE, nullptr); });
        EXPECT_TRUE(box.shown);
        return box.pixels;
    };
    EXPECT_NE(shownBox(first, "Rate %1 A"), shownBox(second, "Rate %1 W"));
}

TEST_F(NumberFieldTest, Formats)
{
    TDM_FloatField field;
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_FLOAT, field);
    field.SetValue(3.14159265f);
    // With -1 the number of significant digits decides: six at first, giving 3.14159, and three
    // after SetDigits(3). A format of 2 means two decimals. The shown text follows each SetFormat
    // call.
    field.SetFormat(-1);
    EXPECT_EQ("3.14159", host.Text(IDC_FLOAT));
    field.SetFormat(2);
    EXPECT_EQ("3.14", host.Text(IDC_FLOAT));
    field.SetDigits(3);
    field.SetFormat(-1);
    EXPECT_EQ("3.14", host.Text(IDC_FLOAT));
}

TEST_F(NumberFieldTest, ChangesAreNumbers)
{
    TDM_FloatField field;
    TDM_IntField untracked;
    // With tracking off, even typing 77 below reports no change.
    untracked.SetTrackChanges(FALSE);
    field.SetValue(1000);
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_FLOAT, field);
    host.Bind(IDC_INT, untracked);
    EXPECT_FALSE(field.IsModified());
    Retype(host, IDC_FLOAT, "1e3");
    EXPECT_FALSE(field.IsModified());   // the same number in another form
    Retype(host, IDC_FLOAT, "999");
    EXPECT_TRUE(field.IsModified());
    // Takes 999 as the new number to compare with, so the field no longer counts as changed.
    field.SaveBaseline();
    EXPECT_FALSE(field.IsChanged());
    Retype(host, IDC_INT, "77");
    EXPECT_FALSE(untracked.IsChanged());
    EXPECT_FALSE(untracked.IsModified());
}

TEST_F(NumberFieldTest, EachChangeAsksForALaterApply)
{
    TDM_IntField field;
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_INT, field);
    // Emptying the field can itself ask for an apply, so those requests are pumped out before the
    // counter is set to 0.
    SetWindowTextA(host.Item(IDC_INT), "");
    host.Pump();
    host.applyLater = 0;
    host.Type(IDC_INT, "12x3");   // the refused x changes nothing
    // The text changes with 1, 2 and 3, which gives three requests for four typed characters.
    EXPECT_EQ(3, host.applyLater);
    EXPECT_EQ("123", host.Text(IDC_INT));
}

}  // namespace
