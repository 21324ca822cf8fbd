#pragma once
// Window-free tests behind the value objects: inclusive ranges, allowed lists, character classes
// of whole texts, and the forms of file names, file paths and directories. Characters are taken
// as bytes; a null text counts as empty.
#include <windows.h>

BOOL TDM_IsInRangeInt(INT32 value, INT32 min, INT32 max);
BOOL TDM_IsInRangeLong(INT32 value, INT32 min, INT32 max);
BOOL TDM_IsInRangeFloat(float value, float min, float max);
BOOL TDM_IsInRangeDouble(double value, double min, double max);

// Exact equality with one of count values, searched in order.
BOOL TDM_IsInListInt(INT32 value, const INT32* values, int count);
BOOL TDM_IsInListLong(INT32 value, const INT32* values, int count);
BOOL TDM_IsInListFloat(float value, const float* values, int count);
BOOL TDM_IsInListDouble(double value, const double* values, int count);
BOOL TDM_IsInListText(const char* text, const char* const* texts, int count, BOOL ignoreCase);

// Every test of a whole text but TDM_IsEmptyText passes the empty text.
BOOL TDM_IsEmptyText(const char* text);
BOOL TDM_IsTextInCharSet(const char* text, const char* set);
BOOL TDM_IsPrintableText(const char* text);
// Only the characters are tested (digits, + - . E e), not their order: "+-" passes.
BOOL TDM_IsNumberText(const char* text);
BOOL TDM_IsLetterText(const char* text);
// The text is not empty and begins or ends with a space.
BOOL TDM_HasOuterBlank(const char* text);
// Some character, taken as a signed byte, is below 31: the codes 0-30 and every code of 128 or
// more, so that a name with any non-ASCII character counts as holding control characters.
BOOL TDM_HasControlChars(const char* text);

// Path forms. None of them may be empty, have outer blanks or control characters, or hold
// / < > " ? * : | in a name, an extension or a directory (so "/" separators are refused).
BOOL TDM_IsValidFileName(const char* text);    // a name (and extension) without drive or folder
BOOL TDM_IsValidFilePath(const char* text);    // a name, optionally behind a drive and folders
BOOL TDM_IsValidDirectory(const char* text);   // a drive and/or folders; blanks around ignored
BOOL TDM_IsValidPathText(const char* text, BOOL pathAllowed, BOOL nameRequired);
