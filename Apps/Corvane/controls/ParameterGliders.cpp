// The parameter gliders with a table of their own or a text of their own: test frequency,
// sample rate, lowpass and highpass cutoffs.
#include "controls/ParameterGliders.h"

#include "controller/QM417Controller.h"
#include "controls/ParameterGliderTables.h"
#include "resource.h"

CTestSignalFreqGlider::CTestSignalFreqGlider(CQM417Controller* pController, int nChannel, int nMode)
    : CQMGlider(pController, nChannel, nMode, GliderKind::TestSignalFreq)
{
    SetTable(TestFrequencies());
}

/* ---- Sample rate ------------------------------------------------------------------------------- */

CSampleRateGlider::CSampleRateGlider(CQM417Controller* pController, int, int)
    : CQMGlider(pController, 0, TSC_MODE_DCC, GliderKind::SampleRate)
{
    SetTable(SampleRates());
}

BOOL CSampleRateGlider::WriteRow(double dValue)
{
    return CQMGlider::WriteRow(1.0 / dValue);
}

BOOL CSampleRateGlider::ReadRow(double* pdValue)
{
    double period = 0.0;
    BOOL ok = CQMGlider::ReadRow(&period);
    *pdValue = 1.0 / period;
    return ok;
}

/* ---- Lowpass and highpass cutoffs -------------------------------------------------------------- */

CScldOutputLPFGlider::CScldOutputLPFGlider(CQM417Controller* pController, int nOutput, int nMode)
    : CQMGlider(pController, nOutput, nMode, GliderKind::ScldOutputLPF)
{
}

BOOL CScldOutputLPFGlider::ReadFilterType(UINT* puType)
{
    if (Controller()->GetScaledOutputLPFType(puType, m_nChannel, m_nMode))
        return TRUE;
    ReportError();
    return FALSE;
}

BOOL CScldOutputLPFGlider::SetupRange()
{
    UINT type = 0;
    ReadFilterType(&type);
    m_nFilterType = (int)type;
    BOOL read = ReadDriverTable();
    // The driver's first cutoff is not offered; the last one stands for the filter's bypass.
    std::vector<double> table = GetTable();
    if (!table.empty())
        table.erase(table.begin());
    SetTable(std::move(table));
    TSC_Range range;
    read = TableRange(&range) && read;
    return SetupWith(RowFormat(range), range, read);
}

void CScldOutputLPFGlider::SetMode(int nMode)
{
    m_nMode = nMode;
    if (IsSetUp()) {
        UINT type = 0;
        if (ReadFilterType(&type) && (int)type != m_nFilterType)
            SetupRange();
    }
    Refresh();
}

// The highest position is the bypass, shown by name.
void CScldOutputLPFGlider::FormatValue(int nPos, CString& text, BOOL bWithUnits)
{
    if (IsSetUp() && IsUsable() && nPos == GetMaxPos())
        text.LoadString(IDS_BYPASS);
    else
        CQMGlider::FormatValue(nPos, text, bWithUnits);
}

CScldOutputHPFGlider::CScldOutputHPFGlider(CQM417Controller* pController, int nOutput, int nMode)
    : CQMGlider(pController, nOutput, nMode, GliderKind::ScldOutputHPF)
{
}

// The lowest position lets DC through.
void CScldOutputHPFGlider::FormatValue(int nPos, CString& text, BOOL bWithUnits)
{
    if (IsSetUp() && IsUsable() && nPos == GetMinPos())
        text.LoadString(IDS_DC);
    else
        CQMGlider::FormatValue(nPos, text, bWithUnits);
}
