#pragma once
// The meters of the main window: the value of one meter of the amplifier's meter record, with
// a label window ("I", "V", "R") and a unit window beside it.
#include <windows.h>

#include "MeterUnitsWnd.h"
#include "NumberWnd.h"

class CQM417Controller;

class CMeterWnd : public CNumberWnd
{
public:
    // Meters 0 and 1 belong to channel 1, meters 2 and 3 to channel 2.
    CMeterWnd(CQM417Controller* pController, int nMeter);

    void Init(CMeterUnitsWnd* pLabel, CMeterUnitsWnd* pUnits);
    // Takes the meter's value and format from the controller's last meter record.
    void Update();
    BOOL IsTotalResistance();
    // Switches the meter between its resistance signal and its usual one.
    void SetTotalResistance(BOOL bOn);

    void FormatNumber(CString& text) override;
    void Draw() override;

    // The format and label of a value of the signal: current, voltage or resistance; other
    // signals leave both. FALSE when the channel's current format could not be read.
    BOOL FormatForSignal(NumberFormat* pFormat, const char** ppszLabel, UINT uSignal, double dValue);

private:
    void ShowWithWindows(BOOL bShow);

    CQM417Controller* m_pController;
    int m_nMeter;
    int m_nChannel;
    BOOL m_bOverload = FALSE;
    CMeterUnitsWnd* m_pLabel = nullptr;
    CMeterUnitsWnd* m_pUnits = nullptr;
};

// The signal a meter shows in a mode, with the total resistance on or off.
UINT MeterSignal(int nMeter, UINT uMode, BOOL bTotalResistance);
