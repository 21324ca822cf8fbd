#include "controller/PollCycle.h"

#include <mmsystem.h>

#include "Framework.h"
#include "controller/QM417Controller.h"
#include "ResourceString.h"
#include "controller/ScopeLink.h"
#include "resource.h"

namespace {

// Mode buttons of the two channels: the one to select when the automatic switch holds the
// channel in voltage clamp, and the one when it lets go.
struct SwitchButtons
{
    int nVoltageClamp;
    int nCurrentClamp;
};
const SwitchButtons kSwitchButtons[2] = {{IDC_MODE_1_DSEVC, IDC_MODE_1_ICLAMP},
                                         {IDC_MODE_2_TEVC, IDC_MODE_2_ICLAMP}};

// The four headstage inputs in the order they are examined, with their presence flags.
struct HeadstageInput
{
    BOOL TSC_MeterData::*pbPresent;
    UINT uChannel;
    BOOL bAux;
};
const HeadstageInput kInputs[4] = {{&TSC_MeterData::bHeadstage1, 0, FALSE},
                                   {&TSC_MeterData::bHeadstage2, 1, FALSE},
                                   {&TSC_MeterData::bAuxiliary1, 0, TRUE},
                                   {&TSC_MeterData::bAuxiliary2, 1, TRUE}};

// Mode changes made here only follow the amplifier: the driver's model changes, no command goes
// out, and no scope program is started or stopped.
class CFollowOnly
{
public:
    CFollowOnly(CQM417Controller& controller, CScopeLink* pScopeLink)
        : m_controller(controller), m_pScopeLink(pScopeLink)
    {
        if (m_pScopeLink != NULL)
            m_hold = new CScopeLink::CHold(*m_pScopeLink);
        m_controller.SetHardwareAccessEnable(FALSE);
    }
    ~CFollowOnly()
    {
        m_controller.SetHardwareAccessEnable(TRUE);
        delete m_hold;
    }
    CFollowOnly(const CFollowOnly&) = delete;
    CFollowOnly& operator=(const CFollowOnly&) = delete;

private:
    CQM417Controller& m_controller;
    CScopeLink* m_pScopeLink;
    CScopeLink::CHold* m_hold = NULL;
};

}  // namespace

CPollCycle::CPollCycle(CQM417Controller& controller, CPollView& view, CScopeLink* pScopeLink)
    : m_controller(controller), m_view(view), m_pScopeLink(pScopeLink)
{
}

void CPollCycle::Start()
{
    SetTimer(m_view.GetPollWindow(), kTimerId, kPeriod, NULL);
}

void CPollCycle::Stop()
{
    KillTimer(m_view.GetPollWindow(), kTimerId);
}

void CPollCycle::Reset()
{
    m_lastRecord = TSC_MeterData();
    m_bRecordValid = FALSE;
}

BOOL CPollCycle::OnTimer(UINT_PTR id)
{
    if (id != kTimerId)
        return FALSE;
    Tick();
    return TRUE;
}

void CPollCycle::Tick()
{
    // Boxes and dialogs opened in a tick dispatch timer messages, and a box may stay open for as
    // long as nobody is at the rig: a tick inside another one protects the cell as any other, and
    // leaves everything that changes the window (boxes included) to the outer tick.
    const BOOL bNested = m_bInTick;
    m_bInTick = TRUE;
    struct Leave
    {
        BOOL& flag;
        BOOL bNested;
        ~Leave() { flag = bNested; }
    } leave{m_bInTick, bNested};
    // The outer tick shows its own errors once its box has closed, not the inner ticks'.
    struct KeepError
    {
        CQM417Controller& controller;
        BOOL bKeep;
        int nError;
        ~KeepError()
        {
            if (bKeep)
                controller.SetLastError(nError);
        }
    } keepError{m_controller, bNested, m_controller.GetLastError()};

    BOOL bOpen = FALSE;
    if (!m_controller.IsDeviceOpen(&bOpen)) {
        if (!bNested)
            m_controller.ShowError();
        return;
    }
    if (!bOpen)
        return;

    // A dialog or box of the window is open: what changes the window (mode follow-up, rebuilds
    // for headstages, boxes) waits for the first tick after it closed, which then still sees
    // the change against the record kept until then. What protects the cell does not wait.
    const BOOL bWindowFree = !bNested && IsWindowEnabled(m_view.GetPollWindow());
    if (bWindowFree) {
        FollowAutoSwitch(0);
        FollowAutoSwitch(1);
    }

    TSC_MeterData record = {};
    if (!m_controller.AcquireMeterData(&record)) {
        // Counted and nothing else: the driver's code is no later step's to show.
        ++m_nMissedPolls;
        m_controller.SetLastError(0);
        return;
    }
    m_nMissedPolls = 0;

    HandleOscillation(record);
    NotePowerFailure(record.bPowerFail);
    if (bWindowFree) {
        ReportPowerFailure();
        // The record the check compares is the one kept: ticks inside the check's own boxes may
        // read newer ones, whose changes the next tick still has to see.
        TSC_MeterData checked;
        m_controller.GetMeterData(&checked);
        CheckHeadstageChanges(checked);
        m_lastRecord = checked;
        m_bRecordValid = TRUE;
    }
    m_view.ShowMeters();
}

void CPollCycle::NotePowerFailure(BOOL bFailed)
{
    // One box per episode, kept until the window is free to show it, even when the episode has
    // ended by then.
    if (!bFailed) {
        m_bPowerBoxArmed = TRUE;
        return;
    }
    if (m_bPowerBoxArmed)
        m_bPowerBoxPending = TRUE;
    m_bPowerBoxArmed = FALSE;
}

void CPollCycle::ReportPowerFailure()
{
    if (!m_bPowerBoxPending)
        return;
    m_bPowerBoxPending = FALSE;
    MessageBoxA(m_view.GetPollWindow(), "Corvane 417A power failed. Check power is connected.",
                AfxGetAppName(), MB_OK | MB_ICONERROR);
}

void CPollCycle::FollowAutoSwitch(int nChannel)
{
    // Each step shows the errors of its own calls only.
    m_controller.SetLastError(0);
    const UINT uChannel = (UINT)nChannel;
    BOOL bPresent = FALSE;
    BOOL ok = m_controller.IsHeadstagePresent(&bPresent, uChannel, FALSE);
    if (!bPresent)
        return;

    BOOL bAuto = FALSE;
    UINT uReturn = 0;
    ok = m_controller.GetAutoEnable(&bAuto, uChannel) && ok;
    ok = m_controller.GetAutoICReturn(&uReturn, uChannel) && ok;
    // The amplifier chooses the mode itself both ways: the user may not.
    m_view.EnableModeButtons(nChannel, !(bAuto && uReturn));
    if (!bAuto)
        return;

    TSC_MeterData record;
    m_controller.GetMeterData(&record);
    const BOOL bSwitched = nChannel == 0 ? record.bSwitchedToDSEVC : record.bSwitchedToTEVC;
    const int nButton = bSwitched ? kSwitchButtons[nChannel].nVoltageClamp
                                  : kSwitchButtons[nChannel].nCurrentClamp;
    {
        CFollowOnly follow(m_controller, m_pScopeLink);
        if (m_view.GetSelectedModeButton(nChannel) != nButton)
            m_view.SelectModeButton(nButton);
    }
    if (!ok)
        m_controller.ShowError();
}

void CPollCycle::CheckHeadstageChanges(const TSC_MeterData& record)
{
    m_controller.SetLastError(0);

    if (!m_bRecordValid) {
        // The first record after a rebuild: the controller learns the types (and tells the views
        // of a changed one); later ticks compare with this record.
        BOOL ok = TRUE;
        for (const HeadstageInput& input : kInputs) {
            int nType = HEADSTAGE_NONE;
            ok = m_controller.ReadHeadstageType(&nType, input.uChannel, input.bAux) && ok;
        }
        if (!ok)
            m_controller.ShowError();
        return;
    }

    // Every input on every tick: a change that one input's refusal stopped would never be seen
    // again, since the record below already holds it.
    BOOL bRebuild = FALSE;
    for (const HeadstageInput& input : kInputs) {
        const BOOL bPresent = record.*input.pbPresent;
        if (bPresent != m_lastRecord.*input.pbPresent)
            bRebuild = HeadstageChanged(input.uChannel, input.bAux, bPresent) || bRebuild;
    }
    if (bRebuild)
        m_view.RebuildForHeadstages();
    m_view.ShowNoHeadstage(!record.bHeadstage1 && !record.bHeadstage2);
    if (m_controller.GetLastError() != 0)
        m_controller.ShowError();
}

BOOL CPollCycle::HeadstageChanged(UINT uChannel, BOOL bAux, BOOL bPresent)
{
    PlayHeadstageSound(bPresent);
    int nType = HEADSTAGE_NONE;
    m_controller.RefreshHeadstageType(&nType, uChannel, bAux);
    const int nError = m_controller.GetLastError();
    if (nError == TSC_ERROR_INVALID_HEADSTAGE) {
        ShowRefusedHeadstage(bAux ? IDS_UNKNOWN_ON_AUX_INPUT : IDS_UNKNOWN_ON_CHANNEL_INPUT, uChannel);
        return FALSE;
    }
    if (bAux)
        return TRUE;
    if (nError == TSC_ERROR_RB_ON_MAIN_PORT) {
        ShowRefusedHeadstage(IDS_RB4_ON_CHANNEL_INPUT, uChannel);
        return FALSE;
    }
    m_view.CheckCustomHeadstage((int)uChannel);
    // A failure here stays in the controller's last error, shown once the inputs are done.
    m_controller.CalibrateHeadstageProperties(uChannel);
    return TRUE;
}

void CPollCycle::ShowRefusedHeadstage(UINT uTextId, UINT uChannel)
{
    // The refusal is told here, not again as the driver's error text.
    m_controller.SetLastError(0);
    CResourceString text;
    const int nInput = (int)uChannel + 1;
    text.Format(NULL, uTextId, nInput, nInput);
    char message[512];
    lstrcpynA(message, text.Text() ? text.Text() : "", sizeof message);
    MessageBoxA(m_view.GetPollWindow(), message, AfxGetAppName(), MB_OK | MB_ICONERROR);
}

void CPollCycle::HandleOscillation(const TSC_MeterData& record)
{
    // Whatever the window shows, and before any box of this tick: the killer acts at once. Its
    // results are not reported, and its errors are not left for the steps after it.
    struct Forget
    {
        CQM417Controller& controller;
        ~Forget() { controller.SetLastError(0); }
    } forget{m_controller};
    // Headstage 1 serves channel 2 while channel 2's switch holds it in TEVC.
    if (record.bOscillation1) {
        if (record.bSwitchedToDSEVC)
            m_controller.HandleOscillation(0, TSC_MODE_DSEVC);
        else if (record.bSwitchedToTEVC)
            m_controller.HandleOscillation(1, TSC_MODE_TEVC);
        else
            m_controller.HandleOscillation(0, TSC_MODE_ICLAMP);
    }
    if (record.bOscillation2)
        m_controller.HandleOscillation(1, TSC_MODE_ICLAMP);
}

void CPollCycle::PlayHeadstageSound(BOOL bPlugged)
{
    const char* sound =
        bPlugged ? "Windows XP Hardware Insert.wav" : "Windows XP Hardware Remove.wav";
    if (!PlaySoundA(sound, NULL, SND_FILENAME | SND_ASYNC))
        MessageBeep(bPlugged ? MB_ICONWARNING : MB_ICONINFORMATION);
}
