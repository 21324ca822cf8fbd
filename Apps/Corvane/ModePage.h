#pragma once
// The common base of the mode sheet's pages: a page shows one channel's current-clamp modes or its
// voltage-clamp mode. It hears the controller's change hints, enables its controls by the driver's
// rules for the channel and mode, owns the controls both pages have (holding and test-signal
// check boxes, test frequency, sample rate, pulse, the oscillation killer with its alarm clip),
// swallows commands of disabled controls, shows tool tips with shortcut keys, locks itself while
// automatic mode switching is on, raises the oscillation alarm, and turns Dialbank knobs and
// buttons into glider steps and key presses.
#include <windows.h>

#include "DepServer.h"
#include "Framework.h"
#include "ParameterGliders.h"
#include "SmallControls.h"

class CCorvaneApp;
class CModeSheet;
class CQM417Controller;

class CModePage : public CPropertyPage, public CDepClient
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

    // A row of a page's lookup tables: a Dialbank variable or function, or a control id, and what
    // it stands for.
    template <class T>
    struct Target
    {
        int key;
        T value;
    };
    template <class T, size_t N>
    static T LookUp(const Target<T> (&table)[N], int nKey, T none)
    {
        for (const Target<T>& row : table) {
            if (row.key == nKey)
                return row.value;
        }
        return none;
    }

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
    // The Dialbank assignment page of this page's family: 0 current clamp, 1 voltage clamp.
    int GetDialbankPage() const { return IsCurrentClampPage() ? 0 : 1; }

    BOOL IsHintForPage(int nChannel, int nMode) const;
    // Disables every control while automatic switching is on, enables them while it is off;
    // returns the switching state.
    BOOL LockForAutoSwitching();
    BOOL RaiseOscillationAlarm();
    void StopAllDrags();
    BOOL IsAlarmOn() const { return m_bAlarmOn; }
    // The text of the last tool-tip request.
    const char* GetToolTipText() const { return m_szToolTip; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnTimer(UINT_PTR nId);
    afx_msg BOOL OnToolTipText(UINT nId, NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The page's Dialbank targets: the glider of a knob variable, the control of a button
    // function; NULL or 0 for none.
    virtual CGlider* GetKnobGlider(int nVariable) = 0;
    virtual int GetButtonControl(int nFunction) const = 0;
    // The tip and shortcut string ids of a control; FALSE for a control without a tip.
    virtual BOOL GetToolTipIds(int nControl, UINT* puTip, UINT* puShortcut);

    // The oscillation killer's method, when the user wants to be told what it did: FALSE with
    // the warning off or when the read failed (shown).
    BOOL ReadMethodToReport(UINT* puMethod);
    // Shows the oscillation warning with the text, unless another dialog of the program is
    // open; the answer becomes the program's setting.
    void ShowOscillationWarning(const CString& text);

    // A failed controller call is shown, and the call's result passed on.
    BOOL Report(BOOL bResult);
    void EnableControl(int nId, BOOL bEnable);
    void EnableGlider(CQMGlider& glider, BOOL bEnable) { glider.EnableWindow(bEnable); }
    void ReadCheck(int nId, BOOL bChecked) { CheckDlgButton(nId, bChecked ? BST_CHECKED : BST_UNCHECKED); }
    BOOL IsChecked(int nId) const { return IsDlgButtonChecked(nId) == BST_CHECKED; }
    void OpenAlarmClip();

    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;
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
    LRESULT OnDialbankKnob(WPARAM wParam, LPARAM lParam);
    LRESULT OnDialbankButton(WPARAM wParam, LPARAM lParam);

    BOOL m_bAlarmOn = FALSE;
    char m_szToolTip[512] = "";
};
