#pragma once
// The common base of the mode sheet's pages: a page shows one channel's current-clamp modes or its
// voltage-clamp mode. It hears the controller's change hints, enables its controls by the driver's
// rules for the channel and mode, owns the controls both pages have (holding and test-signal
// check boxes, test frequency, sample rate, pulse, the oscillation killer with its alarm clip),
// swallows commands of disabled controls, locks itself while automatic mode switching is on, and
// raises the oscillation alarm.
#include <windows.h>

#include "controls/ParameterGliders.h"
#include "controls/SmallControls.h"
#include "sheets/AmplifierPage.h"

class CCorvaneApp;
class CModeSheet;
class CQM417Controller;

class CModePage : public CAmplifierPage
{
public:
    // The ids under which a page template holds the controls the base owns.
    struct SharedControls
    {
        int holdingCheck;
        int holdingGlider;
        int testCheck;
        int testGlider;
        int frequency;
        int rateLabel;
        int rate;
        int pulse;
        int pulseDuration;
        int oscCheck;
        int oscFirst;   // method 0
        int oscSecond;  // method 1
    };

    static const UINT_PTR kAlarmTimer = 4560;
    static const UINT kAlarmMs = 5000;
    static const UINT kAlarmLastFrame = 43;

    CModePage(CCorvaneApp* pApp, CModeSheet* pSheet, UINT uTemplateId, UINT uCaptionId, int nChannel,
              int nMode, const SharedControls& controls);
    ~CModePage() override;

    // Re-reads the page's settings and enables its controls by the driver's rules.
    virtual void UpdateControls();
    // Tells the user what the oscillation killer did; TRUE unless a read failed.
    virtual BOOL ReportOscillation();

    void OnUpdate(int nHint, int nChannel, int nMode) override;

    int GetChannel() const { return m_nChannel; }
    int GetMode() const { return m_nMode; }
    BOOL IsCurrentClampPage() const;
    // The Dialbank assignment page of this page's family.
    int GetDialbankPage() const override { return IsCurrentClampPage() ? 0 : 1; }

    BOOL IsHintForPage(int nChannel, int nMode) const;
    // Disables every control while automatic switching is on, enables them while it is off;
    // returns the switching state.
    BOOL LockForAutoSwitching();
    BOOL RaiseOscillationAlarm();
    void StopAllDrags();
    BOOL IsAlarmOn() const { return m_bAlarmOn; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    afx_msg void OnTimer(UINT_PTR nId);
    DECLARE_MESSAGE_MAP()

    // The oscillation killer's method, when the user wants to be told what it did: FALSE with
    // the warning off or when the read failed (shown).
    BOOL ReadMethodToReport(UINT* puMethod);
    // Shows the oscillation warning with the text, unless another dialog of the program is
    // open; the answer becomes the program's setting.
    void ShowOscillationWarning(const CString& text);

    void EnableControl(int nId, BOOL bEnable);
    void EnableGlider(CQMGlider& glider, BOOL bEnable) { glider.EnableWindow(bEnable); }
    void ReadCheck(int nId, BOOL bChecked) { CheckDlgButton(nId, bChecked ? BST_CHECKED : BST_UNCHECKED); }
    BOOL IsChecked(int nId) const { return IsDlgButtonChecked(nId) == BST_CHECKED; }
    void OpenAlarmClip();

    CModeSheet* m_pSheet;
    int m_nChannel;
    int m_nMode;
    int m_nOscMethod = -1;
    const SharedControls& m_ids;

    CCheckBoxGliderPair m_holdingCheck;
    CCheckBoxGliderPair m_testCheck;
    CButton m_pulseButton;
    CStatic m_rateLabel;
    CButton m_oscCheck;
    CAnimateCtrl m_animation;
    CTestSignalFreqGlider m_frequencyGlider;
    CSampleRateGlider m_rateGlider;
    CPulseDurationGlider m_pulseDurationGlider;

private:
    BOOL IsSwallowed(UINT uId, UINT uCode);
    BOOL OnSharedCommand(UINT uId);
    void OnHoldingCheck();
    void OnTestSignalCheck();
    void OnPulse();
    void OnOscCheck();
    void OnOscMethod(UINT uMethod);
    void StopAlarm();

    BOOL m_bAlarmOn = FALSE;
};
