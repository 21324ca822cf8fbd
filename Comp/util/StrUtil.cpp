/*
 * Copies, formats, searches and converts text in buffers whose size the caller passes, keeping the
 * writes and the terminator within that size. TSU_StrCopy and TSU_StrPrintfV do the basic bounded
 * writing, and the ordinal and GUID functions build on them. Lack of room is handled in two ways:
 * copying, joining and formatting cut the text, while ordinals, quoting and code page conversion
 * leave it empty. Trimming edits the text in place, so TSU_StringToGuid works on its own copy. No
 * state is kept between calls.
 */
#include "StrUtil.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

// Writes all size bytes, however short the text, so size must not exceed the real buffer: "abc"
// with size 8 writes three characters and five zeros. A NULL src counts as empty.
char* TSU_StrCopy(char* dst, const char* src, int size)
{
    if (dst == NULL || size < 1)
        return dst;
    // strncpy pads the rest with zeros, which callers rely on for fixed records.
    strncpy(dst, src ? src : "", size - 1);
    dst[size - 1] = '\0';
    return dst;
}

// The size is that of the whole buffer, not of the room left. With size 8, "abc" plus "defgh" has
// room for 4 more characters and gives "abcdefg".
char* TSU_StrCat(char* buffer, const char* text, unsigned size)
{
    if (buffer == NULL || size == 0 || text == NULL)
        return buffer;
    size_t used = strnlen(buffer, size);
    // Also reached when the buffer has no terminator within size; it gets one at the last byte.
    if (used >= size - 1) {
        buffer[size - 1] = '\0';
        return buffer;
    }
    size_t room = size - 1 - used;
    size_t add = strnlen(text, room);
    memcpy(buffer + used, text, add);
    buffer[used + add] = '\0';
    return buffer;
}

int TSU_StrPrintfV(char* buffer, int size, const char* format, va_list args)
{
    if (buffer == NULL || size < 1)
        return 0;
    // msvcrt's _vsnprintf gives -1 when it cuts and leaves no terminator on an exact fit.
    int n = _vsnprintf(buffer, size - 1, format ? format : "", args);
    buffer[size - 1] = '\0';
    // The result is the length of the text in the buffer, not the length it would have needed.
    // With size 4, "abcd" gives -1 from _vsnprintf, leaves "abc" and returns 3.
    if (n < 0 || n > size - 1)
        n = (int)strlen(buffer);
    else
        buffer[n] = '\0';
    return n;
}

int TSU_StrPrintf(char* buffer, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = TSU_StrPrintfV(buffer, size, format, args);
    va_end(args);
    return n;
}

// ---- ordinal numbers -------------------------------------------------------------------------

static char* FormatOrdinal(const char* number, unsigned magnitude, char* out, int size)
{
    if (out == NULL || size < 1)
        return NULL;
    const char* suffix = "th";
    unsigned lastTwo = magnitude % 100;
    // Numbers ending in 11, 12 or 13 keep "th" whatever their last digit: 111 gives "111th", but
    // 121 gives "121st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (number[strlen(number) - 1]) {
        case '1': suffix = "st"; break;
        case '2': suffix = "nd"; break;
        case '3': suffix = "rd"; break;
        }
    }
    // Checked before writing, since TSU_StrPrintf would cut the text: "21st" needs size 5, and
    // size 4 gives NULL.
    if ((int)(strlen(number) + strlen(suffix)) > size - 1) {
        out[0] = '\0';
        return NULL;
    }
    TSU_StrPrintf(out, size, "%s%s", number, suffix);
    return out;
}

char* TSU_FormatOrdinalUInt(unsigned value, char* out, int size)
{
    char number[16];
    TSU_StrPrintf(number, sizeof number, "%u", value);
    return FormatOrdinal(number, value, out, size);
}

// The magnitude is negated in unsigned arithmetic, because negating the lowest int as an int would
// overflow.
char* TSU_FormatOrdinalInt(int value, char* out, int size)
{
    char number[16];
    TSU_StrPrintf(number, sizeof number, "%d", value);
    // The teens rule looks at the magnitude, so -11 is "-11th" like 11.
    unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    return FormatOrdinal(number, magnitude, out, size);
}

// ---- quoting ---------------------------------------------------------------------------------

int TSU_QuotedLength(const char* text)
{
    int length = 3;  // two quotes and the terminator
    for (const char* p = text ? text : ""; *p; ++p)
        length += *p == '"' ? 2 : 1;
    return length;
}

char* TSU_QuoteString(const char* text, char* out, int size)
{
    if (out == NULL || size < 1)
        return NULL;
    // Measuring first lets the loop below write without bounds checks, so TSU_QuotedLength must
    // count exactly what is written here. For a"b it counts 3 + 1 + 2 + 1 = 7.
    if (TSU_QuotedLength(text) > size) {
        out[0] = '\0';
        return NULL;
    }
    char* w = out;
    *w++ = '"';
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '"')
            *w++ = '\\';
        *w++ = *p;
    }
    *w++ = '"';
    *w = '\0';
    return out;
}

const char* TSU_UnquoteString(const char* text, char* out, unsigned size)
{
    if (out == NULL || size < 1)
        return NULL;
    out[0] = '\0';
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t')
        ++p;
    // Returning out, which is not a position in text, lets a caller tell a missing quote from an
    // empty quoted text.
    if (*p != '"')
        return out;
    ++p;
    unsigned used = 0;
    while (*p != '\0' && *p != '"') {
        char c = *p++;
        // A backslash is dropped just before a double quote and is otherwise kept, so the ones
        // inside a path like C:\dir survive.
        if (c == '\\' && *p == '"')
            c = *p++;
        // One byte is kept for the terminator: size 4 takes three characters, and a fourth gives
        // NULL.
        if (used + 1 >= size) {
            out[0] = '\0';
            return NULL;
        }
        out[used++] = c;
    }
    out[used] = '\0';
    // The returned position lets a caller read several quoted texts in a row by passing it back
    // in.
    return *p == '"' ? p + 1 : p;
}

// ---- search and trimming ---------------------------------------------------------------------

const char* TSU_StrIStr(const char* text, const char* pattern)
{
    if (text == NULL || pattern == NULL)
        return NULL;
    size_t patternLength = strlen(pattern);
    size_t textLength = strlen(text);
    if (patternLength == 0 || patternLength > textLength)
        return NULL;
    for (size_t i = 0; i + patternLength <= textLength; ++i) {
        if (_strnicmp(text + i, pattern, patternLength) == 0)
            return text + i;
    }
    return NULL;
}

char* TSU_Trim(char* text, const char* set)
{
    if (text == NULL || set == NULL)
        return text;
    // strchr finds the terminator in any set, so the ends are checked first.
    const char* start = text;
    while (*start != '\0' && strchr(set, *start) != NULL)
        ++start;
    size_t length = strlen(start);
    while (length > 0 && strchr(set, start[length - 1]) != NULL)
        --length;
    // The kept part moves to the front, so the caller's pointer remains the start of the text;
    // memmove is needed as the ranges may overlap. "  ab " has start at 2 and length 2. A text
    // wholly of set characters ends up empty.
    memmove(text, start, length);
    text[length] = '\0';
    return text;
}

char* TSU_TrimWhitespace(char* text)
{
    return TSU_Trim(text, " \t\r\n");
}

// ---- GUID text -------------------------------------------------------------------------------

int TSU_GuidToString(const GUID* guid, char* out, int size)
{
    if (guid == NULL) {
        TSU_StrCopy(out, "", size);
        return 0;
    }
    // The full text has 36 characters, so out needs 37 bytes; a smaller buffer gets a cut text and
    // its shorter length.
    return TSU_StrPrintf(out, size, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                         (unsigned long)guid->Data1, guid->Data2, guid->Data3,
                         guid->Data4[0], guid->Data4[1], guid->Data4[2], guid->Data4[3],
                         guid->Data4[4], guid->Data4[5], guid->Data4[6], guid->Data4[7]);
}

// Value of count hexadecimal digits; FALSE when any of them is not one.
static BOOL ReadHex(const char* text, int count, unsigned long* value)
{
    // At most 8 digits fit the 32 bits of an unsigned long on Windows. A text that ends early
    // fails at its terminator, which is no digit.
    unsigned long v = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return FALSE;
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        v = v * 16 + digit;
    }
    *value = v;
    return TRUE;
}

// Removes one pair of enclosing characters, with the blanks inside them.
static char* StripPair(char* text, char open, char close)
{
    size_t length = strlen(text);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (length >= 2 && text[0] == open && text[length - 1] == close) {
        text[length - 1] = '\0';
        return TSU_TrimWhitespace(text + 1);
    }
    return text;
}

BOOL TSU_StringToGuid(const char* text, GUID* guid)
{
    if (text == NULL || guid == NULL)
        return FALSE;
    char buffer[64];
    TSU_StrCopy(buffer, text, sizeof buffer);
    // Quotes come off before braces, so braces inside quotes are accepted, while quotes inside
    // braces remain and fail the length check.
    char* p = StripPair(TSU_TrimWhitespace(buffer), '"', '"');
    p = StripPair(p, '{', '}');
    // Five groups of 8, 4, 4, 4 and 12 digits: the dashes stand at 8, 13, 18 and 23.
    if (strlen(p) != 36 || p[8] != '-' || p[13] != '-' || p[18] != '-' || p[23] != '-')
        return FALSE;
    // Parsed into locals first, so that *guid is unchanged when a later digit is wrong.
    unsigned long data1, data2, data3, bytes[8];
    if (!ReadHex(p, 8, &data1) || !ReadHex(p + 9, 4, &data2) || !ReadHex(p + 14, 4, &data3))
        return FALSE;
    // Where each digit pair of the last two groups starts; the step from 21 to 24 passes the dash
    // at 23.
    static const int byteOffsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(p + byteOffsets[i], 2, &bytes[i]))
            return FALSE;
    }
    guid->Data1 = data1;
    guid->Data2 = (unsigned short)data2;
    guid->Data3 = (unsigned short)data3;
    for (int i = 0; i < 8; ++i)
        guid->Data4[i] = (unsigned char)bytes[i];
    return TRUE;
}

// ---- ANSI and wide text ----------------------------------------------------------------------

char* TSU_WideToAnsi(char* out, const wchar_t* text, int outBytes)
{
    if (out == NULL || outBytes < 1)
        return out;
    out[0] = '\0';
    // A failed conversion (too small a buffer) may leave part of the text without terminator.
    if (text != NULL && WideCharToMultiByte(CP_ACP, 0, text, -1, out, outBytes, NULL, NULL) == 0)
        out[0] = '\0';
    return out;
}

// outChars counts wide characters, not bytes. A text that does not fit leaves out empty, not cut.
wchar_t* TSU_AnsiToWide(wchar_t* out, const char* text, int outChars)
{
    if (out == NULL || outChars < 1)
        return out;
    out[0] = L'\0';
    if (text != NULL && MultiByteToWideChar(CP_ACP, 0, text, -1, out, outChars) == 0)
        out[0] = L'\0';
    return out;
}

// ---- character classes -----------------------------------------------------------------------

BOOL TSU_IsDigit(char c) { return isdigit((unsigned char)c) ? 1 : 0; }
// The cast matters for characters above 127: a plain char may be negative, which isalpha does not
// accept. Its nonzero results vary, hence the reduction to 1.
BOOL TSU_IsAlpha(char c) { return isalpha((unsigned char)c) ? 1 : 0; }
BOOL TSU_IsSpace(char c) { return isspace((unsigned char)c) ? 1 : 0; }
BOOL TSU_IsPrint(char c) { return isprint((unsigned char)c) ? 1 : 0; }
