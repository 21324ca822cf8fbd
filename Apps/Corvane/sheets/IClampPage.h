#pragma once
// The page of one channel's current-clamp modes (I=0, I-Clamp, and DCC or HVIC): holding current,
// tuning, pipette offset with its lock and automatic zero, capacitance neutralisation, slow
// current injection, bridge balance with its lock and automatic balance, clear pulses, pulse and
// buzz.
#include "sheets/ModePage.h"

class CIClampPage : public CModePage
{
public:
    CIClampPage(CCorvaneApp* pApp, CModeSheet* pSheet, UINT uCaptionId, int nChannel, int nMode);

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

    afx_msg void OnPipetteLock();
    afx_msg void OnZero();
    afx_msg void OnTrack();
    afx_msg void OnCapNeut();
    afx_msg void OnBuzz();
    afx_msg void OnBridge();
    afx_msg void OnBridgeLock();
    afx_msg void OnAutoBridge();
    DECLARE_MESSAGE_MAP()

private:
    void SetLockIcon(int nId, BOOL bLocked);

    CICHoldingGlider m_holdingGlider;
    CICTestSignalAmpGlider m_tuningGlider;
    CICPipetteOffsetGlider m_pipetteGlider;
    CCheckBoxGliderPair m_capNeutCheck;
    CICCapNeutGlider m_capNeutGlider;
    CCheckBoxGliderPair m_trackCheck;
    CICTrackLevelGlider m_trackLevelGlider;
    CICTrackSpeedGlider m_trackSpeedGlider;
    CCheckBoxGliderPair m_bridgeCheck;
    CICBridgeBalanceGlider m_bridgeGlider;
    CClearButton m_clearPlus;
    CClearButton m_clearMinus;
    CICPulseAmplitudeGlider m_pulseAmplitudeGlider;
    CICBuzzDurationGlider m_buzzDurationGlider;
    double m_dCapNeutBefore = 0.0;  // pF, as the glider showed it before the killer acted
};
