// Range, list, character-class and path tests of the value objects.
#include "ValueTests.h"

#include "NumberFormat.h"
#include "StrUtil.h"

#include <string.h>

namespace {

template <class T>
BOOL InRange(T value, T min, T max)
{
    // Both bounds belong to the range, so 1 to 5 accepts 1 and 5. With min above max nothing fits,
    // and a NaN fails because comparisons with it are false.
    return min <= value && value <= max;
}

template <class T>
BOOL InList(T value, const T* values, int count)
{
    // The null test sits in the loop condition, so a null list gives FALSE whatever the count, as
    // does a count of zero or less.
    for (int i = 0; values != NULL && i < count; ++i) {
        if (values[i] == value)
            return TRUE;
    }
    return FALSE;
}

// Every character of the text passes the test; the empty text passes.
template <class Test>
BOOL AllChars(const char* text, Test test)
{
    for (const char* p = text ? text : ""; *p != '\0'; ++p) {
        if (!test(*p))
            return FALSE;
    }
    return TRUE;
}

// Characters that no name, extension or directory may hold.
const char kInvalidPathChars[] = "/<>\"?*:|";
// Each part of a split path is cut to this length, as the platform's path splitting does.
const int kMostPartLength = 255;

BOOL HasInvalidPathChar(const char* text, int length)
{
    // The length bounds the loop because a part usually ends in the middle of a longer text, not
    // at a terminator. That also matters to strchr, which would report a match for a '\0'.
    for (int i = 0; i < length; ++i) {
        if (strchr(kInvalidPathChars, text[i]) != NULL)
            return TRUE;
    }
    return FALSE;
}

// A part of a text: where it starts and how long it is.
struct Part {
    // Points into the split text without owning it, so a part is usable only while that text
    // lives. The default keeps an absent part readable with length 0.
    const char* text = "";
    int length = 0;
    bool Empty() const { return length == 0; }
    // The length test comes first, as text[length - 1] would lie before the start of an empty
    // part.
    bool HasOuterSpace() const { return length > 0 && (text[0] == ' ' || text[length - 1] == ' '); }
    bool HasInvalidChar() const { return HasInvalidPathChar(text, length) != FALSE; }
};

Part MakePart(const char* text, int length)
{
    Part part;
    part.text = text;
    part.length = length < kMostPartLength ? length : kMostPartLength;
    return part;
}

// Drive, directory, name and extension: the drive is "X:" when the second character is a colon,
// the directory runs to the last \ or /, the extension begins at the last point of the rest.
struct SplitPath {
    Part drive, directory, name, extension;
};

// For "C:\a\b.txt" the parts are "C:", "\a\", "b" and ".txt": the directory keeps its last
// separator and the extension its point. The text must not be null.
SplitPath Split(const char* text)
{
    SplitPath split;
    const char* p = text;
    // Testing the first character first keeps p[1] inside an empty text. Skipping the drive lets
    // "C:b.txt" split into a drive and a name with no directory.
    if (p[0] != '\0' && p[1] == ':') {
        split.drive.text = p;
        split.drive.length = 2;
        p += 2;
    }
    const char* lastSeparator = NULL;
    const char* lastPoint = NULL;
    for (const char* q = p; *q != '\0'; ++q) {
        if (*q == '\\' || *q == '/')
            lastSeparator = q;
        else if (*q == '.')
            lastPoint = q;
    }
    const char* rest = p;
    if (lastSeparator != NULL) {
        split.directory = MakePart(p, (int)(lastSeparator + 1 - p));
        rest = lastSeparator + 1;
    }
    int restLength = lstrlenA(rest);
    // A point before the last separator belongs to a directory: "a.b\c" has the name "c" and no
    // extension. In "b.txt" the point is at 1 of 5 characters, which leaves 4 for the extension.
    if (lastPoint != NULL && lastPoint >= rest) {
        split.name = MakePart(rest, (int)(lastPoint - rest));
        split.extension = MakePart(lastPoint, restLength - (int)(lastPoint - rest));
    } else {
        split.name = MakePart(rest, restLength);
    }
    return split;
}

}  // namespace

BOOL TDM_IsInRangeInt(INT32 value, INT32 min, INT32 max) { return InRange(value, min, max); }
BOOL TDM_IsInRangeLong(INT32 value, INT32 min, INT32 max) { return InRange(value, min, max); }
BOOL TDM_IsInRangeFloat(float value, float min, float max) { return InRange(value, min, max); }
BOOL TDM_IsInRangeDouble(double value, double min, double max) { return InRange(value, min, max); }

BOOL TDM_IsInListInt(INT32 value, const INT32* values, int count)
{
    return InList(value, values, count);
}
BOOL TDM_IsInListLong(INT32 value, const INT32* values, int count)
{
    return InList(value, values, count);
}
BOOL TDM_IsInListFloat(float value, const float* values, int count)
{
    return InList(value, values, count);
}
BOOL TDM_IsInListDouble(double value, const double* values, int count)
{
    return InList(value, values, count);
}

BOOL TDM_IsInListText(const char* text, const char* const* texts, int count, BOOL ignoreCase)
{
    for (int i = 0; text != NULL && texts != NULL && i < count; ++i) {
        if (texts[i] == NULL)
            continue;
        // These comparisons follow the user's locale instead of comparing byte values. Null
        // entries were skipped above but still use up one of the count.
        int order = ignoreCase ? lstrcmpiA(text, texts[i]) : lstrcmpA(text, texts[i]);
        if (order == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL TDM_IsEmptyText(const char* text) { return TSU_IsEmptyText(text); }

BOOL TDM_IsTextInCharSet(const char* text, const char* set)
{
    const char* chars = set ? set : "";
    // AllChars stops at the terminator and never passes it on, so strchr cannot match the end of
    // the set. With a null or empty set, only an empty text passes.
    return AllChars(text, [chars](char c) { return strchr(chars, c) != NULL; });
}

BOOL TDM_IsPrintableText(const char* text) { return AllChars(text, TSU_IsPrint); }
BOOL TDM_IsNumberText(const char* text) { return TSU_IsNumberCharText(text); }
BOOL TDM_IsLetterText(const char* text) { return AllChars(text, TSU_IsAlpha); }

BOOL TDM_HasOuterBlank(const char* text)
{
    int length = text ? lstrlenA(text) : 0;
    return length > 0 && (text[0] == ' ' || text[length - 1] == ' ');
}

BOOL TDM_HasControlChars(const char* text)
{
    // The cast makes the result independent of whether plain char is signed: the byte 0xE9 becomes
    // -23 and fails, while 31 itself passes.
    return !AllChars(text, [](char c) { return (signed char)c >= 31; });
}

BOOL TDM_IsValidPathText(const char* text, BOOL pathAllowed, BOOL nameRequired)
{
    // This has to come before Split, which reads the first character without a null test.
    if (TDM_IsEmptyText(text) || TDM_HasOuterBlank(text) || TDM_HasControlChars(text))
        return FALSE;
    SplitPath split = Split(text);
    if (nameRequired) {
        // An empty name fails even with an extension, so ".txt" is refused. The extension may be
        // absent, as an empty part has neither outer spaces nor invalid characters.
        if (split.name.Empty() || split.name.HasOuterSpace() || split.name.HasInvalidChar() ||
            split.extension.HasOuterSpace() || split.extension.HasInvalidChar())
            return FALSE;
    } else if (!split.name.Empty()) {
        return FALSE;
    }
    if (!pathAllowed)
        return split.drive.Empty() && split.directory.Empty();
    // Where a directory is asked for, there must be at least a drive or a folder part to test.
    if (!nameRequired && split.drive.Empty() && split.directory.Empty())
        return FALSE;
    if (!split.drive.Empty() && (!TSU_IsAlpha(split.drive.text[0]) || split.drive.text[1] != ':'))
        return FALSE;
    // Split takes "/" as a separator too, so in "a/b.txt" it ends up in the directory "a/" and is
    // refused here.
    return !split.directory.HasInvalidChar();
}

BOOL TDM_IsValidFileName(const char* text) { return TDM_IsValidPathText(text, FALSE, TRUE); }
BOOL TDM_IsValidFilePath(const char* text) { return TDM_IsValidPathText(text, TRUE, TRUE); }

BOOL TDM_IsValidDirectory(const char* text)
{
    // Cut so that a backslash and the terminator always fit behind the text.
    char directory[520];
    TSU_StrCopy(directory, text, 519);
    // Trimming comes before the length is taken, so a text of blanks alone is refused as empty and
    // outer blanks don't fail the path test later.
    TSU_TrimWhitespace(directory);
    int length = lstrlenA(directory);
    if (length == 0)
        return FALSE;
    // Without a final backslash, the last folder would be split off as a name, which the call
    // below refuses. "C:\Temp" becomes "C:\Temp\", with the directory "\Temp\" and an empty name.
    if (directory[length - 1] != '\\')
        TSU_StrCat(directory, "\\", sizeof directory);
    return TDM_IsValidPathText(directory, TRUE, FALSE);
}
