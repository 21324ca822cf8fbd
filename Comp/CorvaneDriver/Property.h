#pragma once
// One run-time property: the set's own copy of a definition record, with the clamp side that the
// last lookup selected. Values, calibration, range, value list and the cache and live flags change
// at run time; the definition tables never do.
#include "PropertyDefs.h"

class CProperty {
public:
    // Smallest difference (and smallest divisor) the engine tells from zero.
    static constexpr double kEpsilon = 2.220446e-16;

    CProperty();
    explicit CProperty(const TSC_PropertyDef& def);

    // Modes 0-3, 6 and 7 select the current-clamp side, 4 and 5 the voltage-clamp side; a mode
    // above 7 returns false and keeps the side.
    bool SelectSide(UINT mode);
    int GetSideIndex() const { return m_nSide; }

    int GetID() const { return m_def.nID; }
    const char* GetName() const { return m_def.pszName; }
    int GetType() const { return m_def.nType; }
    UINT GetModeMask1() const { return m_def.uModeMask1; }
    UINT GetModeMask2() const { return m_def.uModeMask2; }

    // Everything below works on the current side.
    const char* GetCommand() const { return Side().pszCommand; }
    double GetValue() const { return Side().dValue; }
    void SetValue(double v) { Side().dValue = v; }
    // Negative and NaN values read as 0; values beyond the range of UINT as its largest value.
    UINT GetValueAsUInt() const;
    void SetValueFromUInt(UINT v) { SetValue((double)v); }
    // True when the value truncated toward zero is not 0.
    BYTE GetValueAsBool() const;
    void SetValueFromBool(BYTE v) { SetValue((double)v); }
    // 1 / value, or 0 when the value is below kEpsilon.
    double GetReciprocal() const;
    double GetDefault() const { return Side().dDefault; }
    double GetScale() const { return Side().dScale; }
    void SetScale(double scale) { Side().dScale = scale; }
    int GetDacOffset() const { return Side().nDacOffset; }
    void SetDacOffset(int offset) { Side().nDacOffset = offset; }

    // The cached text holds 16 characters and need not be terminated when all are used: read it
    // with CopyCachedText, or through GetCachedText bounded by kTextLength.
    enum { kTextLength = 16 };
    const char* GetCachedText() const { return Side().szText; }
    void SetCachedText(const char* text);
    // Copies at most size - 1 characters of the cached text and terminates; size 0 writes nothing.
    void CopyCachedText(char* out, UINT size) const;

    const double* GetValueList() const { return Side().pdValues; }
    void SetValueList(const double* values) { Side().pdValues = values; }
    int GetValueCount() const { return Side().nValues; }
    void SetValueCount(int count) { Side().nValues = count; }

    bool IsTable() const { return Side().bTable != 0; }
    bool IsCache() const { return Side().bCache != 0; }
    void SetCacheFlag(bool on) { Side().bCache = on; }
    bool IsDacOffset() const { return Side().bDacOffset != 0; }
    bool IsScaleRange() const { return Side().bScaleRange != 0; }
    bool IsLive() const { return Side().bLive != 0; }
    void SetLiveFlag(bool on) { Side().bLive = on; }
    bool IsPersistent() const { return Side().bPersist != 0; }
    int GetTimeout() const { return Side().nTimeoutMs; }

    // The limits, multiplied by the scale when the side scales its range.
    BOOL GetRange(TSC_Range* range) const;
    // Stores the four fields as given (no scaling).
    BOOL SetRange(const TSC_Range* range);

    // The command template with 'K' (scale) or 'N' (DAC offset) in front of its last '%'
    // ("I%0B%1" gives "I%0BK%1"), written into out. NULL when there is no '%' or it does not fit.
    const char* GetScaleQuery(char* out, UINT size) const { return CalibrationQuery('K', out, size); }
    const char* GetOffsetQuery(char* out, UINT size) const { return CalibrationQuery('N', out, size); }

    // Value to device code: the list index for table sides, else linear over the range, rounded
    // half up, offset and clamped to the code range. An empty range gives nDacMin.
    int ToDac(double v) const;
    // Device code to value: the list entry for table sides, else linear and clamped to the range.
    // An empty code range gives dMin.
    double FromDac(int code) const;
    // Index of the nearest list entry; on equal distances the later one; 0 for an empty list.
    int NearestIndex(double v) const;
    // Entry index of the list, or 0 when there is no such entry.
    double ListValue(UINT index) const;

private:
    const TSC_PropertyClampDef& Side() const { return m_def.clamp[m_nSide]; }
    TSC_PropertyClampDef& Side() { return m_def.clamp[m_nSide]; }
    const char* CalibrationQuery(char letter, char* out, UINT size) const;

    TSC_PropertyDef m_def;
    // An index rather than a pointer into m_def, so that copies stay self-contained.
    int m_nSide = TSC_SIDE_CURRENT_CLAMP;
};
