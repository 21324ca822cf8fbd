// The error report's post on a thread of its own, while the caller's thread shows the library's
// progress dialog and keeps the caller's windows answering, so that a slow server neither
// freezes the program nor leaves the user without a way out.
#include "CommonDlgLibrary.h"
#include "ErrorReport.h"
#include "ProgressDialog.h"
#include "TsCommonDlg.h"

#include <atomic>

namespace {

const char kTitle[] = "Sending Error Report";
const char kText[] = "Sending the error report...";
const DWORD kUpdateMs = 50;   // how often the bar follows the post's stage

// What the posting thread and the waiting thread share; whichever lets go last deletes it, as a
// cancelled wait does not wait for the post to end.
struct CSendJob {
    CSendJob(const char* host, const std::string& body, size_t replyLimit)
        : host(host), body(body), replyLimit(replyLimit), done(CreateEventA(NULL, TRUE, FALSE, NULL))
    {
    }
    ~CSendJob()
    {
        if (done != NULL)
            CloseHandle(done);
    }
    void Release()
    {
        if (--owners == 0)
            delete this;
    }

    const std::string host, body;
    const size_t replyLimit;
    TCD_PostControl control;
    TCD_ReportOutcome outcome;
    HANDLE done;
    std::atomic<int> owners{2};
};

// The thread holds a reference to this module: a caller that frees the library after a cancel
// must not unload the code under it.
DWORD WINAPI PostThread(void* parameter)
{
    auto* job = static_cast<CSendJob*>(parameter);
    job->outcome = TCD_PostReport(job->host.c_str(), job->body, job->replyLimit, &job->control);
    SetEvent(job->done);
    job->Release();
    HMODULE self = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&PostThread, &self);
    FreeLibraryAndExitThread(self, 0);
}

TCD_ReportOutcome Outcome(BOOL accepted, const std::string& text)
{
    TCD_ReportOutcome outcome;
    outcome.accepted = accepted;
    outcome.text = text;
    return outcome;
}

// Handles the thread's waiting messages; FALSE once WM_QUIT has come (its code in *quitCode).
bool Pump(HWND progress, int* quitCode)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            *quitCode = (int)msg.wParam;
            return false;
        }
        if (progress != NULL && IsWindow(progress) && IsDialogMessageA(progress, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

}  // namespace

TCD_ReportOutcome TCD_SendReport(HWND parent, const char* host, const std::string& body, size_t replyLimit)
{
    auto* job = new CSendJob(host, body, replyLimit);
    HMODULE self = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, (LPCSTR)&PostThread, &self);
    HANDLE thread = job->done != NULL ? CreateThread(NULL, 0, PostThread, job, 0, NULL) : NULL;
    if (thread == NULL) {
        const DWORD error = GetLastError();
        FreeLibrary(self);
        delete job;
        return Outcome(FALSE, TCD_ErrorMessage(error));
    }
    CloseHandle(thread);

    // Hidden for the first second, as a quick post needs no dialog; the bar shows the stage.
    auto* progress = new CProgressDialog(TCD_GetLibraryModule());
    if (progress->CreateDialogWindow(parent, TPD_DISABLE_PARENT | TPD_SHOW_CANCEL, 0)) {
        progress->SetTitle(kTitle);
        progress->SetStaticText(kText);
    } else {
        delete progress;
        progress = NULL;
    }
    bool quit = false, cancelled = false;
    int quitCode = 0;
    while (MsgWaitForMultipleObjects(1, &job->done, FALSE, kUpdateMs, QS_ALLINPUT) != WAIT_OBJECT_0) {
        if (progress != NULL)
            progress->Update(job->control.Percent());
        quit = !Pump(progress != NULL ? progress->GetWindow() : NULL, &quitCode);
        cancelled = quit || (progress != NULL && progress->HasCancelled());
        if (cancelled)
            break;
    }
    if (cancelled)
        job->control.Cancel();
    const TCD_ReportOutcome outcome = cancelled ? Outcome(FALSE, TCD_NOT_SENT) : job->outcome;
    if (progress != NULL)
        progress->Close();
    job->Release();
    if (quit)
        PostQuitMessage(quitCode);   // for the caller's own loop, which must still end
    return outcome;
}
