/*
 * Converts and stores the value of one property on the clamp side that SelectSide chose, so the
 * side must be selected first. ToDac turns a value into a device code and FromDac turns a code
 * back into a value; both take their limits from GetRange, which applies the scale, and treat the
 * offset with opposite signs. Table sides skip that arithmetic and use positions in the value
 * list.
 */
#include "Property.h"

#include "ClampModes.h"

#include <float.h>
#include <math.h>
#include <string.h>

CProperty::CProperty()
{
    memset(&m_def, 0, sizeof m_def);
}

CProperty::CProperty(const TSC_PropertyDef& def) : m_def(def)
{
}

bool CProperty::SelectSide(UINT mode)
{
    UINT side;
    if (!TSC_ModeToClampSide(mode, &side))
        return false;
    m_nSide = (int)side;
    return true;
}

UINT CProperty::GetValueAsUInt() const
{
    double v = GetValue();
    // Both range checks come before the cast, because converting a double outside the range of
    // UINT is undefined; 3.9 gives 3.
    if (!(v > 0.0))   // negative, zero or NaN
        return 0;
    if (v >= 4294967295.0)
        return 0xFFFFFFFFu;
    return (UINT)v;
}

BYTE CProperty::GetValueAsBool() const
{
    double v = GetValue();
    // 0.9 gives 0 and -1.5 gives 1; NaN fails both comparisons and gives 0.
    return (v >= 1.0 || v <= -1.0) ? 1 : 0;
}

double CProperty::GetReciprocal() const
{
    double v = GetValue();
    return v < kEpsilon ? 0.0 : 1.0 / v;
}

void CProperty::SetCachedText(const char* text)
{
    // strncpy pads with zeros; a 16-character text fills the field without a terminator.
    strncpy(Side().szText, text ? text : "", kTextLength);
}

void CProperty::CopyCachedText(char* out, UINT size) const
{
    if (out == NULL || size == 0)
        return;
    size_t n = strnlen(Side().szText, kTextLength);
    if (n > size - 1)
        n = size - 1;
    memcpy(out, Side().szText, n);
    out[n] = '\0';
}

BOOL CProperty::GetRange(TSC_Range* range) const
{
    const TSC_PropertyClampDef& s = Side();
    range->dMin = s.dMin;
    range->dMax = s.dMax;
    if (s.bScaleRange) {
        range->dMin *= s.dScale;
        range->dMax *= s.dScale;
    }
    range->nDacMin = s.nDacMin;
    range->nDacMax = s.nDacMax;
    return TRUE;
}

BOOL CProperty::SetRange(const TSC_Range* range)
{
    TSC_PropertyClampDef& s = Side();
    s.dMin = range->dMin;
    s.dMax = range->dMax;
    s.nDacMin = range->nDacMin;
    s.nDacMax = range->nDacMax;
    return TRUE;
}

const char* CProperty::CalibrationQuery(char letter, char* out, UINT size) const
{
    const char* command = GetCommand();
    const char* percent = command ? strrchr(command, '%') : NULL;
    if (percent == NULL || out == NULL)
        return NULL;
    size_t head = (size_t)(percent - command);
    // For "I%0B%1", head is 4 and length is 7, so out needs 8 bytes to hold "I%0BK%1" and its
    // terminator.
    size_t length = strlen(command) + 1;   // with the letter
    if (length + 1 > size)
        return NULL;
    memcpy(out, command, head);
    out[head] = letter;
    strcpy(out + head + 1, percent);
    return out;
}

int CProperty::ToDac(double v) const
{
    if (IsTable())
        return NearestIndex(v);
    TSC_Range r;
    GetRange(&r);
    // Computed and clamped as a double, so that no value (huge, infinite, NaN) overflows the int.
    double code = r.nDacMin;
    if (r.dMax != r.dMin) {
        // With limits 0 to 10 and codes 0 to 1000 the slope is 100, so 2.5 gives code 250; a code
        // offset of 12 then makes it 262.
        double slope = ((double)r.nDacMax - r.nDacMin) / (r.dMax - r.dMin);
        double intercept = r.nDacMin - slope * r.dMin;
        code = floor(slope * v + intercept + 0.5);
    }
    if (IsDacOffset())
        code += GetDacOffset();
    if (code > r.nDacMax)
        code = r.nDacMax;
    if (code < r.nDacMin)
        code = r.nDacMin;
    // NaN passes both comparisons above unchanged, so it has to be caught before the cast.
    if (isnan(code))
        code = r.nDacMin;
    return (int)code;
}

double CProperty::FromDac(int code) const
{
    if (IsTable())
        return ListValue((UINT)code);
    TSC_Range r;
    GetRange(&r);
    double c = code;
    // Takes the offset out before scaling: in the example of ToDac, code 262 with offset 12
    // becomes 250 and reads as 2.5.
    if (IsDacOffset())
        c -= GetDacOffset();
    double v = r.dMin;
    if (r.nDacMax != r.nDacMin) {
        double slope = (r.dMax - r.dMin) / ((double)r.nDacMax - r.nDacMin);
        double intercept = r.dMin - r.nDacMin * slope;
        v = slope * c + intercept;
    }
    if (v > r.dMax)
        v = r.dMax;
    if (v < r.dMin)
        v = r.dMin;
    return v;
}

int CProperty::NearestIndex(double v) const
{
    const double* list = GetValueList();
    int count = list ? GetValueCount() : 0;
    double best = DBL_MAX;
    int index = 0;
    for (int i = 0; i < count; ++i) {
        double d = fabs(v - list[i]);
        // For the list 1, 2, 4 and the value 3 the distances are 2, 1, 1, and the <= moves the
        // index on to 2. A NaN distance fails the test, so the index stays 0.
        if (d <= best) {
            index = i;
            best = d;
        }
    }
    return index;
}

double CProperty::ListValue(UINT index) const
{
    const double* list = GetValueList();
    int count = GetValueCount();
    // A negative code that FromDac cast to UINT is huge here and fails the bound.
    if (list == NULL || count <= 0 || index >= (UINT)count)
        return 0.0;
    return list[index];
}
