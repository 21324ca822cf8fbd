#pragma once
// The control program's heartbeat: every 600 ms the main window's timer checks that the
// amplifier is open, follows mode changes the amplifier made by itself (automatic switching),
// reads the meter record, reports a power failure, reacts to headstages plugged in or pulled out,
// hands oscillation events to the controller and refreshes the meters. The amplifier is polled by
// nothing else.
#include <windows.h>

#include "TscApi.h"
#include "resource.h"

class CQM417Controller;
class CScopeLink;

// What the poll cycle needs of the main window.
class CPollView
{
public:
    virtual ~CPollView() = default;

    // The window that owns the poll timer and the cycle's message boxes. While it is disabled
    // (a dialog or box of its own is open) the cycle only reads the meters, hands oscillation to
    // the controller and shows the meters.
    virtual HWND GetPollWindow() = 0;
    // The channel's mode buttons on or off, each also as the present mode allows it.
    virtual void EnableModeButtons(int nChannel, BOOL bEnable) = 0;
    // The id of the channel's selected mode button, 0 when none is.
    virtual int GetSelectedModeButton(int nChannel) = 0;
    // Selects the mode button in its group and runs its handler.
    virtual void SelectModeButton(int nId) = 0;
    // Asks for an adapter cable's values when one was plugged in.
    virtual BOOL CheckCustomHeadstage(int nChannel) = 0;
    // Re-creates everything that depends on the headstages (which resets this cycle's record).
    virtual void RebuildForHeadstages() = 0;
    virtual void ShowNoHeadstage(BOOL bShow) = 0;
    // The meters from the controller's record, and the check boxes from their members.
    virtual void ShowMeters() = 0;
};

class CPollCycle
{
public:
    enum
    {
        kTimerId = IDT_POLL,  // of the window
        kPeriod = 600     // ms
    };

    // The scope link may be NULL: mode changes that follow the amplifier then have no scope
    // program to leave alone.
    CPollCycle(CQM417Controller& controller, CPollView& view, CScopeLink* pScopeLink);
    virtual ~CPollCycle() = default;
    CPollCycle(const CPollCycle&) = delete;
    CPollCycle& operator=(const CPollCycle&) = delete;

    void Start();
    void Stop();
    // After the window was rebuilt: the next successful tick only learns the headstage types
    // and sets up the record that later ticks compare with.
    void Reset();

    // The window's WM_TIMER; FALSE for a timer that is not the poll's.
    BOOL OnTimer(UINT_PTR id);
    void Tick();

    BOOL IsRecordValid() const { return m_bRecordValid; }
    const TSC_MeterData& GetLastRecord() const { return m_lastRecord; }
    int GetMissedPolls() const { return m_nMissedPolls; }

protected:
    void FollowAutoSwitch(int nChannel);
    void CheckHeadstageChanges(const TSC_MeterData& record);
    // A system sound, or a beep when it cannot be played.
    virtual void PlayHeadstageSound(BOOL bPlugged);

private:
    void NotePowerFailure(BOOL bFailed);
    void ReportPowerFailure();
    // One input whose presence changed; TRUE when the window must be rebuilt for it.
    BOOL HeadstageChanged(UINT uChannel, BOOL bAux, BOOL bPresent);
    void ShowRefusedHeadstage(UINT uTextId, UINT uChannel);
    void HandleOscillation(const TSC_MeterData& record);

    CQM417Controller& m_controller;
    CPollView& m_view;
    CScopeLink* m_pScopeLink;
    TSC_MeterData m_lastRecord = {};
    BOOL m_bRecordValid = FALSE;
    int m_nMissedPolls = 0;
    BOOL m_bInTick = FALSE;
    BOOL m_bPowerBoxArmed = TRUE;     // one box per power failure
    BOOL m_bPowerBoxPending = FALSE;  // a failure seen, its box not yet shown
};
