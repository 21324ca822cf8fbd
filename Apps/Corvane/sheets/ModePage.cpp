/*
 * Runs the controls that the clamp pages of one channel share. A controller hint enters through
 * OnUpdate, passes the channel and mode filter and can lead to UpdateControls, which copies driver
 * settings into the controls. A user command travels the other way, from OnCommand through
 * IsSwallowed and OnSharedCommand to a setter on the controller. Both directions use m_nChannel
 * and m_nMode, and UpdateControls renews m_nMode before it reads anything. The oscillation alarm
 * runs beside this: RaiseOscillationAlarm starts a timer, a sound and a clip, and OnTimer ends it.
 */
#include "sheets/ModePage.h"

#include <mmsystem.h>

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "controls/WaitCursor.h"
#include "dialogs/OscKillerWarning.h"
#include "resource.h"
#include "sheets/ModeSheet.h"

namespace {

const char kAlarmSound[] = "Windows XP Hardware Fail.wav";

}  // namespace

BEGIN_MESSAGE_MAP(CModePage, CAmplifierPage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CModePage::CModePage(CCorvaneApp* pApp, CModeSheet* pSheet, UINT uTemplateId, UINT uCaptionId,
                     int nChannel, int nMode, const SharedControls& controls)
    : CAmplifierPage(pApp, uTemplateId, uCaptionId), m_pSheet(pSheet), m_nChannel(nChannel), m_nMode(nMode), m_ids(controls),
      m_frequencyGlider(m_pController, nChannel, nMode),
      m_rateGlider(m_pController, 0, TSC_MODE_DCC),
      m_pulseDurationGlider(m_pController, nChannel, nMode)
{
}

CModePage::~CModePage() = default;

BOOL CModePage::IsCurrentClampPage() const
{
    return CQM417Controller::IsCurrentClampMode(static_cast<UINT>(m_nMode));
}

void CModePage::EnableControl(int nId, BOOL bEnable)
{
    // An id that the page's template lacks is skipped without an error.
    if (HWND control = ::GetDlgItem(m_hWnd, nId))
        ::EnableWindow(control, bEnable);
}

void CModePage::DoDataExchange(CDataExchange* dx)
{
    CAmplifierPage::DoDataExchange(dx);
    DDX_Control(dx, m_ids.holdingCheck, m_holdingCheck);
    DDX_Control(dx, m_ids.testCheck, m_testCheck);
    DDX_Control(dx, m_ids.pulse, m_pulseButton);
    DDX_Control(dx, m_ids.rateLabel, m_rateLabel);
    DDX_Control(dx, m_ids.oscCheck, m_oscCheck);
    DDX_Control(dx, IDC_OSC_ANIMATION, m_animation);
    DDX_Control(dx, m_ids.frequency, m_frequencyGlider);
    DDX_Control(dx, m_ids.rate, m_rateGlider);
    DDX_Control(dx, m_ids.pulseDuration, m_pulseDurationGlider);
    // m_nOscMethod is the zero-based position in the radio group that starts at oscFirst; -1
    // leaves the group with no button checked.
    DDX_Radio(dx, m_ids.oscFirst, m_nOscMethod);
}

/* ---- Hints, rules and the automatic-switching lock -------------------------------------------- */

BOOL CModePage::IsHintForPage(int nChannel, int nMode) const
{
    if (nChannel != m_nChannel && nChannel != HINT_CHANNEL_BOTH && nChannel != 3)
        return FALSE;
    // Tested before the sign check below, so these two pass whatever their values are.
    if (nMode == HINT_MODE_AUTO_SWITCH || nMode == HINT_MODE_ALL)
        return TRUE;
    // A negative mode must not reach the cast: -1 would become 4294967295.
    if (nMode < 0)
        return FALSE;
    UINT hintMode = static_cast<UINT>(nMode);
    // Families are compared, not exact modes, so a current-clamp page also hears hints for the
    // other current-clamp modes.
    return IsCurrentClampPage() ? CQM417Controller::IsCurrentClampMode(hintMode)
                                : CQM417Controller::IsVoltageClampMode(hintMode);
}

BOOL CModePage::LockForAutoSwitching()
{
    BOOL bAuto = FALSE;
    if (!m_pController->GetAutoEnable(&bAuto, m_nChannel))
        return Report(FALSE);
    // Unlocking enables each child that has an id of its own, even one the driver's rules forbid,
    // so the caller has to run UpdateControls afterwards. Static texts with the shared id -1,
    // which may read back as 0xFFFF, are left alone.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) != -1 && ::GetDlgCtrlID(child) != 0xFFFF)
            ::EnableWindow(child, !bAuto);
    }
    return bAuto;
}

void CModePage::OnUpdate(int nHint, int nChannel, int nMode)
{
    // Hints can arrive while the page has no window.
    if (!m_hWnd || !IsHintForPage(nChannel, nMode))
        return;
    // UpdateControls is skipped while the lock is on, because its enabling by the rules would undo
    // the lock.
    if (nHint == HINT_AUTO_ENABLE && !LockForAutoSwitching())
        UpdateControls();
}

void CModePage::UpdateControls()
{
    if (!::IsWindow(m_hWnd))
        return;
    UINT mode = static_cast<UINT>(m_nMode);
    // The mode is passed in and out: what the controller leaves in it becomes the page's mode,
    // which the later setters send.
    m_pController->GetModeInFamily(m_nChannel, &mode);
    m_nMode = static_cast<int>(mode);

    // Zeroed first, so that a failed read which leaves the rules untouched disables the controls
    // instead of using stray values.
    TSC_PropertyRules rules = {};
    BOOL ok = m_pController->GetPropertyRules(&rules, m_nChannel, mode);
    // ok chains the reads: after the first failure the later ones are skipped, and Report is
    // called once at the end.
    if (ok && rules.bHoldingEnable) {
        BOOL on = FALSE;
        ok = m_pController->GetHoldingEnable(&on, m_nChannel, mode);
        ReadCheck(m_ids.holdingCheck, on);
    }
    if (ok && rules.bTestSignalEnable) {
        BOOL on = FALSE;
        ok = m_pController->GetTestSignalEnable(&on, m_nChannel, mode);
        ReadCheck(m_ids.testCheck, on);
    }
    if (ok && rules.bOscKillerEnable) {
        BOOL on = FALSE;
        ok = m_pController->GetOscKillerEnable(&on, m_nChannel, mode);
        ReadCheck(m_ids.oscCheck, on);
    }
    if (ok && rules.bOscKillerMethod) {
        UINT method = 0;
        ok = m_pController->GetOscKillerMethod(&method, m_nChannel, mode);
        // A method above 1 has no radio button, so it maps to -1. The value reaches the buttons
        // only with the UpdateData(FALSE) at the end.
        m_nOscMethod = method <= 1 ? static_cast<int>(method) : -1;
    }

    // Enabling follows the rules alone: a setting that could not be read does not disable its
    // control.
    EnableControl(m_ids.holdingCheck, rules.bHoldingEnable);
    EnableControl(m_ids.testCheck, rules.bTestSignalEnable);
    EnableGlider(m_frequencyGlider, rules.bTestSignalPeriod);
    EnableGlider(m_rateGlider, rules.bSamplePeriod);
    EnableControl(m_ids.oscCheck, rules.bOscKillerEnable);
    EnableControl(m_ids.oscFirst, rules.bOscKillerMethod);
    EnableControl(m_ids.oscSecond, rules.bOscKillerMethod);
    EnableControl(m_ids.pulse, rules.bPulse);
    EnableGlider(m_pulseDurationGlider, rules.bPulseDuration);

    // The sample rate is channel 1's DCC setting: channel 2's pages do not show it.
    if (m_nChannel == 1) {
        m_rateGlider.ShowWindow(SW_HIDE);
        m_rateLabel.ShowWindow(SW_HIDE);
    }
    Report(ok);
    UpdateData(FALSE);
}

/* ---- Initialisation and activation ------------------------------------------------------------ */

BOOL CModePage::OnInitDialog()
{
    // The base call runs the data exchange that attaches the gliders to their windows, so it must
    // come before the ranges are set.
    if (!CAmplifierPage::OnInitDialog())
        return FALSE;
    EnableToolTips(TRUE);
    m_frequencyGlider.SetupRange();
    m_rateGlider.SetupRange();
    m_pulseDurationGlider.SetupRange();
    return TRUE;
}

void CModePage::OpenAlarmClip()
{
    // Hidden before opening, since an animation control shows the first frame of a clip once it is
    // opened.
    m_animation.ShowWindow(SW_HIDE);
    m_animation.Open(IDR_OSC_ANIMATION);
}

BOOL CModePage::OnSetActive()
{
    if (!CAmplifierPage::OnSetActive())
        return FALSE;
    BOOL present = FALSE;
    if (!m_pController->IsHeadstagePresent(&present, m_nChannel, FALSE))
        return m_pController->ShowError();
    // Returning FALSE refuses the activation, before the program's active channel and mode are
    // touched.
    if (!present)
        return FALSE;
    m_pApp->SetActiveChannel(m_nChannel);
    m_pApp->SetActiveMode(m_nMode);
    UINT sync = 0;
    if (!m_pController->GetAutoSyncOutput(&sync))
        return m_pController->ShowError();
    m_pController->SetAutoSyncOutput(sync);
    m_frequencyGlider.Refresh();
    m_pulseDurationGlider.Refresh();
    m_rateGlider.Refresh();
    return TRUE;
}

/* ---- Commands --------------------------------------------------------------------------------- */

BOOL CModePage::IsSwallowed(UINT uId, UINT uCode)
{
    // An id without a control on this page, such as a plain menu command, is not swallowed. The
    // animation is exempt because it is hidden outside an alarm, yet its notifications must get
    // through.
    HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(uId));
    if (!control || uId == IDC_OSC_ANIMATION)
        return FALSE;
    if (::IsWindowVisible(control) && ::IsWindowEnabled(control))
        return FALSE;
    // Codes 0 and 1 are a click or menu choice and an accelerator. An accelerator for a disabled
    // pulse button thus beeps and goes no further, while other notifications are dropped silently.
    if (uCode == 0 || uCode == 1)
        ::MessageBeep(MB_OK);
    return TRUE;
}

BOOL CModePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    if (IsSwallowed(id, code))
        return TRUE;
    // Menus and accelerators (no control window) act as clicks.
    if ((code == BN_CLICKED || lParam == 0) && OnSharedCommand(id))
        return TRUE;
    return CAmplifierPage::OnCommand(wParam, lParam);
}

BOOL CModePage::OnSharedCommand(UINT uId)
{
    const int id = static_cast<int>(uId);
    // The ids are run-time values that depend on the page's template, so neither a switch nor
    // message map entries could name them. FALSE passes the command on to the normal routing.
    if (id == m_ids.holdingCheck)
        OnHoldingCheck();
    else if (id == m_ids.testCheck)
        OnTestSignalCheck();
    else if (id == m_ids.pulse)
        OnPulse();
    else if (id == m_ids.oscCheck)
        OnOscCheck();
    else if (id == m_ids.oscFirst)
        OnOscMethod(0);
    else if (id == m_ids.oscSecond)
        OnOscMethod(1);
    else
        return FALSE;
    return TRUE;
}

void CModePage::OnHoldingCheck()
{
    Report(m_pController->SetHoldingEnable(IsChecked(m_ids.holdingCheck), m_nChannel, m_nMode));
}

void CModePage::OnTestSignalCheck()
{
    Report(m_pController->SetTestSignalEnable(IsChecked(m_ids.testCheck), m_nChannel, m_nMode));
}

void CModePage::OnPulse()
{
    CWaitCursor wait;
    Report(m_pController->Pulse(m_nChannel, m_nMode));
}

void CModePage::OnOscCheck()
{
    UpdateData(TRUE);
    Report(m_pController->SetOscKillerEnable(IsChecked(m_ids.oscCheck), m_nChannel, m_nMode));
}

void CModePage::OnOscMethod(UINT uMethod)
{
    // Takes the clicked button into m_nOscMethod; otherwise a later UpdateData(FALSE) could put
    // the old choice back.
    UpdateData(TRUE);
    Report(m_pController->SetOscKillerMethod(uMethod, m_nChannel, m_nMode));
}

/* ---- The oscillation alarm -------------------------------------------------------------------- */

void CModePage::StopAllDrags()
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // FromHandlePermanent gives only objects already attached to a window and NULL for the
        // rest, which the cast passes through as NULL.
        auto* glider = dynamic_cast<CGlider*>(CWnd::FromHandlePermanent(child));
        if (glider && glider->IsDragging())
            glider->StopDragging();
    }
}

BOOL CModePage::RaiseOscillationAlarm()
{
    CWaitCursor wait;
    StopAllDrags();
    // A second event restarts the five seconds.
    BOOL timer = SetTimer(kAlarmTimer, kAlarmMs) != 0;
    // Asynchronous, so the clip and the warning need not wait for the sound to end. A refused
    // sound is replaced by a beep.
    BOOL sound = ::PlaySoundA(kAlarmSound, NULL, SND_FILENAME | SND_ASYNC);
    if (!sound)
        sound = ::MessageBeep(MB_ICONWARNING);
    m_animation.ShowWindow(SW_SHOW);
    // A repeat count of -1 loops frames 0 to 43 until StopAlarm stops the clip.
    BOOL clip = m_animation.Play(0, kAlarmLastFrame, static_cast<UINT>(-1));
    // Set before the report, because an override may open a modal dialog whose message loop
    // delivers the timer. Set afterwards, the flag would stay TRUE once StopAlarm had already run.
    m_bAlarmOn = TRUE;
    BOOL reported = ReportOscillation();
    return timer && sound && clip && reported;
}

void CModePage::StopAlarm()
{
    KillTimer(kAlarmTimer);
    m_animation.Stop();
    m_animation.ShowWindow(SW_HIDE);
    m_bAlarmOn = FALSE;
}

void CModePage::OnTimer(UINT_PTR nId)
{
    if (nId == kAlarmTimer)
        StopAlarm();
    else
        Default();
}

BOOL CModePage::ReportOscillation()
{
    return TRUE;
}

BOOL CModePage::ReadMethodToReport(UINT* puMethod)
{
    if (!m_pApp->GetOscKillerWarning())
        return FALSE;
    return Report(m_pController->GetOscKillerMethod(puMethod, m_nChannel, m_nMode));
}

void CModePage::ShowOscillationWarning(const CString& text)
{
    CWnd* main = GetTopLevelParent();
    // GetLastActivePopup returns the window itself when it has no popup, so any other result means
    // that a dialog is open.
    if (!main || ::GetLastActivePopup(main->m_hWnd) != main->m_hWnd)
        return;
    OscKillerWarningInfo record = {};
    record.nHeadstage = m_nChannel;
    record.bDontTellAgain = FALSE;
    // Longer text is cut to fit, with the terminating zero kept.
    lstrcpynA(record.szText, text, sizeof record.szText);
    COscKillerWarning warning(&record, this);
    warning.DoModal();
    // The answer is inverted: a ticked "don't tell again" stores FALSE, and ReadMethodToReport
    // then stops before reading the method.
    m_pApp->SetOscKillerWarning(!record.bDontTellAgain);
}
