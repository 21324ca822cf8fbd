#pragma once
// The application object: the holder of the program-wide values and of the one controller.
// The program's main source defines the one object; each test host defines its own.
#include <windows.h>

#include "app/KeyboardFilter.h"
#include "app/QMCmdLineInfo.h"
#include "controller/DepServer.h"
#include "controller/QM417Controller.h"
#include "controller/QMDialbank.h"
#include "dialogs/SplashScreen.h"
#include "Framework.h"

class CCorvaneDlg;
#include "controller/ScopeLink.h"

// Its client part is never attached: it only keeps the default, empty update.
class CCorvaneApp : public CWinApp, public CDepClient
{
public:
    CCorvaneApp() = default;

    // The profile name under which the program keeps every setting.
    static const char* GetAppKey() { return "Corvane 417A Commander"; }

    CQM417Controller& GetController() { return m_controller; }
    CQMDialbank& GetDialbank() { return m_dialbank; }

    int GetActiveChannel() const { return m_nActiveChannel; }
    void SetActiveChannel(int nChannel) { m_nActiveChannel = nChannel; }
    int GetActiveMode() const { return m_nActiveMode; }
    void SetActiveMode(int nMode) { m_nActiveMode = nMode; }
    BOOL GetAdvancedSignals() const { return m_bAdvancedSignals; }
    // Also tells the views, which offer more or fewer scaled-output signals.
    void SetAdvancedSignals(BOOL bAdvanced);

    // ---- Start-up, shut-down and the "Settings" section.

    // Opens the amplifier, runs the main window modally, saves and closes; always FALSE, so
    // the process ends when the main window has closed.
    BOOL InitInstance() override;
    // The program's keyboard shortcuts while the main window runs.
    BOOL ProcessMessageFilter(int nCode, MSG* pMsg) override;

    // The documents application folder, where configuration files go by default.
    static CString GetDefaultConfigFolder();
    // The open amplifier's serial number and "\DIALOGFRAME": where the main window keeps its
    // placement.
    CString GetPlacementSection();
    // Opens the amplifier the members name and loads its settings.
    BOOL OpenAmplifier();
    // After a failed open: the box for the cause, and a new try per Retry. FALSE on Cancel.
    BOOL RetryOpen();
    // Asks for the Ro and Ci of an adapter cable on the channel's main input.
    BOOL CheckCustomHeadstage(int nChannel);
    void LoadSettings();
    void SaveSettings();

    const CQMCmdLineInfo& GetCommandLine() const { return m_cmdInfo; }
    const char* GetSerialNumber() const { return m_szSerialNumber; }
    void SetSerialNumber(const char* pszSerial);
    const char* GetConfigPath() const { return m_szConfigPath; }
    void SetConfigPath(const char* pszPath);
    const CString& GetDialbankId() const { return m_strDialbankId; }
    void SetDialbankId(const char* pszId) { m_strDialbankId = pszId; }
    BOOL IsDemo() const { return m_bDemo; }
    void SetDemo(BOOL bDemo) { m_bDemo = bDemo; }
    BOOL GetAlwaysOnTop() const { return m_bAlwaysOnTop; }
    void SetAlwaysOnTop(BOOL bOnTop) { m_bAlwaysOnTop = bOnTop; }
    BOOL GetAutoLaunchMonitor() const { return m_bAutoLaunchMonitor; }
    void SetAutoLaunchMonitor(BOOL bLaunch) { m_bAutoLaunchMonitor = bLaunch; }
    BOOL GetOscKillerWarning() const { return m_bOscKillerWarning; }
    void SetOscKillerWarning(BOOL bWarn) { m_bOscKillerWarning = bWarn; }
    int GetActiveScaledOutputChannel() const { return m_nActiveScaledOutputChannel; }
    void SetActiveScaledOutputChannel(int nChannel) { m_nActiveScaledOutputChannel = nChannel; }

    // Quick-select buttons 1 to 3 (index 0 to 2).
    enum { QUICK_SELECT_COUNT = 3 };
    enum QuickSelectType { QSB_NONE = 0, QSB_CONFIG_FILE = 1, QSB_PROGRAM = 2 };
    const CString& GetQuickSelectPath(int nIndex) const { return m_strQuickSelectPath[nIndex]; }
    int GetQuickSelectType(int nIndex) const { return m_nQuickSelectType[nIndex]; }
    void SetQuickSelect(int nIndex, const char* pszPath, int nType);

    BOOL IsMainWindowRunning() const { return m_bMainWindowRunning; }
    const ProgramAccelerators& GetAccelerators() const { return m_accelerators; }

    // The scope monitor program, handed the main window when it starts.
    CScopeLink& GetScopeLink() { return m_scopeLink; }
    BOOL LaunchScopeMonitor(BOOL bScaledOutput)
    {
        CWnd* main = AfxGetMainWnd();
        return m_scopeLink.Launch(main ? main->GetSafeHwnd() : NULL, bScaledOutput);
    }
    BOOL CloseScopeMonitor() { return m_scopeLink.Close(); }
    DWORD GetScopeThread() { return m_scopeLink.GetThread(); }
    void SetScopeThread(DWORD dwThread) { m_scopeLink.SetThread(dwThread); }

    // ---- Configuration files and the quick-select launcher.

    // Configuration files and the per-amplifier store (ConfigurationFiles.cpp). The name is a
    // file path when bFile is TRUE (made full from the current folder), else a serial number
    // or TSC_CONFIG_DEFAULT. Failures are shown to the user.
    BOOL LoadConfiguration(const char* pszName, BOOL bFile);
    // Saving over an existing file asks first; No saves nothing and counts as success. The
    // file is replaced only once everything has been written.
    BOOL SaveConfiguration(const char* pszName, BOOL bFile);
    // BROWSE_CHOSEN with the path (which also becomes the configuration path), else
    // BROWSE_CANCELLED.
    enum { BROWSE_CHOSEN = 1, BROWSE_CANCELLED = 2 };
    int BrowseLoadConfiguration(CWnd* pParent, CString& path);
    int BrowseSaveConfiguration(CWnd* pParent, CString& path);
    // Starts a quick-select program by its path.
    BOOL RunProgram(const char* pszPath);

private:
    int BrowseConfiguration(CWnd* pParent, CString& path, BOOL bLoad);
    // A configuration file's box: a string with the file's display name.
    int ShowFileBox(UINT uTextId, const char* pszPath, UINT uType);

    CQM417Controller m_controller;
    CScopeLink m_scopeLink{m_controller};
    CQMDialbank m_dialbank;
    int m_nActiveChannel = -1;
    int m_nActiveMode = -1;
    BOOL m_bAdvancedSignals = FALSE;

    // ---- Start-up and the "Settings" values.
    void RunMainWindow();
    void ShutDown();
    // The device-selection sheet after a failed open; IDOK when the amplifier was tried again.
    INT_PTR RunDeviceSelection();
    KeyboardFilterState GetKeyboardFilterState() const;
    // The controller's error box, with the splash taken down first.
    void ShowControllerError();
    // The amplifier's settings from a configuration file or from its store under the serial.
    BOOL LoadAmplifierSettings(const char* pszName, BOOL bFile);
    // The command line's configuration file, by the first open that asks; FALSE when there is
    // none, it was tried before, or it could not be loaded (its box shown).
    BOOL LoadCommandLineConfiguration();
    // The amplifier's settings stored under its serial number.
    BOOL SaveAmplifierSettings(const char* pszSerial);
    // The Ro and Ci of an adapter cable, asked of the user; FALSE leaves them as they were.
    BOOL AskCustomHeadstageValues(int nChannel, double* pdRo, double* pdCi);

    CSplashScreen m_splash;
    CString m_strDialbankId;
    char m_szSerialNumber[SERIAL_NUMBER_SIZE] = "";
    char m_szConfigPath[MAX_PATH] = "";
    BOOL m_bDemo = FALSE;
    BOOL m_bAlwaysOnTop = FALSE;
    BOOL m_bAutoLaunchMonitor = TRUE;
    BOOL m_bOscKillerWarning = TRUE;
    CQMCmdLineInfo m_cmdInfo;
    CString m_strQuickSelectPath[QUICK_SELECT_COUNT];
    int m_nQuickSelectType[QUICK_SELECT_COUNT] = {QSB_NONE, QSB_NONE, QSB_NONE};
    int m_nActiveScaledOutputChannel = 0;
    BOOL m_bMainWindowRunning = FALSE;
    CCorvaneDlg* m_pMainDlg = NULL;   // while it runs
    // The command line's demo switch and serial number are applied by the first open only, its
    // configuration file by the first open that gets as far as loading settings.
    BOOL m_bCommandLineApplied = FALSE;
    BOOL m_bConfigFileTried = FALSE;
    CString m_strLoadedConfigFile;   // its full path while its settings are in force
    ProgramAccelerators m_accelerators;
};

// The one application object; NULL outside its lifetime.
inline CCorvaneApp* GetCorvaneApp()
{
    return dynamic_cast<CCorvaneApp*>(AfxGetApp());
}
