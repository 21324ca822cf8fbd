#pragma once
// A page of the scaled-output sheet: for one of the amplifier's two scaled outputs, in the mode
// the page shows, the signal routed to it, its gain, lowpass (labelled with the filter type) and
// highpass filters, and the output offset with its switch and automatic zero. The page follows
// the controller's hints for the scaled outputs, the mode and the headstages, whatever their
// channel: both pages show the mode last changed.
#include <windows.h>

#include "controls/ParameterGliders.h"
#include "controls/SmallControls.h"
#include "sheets/AmplifierPage.h"

class CScldOutputPage : public CAmplifierPage
{
public:
    CScldOutputPage(CCorvaneApp* pApp, UINT uCaptionId, int nOutput, int nMode);

    int GetOutput() const { return m_nOutput; }
    int GetMode() const { return m_nMode; }
    // The page's mode into every glider (each re-reads and repaints), then the filter label.
    void RefreshAll();
    // The lowpass label and the offset switch from the amplifier; a filter type other than
    // Bessel or Butterworth leaves both as they are.
    void UpdateFilterLabel();
    const CString& GetFilterLabel() const { return m_filterLabel; }

    void OnUpdate(int nHint, int nChannel, int nMode) override;
    // Current clamp or voltage clamp, by the mode the mode sheet shows.
    int GetDialbankPage() const override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    CGlider* GetKnobGlider(int nVariable) override;
    int GetButtonControl(int nFunction) const override;
    BOOL GetToolTipIds(int nControl, UINT* puTip, UINT* puShortcut) override;

    afx_msg void OnZero();
    afx_msg void OnOffsetCheck();
    DECLARE_MESSAGE_MAP()

private:
    void RebuildSignalList();

    int m_nOutput;
    int m_nMode;
    CScldOutputSignalGlider m_signalGlider;
    CScldOutputGainGlider m_gainGlider;
    CScldOutputLPFGlider m_lowpassGlider;
    CScldOutputHPFGlider m_highpassGlider;
    CScldOutputZeroGlider m_offsetGlider;
    CCheckBoxGliderPair m_offsetCheck;
    CString m_filterLabel;
    int m_nOffsetOn = BST_UNCHECKED;
};
