// The table of validation messages.
#include "ValidationText.h"

#include "StrUtil.h"

#include <stdarg.h>

namespace {

// Adjacent literals are joined at compile time, so each template is one string that begins with
// this heading.
#define TDM_HEADING "Validation Error\r\n\r\n"

// Shared by the integer, float and double ids, because a list message prints no number.
const char kListNamed[] =
    TDM_HEADING "The value in field '%s' is not a member of the list of allowable values.";
const char kListUnnamed[] =
    TDM_HEADING "The value in this field is not a member of the list of allowable values.";
// The bounds are printed with %s, so callers must pass them as ready-made texts. The named form
// takes the field name before them.
const char kTextRangeNamed[] = TDM_HEADING "Value in field '%s' must fall within the range of %s to %s.";
const char kTextRangeUnnamed[] =
    TDM_HEADING "Value must fall within the range %s to %s.  Press OK to edit the value.";

struct Message {
    int id;
    const char* text;
};

// The placeholders fix which arguments an id needs: 1 takes a text and two ints, 11 two ints, 21 a
// text and two longs. An unnamed id is its named one plus 10, such as 2 and 12 or 68 and 78. Ids
// 61 to 68 and 71 to 78 must keep their order, as TDM_TextValue::Validate computes them.
const Message kMessages[] = {
    {1, TDM_HEADING "Value in field '%s' must fall within the range of %d to %d."},
    {2, kListNamed},
    {11, TDM_HEADING "Value must fall within the range %d to %d.  Press OK to edit the value."},
    {12, kListUnnamed},
    {21, TDM_HEADING "Value in field '%s' must fall within the range of %ld to %ld."},
    {22, kListNamed},
    {31, TDM_HEADING "Value must fall within the range %ld to %ld.  Press OK to edit the value."},
    {32, kListUnnamed},
    {41, kTextRangeNamed},
    {42, kListNamed},
    {51, kTextRangeUnnamed},
    {52, kListUnnamed},
    {61, TDM_HEADING "Field '%s' must be filled in."},
    {62, TDM_HEADING "Field '%s' contains characters that are invalid."},
    {63, TDM_HEADING "Field '%s' must contain characters that are printable."},
    {64, TDM_HEADING "Field '%s' must be a number."},
    {65, TDM_HEADING "Field '%s' must contain letters."},
    {66, TDM_HEADING "Field '%s' must be a valid file name."},
    {67, TDM_HEADING "Field '%s' must be a valid file path."},
    {68, TDM_HEADING "Field '%s' must be a valid directory."},
    {71, TDM_HEADING "This field must be filled in."},
    {72, TDM_HEADING "This field contains characters that are invalid."},
    {73, TDM_HEADING "This field must contain characters that are printable."},
    {74, TDM_HEADING "This field must be a number."},
    {75, TDM_HEADING "This field must contain letters."},
    {76, TDM_HEADING "This field must be a valid file name."},
    {77, TDM_HEADING "This field must be a valid file path."},
    {78, TDM_HEADING "This field must be a valid directory."},
    {81, kTextRangeNamed},
    {82, kListNamed},
    {91, kTextRangeUnnamed},
    {92, kListUnnamed},
};

#undef TDM_HEADING

}  // namespace

BOOL TDM_GetValidationText(int id, char* buffer, int size)
{
    // The first entry with the id wins, so a duplicate further down would never be used.
    for (const Message& message : kMessages) {
        if (message.id == id) {
            TSU_StrCopy(buffer, message.text, size);
            return TRUE;
        }
    }
    TSU_StrCopy(buffer, "", size);
    return FALSE;
}

void TDM_FormatValidationMessage(char* message, int messageSize, int id, ...)
{
    if (message == NULL)
        return;
    // A template longer than 511 characters would be cut here before it is filled in.
    char templ[512];
    // The result can be ignored: an unknown id gives an empty template, which prints an empty
    // message and reads no arguments.
    TDM_GetValidationText(id, templ, sizeof templ);
    va_list args;
    // The compiler does not check the arguments against a template from the table, so their number
    // and types are up to the caller.
    va_start(args, id);
    TSU_StrPrintfV(message, messageSize, templ, args);
    va_end(args);
}
