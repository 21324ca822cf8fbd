#include "WinApp.h"

#include "ModalLoop.h"
#include "WndMaps.h"

#include "Trace.h"

#include <exception>

int FwRunApplication(HINSTANCE instance, const char* commandLine, int showCommand)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine ? commandLine : "";
    app->m_nCmdShow = showCommand;

    fw::MessageFilterHook filter;
    int code = -1;
    // An escaping exception ends the program with a failure code and a trace line rather than
    // the system's crash report.
    try {
        code = app->InitInstance() ? app->Run() : app->ExitInstance();
    } catch (const std::exception& e) {
        TSU_Trace("Application failed: %s", e.what());
    } catch (...) {
        TSU_Trace("Application failed: unknown exception");
    }
    fw::DeleteTemporaryWindows();
    return code;
}
