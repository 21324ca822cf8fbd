/*
 * Builds and rebuilds the main window around the amplifier. OnInitDialog sets up what lasts for
 * the window's life, then calls RebuildWindow, which returns the window to full size, recreates
 * the mode and scaled-output sheets and refreshes every display from the controller. The same
 * routine can run again later, guarded by m_nRebuilding. The sheets find their places from two
 * marker lines in the dialog, so scrolling and size have to be reset before they are placed. The
 * layout is saved as the window is destroyed.
 */
#include "mainwindow/CorvaneDlg.h"

#include <cstdio>

#include "app/CorvaneApp.h"
#include "sheets/ModeSheet.h"
#include "sheets/OptionsSheet.h"
#include "Profile.h"
#include "controller/QM417Controller.h"
#include "sheets/ScldOutputSheet.h"
#include "sheets/SelectDeviceSheet.h"
#include "resource.h"

namespace {

// The toolbar's icons that never change; 132 and 133 follow the size state and Always On Top.
const struct
{
    int nButton;
    UINT nIcon;
} kToolbarIcons[] = {
    {IDC_LOAD_CONFIG, IDI_LOAD_CONFIG},       {IDC_SAVE_CONFIG, IDI_SAVE_CONFIG},
    {IDC_RESET_DEFAULTS, IDI_RESET_DEFAULTS}, {IDC_SELECT_DEVICE, IDI_SELECT_DEVICE},
    {IDC_CONFIG_DIALBANK, IDI_CONFIG_DIALBANK}, {IDC_AUDIO_OPTIONS, IDI_AUDIO_OPTIONS},
    {IDC_OPTIONS, IDI_OPTIONS},               {IDC_MONITOR_SCOPE, IDI_MONITOR_SCOPE},
    {IDC_HELP_MANUAL, IDI_HELP_MANUAL},
};

// The headstage resistance: three significant digits, in megohms or below.
NumberFormat RoFormat()
{
    NumberFormat format = {};
    format.lfNumber = NumberFont("MS Sans Serif", 80, FW_NORMAL);
    format.lfUnits = NumberFont("Symbol", 100, FW_NORMAL);
    format.nSigDigits = 3;
    format.uMaxDecimals = 2;
    format.nUnits = UNITS_OHM;
    format.fixedPrefix = SI_MEGA;
    return format;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGroupFrame, CStatic)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The frame's inside takes the button face; the controls standing on it are left out, so that
// erasing the frame never paints over a meter.
BOOL CGroupFrame::OnEraseBkgnd(CDC* pDC)
{
    RECT client;
    GetClientRect(&client);
    HWND hParent = ::GetParent(m_hWnd);
    // Each visible sibling's rectangle is moved into the frame's coordinates and cut out of the
    // clip region, so the fill that follows cannot touch it. Siblings lying elsewhere cost
    // nothing, as their rectangles miss the frame.
    for (HWND hSibling = ::GetWindow(hParent, GW_CHILD); hSibling != NULL;
         hSibling = ::GetWindow(hSibling, GW_HWNDNEXT)) {
        if (hSibling == m_hWnd || !::IsWindowVisible(hSibling))
            continue;
        RECT sibling;
        ::GetWindowRect(hSibling, &sibling);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&sibling), 2);
        ::ExcludeClipRect(*pDC, sibling.left, sibling.top, sibling.right, sibling.bottom);
    }
    ::FillRect(*pDC, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    // Tells Windows that the background is done, so no default erase follows.
    return TRUE;
}

// The two total-resistance entries are ranges of one id because a range handler receives the id,
// which lets one method serve both channels.
BEGIN_MESSAGE_MAP(CCorvaneDlg, CDialog)
    ON_BN_CLICKED(IDC_RESIZE_WINDOW, OnResizeWindow)
    ON_BN_CLICKED(IDC_ALWAYS_ON_TOP, OnAlwaysOnTop)
    ON_BN_CLICKED(IDC_LOAD_CONFIG, OnLoadConfig)
    ON_BN_CLICKED(IDC_SAVE_CONFIG, OnSaveConfig)
    ON_BN_CLICKED(IDC_RESET_DEFAULTS, OnResetDefaults)
    ON_BN_CLICKED(IDC_SELECT_DEVICE, OnSelectDevice)
    ON_BN_CLICKED(IDC_CONFIG_DIALBANK, OnConfigDialbank)
    ON_BN_CLICKED(IDC_AUDIO_OPTIONS, OnAudioOptions)
    ON_BN_CLICKED(IDC_OPTIONS, OnOptions)
    ON_BN_CLICKED(IDC_MONITOR_SCOPE, OnMonitorScope)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_QUICK_SELECT_1, IDC_QUICK_SELECT_3, OnQuickSelect)
    ON_BN_CLICKED(IDC_HELP_MANUAL, OnHelpManual)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXTERNAL_MODE_1, IDC_EXTERNAL_MODE_2, OnExternalMode)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_MODE_1_IZERO, IDC_MODE_2_TEVC, OnModeRadio)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TOTAL_RESISTANCE_1, IDC_TOTAL_RESISTANCE_1, OnTotalResistance)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TOTAL_RESISTANCE_2, IDC_TOTAL_RESISTANCE_2, OnTotalResistance)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
    ON_WM_DROPFILES()
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipText)
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_HELP, OnHelp)
    ON_REGISTERED_MESSAGE(g_uScopeCloseMessage, OnScopeClosed)
END_MESSAGE_MAP()

CCorvaneDlg::CCorvaneDlg(CCorvaneApp* pApp, CWnd* pParent)
    : CDialog(IDD_CORVANE_DIALOG, pParent),
      m_hIcon(pApp->LoadIcon(IDR_MAINFRAME)),
      m_pApp(pApp),
      m_pController(&pApp->GetController()),
      m_pSelectDeviceSheet(new CSelectDeviceSheet(pApp, this)),
      m_pModeSheet(new CModeSheet(pApp, this)),
      m_pScaledOutputSheet(new CScldOutputSheet(pApp, this)),
      m_pOptionsSheet(new COptionsSheet(pApp, this)),
      m_meter0(m_pController, 0),
      m_meter1(m_pController, 1),
      m_meter2(m_pController, 2),
      m_meter3(m_pController, 3),
      m_meters{&m_meter0, &m_meter1, &m_meter2, &m_meter3},
      m_poll(*m_pController, *this, &pApp->GetScopeLink())
{
    // Matched by the Detach in the destructor; the controller must not keep this window beyond its
    // life.
    m_pController->Attach(this);
}

CCorvaneDlg::~CCorvaneDlg()
{
    // Detached first, so the controller no longer knows the window while it is torn down. The
    // window is destroyed here, while this class is still whole, so that OnDestroy can still save
    // the layout.
    m_pController->Detach(this);
    if (m_hWnd != NULL)
        DestroyWindow();
    // The pages' gliders store their sensitivities as they go.
    CProfileKeyBatch keys(CCorvaneApp::GetAppKey());
    // Reset by hand while the key batch above is in scope; left to the member destructors, the
    // sheets would go after the batch had closed.
    m_pModeSheet.reset();
    m_pScaledOutputSheet.reset();
}

void CCorvaneDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // An id's place in this list is its index in m_buttons, so the order must match the use of
    // that array.
    static const int kButtonIds[BUTTON_COUNT] = {
        IDC_RESIZE_WINDOW, IDC_ALWAYS_ON_TOP, IDC_LOAD_CONFIG, IDC_SAVE_CONFIG,
        IDC_RESET_DEFAULTS, IDC_SELECT_DEVICE, IDC_CONFIG_DIALBANK, IDC_AUDIO_OPTIONS,
        IDC_OPTIONS, IDC_MONITOR_SCOPE, IDC_QUICK_SELECT_1, IDC_QUICK_SELECT_2,
        IDC_QUICK_SELECT_3, IDC_HELP_MANUAL, IDC_TOTAL_RESISTANCE_1, IDC_TOTAL_RESISTANCE_2};
    for (int i = 0; i < BUTTON_COUNT; ++i)
        DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
    DDX_Control(pDX, IDC_RO_1, m_ro[0]);
    DDX_Control(pDX, IDC_RO_2, m_ro[1]);
    // Labels and units alternate: meter i has its label at 2 * i and its units at 2 * i + 1, which
    // OnInitDialog relies on.
    static const int kUnitIds[8] = {IDC_METER_0_LABEL, IDC_METER_0_UNITS, IDC_METER_1_LABEL,
                                    IDC_METER_1_UNITS, IDC_METER_2_LABEL, IDC_METER_2_UNITS,
                                    IDC_METER_3_LABEL, IDC_METER_3_UNITS};
    for (int i = 0; i < 8; ++i)
        DDX_Control(pDX, kUnitIds[i], m_meterUnits[i]);
    static const int kMeterIds[4] = {IDC_METER_0, IDC_METER_1, IDC_METER_2, IDC_METER_3};
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, kMeterIds[i], *m_meters[i]);
    DDX_Control(pDX, IDC_NO_HEADSTAGE, m_noHeadstage);
    DDX_Control(pDX, IDC_GROUP_FRAME_1, m_groupFrames[0]);
    DDX_Control(pDX, IDC_GROUP_FRAME_2, m_groupFrames[1]);
    // Exchanged on every poll: through the attached check boxes, as a look-up by id lists all
    // the window's children each time.
    DDX_Control(pDX, IDC_EXTERNAL_MODE_1, m_externalModeBoxes[0]);
    DDX_Control(pDX, IDC_EXTERNAL_MODE_2, m_externalModeBoxes[1]);
    // Pairs each check box with its member by index. Saving copies box to member, otherwise member
    // to box; a box not yet attached is skipped.
    BOOL* const members[2] = {&m_bExternalMode1, &m_bExternalMode2};
    for (int i = 0; i < 2; ++i) {
        CButton& box = m_externalModeBoxes[i];
        if (box.m_hWnd == NULL)
            continue;
        if (pDX->m_bSaveAndValidate)
            *members[i] = box.GetCheck() == BST_CHECKED;
        else
            box.SetCheck(*members[i] ? BST_CHECKED : BST_UNCHECKED);
    }
}

BOOL CCorvaneDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Taken before any saved layout is applied: RebuildWindow goes back to this size each time
    // before it places the sheets.
    GetWindowRect(&m_fullRect);
    m_customRect = m_fullRect;
    m_nHScrollPos = m_nVScrollPos = 0;

    DragAcceptFiles(TRUE);
    SetIcon(m_hIcon, TRUE);
    EnableToolTips(TRUE);

    CreateWarningFont();
    // The control does not own its font, so the font is a member and not a local.
    m_noHeadstage.SetFont(&m_warningFont);

    for (CRfWnd& ro : m_ro)
        ro.SetFormat(RoFormat());
    // Each meter is given its own two text windows: meter 1 gets entries 2 and 3.
    for (int i = 0; i < 4; ++i) {
        CMeterUnitsWnd& label = m_meterUnits[2 * i];
        CMeterUnitsWnd& units = m_meterUnits[2 * i + 1];
        label.Init(TRUE, FALSE);
        units.Init(FALSE, TRUE);
        m_meters[i]->Init(&label, &units);
    }
    for (const auto& icon : kToolbarIcons)
        SetButtonIcon(icon.nButton, icon.nIcon);

    // The Dialbank panel reports to this window; its error shows as a disabled button.
    CQMDialbank& dialbank = m_pApp->GetDialbank();
    // Set before Open, so that the panel has a window to report to from the start.
    dialbank.SetClientWindow(m_hWnd);
    int nError = 0;
    dialbank.Open(&nError, m_pApp->GetDialbankId());
    char szPort[64] = {};
    dialbank.GetPort(szPort, CDialbankInterface::GetPortNameLength() + 1);
    // The port read back replaces the stored id that Open was given.
    m_pApp->SetDialbankId(szPort);

    // Comes after the Dialbank has been opened, because the rebuild also updates its button.
    RebuildWindow(TRUE, TRUE);

    // HVIC is set again through its button, so that the whole window follows it.
    UINT uMode = TSC_MODE_IZERO;
    // Only the second channel is checked. It is taken to ICLAMP first, so that the button's
    // handling starts from a mode other than HVIC; the button runs even if that step failed.
    if (m_pController->GetMode(1, &uMode) && uMode == TSC_MODE_HVIC) {
        if (!m_pController->SetMode(1, TSC_MODE_ICLAMP))
            m_pController->ShowError();
        RunModeButton(IDC_MODE_2_HVIC);
    }

    // Set last: until then the two active-page getters return NULL, so nobody reaches a page of a
    // half-built window.
    m_bInitialised = TRUE;
    return TRUE;
}

void CCorvaneDlg::CreateWarningFont()
{
    LOGFONTA font = {};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "MS Sans Serif");
    font.lfWeight = 300;
    font.lfCharSet = DEFAULT_CHARSET;
    // 16 points on this window's screen.
    HDC hDC = GetDC();
    // Counted in tenths of a point, 720 to the inch: at 96 dots per inch, 160 * 96 / 720 gives 21
    // pixels. The minus sign asks for the height of the characters without the internal leading.
    font.lfHeight = -::MulDiv(160, ::GetDeviceCaps(hDC, LOGPIXELSY), 720);
    ReleaseDC(hDC);
    m_warningFont.CreateFontIndirect(&font);
}

void CCorvaneDlg::SetButtonIcon(int nButton, UINT nIcon)
{
    // Shared icons live as long as the program and are never destroyed.
    HICON hIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIcon),
                                                  IMAGE_ICON, 16, 16, LR_SHARED));
    SendDlgItemMessage(nButton, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon));
}

// Returns FALSE without touching anything when a rebuild is already running or the mode sheet is
// gone.
BOOL CCorvaneDlg::RebuildWindow(BOOL bReconnectTelegraph, BOOL bRestoreLayout)
{
    // A rebuild inside a rebuild would destroy pages whose code is still running.
    if (m_nRebuilding > 0 || !m_pModeSheet)
        return FALSE;
    // No return may come between this and the decrement at the end, or every later rebuild would
    // be refused.
    ++m_nRebuilding;

    // PlaceSheets measures the marker lines where they stand and takes the width and height from
    // the client area, so a scrolled or shrunken window would misplace the sheets.
    ScrollToOrigin();
    SetWindowPos(NULL, 0, 0, m_fullRect.right - m_fullRect.left, m_fullRect.bottom - m_fullRect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
    PlaceSheets();

    m_poll.Start();
    UpdateRoDisplay(0);
    UpdateRoDisplay(1);
    UpdateTitle();
    UpdateDialbankButton();
    UpdateQuickSelectButtons();
    UpdateHeadstageGroups();
    m_poll.Reset();
    UpdateModeRadios();
    UpdateExternalModeCaption(0);
    UpdateExternalModeCaption(1);
    SetAlwaysOnTop(m_pApp->GetAlwaysOnTop());

    if (bRestoreLayout) {
        RestoreLayout();
        ClampRestoredLayout();
        // Scroll positions mean something only for a custom size; for the other states they are
        // dropped before the scroll bars are updated.
        if (m_nSizeState != SIZE_CUSTOM)
            m_nHScrollPos = m_nVScrollPos = 0;
        UpdateScrollBars(TRUE);
        // A window that needs scroll bars counts as custom whatever state was restored, and its
        // present rectangle becomes the custom one. The scroll position can be applied only now
        // that the bars are set up.
        if (ShowsScrollBar()) {
            GetWindowRect(&m_customRect);
            m_nSizeState = SIZE_CUSTOM;
            ScrollToSavedPosition();
        }
        ApplySizeState();
    }

    // A new device or new headstages: clients subscribe again, with the serial number now open.
    if (bReconnectTelegraph) {
        // Cleared before the broadcast; the other way round, clients that answer it could be wiped
        // out again.
        m_pController->ClearTelegraphClients();
        m_pController->BroadcastReconnect();
    } else {
        // The clients keep their subscriptions and are only told about both channels.
        m_pController->TelegraphChanged(0);
        m_pController->TelegraphChanged(1);
    }
    --m_nRebuilding;
    return TRUE;
}

// The mode sheet fills the client area's width between line 1199 and line 2292, the
// scaled-output sheet the rest below.
void CCorvaneDlg::PlaceSheets()
{
    RECT client, modeLine, outputLine;
    GetClientRect(&client);
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LINE_MODE_SHEET), &modeLine);
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LINE_OUTPUT_SHEET), &outputLine);
    // The lines were measured in screen coordinates, while the sheets are placed in this window's
    // own.
    ScreenToClient(&modeLine);
    ScreenToClient(&outputLine);

    // The gliders of the old pages store their sensitivities, those of the new ones read them.
    CProfileKeyBatch keys(CCorvaneApp::GetAppKey());
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE;
    if (m_pModeSheet->IsCreated())
        m_pModeSheet->DestroyWindow();
    // The sheet starts 6 pixels above its line and ends at the bottom of the output line: with the
    // lines at 100 and 302, it gets top 94 and height 208. If Create fails, the area stays empty
    // and the rebuild goes on.
    if (m_pModeSheet->Create(this, dwStyle, 0))
        m_pModeSheet->MoveWindow(client.left, modeLine.top - 6, client.right - client.left,
                                 outputLine.bottom - (modeLine.top - 6), TRUE);
    if (m_pScaledOutputSheet->ArePagesCreated())
        m_pScaledOutputSheet->DestroyWindow();
    if (m_pScaledOutputSheet->Create(this, dwStyle, 0))
        m_pScaledOutputSheet->MoveWindow(client.left, outputLine.top, client.right - client.left,
                                         client.bottom - outputLine.top, TRUE);
}

void CCorvaneDlg::UpdateRoDisplay(int nChannel)
{
    double dRo = 0.0;
    // On failure the number already shown stays.
    if (!m_pController->GetRf(&dRo, nChannel, FALSE)) {
        m_pController->ShowError();
        return;
    }
    m_ro[nChannel].SetValue(dRo);
    m_ro[nChannel].Invalidate();
}

void CCorvaneDlg::UpdateTitle()
{
    // A title that has been set wins, and the amplifier is then not asked at all.
    if (!m_title.IsEmpty()) {
        SetWindowText(m_title);
        return;
    }
    BOOL bDemo = FALSE;
    char szSerial[16] = {};
    BOOL bOk = m_pController->IsDemo(&bDemo);
    // A demo has no serial number to fetch. If IsDemo itself fails, bDemo stays FALSE unless the
    // call changed it and the serial number is still tried; both results lead to at most one error
    // box, and a caption is set in any case.
    if (!bDemo)
        bOk = m_pController->GetSerialNumber(szSerial, sizeof szSerial) && bOk;
    if (!bOk)
        m_pController->ShowError();
    char szCaption[64];
    if (bDemo)
        std::snprintf(szCaption, sizeof szCaption, "Corvane 417A ( Demo )");
    else
        std::snprintf(szCaption, sizeof szCaption, "Corvane 417A ( %s )", szSerial);
    SetWindowText(szCaption);
}

void CCorvaneDlg::SetAlwaysOnTop(BOOL bOn)
{
    ::SetWindowPos(m_hWnd, bOn ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetButtonIcon(IDC_ALWAYS_ON_TOP, bOn ? IDI_ON_TOP : IDI_NOT_ON_TOP);
    // Window order, icon and stored setting change together here. RebuildWindow passes the stored
    // setting back in, so the icon cannot drift from it.
    m_pApp->SetAlwaysOnTop(bOn);
}

CWnd* CCorvaneDlg::GetActiveModePage() const
{
    // Callers must expect NULL: before OnInitDialog has finished, and whenever the sheet has no
    // window, as between destroying and recreating it in PlaceSheets.
    if (!m_bInitialised || !m_pModeSheet || !m_pModeSheet->IsCreated() || m_pModeSheet->m_hWnd == NULL)
        return NULL;
    return m_pModeSheet->GetActivePage();
}

CWnd* CCorvaneDlg::GetActiveScaledOutputPage() const
{
    if (!m_bInitialised || !m_pScaledOutputSheet || m_pScaledOutputSheet->m_hWnd == NULL)
        return NULL;
    return m_pScaledOutputSheet->GetActiveOutputPage();
}

BOOL CCorvaneDlg::IsOptionsSheetOpen() const
{
    // A handle alone is not enough; the window behind it must still exist.
    return m_pOptionsSheet && m_pOptionsSheet->m_hWnd != NULL && m_pOptionsSheet->IsWindow();
}

void CCorvaneDlg::OnClose()
{
    // The close box, Alt+F4 and the system menu: the one way out.
    EndDialog(IDCANCEL);
}

void CCorvaneDlg::OnDestroy()
{
    // Saved before the base handling, while the window still has its size and position.
    SaveLayout();
    CDialog::OnDestroy();
}

HBRUSH CCorvaneDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Only the text colour of the missing-headstage notice changes; the brush remains the one from
    // the base class.
    if (pWnd != NULL && pWnd->GetDlgCtrlID() == IDC_NO_HEADSTAGE)
        pDC->SetTextColor(RGB(160, 160, 160));
    return hBrush;
}
