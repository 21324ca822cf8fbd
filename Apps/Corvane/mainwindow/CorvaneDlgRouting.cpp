// Messages from outside the window's own controls: the telegraph requests of acquisition
// programs go to the controller; the Dialbank's knob turns go to the active pages, and its button
// presses become clicks of this window's buttons, emulated keys, or go to the active pages. Any
// process can send these messages, so nothing here trusts a parameter beyond its range and
// nothing reads through one.
#include "mainwindow/CorvaneDlg.h"

#include "app/CorvaneApp.h"
#include "sheets/ModeSheet.h"
#include "controller/QM417Controller.h"
#include "controller/RegisteredMessages.h"
#include "sheets/ScldOutputSheet.h"
#include "resource.h"

namespace {

const char kNoDialbankPort[] = "(None)";

// The four client messages of the telegraph and the controller's handler of each. Client
// windows and ids come from other processes: the handlers check them.
struct TelegraphRoute
{
    UINT (*message)();
    BOOL (*handle)(CQM417Controller& controller, WPARAM wParam, LPARAM lParam);
};

const TelegraphRoute kTelegraphRoutes[] = {
    {CorvaneMessage::TelegraphOpen,
     [](CQM417Controller& c, WPARAM w, LPARAM l) { return c.TelegraphOpen((HWND)w, (DWORD)l); }},
    {CorvaneMessage::TelegraphClose,
     [](CQM417Controller& c, WPARAM w, LPARAM l) { return c.TelegraphClose((HWND)w, (DWORD)l); }},
    {CorvaneMessage::TelegraphRequest,
     [](CQM417Controller& c, WPARAM w, LPARAM l) { return c.TelegraphRequest((HWND)w, (DWORD)l); }},
    {CorvaneMessage::TelegraphScan,
     [](CQM417Controller& c, WPARAM w, LPARAM) { return c.TelegraphScan((HWND)w); }},
};

// What a Dialbank button function does. A function not in the table is forwarded.
enum class PanelAction
{
    Forward,        // the message as received, to the active mode page, then the scaled-output page
    SelectChannel,  // the mode sheet shows the channel's present mode (target: the channel)
    Control,        // a space key of the same direction to this window's control
    SelectOutput,   // the scaled-output sheet shows the output's page (target: the output)
    Modifier,       // the thread's keyboard state holds the key down while pressed
    FocusKey,       // the key message to the focused window
    WindowCommand,  // on release only, the system command to this window
};

struct PanelButtonRoute
{
    int function;
    PanelAction action;
    int target[2];   // per active channel; 0 does nothing
    // Its effect lasts while the panel button is held (a modifier, a clearing current): released
    // when the panel is lost.
    bool held;
};

constexpr PanelButtonRoute Both(int function, PanelAction action, int target, bool held = false)
{
    return {function, action, {target, target}, held};
}

const PanelButtonRoute kPanelButtons[] = {
    Both(100, PanelAction::SelectChannel, 0),
    Both(101, PanelAction::SelectChannel, 1),
    {102, PanelAction::Control, {IDC_MODE_1_IZERO, IDC_MODE_2_IZERO}, false},
    {103, PanelAction::Control, {IDC_MODE_1_ICLAMP, IDC_MODE_2_ICLAMP}, false},
    {104, PanelAction::Control, {IDC_MODE_1_DCC, 0}, false},
    {105, PanelAction::Control, {0, IDC_MODE_2_HVIC}, false},
    {106, PanelAction::Control, {IDC_MODE_1_DSEVC, 0}, false},
    {107, PanelAction::Control, {0, IDC_MODE_2_TEVC}, false},
    Both(108, PanelAction::Control, IDC_TOTAL_RESISTANCE_1),
    Both(109, PanelAction::Control, IDC_TOTAL_RESISTANCE_2),
    Both(110, PanelAction::Control, IDC_EXTERNAL_MODE_1),
    Both(111, PanelAction::Control, IDC_EXTERNAL_MODE_2),
    Both(126, PanelAction::Forward, 0, true),   // "Clear +"
    Both(127, PanelAction::Forward, 0, true),   // "Clear -"
    Both(130, PanelAction::SelectOutput, 0),
    Both(131, PanelAction::SelectOutput, 1),
    Both(134, PanelAction::Control, IDC_RESIZE_WINDOW),
    Both(135, PanelAction::Control, IDC_ALWAYS_ON_TOP),
    Both(136, PanelAction::Control, IDC_LOAD_CONFIG),
    Both(137, PanelAction::Control, IDC_SAVE_CONFIG),
    Both(138, PanelAction::Control, IDC_RESET_DEFAULTS),
    Both(139, PanelAction::Control, IDC_SELECT_DEVICE),
    Both(140, PanelAction::Control, IDC_CONFIG_DIALBANK),
    Both(141, PanelAction::Control, IDC_AUDIO_OPTIONS),
    Both(142, PanelAction::Control, IDC_OPTIONS),
    Both(143, PanelAction::Control, IDC_MONITOR_SCOPE),
    Both(144, PanelAction::Control, IDC_QUICK_SELECT_1),
    Both(145, PanelAction::Control, IDC_QUICK_SELECT_2),
    Both(146, PanelAction::Control, IDC_QUICK_SELECT_3),
    Both(147, PanelAction::Control, IDC_HELP_MANUAL),
    Both(148, PanelAction::Modifier, VK_SHIFT, true),
    Both(149, PanelAction::Modifier, VK_CONTROL, true),
    Both(150, PanelAction::FocusKey, VK_HOME),
    Both(151, PanelAction::FocusKey, VK_END),
    Both(152, PanelAction::FocusKey, VK_PRIOR),
    Both(153, PanelAction::FocusKey, VK_NEXT),
    Both(154, PanelAction::WindowCommand, SC_MINIMIZE),
    Both(155, PanelAction::WindowCommand, SC_RESTORE),
};

const PanelButtonRoute kForward = Both(0, PanelAction::Forward, 0);

const PanelButtonRoute& PanelButtonRouteOf(int function)
{
    for (const PanelButtonRoute& route : kPanelButtons) {
        if (route.function == function)
            return route;
    }
    return kForward;
}

// A knob or button number from the message; -1 outside 0-7, whatever the upper bits of wParam.
int PanelIndex(WPARAM wParam)
{
    return wParam < DIALBANK_CONTROL_COUNT ? static_cast<int>(wParam) : -1;
}

BOOL IsEnabledAndVisible(HWND window)
{
    return window != NULL && ::IsWindowEnabled(window) && ::IsWindowVisible(window);
}

}  // namespace

LRESULT CCorvaneDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Telegraph requests: the results go to no one; the message then takes the default way.
    for (const TelegraphRoute& route : kTelegraphRoutes) {
        if (message == route.message()) {
            route.handle(*m_pController, wParam, lParam);
            break;
        }
    }
    const CQMDialbank& dialbank = m_pApp->GetDialbank();
    if (message == dialbank.GetDisconnectMessage())
        OnDialbankDisconnect(wParam);
    else if (message == dialbank.GetKnobMessage())
        return OnDialbankKnob(message, wParam, lParam);
    else if (message == dialbank.GetButtonMessage())
        return OnDialbankButton(message, wParam, lParam);
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    if (message == WM_WINDOWPOSCHANGED && (((const WINDOWPOS*)lParam)->flags & SWP_SHOWWINDOW))
        OnWindowShown();
    return result;
}

void CCorvaneDlg::OnDialbankDisconnect(WPARAM wParam)
{
    // The notice names the lost port by an address; only the driver's own notice is believed,
    // and the name is then read from this process's own copy.
    CQMDialbank& dialbank = m_pApp->GetDialbank();
    if (!dialbank.IsOwnDisconnect(wParam))
        return;
    char port[64] = {};
    dialbank.GetPort(port, CDialbankInterface::GetPortNameLength() + 1);
    if (m_pApp->GetDialbankId() != port)
        return;
    UpdateDialbankButton();
    m_pApp->SetDialbankId(kNoDialbankPort);
    // The lost panel will send no release: end what its held buttons keep on.
    for (int nButton = 0; nButton < DIALBANK_CONTROL_COUNT; ++nButton) {
        if (m_heldPanelButtons[nButton] != 0 && PanelButtonRouteOf(m_heldPanelButtons[nButton]).held)
            RunPanelButton(dialbank.GetButtonMessage(), nButton, m_heldPanelButtons[nButton], FALSE);
        m_heldPanelButtons[nButton] = 0;
    }
}

LRESULT CCorvaneDlg::OnDialbankKnob(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A turn while a dialog of this window is open would change what that dialog stands on.
    if (PanelIndex(wParam) >= 0 && AcceptsCommands())
        ForwardToPages(message, wParam, lParam);
    return 1;
}

LRESULT CCorvaneDlg::OnDialbankButton(UINT message, WPARAM wParam, LPARAM lParam)
{
    static_assert(sizeof m_heldPanelButtons / sizeof m_heldPanelButtons[0] == DIALBANK_CONTROL_COUNT,
                  "a held function per panel button");
    const int nButton = PanelIndex(wParam);
    if (nButton < 0)
        return 1;
    const BOOL bPressed = lParam != 0;
    // While a dialog of this window is open, presses do nothing; the release of a press taken
    // before still passes, so that nothing stays held.
    if (!AcceptsCommands() && (bPressed || m_heldPanelButtons[nButton] == 0))
        return 1;
    const int nPage = CQM417Controller::IsCurrentClampMode(static_cast<UINT>(m_pApp->GetActiveMode()))
                          ? QM_DIALBANK_ICLAMP_PAGE
                          : QM_DIALBANK_VCLAMP_PAGE;
    const int nFunction = m_pApp->GetDialbank().GetButtonVariable(nPage, nButton);
    m_heldPanelButtons[nButton] = bPressed ? nFunction : 0;
    RunPanelButton(message, nButton, nFunction, bPressed);
    return 1;
}

void CCorvaneDlg::RunPanelButton(UINT message, int nButton, int nFunction, BOOL bPressed)
{
    const PanelButtonRoute& route = PanelButtonRouteOf(nFunction);
    const int nChannel = m_pApp->GetActiveChannel() == 1 ? 1 : 0;
    const int nTarget = route.target[nChannel];
    const UINT uKeyMessage = bPressed ? WM_KEYDOWN : WM_KEYUP;
    switch (route.action) {
    case PanelAction::Forward:
        ForwardToPages(message, static_cast<WPARAM>(nButton), bPressed ? 1 : 0);
        break;
    case PanelAction::SelectChannel:
        SelectChannelPage(nTarget);
        break;
    case PanelAction::Control: {
        HWND hControl = nTarget != 0 ? ::GetDlgItem(m_hWnd, nTarget) : NULL;
        if (IsEnabledAndVisible(hControl))
            ::SendMessageA(hControl, uKeyMessage, VK_SPACE, 0);
        break;
    }
    case PanelAction::SelectOutput:
        if (m_pScaledOutputSheet && m_pScaledOutputSheet->m_hWnd != NULL)
            m_pScaledOutputSheet->SelectOutputPage(nTarget);
        break;
    case PanelAction::Modifier:
        SetModifierKey(nTarget, bPressed ? 0x80 : 0);
        break;
    case PanelAction::FocusKey:
        SendKeyToFocus(uKeyMessage, nTarget, 1, 0);
        break;
    case PanelAction::WindowCommand:
        if (!bPressed)
            SendMessage(WM_SYSCOMMAND, static_cast<WPARAM>(nTarget), 0);
        break;
    }
}

void CCorvaneDlg::ForwardToPages(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pPage = GetActiveModePage())
        pPage->SendMessage(message, wParam, lParam);
    if (CWnd* pPage = GetActiveScaledOutputPage())
        pPage->SendMessage(message, wParam, lParam);
}

void CCorvaneDlg::SelectChannelPage(int nChannel)
{
    // The page still follows when the read fails, with the mode the read left.
    UINT uMode = TSC_MODE_IZERO;
    if (!m_pController->GetMode(static_cast<UINT>(nChannel), &uMode))
        m_pController->ShowError();
    if (m_pModeSheet && m_pModeSheet->IsCreated())
        m_pModeSheet->SelectMode(nChannel, static_cast<int>(uMode));
}

void CCorvaneDlg::SetModifierKey(int nVirtualKey, BYTE state)
{
    BYTE keys[256];
    if (!::GetKeyboardState(keys))
        return;
    keys[nVirtualKey & 0xFF] = state;
    ::SetKeyboardState(keys);
}

void CCorvaneDlg::SendKeyToFocus(UINT message, int nVirtualKey, int nRepeat, int nScan)
{
    HWND hFocus = ::GetFocus();
    if (IsEnabledAndVisible(hFocus))
        ::SendMessageA(hFocus, message, static_cast<WPARAM>(nVirtualKey),
                       static_cast<LPARAM>((nScan << 16) | nRepeat));
}
