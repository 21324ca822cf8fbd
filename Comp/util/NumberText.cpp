// Floating-point values to texts and back.
#include "NumberFormat.h"

#include "StrUtil.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

const unsigned kDoubleDigits = 15;
const unsigned kFloatDigits = 6;
const int kComposedLength = 29;   // longest number text the formatter composes
// More digits than a composed text can hold change no result.
const unsigned kMostConvertedDigits = 40;

// Digits of a value rounded to count significant digits, with the position of the point.
struct Digits {
    char text[kMostConvertedDigits + 1] = "";
    int point = 0;
    int length() const { return (int)strlen(text); }
};

Digits Convert(double value, unsigned count)
{
    Digits digits;
    int sign = 0;
    if (count > kMostConvertedDigits)
        count = kMostConvertedDigits;
    // _ecvt hands back a per-thread buffer: copy it at once.
    TSU_StrCopy(digits.text, _ecvt(value, (int)count, &digits.point, &sign), sizeof digits.text);
    return digits;
}

// A number text of at most kComposedLength characters; one that would be longer is empty.
class Composer {
public:
    void Put(char c)
    {
        if (m_length < kComposedLength)
            m_text[m_length++] = c;
        else
            m_overflow = true;
    }
    void Put(const char* text, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(text[i]);
    }
    void Zeros(int count)
    {
        for (int i = 0; i < count; ++i)
            Put('0');
    }
    void Integer(int value)
    {
        char text[16];
        Put(text, TSU_StrPrintf(text, sizeof text, "%d", value));
    }
    const char* Text()
    {
        m_text[m_overflow ? 0 : m_length] = '\0';
        return m_text;
    }

private:
    char m_text[kComposedLength + 1];
    int m_length = 0;
    bool m_overflow = false;
};

// The first length digits with the point after the first point digits (point > 0), zeros
// filling up to the point; returns the number of digits written after the point.
int PutWithPoint(const char* digits, int length, int point, Composer& out)
{
    for (int i = 0; i < point; ++i)
        out.Put(i < length ? digits[i] : '0');
    if (length <= point)
        return 0;
    out.Put('.');
    out.Put(digits + point, length - point);
    return length - point;
}

void FormatSignificant(double value, unsigned count, Composer& out)
{
    double magnitude = fabs(value);
    if (value == 0) {
        out.Put('0');
        return;
    }
    Digits digits = Convert(value, count);
    int length = digits.length();
    if (length == 0)
        return;   // no digits asked for: an empty result
    while (length > 1 && digits.text[length - 1] == '0')
        --length;
    if (value < 0)
        out.Put('-');
    int p = digits.point;
    if (magnitude >= 0.001 && magnitude <= 1e7) {
        if (p > 0) {
            PutWithPoint(digits.text, length, p, out);
        } else {
            out.Put("0.", 2);
            out.Zeros(-p);
            out.Put(digits.text, length);
        }
        return;
    }
    out.Put(digits.text[0]);
    if (length > 1) {
        out.Put('.');
        out.Put(digits.text + 1, length - 1);
    }
    out.Put('e');
    out.Integer(p - 1);
}

// The digits of a value rounded at its decimals-th decimal place, for |value| <= 1e7.
// Returns false when the value rounds to zero.
bool RoundAtDecimals(double value, int decimals, unsigned count, Digits& digits)
{
    double magnitude = fabs(value);
    if (value == 0)
        return false;
    int integerDigits = magnitude < 1 ? 0 : (int)log10(magnitude) + 1;
    int total;
    if (integerDigits > 0) {
        total = integerDigits + decimals;
    } else {
        // Below 1: the leading digit's place decides how many significant digits reach the
        // last decimal place.
        Digits exact = Convert(value, 17);
        total = exact.point + decimals;
        if (total <= 0) {
            // The leading digit lies below the last place (converting to no digits at all
            // would lose the rounding): one unit of the last place when it rounds up, else zero.
            if (total < 0 || exact.text[0] < '5')
                return false;
            TSU_StrCopy(digits.text, "1", sizeof digits.text);
            digits.point = 1 - decimals;
            return true;
        }
    }
    if (total > (int)count + 1)
        total = (int)count;
    digits = Convert(value, (unsigned)total);
    return true;
}

void FormatDecimals(double value, int decimals, unsigned count, Composer& out)
{
    if (decimals < 0)
        decimals = 0;
    Digits digits;
    // A value that rounds to zero shows without sign.
    if (RoundAtDecimals(value, decimals, count, digits) && value < 0)
        out.Put('-');
    int length = digits.length();
    int p = digits.point;
    if (p > 0) {
        int fraction = PutWithPoint(digits.text, length, p, out);
        if (fraction < decimals) {
            if (fraction == 0)
                out.Put('.');
            out.Zeros(decimals - fraction);
        }
        return;
    }
    out.Put('0');
    if (decimals > 0)
        out.Put('.');
    int leadingZeros = -p < decimals ? -p : decimals;
    out.Zeros(leadingZeros);
    int fraction = leadingZeros;
    if (leadingZeros < (int)count) {
        for (int i = 0; i < length && fraction < decimals; ++i, ++fraction)
            out.Put(digits.text[i]);
    }
    out.Zeros(decimals - fraction);
}

int FormatNumber(double value, char* text, int size, int mode, int decimals, unsigned digits,
                 int* status, unsigned mostDigits)
{
    int result = TSU_NUMBER_OK;
    if (mode == TSU_FORMAT_SIGNIFICANT) {
        if (digits == 0 || digits > mostDigits) {
            digits = mostDigits;
            result = TSU_NUMBER_DIGITS_REPLACED;
        }
    } else if (mode == 0) {
        digits = mostDigits;
    }
    Composer out;
    // Not-a-number and infinities have no digits: they give the empty text.
    if (isfinite(value)) {
        if (fabs(value) > 1e7 || mode == TSU_FORMAT_SIGNIFICANT)
            FormatSignificant(value, digits, out);
        else
            FormatDecimals(value, decimals, digits, out);
    }
    int length = 0;
    if (text != NULL && size >= 1) {
        TSU_StrCopy(text, out.Text(), size);
        length = (int)strlen(text);
    }
    if (length == 0)
        result = TSU_NUMBER_EMPTY;
    if (status != NULL)
        *status = result;
    return length;
}

template <typename T>
int NormalizeText(char* text, int size, T* value, int mode, int decimals, unsigned digits,
                  int* status, double limit)
{
    double parsed = 0;
    int result = TSU_ParseNumberText(text, &parsed);
    if (result != TSU_NUMBER_OK) {
        if (status != NULL)
            *status = result;
        return 0;
    }
    bool clamped = fabs(parsed) > limit;
    if (clamped)
        parsed = parsed < 0 ? -limit : limit;
    int length = sizeof(T) == sizeof(float)
                     ? TSU_FloatToText((float)parsed, text, size, mode, decimals, digits, &result)
                     : TSU_DoubleToText(parsed, text, size, mode, decimals, digits, &result);
    // The stored value is exactly what the text shows.
    if (length > 0 && value != NULL)
        *value = (T)atof(text);
    if (status != NULL)
        *status = clamped ? TSU_NUMBER_CLAMPED : result;
    return length;
}

}  // namespace

int TSU_DoubleToText(double value, char* text, int size, int mode, int decimals, unsigned digits,
                     int* status)
{
    return FormatNumber(value, text, size, mode, decimals, digits, status, kDoubleDigits);
}

int TSU_FloatToText(float value, char* text, int size, int mode, int decimals, unsigned digits,
                    int* status)
{
    return FormatNumber(value, text, size, mode, decimals, digits, status, kFloatDigits);
}

int TSU_NormalizeDoubleText(char* text, int size, double* value, int mode, int decimals,
                            unsigned digits, int* status)
{
    return NormalizeText(text, size, value, mode, decimals, digits, status, 1e300);
}

int TSU_NormalizeFloatText(char* text, int size, float* value, int mode, int decimals,
                           unsigned digits, int* status)
{
    return NormalizeText(text, size, value, mode, decimals, digits, status, 1e30);
}

BOOL TSU_IsEmptyText(const char* text)
{
    return text == NULL || text[0] == '\0';
}

BOOL TSU_IsNumberCharText(const char* text)
{
    for (const char* p = text ? text : ""; *p != '\0'; ++p) {
        if (!TSU_IsDigit(*p) && strchr("+-.Ee", *p) == NULL)
            return FALSE;
    }
    return TRUE;
}

int TSU_ParseNumberText(const char* text, double* value)
{
    if (TSU_IsEmptyText(text) || !TSU_IsNumberCharText(text))
        return TSU_NUMBER_NOT_A_NUMBER;
    if (strlen(text) > 100)
        return TSU_NUMBER_TOO_LONG;
    if (value != NULL)
        *value = atof(text);
    return TSU_NUMBER_OK;
}
