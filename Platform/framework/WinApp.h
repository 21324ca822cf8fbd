#pragma once
// The application object. A program defines exactly one static object of a CWinApp subclass;
// the framework's WinMain calls its InitInstance. A FALSE return ends the process with no
// message loop (ExitInstance gives the exit code); TRUE runs the message loop until WM_QUIT.
#include "CommandLineInfo.h"
#include "Wnd.h"

#include <windows.h>

class CWinApp {
public:
    explicit CWinApp(const char* appName = NULL);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop of an application whose InitInstance returned TRUE.
    virtual int Run();
    // Every message of the framework's loops comes here first, thread messages included.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Every message that passes a dialog's, message box's or menu's message filtering
    // (code MSGF_DIALOGBOX, MSGF_MENU, ...). The base hands thread messages to
    // PreTranslateMessage, since the system loops would drop them.
    virtual BOOL ProcessMessageFilter(int code, MSG* msg);

    // Calls ParseParam once per argument, a leading '/' or '-' removed and marked as a flag.
    void ParseCommandLine(CCommandLineInfo& info);
    HICON LoadIcon(UINT id) const;
    HICON LoadIcon(const char* name) const;
    // Stored only: the program's profile functions decide where settings live.
    void SetRegistryKey(const char* key);

    CWnd* m_pMainWnd;
    HINSTANCE m_hInstance;
    const char* m_pszAppName;
    const char* m_pszRegistryKey;
    const char* m_lpCmdLine;
    int m_nCmdShow;

private:
    friend int FwRunApplication(HINSTANCE, const char*, int);
    char m_appName[MAX_PATH];
    char m_registryKey[MAX_PATH];
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
const char* AfxGetAppName();
// A message box owned by the main window's last active pop-up (a dialog open over it), titled
// with the application's name.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = 0);

// The whole life of the application: what the framework's WinMain runs. Programs with an entry
// point of their own (test programs) call it themselves.
int FwRunApplication(HINSTANCE instance, const char* commandLine, int showCommand);
