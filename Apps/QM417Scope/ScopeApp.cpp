#include "ScopeApp.h"

#include "ScopeCmdLine.h"
#include "ScopeDlg.h"

CScopeApp::CScopeApp() : CWinApp("QM417Scope")
{
}

BOOL CScopeApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_ANIMATE_CLASS | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    SetRegistryKey("Tessel");

    CScopeCmdLineInfo commandLine;
    ParseCommandLine(commandLine);

    CScopeDlg dialog(commandLine.m_serial, commandLine.m_title);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = NULL;
    // The program ends with its dialog.
    return FALSE;
}
