/*
 * Drives the value classes with texts and numbers, then compares the stored text, the parsed
 * number and the outcome of Validate. Numeric tests mostly go through Check, which plants markers
 * in the outputs first, and Message supplies the library's raw templates so that few wordings are
 * spelled out here. A rounding step or format is set before the text it should shape, while ranges
 * and lists may follow the text because Validate consults them when it runs. Text values run
 * through a table that pairs each check with its code and message id.
 */
#include "Value.h"

#include "ValidationText.h"

#include <gtest/gtest.h>
#include <string.h>

#include <float.h>
#include <limits.h>
#include <string>

namespace {

const int kMessageSize = 260;   // what the library's fields give

struct Outcome {
    BOOL valid;
    int code;
    std::string message;
};

// Validates with a message buffer filled with a marker, so that untouched outputs show.
Outcome Check(TDM_Value& value, const char* name)
{
    char message[kMessageSize];
    strcpy(message, "untouched");
    Outcome outcome;
    // A passing check must leave this 99 in place, although it does empty the message.
    outcome.code = 99;
    outcome.valid = value.Validate(name, message, sizeof message, &outcome.code);
    outcome.message = message;
    return outcome;
}

// Returns the template with its placeholders still in it, so a test that expects a finished
// message must insert the name itself. An unknown id gives an empty string, because a failed
// lookup clears the buffer.
std::string Message(int id)
{
    char text[512];
    TDM_GetValidationText(id, text, sizeof text);
    return text;
}

TEST(ValidationText, TableByIdAndCut)
{
    EXPECT_EQ("Validation Error\r\n\r\nValue in field '%s' must fall within the range of %d to %d.",
              Message(1));
    EXPECT_EQ("Validation Error\r\n\r\nValue must fall within the range %ld to %ld.  Press OK to "
              "edit the value.",
              Message(31));
    EXPECT_EQ("Validation Error\r\n\r\nField '%s' must be a valid directory.", Message(68));
    EXPECT_EQ("Validation Error\r\n\r\nThis field must contain letters.", Message(75));
    // The list messages are shared by every number type.
    for (int id : {22, 42, 82})
        EXPECT_EQ(Message(2), Message(id)) << id;
    // These are the list wordings for a value without a field name; the ids in the loop before
    // have a %s for it.
    for (int id : {32, 52, 92})
        EXPECT_EQ(Message(12), Message(id)) << id;
    EXPECT_EQ(Message(41), Message(81));
    EXPECT_EQ(Message(51), Message(91));

    char text[24];
    memset(text, 'x', sizeof text);
    // Only 20 of the 24 bytes are offered: 19 characters and the terminator fill text[0] to
    // text[19], so text[20] must keep its 'x'. A cut text still counts as found.
    EXPECT_TRUE(TDM_GetValidationText(42, text, 20));
    EXPECT_EQ(19u, strlen(text));
    EXPECT_EQ(Message(42).substr(0, 19), text);
    EXPECT_EQ('x', text[20]);
    // Numbers in the gaps of the id table. The old content is put in before each call to show that
    // a failed lookup removes it.
    for (int id : {0, 3, 43, 69, 79, 93}) {
        strcpy(text, "old");
        EXPECT_FALSE(TDM_GetValidationText(id, text, sizeof text)) << id;
        EXPECT_STREQ("", text) << id;
    }
}

TEST(IntValue, TextIsNotClampedAndFailsTheRange)
{
    TDM_IntValue value;
    value.SetRange(0, 100);
    EXPECT_TRUE(value.SetText("150"));
    EXPECT_STREQ("150", value.GetText());
    EXPECT_EQ(150, value.Parse());

    Outcome named = Check(value, "Gain");
    EXPECT_FALSE(named.valid);
    EXPECT_EQ(TDM_CHECK_RANGE, named.code);
    EXPECT_EQ("Validation Error\r\n\r\nValue in field 'Gain' must fall within the range of 0 to 100.",
              named.message);
    // A null name selects the template that has no place for one.
    Outcome unnamed = Check(value, nullptr);
    EXPECT_EQ("Validation Error\r\n\r\nValue must fall within the range 0 to 100.  Press OK to "
              "edit the value.",
              unnamed.message);

    value.SetValue(250);   // SetValue does not clamp either
    EXPECT_EQ(250, value.Parse());
    // Clamp is the separate step that lowers 250 to the maximum of 100 and rewrites the text,
    // after which the same check passes.
    value.Clamp();
    EXPECT_STREQ("100", value.GetText());
    Outcome valid = Check(value, "Gain");
    EXPECT_TRUE(valid.valid);
    EXPECT_EQ(99, valid.code);
    EXPECT_EQ("", valid.message);   // cleared by the check
}

// A text is kept as typed and judged by the number it says, also when that number does not
// fit in 32 bits: such a text never passes for another number.
TEST(IntValue, RangeJudgesTheNumberTyped)
{
    // Cut to 32 bits, the second to fourth texts would read as 1, 50 and 1, all inside 0 to 100,
    // so they pass only if the reading loses the high part. The last four rows stand on the limits
    // of INT32: the extremes are valid, and one step beyond either must fail even with the widest
    // range.
    const struct {
        const char* text;
        INT32 min, max;
        bool valid;
    } cases[] = {
        {"150", 0, 100, false},
        {"4294967297", 0, 100, false},    // 2^32 + 1
        {"4294967346", 0, 100, false},    // 2^32 + 50
        {"-4294967295", 0, 100, false},   // -(2^32 - 1)
        {"99999999999999999999", 0, 100, false},
        {"2147483647", INT_MIN, INT_MAX, true},
        {"-2147483648", INT_MIN, INT_MAX, true},
        {"2147483648", INT_MIN, INT_MAX, false},
        {"-2147483649", INT_MIN, INT_MAX, false},
    };
    for (const auto& c : cases) {
        TDM_IntValue value;
        value.SetRange(c.min, c.max);
        value.SetText(c.text);
        EXPECT_STREQ(c.text, value.GetText());
        Outcome outcome = Check(value, "Gain");
        // A BOOL is true for any nonzero value, so it is reduced to a bool before the comparison.
        EXPECT_EQ(c.valid, outcome.valid != FALSE) << c.text;
        if (!c.valid) {
            EXPECT_EQ(TDM_CHECK_RANGE, outcome.code) << c.text;
            EXPECT_NE(std::string::npos, outcome.message.find("'Gain' must fall within")) << c.text;
        }
    }
}

TEST(IntValue, ParseAndRounding)
{
    TDM_IntValue value;
    // A value that was never set has an empty text, which parses as 0.
    EXPECT_STREQ("", value.GetText());
    EXPECT_EQ(0, value.Parse());
    value.SetText("42abc");   // what atol reads
    EXPECT_STREQ("42", value.GetText());
    // The step applies to typed texts and to set numbers alike: 8 goes to 10 and -7 to -5, the
    // nearest multiples of 5.
    value.SetRoundingStep(5);
    value.SetText("8");
    EXPECT_STREQ("10", value.GetText());
    value.SetValue(-7);
    EXPECT_STREQ("-5", value.GetText());

    // SetRange also adjusts the number already held: 7 is raised to the minimum of 10 and then
    // lowered to the maximum of 5. The reversed limits are kept as given, not swapped.
    TDM_IntValue clamped;
    clamped.SetValue(7);
    clamped.SetRange(10, 5);   // min first: the maximum wins
    EXPECT_EQ(5, clamped.Parse());
    INT32 min = 0, max = 0;
    clamped.GetRange(&min, &max);
    EXPECT_EQ(10, min);
    EXPECT_EQ(5, max);
    // Both outputs are optional, so null pointers must be accepted.
    clamped.GetRange(nullptr, nullptr);
}

TEST(FloatValue, RangeComparedAsShown)
{
    TDM_FloatValue value;
    value.SetFormat(0, 2);
    value.SetRange(0, 0.999f);
    // As a plain number 1 lies above 0.999; it passes because the comparison is made after
    // formatting to two decimals.
    value.SetText("1");
    EXPECT_STREQ("1.00", value.GetText());
    EXPECT_TRUE(Check(value, "Level").valid);   // the maximum shows as 1.00

    // No format is set here, and limits as large as FLT_MAX must still compare correctly with 1e30
    // between them.
    TDM_FloatValue unbounded;
    unbounded.SetRange(-FLT_MAX, FLT_MAX);
    unbounded.SetText("1e30");
    EXPECT_TRUE(Check(unbounded, "Level").valid);
}

TEST(FloatValue, SetValueClampsAndRangeMessageShowsTheFormat)
{
    TDM_FloatValue value;
    value.SetFormat(0, 2);
    value.SetRange(0.006f, 10);
    // Here SetValue lowers 12 to the maximum at once, whereas TDM_IntValue keeps a set number that
    // is out of range until Clamp is called.
    value.SetValue(12);
    EXPECT_STREQ("10.00", value.GetText());
    value.SetText("12");   // a typed text is kept as typed, formatted
    EXPECT_STREQ("12.00", value.GetText());
    Outcome outcome = Check(value, "Rate");
    EXPECT_FALSE(outcome.valid);
    EXPECT_EQ(TDM_CHECK_RANGE, outcome.code);
    // The limits pass through the two-decimal format too, so the minimum of 0.006 is printed as
    // 0.01.
    EXPECT_EQ("Validation Error\r\n\r\nValue in field 'Rate' must fall within the range of 0.01 "
              "to 10.00.",
              outcome.message);
    // GetValue gives the maximum for a typed 12, so its result does not show whether the text
    // would pass the check.
    EXPECT_EQ(10, value.GetValue());

    // Without SetFormat the limits are printed with the digits they need, not with a fixed number
    // of decimals.
    TDM_DoubleValue significant;
    significant.SetRange(-0.5, 1234.5678);
    significant.SetText("-1");
    EXPECT_EQ("Validation Error\r\n\r\nValue must fall within the range -0.5 to 1234.5678.  "
              "Press OK to edit the value.",
              Check(significant, nullptr).message);
}

TEST(FloatValue, RoundingAndUnusableTexts)
{
    TDM_FloatValue value;
    // The midpoint between 1 and 1.5 is 1.25, so 1.26 goes up and 1.24 goes down.
    value.SetRoundingStep(0.5f);
    value.SetText("1.26");
    EXPECT_STREQ("1.5", value.GetText());
    value.SetText("1.24");
    EXPECT_STREQ("1", value.GetText());

    TDM_DoubleValue big;
    // 1000.4 is about a thousand steps of 1 and is rounded; 2000000.4 is about two million steps
    // and keeps its fraction.
    big.SetRoundingStep(1);
    big.SetText("1000.4");
    EXPECT_STREQ("1000", big.GetText());
    big.SetText("2000000.4");   // more than six decades above the step
    EXPECT_STREQ("2000000.4", big.GetText());

    TDM_FloatValue typed;
    typed.SetValue(3.5f);
    // TDM_IntValue takes 42 from "42abc", but the float class refuses a text with anything left
    // over, so 3.5 stays as the number.
    typed.SetText("12a");   // no number: kept as typed, with the previous number
    EXPECT_STREQ("12a", typed.GetText());
    EXPECT_EQ(3.5f, typed.Parse());
    typed.SetRange(0, 10);
    EXPECT_TRUE(Check(typed, "Level").valid);   // the old number is tested

    // An empty text differs from an unusable one: it sets the number to 0 instead of keeping the
    // previous one. The casts give both pointers one type, which the braced list needs.
    for (TDM_Value* empty : {(TDM_Value*)&typed, (TDM_Value*)&big}) {
        empty->SetText("");
        EXPECT_STREQ("", empty->GetText());
    }
    EXPECT_EQ(0, typed.Parse());
    EXPECT_EQ(0, big.Parse());
}

TEST(FloatValue, AllowedList)
{
    const float allowed[] = {1.5f, 2.5f};
    TDM_FloatValue value;
    value.SetAllowedValues(allowed, 2);
    value.SetText("2.5");
    EXPECT_TRUE(Check(value, "Step").valid);
    value.SetText("2.0");
    Outcome named = Check(value, "Step");
    EXPECT_EQ(TDM_CHECK_LIST, named.code);
    EXPECT_EQ("Validation Error\r\n\r\nThe value in field 'Step' is not a member of the list of "
              "allowable values.",
              named.message);
    // This template has no placeholder, so it is already the finished message.
    EXPECT_EQ(Message(52), Check(value, nullptr).message);

    const double doubles[] = {0.25};
    TDM_DoubleValue none;
    none.SetAllowedValues(doubles, 0);   // an empty list accepts nothing
    none.SetText("0.25");
    EXPECT_EQ(TDM_CHECK_LIST, Check(none, nullptr).code);
    // The text is not set again: the new count alone makes it valid, since the list is consulted
    // at each check.
    none.SetAllowedValues(doubles, 1);
    EXPECT_TRUE(Check(none, nullptr).valid);

    // The range is checked first: a value outside it reports the range.
    TDM_IntValue both;
    // 20 is in neither the range nor the list, while 5 is in the range only, so the two texts tell
    // the checks apart.
    const INT32 ints[] = {50};
    both.SetAllowedValues(ints, 1);
    both.SetRange(0, 10);
    both.SetText("20");
    EXPECT_EQ(TDM_CHECK_RANGE, Check(both, "n").code);
    both.SetText("5");
    EXPECT_EQ(Message(2).replace(Message(2).find("%s"), 2, "n"), Check(both, "n").message);
}

TEST(Value, LongNamesAreCutToTheBuffer)
{
    std::string name(1000, 'N');
    const int size = 100;
    // The library is told of 100 bytes, and the 16 behind them are guards that show any write past
    // the size.
    char buffer[size + 16];
    memset(buffer, 'G', sizeof buffer);

    TDM_IntValue number;
    number.SetRange(0, 1);
    number.SetText("5");
    EXPECT_FALSE(number.Validate(name.c_str(), buffer, size, nullptr));
    EXPECT_EQ((size_t)size - 1, strlen(buffer));
    for (int i = size; i < (int)sizeof buffer; ++i)
        ASSERT_EQ('G', buffer[i]) << "guard byte " << i;

    // The text class must cut in the same way; its required check fails because a new value is
    // empty.
    TDM_TextValue text;
    text.SetRequired();
    memset(buffer, 'G', sizeof buffer);
    EXPECT_FALSE(text.Validate(name.c_str(), buffer, size, nullptr));
    EXPECT_EQ((size_t)size - 1, strlen(buffer));
    EXPECT_EQ('G', buffer[size]);

    // A name is printed, never read as a template.
    number.Validate("100% %s %d", buffer, size, nullptr);
    EXPECT_EQ("Validation Error\r\n\r\nValue in field '100% %s %d' must fall within the range of "
              "0 to 1.",
              std::string(buffer));
}

TEST(Value, PlainTextAndOwnText)
{
    TDM_Value value;
    EXPECT_STREQ("", value.GetText());
    EXPECT_TRUE(value.SetText("abc"));
    // A null text reports success but changes nothing.
    EXPECT_TRUE(value.SetText(nullptr));
    EXPECT_STREQ("abc", value.GetText());
    // The source lies inside the buffer being replaced, so overwriting or freeing that buffer
    // before the copy would lose it.
    EXPECT_TRUE(value.SetText(value.GetText() + 1));   // a text from its own buffer
    EXPECT_STREQ("bc", value.GetText());
    std::string longText(5000, 'L');
    EXPECT_TRUE(value.SetText(longText.c_str()));
    EXPECT_EQ(longText, value.GetText());
    int code = 99;
    // The plain base value has no check to fail, and a null message buffer of size 0 must be
    // accepted.
    EXPECT_TRUE(value.Validate("x", nullptr, 0, &code));
    EXPECT_EQ(99, code);
}

// setUp runs after the text is already in the value. Lambdas without captures convert to this
// plain function pointer.
struct TextCheckCase {
    void (*setUp)(TDM_TextValue&);
    const char* text;
    int code;   // 0: valid
    // Id of the template with a %s for the field name; adding 10 gives the one without.
    int namedId;
};

TEST(TextValue, ChecksInOrder)
{
    // The first eight rows switch on one check each with a text that breaks it, which ties the
    // codes to ids 61 to 68. "C:\data" is a directory but no file name, so it reveals which path
    // form is in force.
    const TextCheckCase cases[] = {
        {[](TDM_TextValue& v) { v.SetRequired(); }, "", TDM_CHECK_REQUIRED, 61},
        {[](TDM_TextValue& v) { v.SetAllowedCharacters("abc"); }, "abd", TDM_CHECK_CHARACTERS, 62},
        {[](TDM_TextValue& v) { v.SetPrintable(); }, "a\tb", TDM_CHECK_PRINTABLE, 63},
        {[](TDM_TextValue& v) { v.SetNumber(); }, "1x", TDM_CHECK_NUMBER, 64},
        {[](TDM_TextValue& v) { v.SetLetters(); }, "ab1", TDM_CHECK_LETTERS, 65},
        {[](TDM_TextValue& v) { v.SetFileName(); }, "a\\b.txt", TDM_CHECK_FILE_NAME, 66},
        {[](TDM_TextValue& v) { v.SetFilePath(); }, "a/b.txt", TDM_CHECK_FILE_PATH, 67},
        {[](TDM_TextValue& v) { v.SetDirectory(); }, "a?", TDM_CHECK_DIRECTORY, 68},
        // Only the required and path checks refuse the empty text.
        {[](TDM_TextValue& v) { v.SetLetters(); v.SetNumber(); }, "", 0, 0},
        {[](TDM_TextValue& v) { v.SetFilePath(); }, "", TDM_CHECK_FILE_PATH, 67},
        // Required and letters: the empty text stops at the first check.
        {[](TDM_TextValue& v) { v.SetLetters(); v.SetRequired(); }, "", TDM_CHECK_REQUIRED, 61},
        {[](TDM_TextValue& v) { v.SetLetters(); v.SetRequired(); }, "ab1", TDM_CHECK_LETTERS, 65},
        // The last path form set is the one checked.
        {[](TDM_TextValue& v) { v.SetFileName(); v.SetDirectory(); }, "C:\\data", 0, 0},
        {[](TDM_TextValue& v) { v.SetDirectory(); v.SetFileName(); }, "C:\\data", TDM_CHECK_FILE_NAME, 66},
        {[](TDM_TextValue&) {}, "\t?", 0, 0},   // no check switched on
    };
    for (const TextCheckCase& c : cases) {
        TDM_TextValue value(c.text);
        c.setUp(value);
        Outcome named = Check(value, "Folder");
        Outcome unnamed = Check(value, nullptr);
        EXPECT_EQ(c.code == 0, named.valid != FALSE) << c.text << " code " << c.code;
        if (c.code == 0)
            continue;
        EXPECT_EQ(c.code, named.code) << c.text;
        std::string expected = Message(c.namedId);
        // The template must contain %s, or replace throws because find returned npos.
        expected.replace(expected.find("%s"), 2, "Folder");
        EXPECT_EQ(expected, named.message) << c.text;
        EXPECT_EQ(Message(c.namedId + 10), unnamed.message) << c.text;
    }
}

TEST(TextValue, TypedCharacters)
{
    TDM_TextValue open;
    EXPECT_TRUE(open.IsCharAcceptable('x'));
    EXPECT_TRUE(open.IsCharAcceptable('\t'));

    TDM_TextValue digits;
    digits.SetAllowedCharacters("0123456789+- ");
    EXPECT_FALSE(digits.IsCharAcceptable('a'));
    EXPECT_TRUE(digits.IsCharAcceptable(' '));
    EXPECT_TRUE(digits.IsCharAcceptable('7'));

    TDM_TextValue number;
    number.SetNumber();
    number.SetRequired();   // does not apply to single characters
    // Characters are judged singly, so signs, point and exponent letter pass whatever stands
    // around them.
    for (char c : std::string("0123456789+-.Ee"))
        EXPECT_TRUE(number.IsCharAcceptable(c)) << c;
    EXPECT_FALSE(number.IsCharAcceptable(' '));

    // With two checks on, a character must satisfy both: '1' is printable but no letter.
    TDM_TextValue letters;
    letters.SetLetters();
    letters.SetPrintable();
    EXPECT_TRUE(letters.IsCharAcceptable('q'));
    EXPECT_FALSE(letters.IsCharAcceptable('1'));
}

}  // namespace
