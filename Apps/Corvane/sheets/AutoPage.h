#pragma once
// The Auto page: automatic switching from current clamp to voltage clamp, of channel 1 (to
// dSEVC) or channel 2 (to TEVC): what triggers it, its threshold and delays, and how the
// channel returns to current clamp. The sheet remembers the channel shown.
#include <windows.h>

#include "controls/ParameterGliders.h"
#include "sheets/OptionsPage.h"

class CAutoPage : public COptionsPage
{
public:
    CAutoPage(CCorvaneApp* pApp, COptionsSheet* pSheet);

    // The gliders on the page's channel, refreshed; the return radio's text by the trigger.
    virtual void UpdateControls();

    int GetChannel() const { return m_nChannel; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The trigger and return radios from the channel's settings.
    void ReadTrigger();
    // The trigger radio's source and polarity written to the channel.
    void ApplyTrigger();
    BOOL WriteTrigger(UINT uSource, UINT uPolarity);
    void BindGliders();
    void OnTarget(int nChannel);
    void OnTrigger(int nTrigger);
    void OnReturn(UINT uReturn);

    int m_nChannel = 3;
    int m_nTarget = -1;
    int m_nTrigger = -1;
    int m_nReturn = -1;
    CAutoVCDelayGlider m_vcDelay;
    CAutoThresholdGlider m_threshold;
    CAutoICDelayGlider m_icDelay;
};
