#pragma once
// The meters of the main window: the value of one meter of the amplifier's meter record, with
// a label window ("I", "V", "R") and a unit window beside it.
#include <windows.h>

#include "controls/BufferedPaint.h"
#include "controls/MeterUnitsWnd.h"
#include "controls/NumberWnd.h"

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

    // Drawings of the meter's own window since it was made (the number drawn), by a paint or
    // by an update that changed what it shows.
    int GetPaintCount() const { return m_nPaints; }

private:
    // Draws the meter in its kept bitmap and copies that to the window's context.
    void Render(HDC target);
    void ShowWithWindows(BOOL bShow);
    // The text drawn for the value and the prefix it is shown with.
    CString MeterText(SIPrefix* pPrefix);
    COLORREF TextColour();

    CQM417Controller* m_pController;
    int m_nMeter;
    int m_nChannel;
    BOOL m_bOverload = FALSE;
    CMeterUnitsWnd* m_pLabel = nullptr;
    CMeterUnitsWnd* m_pUnits = nullptr;
    // What the window shows now: an update that changes neither draws nothing. The bitmap's
    // context keeps the number font selected.
    CBackBuffer m_buffer;
    CString m_drawnText;
    COLORREF m_drawnColour = CLR_INVALID;
    int m_nPaints = 0;
};

// The signal a meter shows in a mode, with the total resistance on or off.
UINT MeterSignal(int nMeter, UINT uMode, BOOL bTotalResistance);
