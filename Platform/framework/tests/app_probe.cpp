// A program on the framework's own entry point. What it does is chosen by FW_PROBE_MODE; what
// it saw goes to the file named by FW_PROBE_OUT, one line per fact.
#include "Framework.h"
#include "test_ids.h"

#include <stdio.h>
#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace {

void Record(const std::string& line)
{
    const char* path = getenv("FW_PROBE_OUT");
    if (!path)
        return;
    // Opened for appending and closed again for each line, so the facts stay in order and those
    // already written survive a run that ends abnormally.
    FILE* out = fopen(path, "a");
    if (out) {
        fprintf(out, "%s\n", line.c_str());
        fclose(out);
    }
}

std::string Mode()
{
    const char* mode = getenv("FW_PROBE_MODE");
    return mode ? mode : "";
}

// Destroyed after the application has ended.
struct CEndMarker {
    ~CEndMarker() { Record("static destructor"); }
} g_endMarker;

class CRecordingInfo : public CCommandLineInfo {
public:
    void ParseParam(const char* param, BOOL isFlag, BOOL isLast) override
    {
        // An argument -D that is not the last one, for example, is recorded as "D|flag|-".
        Record(std::string(param) + "|" + (isFlag ? "flag" : "-") + "|" + (isLast ? "last" : "-"));
    }
};

class CClosingDialog : public CDialog {
public:
    CClosingDialog() : CDialog(IDD_PLAIN) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The timer message arrives in the dialog's modal loop and ends it there, so the run needs
        // no user.
        SetTimer(1, 20, NULL);
        return TRUE;
    }

protected:
    afx_msg void OnTimer(UINT_PTR) { EndDialog(IDOK); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CProbeApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        std::string mode = Mode();
        if (mode == "parse") {
            CRecordingInfo info;
            ParseCommandLine(info);
        } else if (mode == "dialog") {
            CClosingDialog dlg;
            Record("dialog " + std::to_string(dlg.DoModal()));
        } else if (mode == "throw") {
            // Leaves InitInstance by an exception, so the entry point has to turn it into an exit
            // code.
            throw std::runtime_error("start-up failed");
        } else if (mode == "mainwindow") {
            CWnd main;
            main.CreateEx(0, "STATIC", "main", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0);
            m_pMainWnd = &main;
            // The window is destroyed while m_pMainWnd still points to it; the peek below then
            // tells whether that alone queued a WM_QUIT.
            main.DestroyWindow();
            m_pMainWnd = NULL;
            MSG msg;
            Record(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) ? "quit queued" : "no quit");
        }
        // The modes that get here, and an unknown mode too, end without entering the main message
        // loop.
        return FALSE;
    }
};

CProbeApp theApp;

}  // namespace
