#pragma once
// The test hosts' dialog with one of each of the program's controls, created modeless on the
// test's thread, and what the UI tests need around it: a pump that waits until the host has
// handled its messages, real input through SendInput, and pixels read back through a DIB.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "Framework.h"
#include "controls/Glider.h"
#include "controls/MeterWnd.h"
#include "controls/NumberWnd.h"
#include "controls/SmallControls.h"
#include "host_ids.h"

class CQM417Controller;

// Records every write; the base glider writes nothing anywhere.
class CRecordingGlider : public CGlider
{
public:
    void WriteValue() override { m_writes.push_back(GetPos()); }
    std::vector<int> m_writes;
};

// A glider format of volts in steps of 1, 4 and 10 positions, 4 digits, at most 3 decimals.
GliderFormat TestGliderFormat();

class CControlsHost : public CDialog
{
public:
    explicit CControlsHost(CQM417Controller* pController);
    ~CControlsHost() override;

    // Creates the dialog and waits until it is shown and in the foreground.
    bool Open();

    CRecordingGlider m_gliderA, m_gliderB, m_gliderC, m_gliderOhm, m_pairGlider;
    CNumberWnd m_number;
    CRfWnd m_rf;
    CMOhmsWnd m_mohms;
    CMeterWnd m_meter, m_meter2;
    CMeterUnitsWnd m_meterLabel, m_meterUnits, m_meter2Label, m_meter2Units, m_labelAndUnits;
    CCheckBoxGliderPair m_pairCheck;
    CClearButton m_clearPlus, m_clearMinus;
    CVolumeSliderCtrl m_volume;

    // Runs on the host's timer 77, started by StartTimer.
    std::function<void()> m_onTimer;
    void StartTimer(UINT ms) { SetTimer(77, ms); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};

// Dispatches this thread's messages (through the host's dialog navigation) until done holds or
// the time is up; returns done().
bool PumpUntil(CWnd& host, const std::function<bool()>& done, DWORD ms = 5000);
// Dispatches until no message has arrived for quietMs.
void PumpQuiet(CWnd& host, DWORD quietMs = 60);

// Real input. A pointer event moves the pointer to its point, with the button event of the flag
// there (0: none): a button event carries its point, because Wine echoes a move (the new point,
// the previous one, the new one again), under load late enough that a bare press lands at the
// previous point.
void SendPointer(POINT screen, DWORD buttonFlag = 0);
// Each call waits until the host has handled it.
void MoveMouseTo(CWnd& host, POINT screen);
void MouseButton(CWnd& host, POINT screen, DWORD downOrUpFlag);
void KeyStroke(CWnd& host, WORD key, bool down, bool up = true);
void Wheel(CWnd& host, int delta);
// The centre of a control on the screen.
POINT CentreOf(HWND window);

// Pixels of a window's client area, read back through a DIB.
std::vector<COLORREF> ClientPixels(HWND window);
int CountPixels(HWND window, COLORREF colour);
// The leftmost and rightmost columns holding a pixel other than that colour, -1 for none.
int LeftmostOtherThan(HWND window, COLORREF colour);
int RightmostOtherThan(HWND window, COLORREF colour);

// Whether the window, drawn in the colour on the button face, shows the capital omega of the font
// that the description makes as a point font: the glyph the font names "Omega", whatever
// character maps to it. Says so when it shows the font's missing-glyph box instead.
::testing::AssertionResult DrawsOmega(HWND window, const LOGFONTA& unitFont, COLORREF colour);
