/*
 * Sets up and tears down the main window and ties its controls to members. The constructor creates
 * the sheets and meters and attaches the window to the controller, so change hints can reach
 * OnUpdate until the destructor detaches it. OnInitDialog lets the base class bind the controls
 * through DoDataExchange before it records the window rectangle and calls RebuildWindow. The
 * message map leads clicks and window messages to their handlers.
 */
#include "CorvaneDlg.h"

#include <cstdio>

#include "CorvaneApp.h"
#include "ModeSheet.h"
#include "OptionsSheet.h"
#include "QM417Controller.h"
#include "ScldOutputSheet.h"
#include "SelectDeviceSheet.h"
#include "resource.h"

// Each total-resistance button has a range of a single id: OnTotalResistance is told which button
// it was, and the two ids need not be neighbours. The other ranges take in each id between their
// ends, so those ids must stay in sequence.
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
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
    ON_WM_DROPFILES()
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipText)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
    ON_MESSAGE(WM_HELP, OnHelp)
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
      m_meters{&m_meter0, &m_meter1, &m_meter2, &m_meter3}
{
    m_pController->Attach(this);
}

CCorvaneDlg::~CCorvaneDlg()
{
    // Detached first, so that no hint reaches a window that is being destroyed.
    m_pController->Detach(this);
    // Destroyed here and not left to the base class: messages sent during the destruction reach
    // this class's handlers, OnDestroy among them, only while its own destructor is still running.
    if (m_hWnd != NULL)
        DestroyWindow();
}

void CCorvaneDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The order fixes the index of each button in m_buttons: the quick-select buttons are 10 to
    // 12, the total-resistance buttons 14 and 15. A new id belongs at the end, with the array size
    // and the loop bound raised together.
    static const int kButtonIds[16] = {
        IDC_RESIZE_WINDOW, IDC_ALWAYS_ON_TOP, IDC_LOAD_CONFIG, IDC_SAVE_CONFIG,
        IDC_RESET_DEFAULTS, IDC_SELECT_DEVICE, IDC_CONFIG_DIALBANK, IDC_AUDIO_OPTIONS,
        IDC_OPTIONS, IDC_MONITOR_SCOPE, IDC_QUICK_SELECT_1, IDC_QUICK_SELECT_2,
        IDC_QUICK_SELECT_3, IDC_HELP_MANUAL, IDC_TOTAL_RESISTANCE_1, IDC_TOTAL_RESISTANCE_2};
    for (int i = 0; i < 16; ++i)
        DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
    DDX_Control(pDX, IDC_RO_1, m_ro[0]);
    DDX_Control(pDX, IDC_RO_2, m_ro[1]);
    // Label and unit windows alternate: meter n has its label at 2n and its units at 2n + 1, so
    // meter 2 uses entries 4 and 5.
    static const int kUnitIds[8] = {IDC_METER_0_LABEL, IDC_METER_0_UNITS, IDC_METER_1_LABEL,
                                    IDC_METER_1_UNITS, IDC_METER_2_LABEL, IDC_METER_2_UNITS,
                                    IDC_METER_3_LABEL, IDC_METER_3_UNITS};
    for (int i = 0; i < 8; ++i)
        DDX_Control(pDX, kUnitIds[i], m_meterUnits[i]);
    static const int kMeterIds[4] = {IDC_METER_0, IDC_METER_1, IDC_METER_2, IDC_METER_3};
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, kMeterIds[i], *m_meters[i]);
    DDX_Control(pDX, IDC_NO_HEADSTAGE, m_noHeadstage);
    // DDX_Check works on an int check state, so the flags pass through locals. When data goes to
    // the window, the flags come back unchanged; when it is read from the window, any state but
    // checked, the indeterminate one included, turns the flag off.
    int nExternal1 = m_bExternalMode1 ? BST_CHECKED : BST_UNCHECKED;
    int nExternal2 = m_bExternalMode2 ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(pDX, IDC_EXTERNAL_MODE_1, nExternal1);
    DDX_Check(pDX, IDC_EXTERNAL_MODE_2, nExternal2);
    m_bExternalMode1 = nExternal1 == BST_CHECKED;
    m_bExternalMode2 = nExternal2 == BST_CHECKED;
}

BOOL CCorvaneDlg::OnInitDialog()
{
    // Comes first because it runs DoDataExchange, which binds the control members that later steps
    // may use.
    CDialog::OnInitDialog();

    // Taken before the rebuild, so this is the size the dialog was created with; the custom
    // rectangle starts out equal to it.
    GetWindowRect(&m_fullRect);
    m_customRect = m_fullRect;
    m_nHScrollPos = m_nVScrollPos = 0;

    DragAcceptFiles(TRUE);
    SetIcon(m_hIcon, TRUE);
    EnableToolTips(TRUE);

    RebuildWindow(TRUE, TRUE);

    // Set only after the rebuild, so the flag is still FALSE for messages that arrive during the
    // set-up.
    m_bInitialised = TRUE;
    return TRUE;
}

BOOL CCorvaneDlg::RebuildWindow(BOOL bReconnectTelegraph, BOOL bRestoreLayout)
{
    (void)bReconnectTelegraph;
    (void)bRestoreLayout;
    // Rebuilds do not nest: a call made while the counter is above zero returns FALSE and does
    // nothing.
    if (m_nRebuilding > 0)
        return FALSE;
    ++m_nRebuilding;
    --m_nRebuilding;
    return TRUE;
}

CWnd* CCorvaneDlg::GetActiveModePage() const
{
    return NULL;
}

CWnd* CCorvaneDlg::GetActiveScaledOutputPage() const
{
    return NULL;
}

BOOL CCorvaneDlg::IsOptionsSheetOpen() const
{
    return FALSE;
}

void CCorvaneDlg::OnUpdate(int nHint, int nChannel, int nMode)
{
    (void)nHint;
    (void)nChannel;
    (void)nMode;
}

BOOL CCorvaneDlg::SaveLayout()
{
    return TRUE;
}

BOOL CCorvaneDlg::RestoreLayout()
{
    return TRUE;
}

void CCorvaneDlg::OnDestroy()
{
    // Runs before the base handler; the child windows still exist when WM_DESTROY arrives. The
    // result is ignored, since the destruction can no longer be stopped.
    SaveLayout();
    CDialog::OnDestroy();
}

void CCorvaneDlg::OnPaint()
{
    CDialog::OnPaint();
}

HBRUSH CCorvaneDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
