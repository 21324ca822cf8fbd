#pragma once
// The page of a channel's voltage-clamp mode (dSEVC on channel 1, TEVC on channel 2): holding
// potential, seal test, the clamp loop's gain, lag and DC restore, pulse amplitude, and channel
// 1's pipette offset and capacitance neutralisation, which the voltage-clamp modes share with
// channel 1's current clamp.
#include "sheets/ModePage.h"

class CVClampPage : public CModePage
{
public:
    CVClampPage(CCorvaneApp* pApp, CModeSheet* pSheet, UINT uCaptionId, int nChannel, int nMode);

    void UpdateControls() override;
    BOOL ReportOscillation() override;
    void OnUpdate(int nHint, int nChannel, int nMode) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    CGlider* GetKnobGlider(int nVariable) override;
    int GetButtonControl(int nFunction) const override;
    BOOL GetToolTipIds(int nControl, UINT* puTip, UINT* puShortcut) override;

    afx_msg void OnCapNeut();
    afx_msg void OnDCRestore();
    DECLARE_MESSAGE_MAP()

private:
    CVCHoldingGlider m_holdingGlider;
    CVCTestSignalAmpGlider m_sealTestGlider;
    CICPipetteOffsetGlider m_pipetteGlider;  // channel 1's current clamp
    CCheckBoxGliderPair m_capNeutCheck;
    CICCapNeutGlider m_capNeutGlider;        // channel 1's current clamp
    CVCLoopGainGlider m_gainGlider;
    CVCLoopLagGlider m_lagGlider;
    CVCPulseAmplitudeGlider m_pulseAmplitudeGlider;
    BOOL m_bPresent[2] = {FALSE, FALSE};     // headstages at initialisation
    double m_dGainBefore = 0.0;              // as the gain glider showed it before the killer acted
};
