/*
 * Fills message templates and converts between index lists and text. The formatting entry points
 * resolve the template through CResourceString and end in FormatTemplateText, which walks it once
 * and sends characters and argument texts to a BoundedWriter. The va_list form walks the template
 * an extra time beforehand to learn how many arguments to read, using the same walker so that both
 * passes agree on what a placeholder is. The list functions are inverses for a shared base:
 * parsing subtracts it, formatting adds it.
 */
#include "MessageFormat.h"

#include "ResourceString.h"
#include "StrUtil.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// Appends to a fixed buffer, dropping what does not fit; the text is always terminated.
class BoundedWriter {
public:
    // Needs size of at least 1: one character is set aside for the terminator, and a size of 0
    // would turn m_room into a huge unsigned number.
    BoundedWriter(char* out, int size) : m_out(out), m_room(size - 1) { m_out[0] = '\0'; }

    // FALSE once something had to be dropped.
    bool Put(const char* text, size_t length)
    {
        // m_used never exceeds m_room, so the subtraction cannot wrap. With size 4, "abcdef" is
        // stored as "abc" and the result is false.
        size_t take = length < m_room - m_used ? length : m_room - m_used;
        memcpy(m_out + m_used, text, take);
        m_used += take;
        m_out[m_used] = '\0';
        return take == length;
    }
    bool Put(const char* text) { return Put(text, strlen(text)); }
    bool Put(char c) { return Put(&c, 1); }

private:
    char* m_out;
    size_t m_room;
    size_t m_used = 0;
};

// The positional walk over a template's text. "%" sets a flag; a digit after it is a placeholder,
// "%" after it is a literal "%", any other character after it is written without the "%".
// Calls placeholder(n) for each %n; returns early when that returns false.
template <class OnChar, class OnPlaceholder>
void WalkTemplate(const char* templ, OnChar onChar, OnPlaceholder onPlaceholder)
{
    bool percent = false;
    for (const char* p = templ; *p != '\0'; ++p) {
        char c = *p;
        // One digit makes a placeholder, so "%12" is argument 1 followed by the character 2, and n
        // stays within the ten array slots.
        if (percent && c >= '0' && c <= '9') {
            if (!onPlaceholder(c - '0'))
                return;
        } else if (c == '%' && !percent) {
            // The continue skips the reset below, keeping the flag for the next character. In
            // "%%1" the second "%" is written and clears the flag, so the 1 is plain text. A lone
            // "%" at the end writes nothing.
            percent = true;
            continue;
        } else if (!onChar(c)) {
            return;
        }
        percent = false;
    }
}

char* FormatTemplateText(HMODULE module, char* out, int outSize, const char* templ,
                         const UINT_PTR args[TSU_FORMAT_ARG_COUNT])
{
    BoundedWriter writer(out, outSize);
    if (templ == nullptr)
        return out;
    WalkTemplate(
        templ, [&](char c) { return writer.Put(c); },
        [&](int n) {
            // A null args array acts like ten zeros: output ends at the first placeholder.
            CResourceString arg(module, args != nullptr ? args[n] : 0);
            // An argument without text ends the output; what came before it stays.
            return arg.Text() != nullptr && writer.Put(arg.Text());
        });
    return out;
}

}  // namespace

int TSU_GetHighestArgIndex(const char* templ)
{
    int highest = -1;
    if (templ != nullptr) {
        WalkTemplate(
            templ, [](char) { return true; },
            [&](int n) {
                if (n > highest)
                    highest = n;
                return true;
            });
    }
    return highest;
}

char* TSU_FormatArgsArrayFromModule(HMODULE module, char* out, int outSize, UINT_PTR templ,
                                    const UINT_PTR args[TSU_FORMAT_ARG_COUNT])
{
    // BoundedWriter writes a terminator at once, so a missing or zero-sized buffer has to be
    // turned away here.
    if (out == nullptr || outSize < 1)
        return out;
    CResourceString text(module, templ);
    return FormatTemplateText(module, out, outSize, text.Text(), args);
}

char* TSU_FormatArgsArray(char* out, int outSize, UINT_PTR templ,
                          const UINT_PTR args[TSU_FORMAT_ARG_COUNT])
{
    return TSU_FormatArgsArrayFromModule(NULL, out, outSize, templ, args);
}

char* TSU_FormatArgsVFromModule(HMODULE module, char* out, int outSize, UINT_PTR templ,
                                va_list args)
{
    if (out == nullptr || outSize < 1)
        return out;
    CResourceString text(module, templ);
    // Read exactly as many arguments as the template uses: reading more is undefined.
    UINT_PTR values[TSU_FORMAT_ARG_COUNT] = {};
    // Gaps count too: "%0 %3" gives 3 and four values are read, so the caller must also pass
    // something for %1 and %2.
    int highest = TSU_GetHighestArgIndex(text.Text());
    for (int i = 0; i <= highest; ++i)
        values[i] = va_arg(args, UINT_PTR);
    return FormatTemplateText(module, out, outSize, text.Text(), values);
}

char* TSU_FormatArgsV(char* out, int outSize, UINT_PTR templ, va_list args)
{
    return TSU_FormatArgsVFromModule(NULL, out, outSize, templ, args);
}

// ---- index lists -----------------------------------------------------------------------------

namespace {

struct NameTable {
    const char** names;
    const int* values;
    int count;
};

// A name of the table or a whole decimal number minus base; false for anything else.
bool ReadListValue(const std::string& item, int base, const NameTable& table, long long* value)
{
    // Names come first and the first match wins, so a name made of digits hides that number. Table
    // values are taken as they are, without subtracting base.
    for (int i = 0; i < table.count; ++i) {
        if (table.names[i] != nullptr && _stricmp(table.names[i], item.c_str()) == 0) {
            *value = table.values[i];
            return true;
        }
    }
    // One leading minus is allowed but no plus; a bare "-" leaves no digits and fails.
    const char* digits = item.c_str() + (item[0] == '-' ? 1 : 0);
    if (*digits == '\0' || strspn(digits, "0123456789") != strlen(digits))
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long number = strtol(item.c_str(), nullptr, 10);
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    // Widened first, since INT_MIN minus a base of 1 does not fit an int.
    long long result = (long long)number - base;
    if (result < INT_MIN || result > INT_MAX)
        return false;
    *value = result;
    return true;
}

std::string Trimmed(const char* begin, size_t length)
{
    std::string text(begin, length);
    TSU_TrimWhitespace(&text[0]);
    // Trimming shortens the text in place, so the string's own length has to be brought back to
    // the terminator.
    text.resize(strlen(text.c_str()));
    return text;
}

}  // namespace

int TSU_ParseIndexList(const char* text, int* out, int outCount, int base, const char** names,
                       const int* nameValues, int nameCount)
{
    if (text == nullptr)
        return 0;
    const NameTable table = {names, nameValues, names != nullptr && nameValues != nullptr ? nameCount : 0};
    long long total = 0;
    for (const char* p = text;;) {
        const char* comma = strchr(p, ',');
        std::string item = Trimmed(p, comma != nullptr ? (size_t)(comma - p) : strlen(p));
        // Catches empty text, doubled commas and a trailing comma. Values stored from earlier
        // items remain in out although the result is 0.
        if (item.empty())
            return 0;
        size_t dots = item.find("..");
        long long first, last;
        if (dots == std::string::npos) {
            if (!ReadListValue(item, base, table, &first))
                return 0;
            last = first;
        } else {
            std::string left = Trimmed(item.c_str(), dots);
            std::string right = Trimmed(item.c_str() + dots + 2, item.size() - dots - 2);
            if (left.empty() || right.empty() || !ReadListValue(left, base, table, &first) ||
                !ReadListValue(right, base, table, &last))
                return 0;
        }
        long long step = last >= first ? 1 : -1;
        // With base 1, "5..3" has first 4, last 2 and step -1, so n is 3 and the values are 4, 3,
        // 2.
        long long n = (last - first) * step + 1;
        // Counting needs no loop, so a huge range costs nothing unless it is stored.
        for (long long i = 0; out != nullptr && i < n && total + i < outCount; ++i)
            out[total + i] = (int)(first + i * step);
        // Grows by the full range even when out is full, so a call with a null out tells the size
        // needed.
        total += n;
        if (comma == nullptr)
            break;
        p = comma + 1;
    }
    return total > INT_MAX ? INT_MAX : (int)total;
}

BOOL TSU_FormatIndexList(const int* values, int count, int base, char* out, int size)
{
    if (out == nullptr || size < 1)
        return FALSE;
    if (values == nullptr)
        count = 0;
    BoundedWriter writer(out, size);
    for (int i = 0; i < count;) {
        // Finds the end of a run rising by one: 0, 2, 3, 4 with base 1 becomes "1, 3..5". Falling
        // runs are written value by value.
        int j = i;
        while (j + 1 < count && (long long)values[j + 1] == (long long)values[j] + 1)
            ++j;
        // Two ints of up to 11 characters, the dots and the terminator take 25.
        char item[32];
        if (j > i)
            TSU_StrPrintf(item, sizeof item, "%d..%d", values[i] + base, values[j] + base);
        else
            TSU_StrPrintf(item, sizeof item, "%d", values[i] + base);
        if ((i > 0 && !writer.Put(", ")) || !writer.Put(item))
            return FALSE;
        i = j + 1;
    }
    return TRUE;
}
