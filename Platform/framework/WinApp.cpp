/*
 * Keeps the one application object that the framework's free functions consult and supplies its
 * default behaviour. The constructor registers the object in g_app, from which the main window,
 * the module handles and the message box title are then found. The lookups have fallbacks for when
 * no object exists. Resources come from the module set with AfxSetResourceHandle, else from the
 * application's own.
 */
#include "WinApp.h"

#include "ModalLoop.h"
#include "WndMaps.h"

#include <stdlib.h>
#include <string.h>

namespace {

CWinApp* g_app = NULL;
HINSTANCE g_resources = NULL;

}  // namespace

void CCommandLineInfo::ParseParam(const char*, BOOL, BOOL) {}

CWinApp::CWinApp(const char* appName)
    : m_pMainWnd(NULL), m_hInstance(NULL), m_pszAppName(NULL), m_pszRegistryKey(NULL),
      m_lpCmdLine(""), m_nCmdShow(SW_SHOWNORMAL), m_appName(), m_registryKey()
{
    g_app = this;
    if (appName) {
        lstrcpynA(m_appName, appName, sizeof m_appName);
    } else {
        // The program file's base name, as the title of its message boxes.
        char path[MAX_PATH] = "";
        GetModuleFileNameA(NULL, path, sizeof path);
        const char* name = strrchr(path, '\\');
        // "C:\Tools\Edit.exe" gives "Edit.exe" here and "Edit" once the last dot is cut; a name
        // too long for the buffer is shortened.
        lstrcpynA(m_appName, name ? name + 1 : path, sizeof m_appName);
        char* dot = strrchr(m_appName, '.');
        if (dot)
            *dot = '\0';
    }
    m_pszAppName = m_appName;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = NULL;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

int CWinApp::Run()
{
    WPARAM quitCode = 0;
    // The condition never ends the loop, so only quitting does.
    fw::RunModalLoop([] { return false; }, &quitCode);
    int result = ExitInstance();
    // A nonzero ExitInstance result replaces the quit code: 0 with quit code 3 gives 3, but 5 with
    // 3 gives 5.
    return result ? result : static_cast<int>(quitCode);
}

BOOL CWinApp::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWinApp::ProcessMessageFilter(int, MSG* msg)
{
    // Messages with a window are left alone, and so is one already in pre-translation, which would
    // otherwise be handled twice.
    if (msg && msg->hwnd == NULL && !fw::IsBeingPreTranslated(msg))
        return PreTranslateMessage(msg);
    return FALSE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    // Argument 0 is the program. "/x file" gives ("x", TRUE, FALSE), then ("file", FALSE, TRUE).
    for (int i = 1; i < __argc; ++i) {
        const char* param = __argv[i];
        BOOL isFlag = param[0] == '/' || param[0] == '-';
        info.ParseParam(isFlag ? param + 1 : param, isFlag, i + 1 == __argc);
    }
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return LoadIcon(MAKEINTRESOURCEA(id));
}

HICON CWinApp::LoadIcon(const char* name) const
{
    return ::LoadIconA(AfxGetResourceHandle(), name);
}

void CWinApp::SetRegistryKey(const char* key)
{
    lstrcpynA(m_registryKey, key ? key : "", sizeof m_registryKey);
    m_pszRegistryKey = m_registryKey;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : NULL;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : GetModuleHandleA(NULL);
}

HINSTANCE AfxGetResourceHandle()
{
    return g_resources ? g_resources : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resources)
{
    g_resources = resources;
}

const char* AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName : "";
}

int AfxMessageBox(const char* text, UINT type, UINT)
{
    HWND owner = NULL;
    CWnd* main = AfxGetMainWnd();
    // With no live main window the box is shown without an owner.
    if (main && ::IsWindow(main->m_hWnd))
        owner = fw::TopModalWindow(main->m_hWnd);
    return ::MessageBoxA(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId);
}
