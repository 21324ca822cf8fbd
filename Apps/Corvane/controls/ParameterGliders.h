#pragma once
// The parameter gliders of the pages, one class per amplifier parameter. Each is constructed
// with (controller, channel or scaled output, mode); its page attaches it to a dialog item and
// calls SetupRange from its dialog initialisation. Most are a row of the binding and format
// tables and nothing more; the classes below them add what their parameter needs.
#include <windows.h>

#include <vector>

#include "controls/QMGlider.h"

#define PARAMETER_GLIDER(name, kind)                                            \
    class name : public CQMGlider                                               \
    {                                                                           \
    public:                                                                     \
        name(CQM417Controller* pController, int nChannel, int nMode)            \
            : CQMGlider(pController, nChannel, nMode, GliderKind::kind)          \
        {                                                                       \
        }                                                                       \
    };

PARAMETER_GLIDER(CICHoldingGlider, ICHolding)
PARAMETER_GLIDER(CVCHoldingGlider, VCHolding)
PARAMETER_GLIDER(CICTestSignalAmpGlider, ICTestSignalAmp)
PARAMETER_GLIDER(CVCTestSignalAmpGlider, VCTestSignalAmp)
PARAMETER_GLIDER(CICPipetteOffsetGlider, ICPipetteOffset)
PARAMETER_GLIDER(CICPulseAmplitudeGlider, ICPulseAmplitude)
PARAMETER_GLIDER(CVCPulseAmplitudeGlider, VCPulseAmplitude)
PARAMETER_GLIDER(CPulseDurationGlider, PulseDuration)
PARAMETER_GLIDER(CICBuzzDurationGlider, ICBuzzDuration)
PARAMETER_GLIDER(CICCapNeutGlider, ICCapNeut)
PARAMETER_GLIDER(CICTrackLevelGlider, ICTrackLevel)
PARAMETER_GLIDER(CICTrackSpeedGlider, ICTrackSpeed)
PARAMETER_GLIDER(CICBridgeBalanceGlider, ICBridgeBalance)
PARAMETER_GLIDER(CScldOutputGainGlider, ScldOutputGain)
PARAMETER_GLIDER(CScldOutputZeroGlider, ScldOutputZero)
PARAMETER_GLIDER(CAutoThresholdGlider, AutoThreshold)
PARAMETER_GLIDER(CAutoVCDelayGlider, AutoVCDelay)
PARAMETER_GLIDER(CAutoICDelayGlider, AutoICDelay)
PARAMETER_GLIDER(CVCLoopLagGlider, VCLoopLag)

#undef PARAMETER_GLIDER

// Over the program's 12 test frequencies.
class CTestSignalFreqGlider : public CQMGlider
{
public:
    CTestSignalFreqGlider(CQM417Controller* pController, int nChannel, int nMode);
};

// Over the program's 84 sample rates; the amplifier takes the period. It serves channel 0 in
// DCC whatever its page, where the driver keeps the one sample period.
class CSampleRateGlider : public CQMGlider
{
public:
    CSampleRateGlider(CQM417Controller* pController, int nChannel, int nMode);

protected:
    BOOL WriteRow(double dValue) override;
    BOOL ReadRow(double* pdValue) override;
};

// The driver's lowpass cutoffs of its filter type, without the first, the last one meaning
// "Bypass".
class CScldOutputLPFGlider : public CQMGlider
{
public:
    CScldOutputLPFGlider(CQM417Controller* pController, int nOutput, int nMode);

    BOOL SetupRange() override;
    // Rebuilds the table when the mode's filter type differs, then Refresh.
    void SetMode(int nMode) override;
    void FormatValue(int nPos, CString& text, BOOL bWithUnits) override;

    int GetFilterType() const { return m_nFilterType; }

private:
    BOOL ReadFilterType(UINT* puType);

    int m_nFilterType = -1;
};

// The driver's highpass cutoffs, the first one meaning "DC".
class CScldOutputHPFGlider : public CQMGlider
{
public:
    CScldOutputHPFGlider(CQM417Controller* pController, int nOutput, int nMode);

    void FormatValue(int nPos, CString& text, BOOL bWithUnits) override;
};

// The voltage-clamp gain. In dSEVC the amplifier takes a gain in the headstage's terms, shown
// as a conductance (gain / Rf, "nA/mV"); in TEVC it is shown as it is. Without a valid Rf the
// dSEVC gain cannot be shown or sent: the glider is then disabled.
class CVCLoopGainGlider : public CQMGlider
{
public:
    CVCLoopGainGlider(CQM417Controller* pController, int nChannel, int nMode);

    BOOL SetupRange() override;
    void FormatValue(int nPos, CString& text, BOOL bWithUnits) override;
    void ReadValue() override;

    double GetRf() const { return m_dRf; }

protected:
    BOOL WriteRow(double dValue) override;

private:
    double m_dRf = 0.0;  // ohms, 0 until read
};

// The signal a scaled output carries: the available signals in table order (all of them only
// with the "Advanced Signals" setting), grouped in its value menu.
class CScldOutputSignalGlider : public CQMGlider
{
public:
    CScldOutputSignalGlider(CQM417Controller* pController, int nOutput, int nMode);

    BOOL SetupRange() override;
    // The offered signals, as the position range; FALSE (nothing changed) when none is left.
    BOOL BuildSignalList(TSC_Range* pRange);
    void FormatValue(int nPos, CString& text, BOOL bWithUnits) override;
    BOOL BuildValueMenu() override;

    const std::vector<TSC_SignalInfo>& GetSignals() const { return m_signals; }
    const std::vector<BOOL>& GetSeparators() const { return m_separators; }

protected:
    BOOL WriteRow(double dValue) override;
    BOOL ReadRow(double* pdValue) override;

private:
    // The signal's name, with the kind of an auxiliary headstage on its input.
    CString SignalName(const TSC_SignalInfo& signal, BOOL* pbOk);
    // " ( value units )" of the signal's scale factor times the output's gain.
    void AppendGain(int nPos, CString& text, BOOL* pbOk);

    std::vector<TSC_SignalInfo> m_signals;
    std::vector<BOOL> m_separators;  // before each position that starts a new group
    BOOL m_bShowingError = FALSE;    // one box for a failure that every repaint meets again
};
