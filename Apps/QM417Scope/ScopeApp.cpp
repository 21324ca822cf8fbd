#include "ScopeApp.h"

#include "ScopeCmdLine.h"
#include "ScopeDlg.h"

CScopeApp::CScopeApp() : CWinApp("QM417Scope")
{
    // The main thread's message queue, first thing: the control program posts its thread
    // messages as soon as this process looks idle, which can be before the first window.
    MSG msg;
    ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
}

BOOL CScopeApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_ANIMATE_CLASS | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    SetRegistryKey("Tessel");

    CScopeCmdLineInfo commandLine;
    ParseCommandLine(commandLine);

    CScopeDlg dialog(commandLine.m_serial, commandLine.m_title);
    dialog.SetLink(&m_link);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = NULL;
    // The program ends with its dialog.
    return FALSE;
}

// Thread messages come here from the framework's loops and, through the message filter, from
// the system's (message boxes).
BOOL CScopeApp::PreTranslateMessage(MSG* msg)
{
    if (m_link.OnThreadMessage(*msg))
        return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}
