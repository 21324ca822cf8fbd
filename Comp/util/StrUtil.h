#pragma once
// Bounded text operations: every copy or format into a fixed buffer in the system goes through
// these. Sizes are buffer sizes in bytes, terminator included. Texts are 8-bit ANSI.
#include <windows.h>
#include <stdarg.h>

char* TSU_StrCopy(char* dst, const char* src, int size);
char* TSU_StrCat(char* buffer, const char* text, unsigned size);
int TSU_StrPrintf(char* buffer, int size, const char* format, ...)
    __attribute__((format(ms_printf, 3, 4)));
int TSU_StrPrintfV(char* buffer, int size, const char* format, va_list args);

// Ordinal numbers ("1st", "12th", "-22nd"); out, or NULL (and out empty) when it does not fit.
char* TSU_FormatOrdinalUInt(unsigned value, char* out, int size);
char* TSU_FormatOrdinalInt(int value, char* out, int size);

// Double-quoted texts whose inner double quotes are written as \".
// TSU_QuoteString: out, or NULL (and out empty) when it does not fit; NULL text counts as empty.
// TSU_QuotedLength: the buffer size TSU_QuoteString needs, terminator included.
// TSU_UnquoteString: reads a quoted text after leading blanks; returns the position after the
// closing quote (the end of the text when it is missing), out itself with out empty when no
// quote follows the blanks, and NULL when out is too small. Backslashes are not escaped, so a
// text that ends in a backslash does not read back.
char* TSU_QuoteString(const char* text, char* out, int size);
int TSU_QuotedLength(const char* text);
const char* TSU_UnquoteString(const char* text, char* out, unsigned size);

// First case-insensitive occurrence of pattern in text; NULL when there is none, for an empty
// pattern and for a pattern longer than the text.
const char* TSU_StrIStr(const char* text, const char* pattern);
inline char* TSU_StrIStr(char* text, const char* pattern)
{
    return const_cast<char*>(TSU_StrIStr(const_cast<const char*>(text), pattern));
}

// Removes leading and trailing characters of the set in place; returns text.
char* TSU_Trim(char* text, const char* set);
char* TSU_TrimWhitespace(char* text);

// GUID text "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX". TSU_GuidToString returns the length written;
// TSU_StringToGuid also accepts the text inside braces and/or double quotes, with blanks around.
int TSU_GuidToString(const GUID* guid, char* out, int size);
BOOL TSU_StringToGuid(const char* text, GUID* guid);

// Conversion in the system's ANSI code page; out is empty when the conversion fails.
char* TSU_WideToAnsi(char* out, const wchar_t* text, int outBytes);
wchar_t* TSU_AnsiToWide(wchar_t* out, const char* text, int outChars);

// Character classes of the character taken as an unsigned byte: 0 or 1.
BOOL TSU_IsDigit(char c);
BOOL TSU_IsAlpha(char c);
BOOL TSU_IsSpace(char c);
BOOL TSU_IsPrint(char c);
