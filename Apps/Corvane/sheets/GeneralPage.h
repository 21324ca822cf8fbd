#pragma once
// The General page: external command on or off with its sensitivity, the scaled outputs'
// lowpass filter type, the sync output, the auxiliary headstages and three display options.
// Each control writes its setting at once.
#include <windows.h>

#include "sheets/OptionsPage.h"

class CGeneralPage : public COptionsPage
{
public:
    CGeneralPage(CCorvaneApp* pApp, COptionsSheet* pSheet);

    // Re-reads every setting, and shows the controls of the channels with a headstage.
    void Refresh();
    // Re-reads the headstages when their type changed.
    void OnUpdate(int nHint, int nChannel, int nMode) override;

    // "%d nA/V" for current clamp, "%d mV/V" for voltage clamp, the sensitivity rounded to the
    // nearest whole unit (halves upwards).
    static CString SensitivityText(double dSensitivity, BOOL bCurrentClamp);
    // The model text of an auxiliary headstage type.
    static const char* AuxModelText(int nType);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Moves the sync output where the one headstage present can use it.
    void FollowSingleHeadstage(UINT uAutoSync, UINT uSync);
    void ReadSyncRadio(UINT uAutoSync);
    void ReadExternalCommands();
    void ReadFilterTypes();
    void ReadAuxHeadstages();
    void OnExternalCommand(int nId);
    void OnSyncOutput(int nId);
    void OnFilterType(int nId);
    void OnDisplayOption(int nId);

    int m_nExtCmd[3] = {-1, -1, -1};   // channel 1 I-Clamp, channel 2 I-Clamp, V-Clamp
    int m_nSyncOutput = -1;
};
