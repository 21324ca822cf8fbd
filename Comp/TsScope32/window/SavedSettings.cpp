/*
 * Writes the settings of a trace as one line of text, reads such a line back and applies it to an
 * existing trace record. The parser locates three tags, splits the rest into values and converts
 * them by position, so writer and parser must keep the same order. A parsed record is meant for
 * the matcher, which finds its trace by name and units, and then for the step that copies the
 * settings and reports refused ones as bits. The functions share no state beyond their constants.
 */
#include "window/SavedSettings.h"

#include <ctype.h>
#include <float.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include "drawing/TraceRecord.h"
#include "panes/TracePane.h"
#include "StrUtil.h"

namespace {

const float TINY_SCALE = 1e-30f;
// Taken from the name field but also used to copy and compare units, so both fields must keep the
// same size.
const size_t TEXT_FIELD = sizeof(((SCOPE_Trace*)0)->name);

// These tags must match the literal text in the format string of FormatTraceLine.
const char NAME_TAG[] = "Name=";
const char UNITS_TAG[] = ",Units=";
const char VALUES_TAG[] = ",,";

// The text between begin and end into a record's text field, cut to fit.
void CopyField(char* field, const char* begin, const char* end)
{
    const size_t length = std::min<size_t>((size_t)(end - begin), TEXT_FIELD - 1);
    memcpy(field, begin, length);
    field[length] = '\0';
}

// The comma-separated values after ",,", empty ones skipped.
class ValueReader {
public:
    // Keeps a pointer into the text, which must therefore outlive the reader.
    explicit ValueReader(const char* text) : m_next(text) {}

    // Skipping empty values moves later ones forward: "1,,3" yields "1" and then "3", with no gap
    // reported. False means the end of the text.
    bool Next(char* token, size_t size)
    {
        while (*m_next == ',')
            ++m_next;
        if (*m_next == '\0')
            return false;
        const char* end = strchr(m_next, ',');
        if (!end)
            end = m_next + strlen(m_next);
        const size_t length = std::min<size_t>((size_t)(end - m_next), size - 1);
        memcpy(token, m_next, length);
        token[length] = '\0';
        // Moves past the whole value even if the token was cut; the next call skips the comma.
        m_next = end;
        return true;
    }

private:
    const char* m_next;
};

UINT ParseUnsigned(const char* token)
{
    return (UINT)strtoul(token, NULL, 0);   // decimal, 0x hexadecimal, leading 0 octal
}

// Base 10 ignores leading zeros: "010" is 10 here but 8 in ParseUnsigned.
int ParseDecimal(const char* token)
{
    return (int)strtol(token, NULL, 10);
}

bool IsShowable(float value)
{
    return isfinite(value);
}

}  // namespace

float ParseSettingFloat(const char* text)
{
    while (isspace((unsigned char)*text))
        ++text;
    // Only the first three letters after an optional sign are compared, so "-Infinity" is
    // recognised too.
    const char* word = (*text == '+' || *text == '-') ? text + 1 : text;
    const bool negative = *text == '-';
    // The C libraries differ on these words; the display refuses them either way.
    if (_strnicmp(word, "inf", 3) == 0)
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    if (_strnicmp(word, "nan", 3) == 0)
        return std::numeric_limits<float>::quiet_NaN();
    const double value = strtod(text, NULL);
    if (value != value)
        return std::numeric_limits<float>::quiet_NaN();
    // Tested before the cast, because converting a double outside the float range is undefined.
    // "1e39" becomes infinity.
    if (fabs(value) > FLT_MAX)
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return (float)value;
}

// %g keeps six significant digits, so 0.1234567 is read back as 0.123457. Comparisons with a live
// record therefore need a tolerance.
int FormatTraceLine(const SCOPE_Trace& t, char* text, int size)
{
    return TSU_StrPrintf(text, size, "Name=%.31s,Units=%.31s,,%u,%u,%lu,%u,%d,%d,%g,%g,%g,%g,%g,%d,%g,%g,%d", t.name,
                         t.units, t.firstValue, t.stride, (unsigned long)t.color, t.lineWidth, t.drawDots, t.flags,
                         (double)t.heightShare, (double)t.yMax, (double)t.yMin, (double)t.scale, (double)t.offset,
                         t.floatData, (double)t.fullScaleMax, (double)t.fullScaleMin, t.position);
}

BOOL ParseTraceLine(const char* text, SCOPE_Trace* trace)
{
    // Cleared first, so each early return leaves a zero record. Values are gathered in a local
    // copy and handed over at the end.
    ZeroMemory(trace, sizeof(*trace));
    // Each search starts behind the previous tag. "Name=Pos,Units=cm,,0,1" gives the name "Pos",
    // the units "cm" and values from "0" on.
    const char* name = text ? strstr(text, NAME_TAG) : NULL;
    const char* units = name ? strstr(name + sizeof(NAME_TAG) - 1, UNITS_TAG) : NULL;
    const char* values = units ? strstr(units + sizeof(UNITS_TAG) - 1, VALUES_TAG) : NULL;
    if (!values)
        return FALSE;
    SCOPE_Trace t = {};
    CopyField(t.name, name + sizeof(NAME_TAG) - 1, units);
    CopyField(t.units, units + sizeof(UNITS_TAG) - 1, values);

    // Eleven values are required, four more may follow.
    enum { REQUIRED = 11, MOST = 15 };
    // A token can hold a whole saved line, at the cost of 15 * 256 = 3840 bytes of stack.
    char tokens[MOST][SAVED_TRACE_LINE_SIZE];
    ValueReader reader(values + sizeof(VALUES_TAG) - 1);
    int n = 0;
    while (n < MOST && reader.Next(tokens[n], sizeof(tokens[n])))
        ++n;
    if (n < REQUIRED)
        return FALSE;
    t.firstValue = ParseUnsigned(tokens[0]);
    t.stride = ParseUnsigned(tokens[1]);
    t.color = ParseUnsigned(tokens[2]);
    t.lineWidth = ParseUnsigned(tokens[3]);
    t.drawDots = ParseDecimal(tokens[4]);
    t.flags = ParseDecimal(tokens[5]);
    t.heightShare = ParseSettingFloat(tokens[6]);
    t.yMax = ParseSettingFloat(tokens[7]);
    t.yMin = ParseSettingFloat(tokens[8]);
    t.scale = ParseSettingFloat(tokens[9]);
    t.offset = ParseSettingFloat(tokens[10]);
    // The magnitude is tested, so -1e-31 becomes 1 as well, while -2 keeps its sign.
    if (fabsf(t.scale) < TINY_SCALE)
        t.scale = 1.0f;
    // n is a count, so n > 11 means that tokens[11] was read. Missing optional values stay 0.
    if (n > 11)
        t.floatData = ParseDecimal(tokens[11]);
    if (n > 12)
        t.fullScaleMax = ParseSettingFloat(tokens[12]);
    if (n > 13)
        t.fullScaleMin = ParseSettingFloat(tokens[13]);
    if (n > 14)
        t.position = ParseDecimal(tokens[14]);
    RepairTraceRecord(&t);
    *trace = t;
    return TRUE;
}

// The first trace with the same name decides. If its units differ the result is -1, even when a
// later trace matches in both.
int MatchTraceLine(const SCOPE_Trace& line, const SCOPE_Trace* traces, UINT count)
{
    for (UINT i = 0; i < count; ++i) {
        if (strncmp(traces[i].name, line.name, TEXT_FIELD) == 0)
            return strncmp(traces[i].units, line.units, TEXT_FIELD) == 0 ? (int)i : -1;
    }
    return -1;
}

UINT TakeTraceLine(SCOPE_Trace* trace, const SCOPE_Trace& line)
{
    UINT refused = 0;
    trace->color = line.color;
    if (line.lineWidth >= MIN_SAVED_LINE_WIDTH && line.lineWidth <= MAX_SAVED_LINE_WIDTH)
        trace->lineWidth = line.lineWidth;
    else
        refused |= REFUSED_LINE_WIDTH;
    trace->drawDots = line.drawDots;
    trace->flags = line.flags;
    if (IsShowable(line.heightShare) && line.heightShare > 0.0f)
        trace->heightShare = line.heightShare;
    else
        refused |= REFUSED_HEIGHT_SHARE;
    trace->position = line.position;
    // With a different scale or offset the Y range is skipped silently, without setting a refusal
    // bit.
    if (FloatCompare(trace->scale, line.scale) == 0 && FloatCompare(trace->offset, line.offset) == 0) {
        // Both limits are taken or neither, so an old limit is not paired with a new one.
        if (IsShowable(line.yMax) && IsShowable(line.yMin)) {
            trace->yMax = line.yMax;
            trace->yMin = line.yMin;
        } else {
            refused |= REFUSED_Y_RANGE;
        }
    }
    return refused;
}
