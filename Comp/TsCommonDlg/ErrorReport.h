#pragma once
// The error report: the "Program Error" dialog that shows what will be sent and asks for contact
// details, the form it is sent as, and the post to the report server.
#include "Dialog.h"
#include "Edit.h"
#include "StaticFields.h"

#include <wininet.h>

#include <array>
#include <atomic>
#include <mutex>
#include <string>

// The texts a caller hands over, in the export's order.
enum TCD_ReportArg {
    TCD_ARG_PROGRAM, TCD_ARG_NAME, TCD_ARG_INSTITUTE, TCD_ARG_EMAIL, TCD_ARG_PHONE, TCD_ARG_VERSION,
    TCD_ARG_SYSTEM, TCD_ARG_ERROR, TCD_ARG_COMMENTS, TCD_ARG_FIRST_LINE, TCD_REPORT_ARG_COUNT
};

// The form's fields, in the order they are sent.
const int TCD_REPORT_FIELD_COUNT = 9;
typedef std::array<std::string, TCD_REPORT_FIELD_COUNT> TCD_ReportFields;

// The form body: "Name=...&Institute=...", each value URL-encoded, at most 3999 characters.
// What does not fit is cut from the end of the caller's read-only texts, on whole characters
// and marked " [cut]": first the program name and version, down to 100 characters each, then
// the error report and the system description, each to its share of what is left (a shorter
// one keeps all of itself); FALSE, with the longest of the user's texts in *tooLong, when the
// user's fields alone do not fit.
bool TCD_ReportFormBody(const TCD_ReportFields& fields, std::string* body, int* tooLong = nullptr);

struct TCD_ReportOutcome {
    BOOL accepted = FALSE;
    std::string text;   // the server's reply, or what went wrong
};

// A post's stage and its cancellation, shared by the thread that posts and the one that waits.
class TCD_PostControl {
public:
    TCD_PostControl() = default;
    TCD_PostControl(const TCD_PostControl&) = delete;
    TCD_PostControl& operator=(const TCD_PostControl&) = delete;
    ~TCD_PostControl() { Close(); }

    // How far the post has come, 0 to 100.
    int Percent() const { return m_percent; }
    void SetPercent(int percent) { m_percent = percent; }
    // Takes the post's internet session; FALSE, with the session closed, once cancelled.
    bool Own(HINTERNET session);
    bool Cancelled() const { return m_cancelled; }
    // Closes the session, so that the post's later calls fail at once. (Wine lets a call that
    // already waits on the server wait on; the cancelled wait does not wait for it.)
    void Cancel();
    // Closes the session once (the post's end, or a cancel).
    void Close();

private:
    std::atomic<int> m_percent{0};
    std::atomic<bool> m_cancelled{false};
    std::mutex m_lock;
    HINTERNET m_session = NULL;
};

// Posts the body to the host's report page and reads at most `replyLimit` bytes of the reply.
// A server that does not take the connection within the connect time limit, a reply cut short,
// an answer that is no HTTP and a server silent for the reply time limit fail with a text that
// says so. With a control, it reports its stages there and can be cancelled from another thread.
TCD_ReportOutcome TCD_PostReport(const char* host, const std::string& body, size_t replyLimit,
                                 TCD_PostControl* control = nullptr);

// The post on a thread of its own while this thread shows the library's progress dialog (from a
// second on) and keeps the caller's windows answering; returns when the post has ended, or at
// once when the user cancels ("No error report was sent").
TCD_ReportOutcome TCD_SendReport(HWND parent, const char* host, const std::string& body, size_t replyLimit);
// Tests: the session handle is closed as soon as the reply has been read, so that the closes of
// the request and the connection fail.
void TCD_CloseSessionAfterReply(bool close);
// How long a post waits for the server to say anything, the head or the body's next piece,
// before it fails with "The server did not answer within 30 seconds." Tests shorten it; returns
// the limit that was in force.
DWORD TCD_SetReplyTimeLimit(DWORD ms);
// How long a post waits for the server to take the connection before it fails with "The server
// could not be reached within 30 seconds." Tests shorten it; returns the limit that was in force.
DWORD TCD_SetConnectTimeLimit(DWORD ms);

extern const char TCD_NOT_SENT[];   // "No error report was sent"

// The message for a failing call: wininet.dll's own text for its errors, else the system's,
// else "Error <code>".
std::string TCD_ErrorMessage(DWORD code);

// The whole exchange behind the export: the dialog, then the post to `host`; the result text
// (when buffer and size allow) says what happened. NULL texts count as empty.
BOOL TCD_ShowErrorReport(const char* host, HWND parent, const char* const args[TCD_REPORT_ARG_COUNT],
                         char* resultText, int resultSize);

class CErrorReportDialog : public TDM_Dialog {
public:
    // The texts of the nine fields as they are shown first.
    CErrorReportDialog(HWND parent, const std::string& program, const TCD_ReportFields& fields);

    // The fields as they were when Send ended the dialog.
    const TCD_ReportFields& Sent() const { return m_sent; }
    // The fields as they are now.
    TCD_ReportFields Texts() const;

    BOOL Validate(BOOL quiet, TDM_Control** failing) override;
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void EndDialog(INT_PTR result) override;

private:
    std::string m_program;
    TCD_ReportFields m_initial, m_sent;
    TDM_FormattedStatic m_heading;
    std::array<TDM_Edit, TCD_REPORT_FIELD_COUNT> m_fields;
};
