/*
 * Runs the whole test suite inside InitInstance and keeps its result for ExitInstance to return. A
 * hook set by a test is asked first; an unset hook, or one that returns FALSE, leaves the message
 * to CWinApp.
 */
#include "TestApp.h"

#include <gtest/gtest.h>

CFrameworkTestApp theApp;

BOOL CFrameworkTestApp::InitInstance()
{
    m_result = RUN_ALL_TESTS();
    return FALSE;
}

int CFrameworkTestApp::ExitInstance()
{
    return m_result;
}

BOOL CFrameworkTestApp::PreTranslateMessage(MSG* msg)
{
    if (onPreTranslate && onPreTranslate(msg))
        return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

BOOL CFrameworkTestApp::ProcessMessageFilter(int code, MSG* msg)
{
    if (onFilter && onFilter(code, msg))
        return TRUE;
    return CWinApp::ProcessMessageFilter(code, msg);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    INITCOMMONCONTROLSEX controls = { sizeof controls, ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    return FwRunApplication(GetModuleHandleA(NULL), "", SW_SHOWNORMAL);
}
