// Start-up and shut-down of the program, and its keyboard filter.
#include "app/CorvaneApp.h"

#include "app/CrashReport.h"
#include "mainwindow/CorvaneDlg.h"
#include "sheets/SelectDeviceSheet.h"
#include "Trace.h"

namespace {

// The never-visible main window of the start-up: the owner of its boxes. It goes with the object.
class CStartupWindow : public CWnd
{
public:
    ~CStartupWindow() override
    {
        HWND hWnd = Detach();
        if (hWnd != NULL)
            ::DestroyWindow(hWnd);
    }

    BOOL Create()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = AfxGetInstanceHandle();
        windowClass.lpszClassName = kClassName;
        if (!::RegisterClassA(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return FALSE;
        HWND hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, kClassName,
                                      "Invisible Corvane Startup Window", 0, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL,
                                      AfxGetInstanceHandle(), NULL);
        return hWnd != NULL && Attach(hWnd);
    }

private:
    static constexpr const char* kClassName = "CorvaneStartup";
};

// The application's main window for the time an object of this lives.
class CMainWindowScope
{
public:
    CMainWindowScope(CWinApp& app, CWnd* pWindow) : m_app(app), m_pPrevious(app.m_pMainWnd)
    {
        if (pWindow != NULL && pWindow->m_hWnd != NULL)
            m_app.m_pMainWnd = pWindow;
    }
    ~CMainWindowScope() { m_app.m_pMainWnd = m_pPrevious; }
    CMainWindowScope(const CMainWindowScope&) = delete;
    CMainWindowScope& operator=(const CMainWindowScope&) = delete;

private:
    CWinApp& m_app;
    CWnd* m_pPrevious;
};

}  // namespace

BOOL CCorvaneApp::InitInstance()
{
    InstallCrashHandler();
    m_accelerators.Load(AfxGetResourceHandle());

    CStartupWindow startupWindow;
    if (!startupWindow.Create())
        TSU_Trace("The start-up window could not be created (error %lu)", ::GetLastError());
    CMainWindowScope startupScope(*this, &startupWindow);

    m_splash.Show();
    LoadSettings();
    // No box ever shows with the splash over it.
    m_cmdInfo.m_beforeBox = [this] { m_splash.Close(); };
    ParseCommandLine(m_cmdInfo);

    if (!OpenAmplifier()) {
        m_splash.Close();
        if (RunDeviceSelection() != IDOK || !RetryOpen()) {
            m_splash.Close();
            return FALSE;
        }
    }

    m_dialbank.DeclareVariables();
    // The declaration loads the knob assignments kept for the amplifier; a configuration file
    // named on the command line has the last word on them, as on the amplifier's settings.
    if (!m_strLoadedConfigFile.IsEmpty())
        m_dialbank.LoadAssignments(m_strLoadedConfigFile, GetAppKey(), TRUE);
    RunMainWindow();
    ShutDown();
    return FALSE;
}

void CCorvaneApp::RunMainWindow()
{
    CCorvaneDlg mainWindow(this);
    if (!m_cmdInfo.m_strTitle.IsEmpty())
        mainWindow.SetTitle(m_cmdInfo.m_strTitle);
    m_pMainWnd = &mainWindow;
    m_pMainDlg = &mainWindow;
    m_bMainWindowRunning = TRUE;
    m_splash.Close();
    mainWindow.DoModal();
    m_bMainWindowRunning = FALSE;
    m_pMainDlg = NULL;
    m_pMainWnd = NULL;
}

void CCorvaneApp::ShutDown()
{
    // Every scope program started here ends with this one, also one whose dialog is open.
    if (!m_scopeLink.CloseAll())
        TSU_Trace("A scope program did not end with the control program\n");
    char serial[SERIAL_NUMBER_SIZE] = "";
    if (m_controller.GetSerialNumber(serial, sizeof serial))
        SetSerialNumber(serial);
    else
        m_controller.ShowError();
    SaveAmplifierSettings(m_szSerialNumber);
    m_dialbank.Close(NULL);
    m_controller.CloseDevice();
    SaveSettings();
}

void CCorvaneApp::ShowControllerError()
{
    m_splash.Close();
    m_controller.ShowError();
}

INT_PTR CCorvaneApp::RunDeviceSelection()
{
    // Its own sheet each time, owned by the main window once that runs.
    CSelectDeviceSheet sheet(this, m_bMainWindowRunning ? m_pMainDlg : NULL);
    return sheet.DoModal();
}

KeyboardFilterState CCorvaneApp::GetKeyboardFilterState() const
{
    KeyboardFilterState state;
    if (!m_bMainWindowRunning || m_pMainDlg == NULL || m_pMainDlg->m_hWnd == NULL)
        return state;
    auto windowOf = [](const CWnd* pWnd) { return pWnd != NULL ? pWnd->m_hWnd : NULL; };
    state.hMainWindow = m_pMainDlg->m_hWnd;
    state.bOptionsSheetOpen = m_pMainDlg->IsOptionsSheetOpen();
    state.nActiveMode = m_nActiveMode;
    state.hModePage = windowOf(m_pMainDlg->GetActiveModePage());
    state.hScaledOutputPage = windowOf(m_pMainDlg->GetActiveScaledOutputPage());
    return state;
}

BOOL CCorvaneApp::ProcessMessageFilter(int nCode, MSG* pMsg)
{
    // Every message of the main window passes here (a paint and a timer each poll): the state,
    // which asks both sheets for their pages, is gathered for keys only.
    if (nCode >= 0 && pMsg != NULL && IsKeyMessage(pMsg->message) &&
        FilterProgramKeys(*pMsg, GetKeyboardFilterState(), m_accelerators))
        return TRUE;
    return CWinApp::ProcessMessageFilter(nCode, pMsg);
}
