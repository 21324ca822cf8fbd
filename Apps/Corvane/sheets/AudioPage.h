#pragma once
// The Audio page: the audio monitor's mute, volume, mode and signal, each written at once.
#include <windows.h>

#include "controls/SmallControls.h"
#include "sheets/OptionsPage.h"

class CAudioPage : public COptionsPage
{
public:
    // nMaxGain: the largest raw audio gain, which sizes the volume slider.
    CAudioPage(CCorvaneApp* pApp, COptionsSheet* pSheet, int nMaxGain);

    // Re-reads the settings; stops at the first read that fails (shown).
    void Refresh();

    CVolumeSliderCtrl& GetVolumeSlider() { return m_volume; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnHScroll(UINT nCode, UINT nPos, CWnd* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    BOOL ReadSettings();
    void OnSignal(int nSignal);

    CVolumeSliderCtrl m_volume;
    int m_nMode = -1;
    int m_nSignal = 0;
};
