// The voltage-clamp gain glider: a conductance over the headstage's Rf in dSEVC, the plain gain
// in TEVC.
#include <math.h>

#include "controls/ParameterGliderTables.h"
#include "controls/ParameterGliders.h"
#include "controller/QM417Controller.h"

CVCLoopGainGlider::CVCLoopGainGlider(CQM417Controller* pController, int nChannel, int nMode)
    : CQMGlider(pController, nChannel, nMode, GliderKind::VCLoopGain)
{
}

BOOL CVCLoopGainGlider::SetupRange()
{
    double rf = 0.0;
    if (!Controller()->GetRf(&rf, m_nChannel, FALSE))
        ReportError();
    m_dRf = rf;
    std::vector<double> table;
    if (m_nMode != TSC_MODE_DSEVC) {
        table = TevcLoopGains();
    } else if (isfinite(m_dRf) && m_dRf > 0.0) {
        // With Rf 0 (not read, or an adapter cable without resistance) these would be
        // infinite: the table stays empty and the glider unusable.
        for (double gain : DsevcLoopGains())
            table.push_back(gain / m_dRf);
    }
    SetTable(std::move(table));
    TSC_Range range;
    BOOL usable = TableRange(&range);
    GliderFormat format = RowFormat(range);
    if (m_nMode == TSC_MODE_DSEVC) {
        int digits = 0;
        LevelDisplayFormat(&digits, &format.uMaxDecimals, &format.fixedPrefix);
        format.fixedPrefix = SI_MICRO;
    }
    return SetupWith(format, range, usable);
}

// In dSEVC, micro-siemens read as nA/mV.
void CVCLoopGainGlider::FormatValue(int nPos, CString& text, BOOL bWithUnits)
{
    if (m_nMode != TSC_MODE_DSEVC || !IsSetUp() || !IsUsable() || nPos < GetMinPos() ||
        nPos > GetMaxPos()) {
        CQMGlider::FormatValue(nPos, text, bWithUnits);
        return;
    }
    CQMGlider::FormatValue(nPos, text, FALSE);
    if (bWithUnits)
        text += " nA/mV";
}

BOOL CVCLoopGainGlider::WriteRow(double dValue)
{
    double gain = m_nMode == TSC_MODE_DSEVC ? dValue * m_dRf : m_nMode == TSC_MODE_TEVC ? dValue : 0.0;
    return CQMGlider::WriteRow(gain);
}

// The amplifier is sent the nearest table value back.
void CVCLoopGainGlider::ReadValue()
{
    if (!IsUsable())
        return;
    double gain = 0.0;
    if (!ReadRow(&gain)) {
        // Nothing was read, so nothing is sent back.
        ReportError();
        return;
    }
    if (m_nMode == TSC_MODE_DSEVC)
        SetValue(gain / m_dRf, TRUE);
    else if (m_nMode == TSC_MODE_TEVC)
        SetValue(gain, TRUE);
}
