// Typed profile values: each is stored as text through the string writer and parsed back.
#include "Profile.h"

#include "StrUtil.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Text sizes of the typed values, terminator included; longer texts are cut before parsing.
const int kNumberSize = 32;
// Four signed 32-bit numbers take at most 4 * 11 characters, plus three ", " separators and the
// terminator: 51 bytes.
const int kPairSize = 64;   // points and rectangles
// Must stay the largest of the three sizes, because WriteFormatted and ReadRecord declare their
// buffers with it and take the size to use as a parameter.
const int kFontSize = 112;

// The attribute lets the compiler check the arguments against msvcrt printf rules. 5 and 6 are the
// positions of format and of the first variable argument, so they must change if a parameter is
// added before them.
BOOL WriteFormatted(const char* section, const char* key, const char* profile, int size,
                    const char* format, ...) __attribute__((format(ms_printf, 5, 6)));
// Formats into a local buffer and hands the text to the string writer, whose result it returns.
// size limits the text and must not exceed kFontSize.
BOOL WriteFormatted(const char* section, const char* key, const char* profile, int size,
                    const char* format, ...)
{
    char text[kFontSize];
    va_list args;
    va_start(args, format);
    TSU_StrPrintfV(text, size, format, args);
    va_end(args);
    return TSU_WriteProfileString(section, key, text, profile);
}

// Reads the value's text and stores parse(text), or the default when the key is missing.
template <typename T, typename Parse>
BOOL ReadNumber(const char* section, const char* key, T defaultValue, T* value,
                const char* profile, Parse parse)
{
    char text[kNumberSize];
    BOOL present = TSU_GetProfileString(section, key, NULL, text, sizeof text, profile);
    // With a NULL value the call only tells whether the key is present. Text that is no number
    // still counts as present: "abc" read through atoi stores 0 and not the default, and the
    // result is TRUE.
    if (value != NULL)
        *value = present ? (T)parse(text) : defaultValue;
    return present;
}

// The two words are compared exactly, in capitals. Other text counts as a number, so "2" gives 1,
// while "true" has no digits and gives 0.
int ParseBool(const char* text)
{
    if (strcmp(text, "TRUE") == 0)
        return 1;
    if (strcmp(text, "FALSE") == 0)
        return 0;
    return atoi(text) != 0;
}

unsigned long ParseUnsigned(const char* text)
{
    // "0x1F" gives 31 and "010" gives 8. The prefix rule is what lets the text of
    // TSU_WriteProfileHex be read back. A value too large for the type gives ULONG_MAX.
    return strtoul(text, NULL, 0);   // decimal, 0x hexadecimal, leading 0 octal
}

// Numbers of a point, rectangle or font text: base 10, leading blanks skipped, one separator
// character skipped after each number that is not the last.
class RecordParser {
public:
    // Only the pointer is kept, so the text must outlive the parser.
    explicit RecordParser(const char* text) : m_next(text) {}

    // Reads a number followed by a separator; false when the text ends right after it.
    bool Number(long& value)
    {
        Last(value);
        // The value is already stored when this returns false, so a failed parse can leave the
        // leading fields changed.
        if (*m_next == '\0')
            return false;
        // The character is skipped whatever it is. In "10, 20" this steps over the comma and
        // strtol then skips the blank. In "1,,3" the empty middle field reads as 0.
        ++m_next;
        return true;
    }
    void Last(long& value)
    {
        char* end;
        // Without digits strtol gives 0 and leaves end at m_next, so the position does not move.
        // Numbers out of range are clamped to LONG_MIN or LONG_MAX.
        value = strtol(m_next, &end, 10);
        m_next = end;
    }
    bool Byte(BYTE& value)
    {
        long number;
        bool more = Number(number);
        // Keeps the low 8 bits: 400 becomes 144.
        value = (BYTE)number;
        return more;
    }
    // After a successful Number this starts right behind the separator, so a blank written after
    // the comma is still there.
    const char* Rest() const { return m_next; }

private:
    const char* m_next;
};

// "5" alone fails, since no separator follows the first number, but "5," succeeds with y as 0.
bool ParsePoint(const char* text, POINT& point)
{
    RecordParser parser(text);
    if (!parser.Number(point.x))
        return false;
    parser.Last(point.y);
    return true;
}

bool ParseRect(const char* text, RECT& rect)
{
    RecordParser parser(text);
    // The || chain runs left to right and stops at the first missing number, so the fields must be
    // listed in the order of the text.
    if (!parser.Number(rect.left) || !parser.Number(rect.top) || !parser.Number(rect.right))
        return false;
    parser.Last(rect.bottom);
    return true;
}

// Thirteen numbers and then the face name, in the order TSU_WriteProfileFont writes them. Both
// lists must be changed together.
bool ParseFont(const char* text, LOGFONTA& font)
{
    RecordParser parser(text);
    if (!parser.Number(font.lfHeight) || !parser.Number(font.lfWidth) ||
        !parser.Number(font.lfEscapement) || !parser.Number(font.lfOrientation) ||
        !parser.Number(font.lfWeight) || !parser.Byte(font.lfItalic) ||
        !parser.Byte(font.lfUnderline) || !parser.Byte(font.lfStrikeOut) ||
        !parser.Byte(font.lfCharSet) || !parser.Byte(font.lfOutPrecision) ||
        !parser.Byte(font.lfClipPrecision) || !parser.Byte(font.lfQuality) ||
        !parser.Byte(font.lfPitchAndFamily))
        return false;
    // Everything after the thirteenth separator is the name, commas included. It is trimmed at
    // full length first, so that outer blanks take no room when it is cut to lfFaceName.
    char face[kFontSize];
    TSU_StrCopy(face, parser.Rest(), sizeof face);
    TSU_StrCopy(font.lfFaceName, TSU_TrimWhitespace(face), sizeof font.lfFaceName);
    return true;
}

// Reads a record into a copy of the result (zeroed first when asked), then stores it; a failed
// read stores the default instead when there is one. The caller may pass one record as both
// default and result: the default is read only after the parse.
template <typename Record, typename Parse>
BOOL ReadRecord(const char* section, const char* key, const Record* defaultValue, Record* value,
                const char* profile, int size, bool zeroFirst, Parse parse)
{
    Record parsed;
    // Starting from the caller's record lets fields that the text does not reach keep their old
    // values. With no result record there is nothing to start from, so zeros are used.
    if (zeroFirst || value == NULL)
        memset(&parsed, 0, sizeof parsed);
    else
        parsed = *value;
    char text[kFontSize];
    // The parser runs only when the key was found, because text has no usable content otherwise.
    // size must not exceed kFontSize.
    BOOL read = TSU_GetProfileString(section, key, NULL, text, size, profile) &&
                parse(text, parsed);
    // The default replaces the whole record, so fields from a half-read text never mix with it.
    if (!read && defaultValue != NULL)
        parsed = *defaultValue;
    if (value != NULL)
        *value = parsed;
    // FALSE also when the default was stored, so the caller can tell a stored value from a
    // default.
    return read;
}

}  // namespace

BOOL TSU_WriteProfileBool(const char* section, const char* key, BOOL value, const char* profile)
{
    // Any non-zero value becomes "TRUE", so 5 is read back as 1.
    return TSU_WriteProfileString(section, key, value ? "TRUE" : "FALSE", profile);
}

BOOL TSU_WriteProfileByteBool(const char* section, const char* key, bool value,
                              const char* profile)
{
    return TSU_WriteProfileBool(section, key, value, profile);
}

BOOL TSU_WriteProfileInt(const char* section, const char* key, int value, const char* profile)
{
    return WriteFormatted(section, key, profile, kNumberSize, "%d", value);
}

BOOL TSU_WriteProfileNumber(const char* section, const char* key, int value, const char* profile)
{
    return TSU_WriteProfileInt(section, key, value, profile);
}

BOOL TSU_WriteProfileShort(const char* section, const char* key, short value,
                           const char* profile)
{
    return TSU_WriteProfileInt(section, key, value, profile);
}

BOOL TSU_WriteProfileUShort(const char* section, const char* key, unsigned short value,
                            const char* profile)
{
    // The value widens to int without a sign change: 65535 is stored as "65535", and the reader's
    // cast to 16 bits gives it back.
    return TSU_WriteProfileInt(section, key, value, profile);
}

BOOL TSU_WriteProfileLong(const char* section, const char* key, long value, const char* profile)
{
    return WriteFormatted(section, key, profile, kNumberSize, "%ld", value);
}

BOOL TSU_WriteProfileHex(const char* section, const char* key, unsigned long value,
                         const char* profile)
{
    // Read this back with the unsigned readers. For 255 the text is "0xFF", which ParseUnsigned
    // turns into 255, while atoi stops at the x and gives 0.
    return WriteFormatted(section, key, profile, kNumberSize, "0x%lX", value);
}

BOOL TSU_WriteProfileFloat(const char* section, const char* key, float value,
                           const char* profile)
{
    return TSU_WriteProfileDouble(section, key, value, profile);
}

BOOL TSU_WriteProfileDouble(const char* section, const char* key, double value,
                            const char* profile)
{
    // %g keeps six significant digits, so 3.14159265 is stored as "3.14159" and the rest is lost
    // on reading.
    return WriteFormatted(section, key, profile, kNumberSize, "%g", value);
}

BOOL TSU_WriteProfilePoint(const char* section, const char* key, const POINT* value,
                           const char* profile)
{
    // A missing record is refused before the writer is called, so the stored value stays as it
    // was.
    if (value == NULL)
        return FALSE;
    return WriteFormatted(section, key, profile, kPairSize, "%d, %d", (int)value->x,
                          (int)value->y);
}

BOOL TSU_WriteProfileRect(const char* section, const char* key, const RECT* value,
                          const char* profile)
{
    if (value == NULL)
        return FALSE;
    return WriteFormatted(section, key, profile, kPairSize, "%d, %d, %d, %d", (int)value->left,
                          (int)value->top, (int)value->right, (int)value->bottom);
}

BOOL TSU_WriteProfileFont(const char* section, const char* key, const LOGFONTA* value,
                          const char* profile)
{
    if (value == NULL)
        return FALSE;
    char face[LF_FACESIZE];
    TSU_StrCopy(face, value->lfFaceName, sizeof face);   // the record may lack its zero
    // The name goes last because it may itself hold commas and blanks, which would otherwise be
    // taken for separators.
    return WriteFormatted(
        section, key, profile, kFontSize, "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %s",
        (int)value->lfHeight, (int)value->lfWidth, (int)value->lfEscapement,
        (int)value->lfOrientation, (int)value->lfWeight, value->lfItalic, value->lfUnderline,
        value->lfStrikeOut, value->lfCharSet, value->lfOutPrecision, value->lfClipPrecision,
        value->lfQuality, value->lfPitchAndFamily, face);
}

BOOL TSU_GetProfileBool(const char* section, const char* key, BOOL defaultValue, BOOL* value,
                        const char* profile)
{
    return ReadNumber(section, key, defaultValue, value, profile, ParseBool);
}

BOOL TSU_GetProfileByteBool(const char* section, const char* key, bool defaultValue, bool* value,
                            const char* profile)
{
    // T is bool here, and ParseBool returns just 0 or 1, so the cast loses nothing.
    return ReadNumber(section, key, defaultValue, value, profile, ParseBool);
}

BOOL TSU_GetProfileInt(const char* section, const char* key, int defaultValue, int* value,
                       const char* profile)
{
    // atoi reads decimal digits and stops at the first other character: "12px" gives 12.
    return ReadNumber(section, key, defaultValue, value, profile, atoi);
}

BOOL TSU_GetProfileUInt(const char* section, const char* key, unsigned defaultValue,
                        unsigned* value, const char* profile)
{
    return ReadNumber(section, key, defaultValue, value, profile, ParseUnsigned);
}

BOOL TSU_GetProfileShort(const char* section, const char* key, short defaultValue, short* value,
                         const char* profile)
{
    // For example, "40000" is stored as -25536.
    return ReadNumber(section, key, defaultValue, value, profile, atoi);   // low 16 bits
}

BOOL TSU_GetProfileUShort(const char* section, const char* key, unsigned short defaultValue,
                          unsigned short* value, const char* profile)
{
    // For example, "-1" is stored as 65535.
    return ReadNumber(section, key, defaultValue, value, profile, atoi);   // low 16 bits
}

BOOL TSU_GetProfileLong(const char* section, const char* key, long defaultValue, long* value,
                        const char* profile)
{
    // On Windows long is 32 bits wide like int, so atoi covers its range.
    return ReadNumber(section, key, defaultValue, value, profile, atoi);
}

BOOL TSU_GetProfileULong(const char* section, const char* key, unsigned long defaultValue,
                         unsigned long* value, const char* profile)
{
    return ReadNumber(section, key, defaultValue, value, profile, ParseUnsigned);
}

BOOL TSU_GetProfileFloat(const char* section, const char* key, float defaultValue, float* value,
                         const char* profile)
{
    return ReadNumber(section, key, defaultValue, value, profile, atof);
}

BOOL TSU_GetProfileDouble(const char* section, const char* key, double defaultValue,
                          double* value, const char* profile)
{
    return ReadNumber(section, key, defaultValue, value, profile, atof);
}

BOOL TSU_GetProfilePoint(const char* section, const char* key, const POINT* defaultValue,
                         POINT* value, const char* profile)
{
    // The caller's point is the starting value. With no default, the text "7" sets x to 7, leaves
    // y alone and returns FALSE.
    return ReadRecord(section, key, defaultValue, value, profile, kPairSize, false, ParsePoint);
}

BOOL TSU_GetProfileRect(const char* section, const char* key, const RECT* defaultValue,
                        RECT* value, const char* profile)
{
    return ReadRecord(section, key, defaultValue, value, profile, kPairSize, false, ParseRect);
}

BOOL TSU_GetProfileFont(const char* section, const char* key, const LOGFONTA* defaultValue,
                        LOGFONTA* value, const char* profile)
{
    // The font starts from zeros, so nothing of the caller's previous font survives. A missing key
    // without a default therefore leaves a zeroed record.
    return ReadRecord(section, key, defaultValue, value, profile, kFontSize, true, ParseFont);
}
