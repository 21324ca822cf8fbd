// The parameter glider's mapping, its reads and writes through the controller, its range and
// format from the tables, and its stored sensitivity.
#include "controls/QMGlider.h"

#include <float.h>
#include <math.h>
#include <stdio.h>

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "controls/ParameterGliderTables.h"
#include "Profile.h"
#include "resource.h"

// Turns glider positions into parameter values and back, and moves those values to and from the
// amplifier through the controller. Set-up gets a range from the row's getter or a value table,
// marks the glider usable or not, then passes range and format to Init and loads the stored
// sensitivity. WriteValue and ReadValue then go through the virtual WriteRow and ReadRow, where a
// derived class can convert the value. m_bUsable gates both directions, and m_bRecovering stops
// writes while a rejected value is being replaced. A filled m_table takes the place of the linear
// mapping.
CQMGlider::CQMGlider(CQM417Controller* pController, int nChannel, int nMode, GliderKind kind)
    : m_nChannel(nChannel), m_nMode(nMode), m_pController(pController), m_kind(kind)
{
}

CQMGlider::~CQMGlider()
{
    // In a destructor this virtual call runs this class's version, even if a derived class
    // overrides it.
    SaveSensitivity();
}

/* ---- Set-up ------------------------------------------------------------------------------------ */

void CQMGlider::Setup(const GliderFormat* pFormat, const TSC_Range* pRange)
{
    HCURSOR cursor = LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_GLIDER_CURSOR));
    Init(pRange->dMin, pRange->dMax, pRange->nDacMin, pRange->nDacMax, pFormat, cursor);
    // The id is part of the sensitivity key, so it must be known before LoadSensitivity; without a
    // window it stays 0.
    if (m_hWnd != NULL)
        m_nControlId = GetDlgCtrlID();
    LoadSensitivity();
}

BOOL CQMGlider::SetupRange()
{
    TSC_Range range = {};
    BOOL read = ReadRowRange(&range);
    return SetupWith(RowFormat(range), range, read);
}

BOOL CQMGlider::SetupWith(const GliderFormat& format, const TSC_Range& range, BOOL bRead)
{
    // Without a range, the first keystroke would send a value the amplifier never gave.
    BOOL usable = bRead && range.nDacMax >= range.nDacMin;
    // Marked before Setup, so that anything Init triggers is already judged by the new state.
    // Setup runs even for an unusable range.
    MarkUsable(usable);
    Setup(&format, &range);
    return usable;
}

BOOL CQMGlider::ReadRowRange(TSC_Range* pRange)
{
    const GliderBinding& binding = BindingOf(m_kind);
    // With neither getter, success rests on the table the glider filled itself. A driver table is
    // read first so that TableRange measures the new entries, and TableRange stands left of the &&
    // so that the range is set even after a failed read.
    if (binding.range == nullptr) {
        BOOL read = binding.table == nullptr || ReadDriverTable();
        return TableRange(pRange) && read;
    }
    *pRange = TSC_Range();
    if (binding.range(*m_pController, pRange, m_nChannel, m_nMode))
        return TRUE;
    ReportError();
    return FALSE;
}

BOOL CQMGlider::ReadDriverTable()
{
    const GliderBinding& binding = BindingOf(m_kind);
    UINT count = 0;
    // The first call, with no buffer, asks only for the count that sizes the vector. A failure of
    // either call empties the table, so entries of an earlier mode or filter type cannot linger; a
    // count of 0 is a success here, and TableRange then returns FALSE.
    BOOL ok = binding.table(*m_pController, NULL, &count, m_nChannel, m_nMode);
    std::vector<double> table(ok ? count : 0);
    if (ok && count > 0)
        ok = binding.table(*m_pController, table.data(), &count, m_nChannel, m_nMode);
    if (!ok) {
        ReportError();
        table.clear();
    }
    m_table = std::move(table);
    return ok;
}

BOOL CQMGlider::TableRange(TSC_Range* pRange) const
{
    // Positions 0 .. count - 1; an empty table keeps the one position 0.
    *pRange = TSC_Range();
    if (m_table.empty())
        return FALSE;
    pRange->dMin = m_table.front();
    pRange->dMax = m_table.back();
    // nDacMin stays 0 from the clearing above: 12 entries give positions 0 to 11.
    pRange->nDacMax = (int)m_table.size() - 1;
    return TRUE;
}

GliderFormat CQMGlider::RowFormat(const TSC_Range& range)
{
    const GliderFormatRow& row = FormatRowOf(m_kind);
    GliderFormat format = {};
    format.nPixelsPerStep = row.pixelsPerStep;
    format.dFineStep = row.fine;
    format.dMediumStep = row.medium;
    format.dCoarseStep = row.coarse;
    if (row.unitStep != 0.0) {
        // Positions per unit; a range without extent keeps steps of one position.
        double perUnit = fabs((double)range.nDacMax - range.nDacMin) / fabs(range.dMax - range.dMin);
        double fine = isfinite(perUnit) && perUnit > 0.0 ? perUnit * row.unitStep : 1.0;
        format.dFineStep = fine;
        format.dMediumStep = fine * row.medium;
        format.dCoarseStep = fine * row.coarse;
    }
    format.nSigDigits = row.sigDigits;
    format.uMaxDecimals = row.maxDecimals;
    format.bFixedDecimals = row.fixedDecimals;
    format.bKeepZeros = row.keepZeros;
    format.nUnits = row.units;
    // Level and Bridge count as fixed too: their prefix is looked up below and replaces the row's.
    format.bFixedPrefix = row.prefix != PrefixRule::Automatic;
    format.fixedPrefix = row.prefixRecord;
    format.bInverted = row.inverted;
    format.bEditable = row.input == kEditable;
    format.bValueMenu = row.input != kEditable;
    format.nMenuColumn = row.input == kEditable ? -1 : row.input;

    if (row.prefix == PrefixRule::Level)
        LevelDisplayFormat(&format.nSigDigits, &format.uMaxDecimals, &format.fixedPrefix);
    else if (row.prefix == PrefixRule::Bridge) {
        BridgeDisplayFormat(&format.uMaxDecimals, &format.fixedPrefix);
    }
    return format;
}

void CQMGlider::LevelDisplayFormat(int* pnDigits, UINT* puDecimals, SIPrefix* pPrefix)
{
    int digits = 0;
    int decimals = 0;
    // A multiplier still 0 after the call marks that no usable format came back.
    SIPrefix prefix = {0.0, 0};
    m_pController->GetCurrentDisplayFormat(&digits, &decimals, &prefix, m_nChannel);
    if (prefix.dMultiplier == 0.0) {
        // No headstage, or one the controller does not list: nano all the same, never a prefix
        // that multiplies by 0.
        digits = 4;
        decimals = 1;
        prefix = SI_NANO;
    }
    *pnDigits = digits;
    *puDecimals = (UINT)decimals;
    *pPrefix = prefix;
}

void CQMGlider::BridgeDisplayFormat(UINT* puDecimals, SIPrefix* pPrefix)
{
    int type = HEADSTAGE_NONE;
    m_pController->ReadHeadstageType(&type, m_nChannel, FALSE);
    *puDecimals = 0;
    *pPrefix = SI_MEGA;
    // The result goes into a UINT, so no type in this span may exceed 4.
    if (type >= HEADSTAGE_PH4_FIRST && type <= HEADSTAGE_PH4_LAST) {
        *puDecimals = 4 - type;  // 3, 2, 1 by the headstage's gain
        return;
    }
    if (type != HEADSTAGE_ADAPTER_CABLE)
        return;
    double ro = 0.0;
    double ci = 0.0;
    BOOL enabled = FALSE;
    m_pController->GetCustomHeadstageValues(&ro, &ci, &enabled, m_nChannel);
    // By the decade of the cable's resistance, lower bound included.
    static const struct
    {
        double roFrom;
        UINT decimals;
        const SIPrefix* prefix;
    } kDecades[] = {
        {1e5, 4, &SI_MEGA},  {1e6, 3, &SI_MEGA},  {1e7, 2, &SI_MEGA},  {1e8, 1, &SI_MEGA},
        {1e9, 3, &SI_GIGA},  {1e10, 2, &SI_GIGA}, {1e11, 1, &SI_GIGA},
    };
    *puDecimals = 3;
    // The decades do not overlap, so at most one matches: 5e8 ohms gives 1 decimal in mega, 2.5e9
    // gives 3 in giga. Below 1e5 or from 1e12 up, 3 decimals in mega remain.
    for (const auto& decade : kDecades) {
        if (ro >= decade.roFrom && ro < decade.roFrom * 10) {
            *puDecimals = decade.decimals;
            *pPrefix = *decade.prefix;
        }
    }
}

void CQMGlider::MarkUsable(BOOL bUsable)
{
    m_bUsable = bUsable;
    m_bRangeTried = TRUE;
    ApplyEnable();
}

void CQMGlider::ApplyEnable()
{
    if (m_hWnd == NULL)
        return;
    // EnableWindow sends WM_ENABLE before it returns, which re-enters WindowProc; the flag keeps
    // the glider's own change from being recorded as the page's choice.
    m_bApplyingEnable = TRUE;
    EnableWindow(m_bUsable && m_bEnabledByPage);
    m_bApplyingEnable = FALSE;
}

// Pages enable their controls wholesale. Their choice is kept for when the glider has a range;
// until then it stays disabled.
LRESULT CQMGlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENABLE && !m_bApplyingEnable) {
        m_bEnabledByPage = wParam != FALSE;
        // WM_ENABLE arrives when the window is already enabled, so it has to be disabled again,
        // and the base class is not told of the enabling. Before the first set-up attempt the
        // page's choice passes through.
        if (m_bEnabledByPage && m_bRangeTried && !m_bUsable) {
            ApplyEnable();
            return 0;
        }
    }
    return CGlider::WindowProc(message, wParam, lParam);
}

void CQMGlider::SetChannel(int nChannel, BOOL bRefresh)
{
    m_nChannel = nChannel;
    // The table and range remain those of the previous channel until SetupRange runs again.
    if (bRefresh && IsSetUp())
        Refresh();
}

void CQMGlider::SetMode(int nMode)
{
    m_nMode = nMode;
    Refresh();
}

/* ---- Mapping ----------------------------------------------------------------------------------- */

double CQMGlider::PosToValue(int nPos)
{
    // A position outside the table gives 0.0 instead of reading past its ends.
    if (!m_table.empty())
        return nPos >= 0 && nPos < (int)m_table.size() ? m_table[nPos] : 0.0;
    int minPos = GetMinPos();
    int maxPos = GetMaxPos();
    double lo = GetLoValue();
    if (maxPos == minPos)
        return lo;
    // Positions -100 to 100 over -1 to 1 give a slope of 0.01, so position 50 is 0.5. The
    // single-position case has returned above, which keeps the divisor from being 0.
    double slope = (GetHiValue() - lo) / (maxPos - minPos);
    return slope * nPos + (lo - slope * minPos);
}

int CQMGlider::ValueToPos(double dValue)
{
    if (!m_table.empty()) {
        // The nearest entry; of two equally near, the later one.
        int best = 0;
        double bestDistance = DBL_MAX;
        int last = GetMaxPos() < (int)m_table.size() - 1 ? GetMaxPos() : (int)m_table.size() - 1;
        for (int i = 0; i <= last; ++i) {
            double distance = fabs(dValue - m_table[i]);
            // The <= makes the later entry win: 15 between 10 and 20 takes the position of 20. A
            // NaN fails every comparison and leaves position 0.
            if (distance <= bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }
    int minPos = GetMinPos();
    double lo = GetLoValue();
    double hi = GetHiValue();
    // Keeps the division below from a zero divisor, and NaN from the cast to int, which would be
    // undefined.
    if (GetMaxPos() == minPos || hi == lo || isnan(dValue))
        return minPos;
    // The inverse of PosToValue, rounded to the nearest position. Over -1 to 1 on -100 to 100,
    // -0.506 becomes -50.6 and then -51; floor is needed because a plain cast would round
    // negatives towards zero.
    double k = (GetMaxPos() - minPos) / (hi - lo);
    // Not clamped to the range (the display prefix looks one step beyond zero), only to what
    // an int holds.
    double pos = floor(k * dValue + (minPos - lo * k) + 0.5);
    if (pos > INT_MAX / 2)
        return INT_MAX / 2;
    if (pos < INT_MIN / 2)
        return INT_MIN / 2;
    return (int)pos;
}

/* ---- Reads and writes -------------------------------------------------------------------------- */

void CQMGlider::Refresh()
{
    if (m_hWnd == NULL || !IsSetUp())
        return;
    // A range narrowed under the position: the amplifier gets the value the glider can show.
    if (GetPos() > GetMaxPos())
        SetPos(GetMaxPos(), TRUE);
    else if (GetPos() < GetMinPos())
        SetPos(GetMinPos(), TRUE);
    UpdateDisplayFormat();
    ReadValue();
}

BOOL CQMGlider::WriteRow(double dValue)
{
    // The row's pointer is not tested, so a kind without a setter must override this; the same
    // holds for the getter in ReadRow.
    return BindingOf(m_kind).set(*m_pController, dValue, m_nChannel, m_nMode);
}

BOOL CQMGlider::ReadRow(double* pdValue)
{
    return BindingOf(m_kind).get(*m_pController, pdValue, m_nChannel, m_nMode);
}

BOOL CQMGlider::CanWrite() const
{
    return m_bUsable && !m_bRecovering;
}

void CQMGlider::WriteValue()
{
    if (CanWrite() && !WriteRow(GetValue()))
        WriteFailed();
}

void CQMGlider::ReadValue()
{
    if (!m_bUsable)
        return;
    double value = 0.0;
    BOOL ok = ReadRow(&value);
    SetValue(value, FALSE);
    if (!ok)
        ReportError();
}

void CQMGlider::ReportError()
{
    m_pController->ShowError();
}

void CQMGlider::WriteFailed()
{
    ReportError();
    // The amplifier kept its value: show that one again, sending nothing.
    m_bRecovering = TRUE;
    // CanWrite is FALSE meanwhile, so a position change made by this read cannot start another
    // failing write.
    ReadValue();
    m_bRecovering = FALSE;
}

void CQMGlider::FormatValue(int nPos, CString& text, BOOL bWithUnits)
{
    // Overrides that show a name such as the bypass test IsUsable as well, so that "NA" takes
    // precedence.
    if (IsSetUp() && !m_bUsable) {
        text = "NA";
        return;
    }
    CGlider::FormatValue(nPos, text, bWithUnits);
}

/* ---- Sensitivity ------------------------------------------------------------------------------- */

void CQMGlider::SensitivityKey(char* section, char* key) const
{
    // Channels are numbered from 1 here: channel 0 is stored under "GldrSensitivity\Channel1".
    // Mode and kind are not in the key, so gliders with the same channel and control id share one
    // setting. Both buffers must hold kKeyLength characters.
    snprintf(section, kKeyLength, "%s\\Channel%d", "GldrSensitivity", m_nChannel + 1);
    snprintf(key, kKeyLength, "CtrlID_%d", m_nControlId);
}

void CQMGlider::SaveSensitivity()
{
    if (!IsSetUp())
        return;
    char section[kKeyLength];
    char key[kKeyLength];
    SensitivityKey(section, key);
    TSU_WriteProfileInt(section, key, GetSensitivity(), CCorvaneApp::GetAppKey());
}

void CQMGlider::LoadSensitivity()
{
    if (!IsSetUp())
        return;
    char section[kKeyLength];
    char key[kKeyLength];
    SensitivityKey(section, key);
    int sensitivity = GetSensitivity();
    // The current sensitivity is both the default and the initial result, so a missing entry
    // changes nothing.
    TSU_GetProfileInt(section, key, GetSensitivity(), &sensitivity, CCorvaneApp::GetAppKey());
    SetSensitivity(sensitivity);
}
