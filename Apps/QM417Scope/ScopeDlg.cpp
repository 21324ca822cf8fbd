// The main dialog's construction, set-up, painting, sizing and end.
#include "ScopeDlg.h"

#include <string.h>

#include "DlgLibrary.h"
#include "Profile.h"
#include "SampleRate.h"
#include "StartPosition.h"
#include "WaitIndicator.h"
#include "WindowPlacement.h"
#include "resource.h"

const char kScopeProfileName[] = "QM417Scope";

namespace {

const char kAcquisitionSection[] = "Acquisition";
const char kRateKey[] = "Rate";
const char kScopeSection[] = "Scope";
const char kFlagsKey[] = "Flags";
const char kPlacementSection[] = "DialogFrame";
const unsigned long kDefaultDisplayFlags = 0x78750A00;
// ON_REGISTERED_MESSAGE keeps a pointer to this variable, so it must live as long as the message
// map.
const UINT g_uScopeNotifyMessage = RegisterWindowMessageA(SCOPE_NOTIFY_MESSAGE);

// The device's samples are 14-bit values times 4: 10 V at full 16-bit scale, shown in a
// +-10.2 V range.
SCOPE_Trace MonitorTrace()
{
    SCOPE_Trace trace = {};
    strcpy(trace.name, " ");
    strcpy(trace.units, "V");
    trace.firstValue = 0;
    trace.stride = 1;
    trace.color = 0xFF0000;
    trace.lineWidth = 1;
    trace.heightShare = 1.0f;
    trace.yMax = 10.2f;
    trace.yMin = -10.2f;
    // The largest sample, 8191 * 4 = 32764, comes out just under 10 V, and 16384 is 5 V.
    trace.scale = 10.0f / 32768.0f;
    trace.offset = 0.0f;
    trace.fullScaleMax = 10.2f;
    trace.fullScaleMin = -10.2f;
    return trace;
}

double ReadStoredRate()
{
    double stored = kDefaultSampleRateKHz;
    // The default is assigned again on failure, so the result does not depend on what a failed
    // read leaves in stored.
    if (!TSU_GetProfileDouble(kAcquisitionSection, kRateKey, kDefaultSampleRateKHz, &stored, kScopeProfileName))
        stored = kDefaultSampleRateKHz;
    return UsableStoredRate(stored);
}

}  // namespace

BEGIN_MESSAGE_MAP(CScopeDlg, CDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_OPEN_DEVICE, OnOpenDevice)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_MESSAGE(WM_ENTERSIZEMOVE, OnEnterSizeMove)
    ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
    ON_WM_DESTROY()
    ON_COMMAND(IDC_AUTOSCALE, OnAutoscale)
    ON_COMMAND(IDC_PERSISTANCE, OnPersistance)
    ON_COMMAND(IDC_COPY, OnCopy)
    ON_COMMAND(IDC_ABOUT, OnAbout)
    ON_REGISTERED_MESSAGE(g_uScopeNotifyMessage, OnScopeNotify)
END_MESSAGE_MAP()

CScopeDlg::CScopeDlg(int serial, const char* title, CWnd* parent)
    : CDialog(IDD_QM417SCOPE_DIALOG, parent), m_serial(serial)
{
    // The template's spinner is a window class of the dialog library.
    TDM_RegisterControlClasses(AfxGetInstanceHandle());
    if (m_ring.Build(kRingBuffers, kSweepSamples))
        m_ring.ClearSamples();
    // A NULL title leaves m_title empty, which OnInitDialog takes as keeping the template's
    // caption; a long one is cut to 259 characters and still terminated.
    if (title != NULL)
        lstrcpynA(m_title, title, sizeof m_title);
    m_rate = ReadStoredRate();
    m_trace = MonitorTrace();
    m_timebase.interval = 1.0 / m_rate;
    m_timebase.count = kSweepSamples;
    m_info.nSerialNumber = -1;
    m_protocol.dSampleRate = 250.0;
    m_protocol.uSamplesPerSweep = kSweepSamples;
    m_protocol.uSweepsPerTransfer = 1;
}

CScopeDlg::~CScopeDlg()
{
    // The timer stops before the device is released so that no tick can read from a closed device.
    // After a normal run OnDestroy has done both already; the control classes go last, when no
    // window uses them.
    m_timer.Stop();
    m_device.reset();
    TDM_UnregisterControlClasses();
}

// Prepares the controls and the display only. The device is opened later, through the message that
// the first paint posts, so the window is already visible if that takes long or fails.
BOOL CScopeDlg::OnInitDialog()
{
    CWaitCursor wait;
    CDialog::OnInitDialog();
    if (m_title[0] != '\0')
        SetWindowText(m_title);

    m_sweeps = m_sweepsThisSecond = m_lastSecond = 0;
    m_icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    m_waitAnimation.SubclassDlgItem(IDC_WAIT_ANIMATION, this);
    m_waitAnimation.Open(IDR_WAIT_ANIMATION);
    const struct {
        CButton* button;
        UINT id;
        HICON icon;
    } buttons[] = {
        {&m_autoscale, IDC_AUTOSCALE, AfxGetApp()->LoadIcon(IDI_AUTOSCALE)},
        {&m_persistance, IDC_PERSISTANCE, AfxGetApp()->LoadIcon(IDI_PERSISTANCE)},
        {&m_copy, IDC_COPY, AfxGetApp()->LoadIcon(IDI_COPY)},
        {&m_about, IDC_ABOUT, ::LoadIconA(NULL, IDI_QUESTION)},
    };
    // Each button is attached to its member and switched to BS_ICON, without which it would go on
    // drawing its text instead of the icon.
    for (const auto& b : buttons) {
        b.button->SubclassDlgItem(b.id, this);
        ::SetWindowLongPtrA(b.button->m_hWnd, GWL_STYLE, b.button->GetStyle() | BS_ICON);
        b.button->SetIcon(b.icon);
    }
    SetDlgItemText(IDC_SAMPLE_RATE, "");

    // Sizes that arrive before this assignment are turned away by the NULL test in OnSize; from
    // here on they lay the dialog out.
    m_scope = ::GetDlgItem(m_hWnd, IDC_SCOPE);
    LetShiftRightClickOpenTheMenu();
    SCOPE_CheckAPIVersion(SCOPE_API_VERSION);
    // The stored rate gives the axis a scale until StartAcquisition replaces it with the rate the
    // device reports.
    SetTimebase(m_rate);
    SCOPE_ChangeMode(m_scope, 1);
    SCOPE_SetTimebases(m_scope, &m_timebase, 1);
    SCOPE_SetXAxisUnits(m_scope, "ms");
    SCOPE_SetTraces(m_scope, &m_trace, 1);
    SCOPE_SetDataBuffers(m_scope, m_ring.GetDescriptors(), NULL, NULL, NULL, kRingBuffers);
    SCOPE_SetColor(m_scope, SCOPE_COLOR_ACTIVE_PANE, SCOPE_GetColor(m_scope, SCOPE_COLOR_AXIS_BACKGROUND));
    SCOPE_FullScaleXAxis(m_scope);
    SCOPE_SetYAxisWidth(m_scope, 40);

    unsigned long flags = kDefaultDisplayFlags;
    if (!TSU_GetProfileULong(kScopeSection, kFlagsKey, kDefaultDisplayFlags, &flags, kScopeProfileName))
        flags = kDefaultDisplayFlags;
    SCOPE_SetFlags(m_scope, 1, flags);
    // Taken from the flags just given to the display, so that button and display start in
    // agreement.
    m_persistance.SetCheck((flags & SCOPE_FLAG_PERSISTENT) ? BST_CHECKED : BST_UNCHECKED);

    // With no stored place: where the program that started this one suggested.
    CWindowPlacement placement;
    if (!placement.Restore(m_hWnd, kPlacementSection, kScopeProfileName))
        MoveToStartPosition(m_hWnd);
    return TRUE;
}

void CScopeDlg::SetTimebase(double rateKHz)
{
    // Inverting kHz gives milliseconds, the unit set for the X axis: at 250 kHz a sample lasts
    // 0.004 ms and the sweep of 1024 spans 4.096 ms.
    m_timebase.interval = 1.0 / rateKHz;
    m_timebase.count = kSweepSamples;
}

// Enter does nothing; Escape and the close box end the program.
void CScopeDlg::OnOK()
{
}

BOOL CScopeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word carries the arrow code that OnRateSpinner turns into a step up or down. The
    // message still goes on to the base class afterwards.
    if (LOWORD(wParam) == IDC_RATE_SPINNER)
        OnRateSpinner(HIWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
}

void CScopeDlg::OnPaint()
{
    // Posted once, and not called from here, because opening can run a chooser or an error box,
    // whose message loops must not start in the middle of a paint.
    if (!m_painted) {
        m_painted = true;
        PostMessage(WM_OPEN_DEVICE);
    }
    if (!IsIconic()) {
        Default();
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    GetClientRect(&client);
    // The added 1 rounds an odd remainder up: a 32-pixel icon in a 37-pixel client area starts at
    // (37 - 32 + 1) / 2 = 3.
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    ::DrawIcon(dc, (client.right - cx + 1) / 2, (client.bottom - cy + 1) / 2, m_icon);
    ::EndPaint(m_hWnd, &paint);
}

LRESULT CScopeDlg::OnOpenDevice(WPARAM, LPARAM)
{
    if (m_serial == -1)
        ChooseDevice();
    else
        OpenDevice(m_serial);
    // No device means the chooser was cancelled or the opening failed, and the program ends. A
    // device that opened but did not start keeps the dialog up, and a later size change or rate
    // step tries again.
    if (!m_device)
        EndDialog(IDCANCEL);
    return 0;
}

void CScopeDlg::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (m_scope == NULL)
        return;
    LayOut(cx, cy);
    if (!m_device)
        return;
    // Minimizing stops the sweeps; restoring arrives here as another size change and starts them
    // again.
    if (type == SIZE_MINIMIZED)
        StopAcquisition();
    else if (m_inSizeMove)
        m_sizedInMove = true;
    else
        RestartFromSizing();
}

// A drag of the frame starts acquisition once it ends: a box shown from inside the drag's loop
// takes the button's release, and the loop then holds the program until another press.
LRESULT CScopeDlg::OnEnterSizeMove(WPARAM, LPARAM)
{
    m_inSizeMove = true;
    m_sizedInMove = false;
    return Default();
}

LRESULT CScopeDlg::OnExitSizeMove(WPARAM, LPARAM)
{
    // Cleared before Default so that a size change from here on is handled at once and not left
    // for a drag that has ended.
    m_inSizeMove = false;
    const LRESULT result = Default();
    if (m_sizedInMove && m_device && !IsIconic())
        RestartFromSizing();
    return result;
}

// A failure that a size change has shown is not shown again until acquisition has run: the
// device that has gone is told of once.
void CScopeDlg::RestartFromSizing()
{
    // Resizing does not interrupt running sweeps; only a stopped acquisition, after minimizing or
    // a failure, is started.
    if (m_timer.IsRunning())
        return;
    // While this is set, ShowDeviceError compares the error with m_sizingError and stays silent if
    // they match; a different error still gets its box.
    m_sizing = true;
    StartAcquisition();
    m_sizing = false;
}

// The display reaches to the client area's bottom-right corner; the sweep rate text sits on
// its bottom edge.
void CScopeDlg::LayOut(int cx, int cy)
{
    // A minimized window reports a size of 0 by 0, which would otherwise give the display a
    // negative size.
    if (cx <= 0 || cy <= 0)
        return;
    RECT scope;
    ::GetWindowRect(m_scope, &scope);
    // In client coordinates the top-left corner is also the margin to subtract: a display at (10,
    // 40) in a 600 by 400 client area becomes 590 by 360.
    ScreenToClient(&scope);
    ::SetWindowPos(m_scope, NULL, 0, 0, cx - scope.left, cy - scope.top, SWP_NOZORDER | SWP_NOMOVE);
    HWND rateText = ::GetDlgItem(m_hWnd, IDC_SWEEP_RATE);
    RECT text;
    ::GetWindowRect(rateText, &text);
    // Only the vertical place changes: a text 30 pixels high in a client area of 400 moves to y =
    // 370.
    ScreenToClient(&text);
    ::SetWindowPos(rateText, NULL, text.left, cy - (text.bottom - text.top), 0, 0,
                   SWP_NOZORDER | SWP_NOSIZE);
}

// The child windows still exist at this point, so the display's settings can be saved before
// anything is torn down. Closing the device also stops the timer, which posts to this window.
void CScopeDlg::OnDestroy()
{
    TSU_WriteProfileDouble(kAcquisitionSection, kRateKey, RoundHalfUp(m_rate), kScopeProfileName);
    SCOPE_SerializeToINI(m_scope, kScopeSection, kScopeProfileName, NULL);
    CWindowPlacement placement;
    placement.Store(m_hWnd, kPlacementSection, kScopeProfileName, FALSE);
    CloseDevice();
    Default();
    // Last: the control program may act on the notice at once.
    if (m_link != NULL)
        m_link->NotifyClosed();
}
