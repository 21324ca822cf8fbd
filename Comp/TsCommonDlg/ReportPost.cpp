// The error report's HTTP form post through WinINet, and the texts of its failures.
#include "ErrorReport.h"

#include "StrUtil.h"

#include <wininet.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

const INTERNET_PORT kPort = 80;
const char kPath[] = "/_Function_Error_Report_Form.cfm";
const char kAgent[] = "Tessel Bug Report";
const char kContentType[] = "Content-Type: application/x-www-form-urlencoded";
const DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                            INTERNET_FLAG_IGNORE_CERT_DATE_INVALID | INTERNET_FLAG_IGNORE_CERT_CN_INVALID;

bool g_closeSessionAfterReply = false;

// An internet handle, closed once. A close that fails changes nothing: by then the reply, if
// any, has been read.
class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~CInternetHandle() { Close(); }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;
    operator HINTERNET() const { return m_handle; }
    void Close()
    {
        if (m_handle != NULL)
            InternetCloseHandle(m_handle);
        m_handle = NULL;
    }

private:
    HINTERNET m_handle;
};

TCD_ReportOutcome Failure(DWORD code)
{
    TCD_ReportOutcome outcome;
    outcome.text = TCD_ErrorMessage(code);
    return outcome;
}

TCD_ReportOutcome Refusal(const std::string& text)
{
    TCD_ReportOutcome outcome;
    outcome.text = text;
    return outcome;
}

// The body up to `limit` bytes, read until the server ends it (a reply may come in pieces).
bool ReadReply(HINTERNET request, size_t limit, std::string* reply)
{
    char chunk[4096];
    while (reply->size() < limit) {
        const DWORD wanted = (DWORD)std::min(sizeof chunk, limit - reply->size());
        DWORD got = 0;
        if (!InternetReadFile(request, chunk, wanted, &got))
            return false;
        if (got == 0)
            break;
        reply->append(chunk, got);
    }
    return true;
}

}  // namespace

void TCD_CloseSessionAfterReply(bool close)
{
    g_closeSessionAfterReply = close;
}

std::string TCD_ErrorMessage(DWORD code)
{
    char text[512] = "";
    DWORD length = 0;
    // The system's table has no texts for WinINet's errors; its own module has.
    HMODULE wininet = GetModuleHandleA("wininet.dll");
    if (wininet != NULL && code >= INTERNET_ERROR_BASE && code <= INTERNET_ERROR_LAST)
        length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, wininet, code, 0,
                                text, sizeof text, NULL);
    if (length == 0)
        length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                                sizeof text, NULL);
    if (length == 0)
        snprintf(text, sizeof text, "Error %lu", (unsigned long)code);
    return TSU_TrimWhitespace(text);
}

bool TCD_PostControl::Own(HINTERNET session)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_session = session;
    if (!m_cancelled)
        return true;
    InternetCloseHandle(m_session);
    m_session = NULL;
    return false;
}

void TCD_PostControl::Cancel()
{
    m_cancelled = true;
    Close();
}

void TCD_PostControl::Close()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_session != NULL)
        InternetCloseHandle(m_session);
    m_session = NULL;
}

TCD_ReportOutcome TCD_PostReport(const char* host, const std::string& body, size_t replyLimit,
                                 TCD_PostControl* control)
{
    TCD_PostControl own;
    if (control == nullptr)
        control = &own;
    // The session is the control's, so that a cancel can close it while the post runs; that
    // close takes the connection and the request with it, whose own closes below then fail.
    HINTERNET session = InternetOpenA(kAgent, INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0);
    if (session == NULL)
        return Failure(GetLastError());
    if (!control->Own(session))
        return Failure(ERROR_CANCELLED);
    struct CCloseAtEnd {
        TCD_PostControl* control;
        ~CCloseAtEnd() { control->Close(); }
    } closeAtEnd = {control};
    control->SetPercent(10);
    CInternetHandle connection(InternetConnectA(session, host, kPort, NULL, NULL, INTERNET_SERVICE_HTTP, 0, 0));
    if (connection == NULL)
        return Failure(GetLastError());
    CInternetHandle request(HttpOpenRequestA(connection, "POST", kPath, NULL, NULL, NULL, kRequestFlags, 1));
    if (request == NULL)
        return Failure(GetLastError());
    control->SetPercent(30);
    if (!HttpSendRequestA(request, kContentType, (DWORD)strlen(kContentType), (LPVOID)body.data(),
                          (DWORD)body.size()))
        return Failure(GetLastError());
    control->SetPercent(70);
    DWORD status = 0, size = sizeof status;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, NULL))
        return Failure(GetLastError());
    std::string reply;
    if (!ReadReply(request, replyLimit, &reply))
        return Failure(GetLastError());
    control->SetPercent(100);
    if (g_closeSessionAfterReply)
        control->Close();

    if (status == 0)
        return Refusal("The server closed the connection without a reply.");
    if (status != HTTP_STATUS_OK) {
        char text[64];
        snprintf(text, sizeof text, "The server answered with status %lu.", (unsigned long)status);
        return Refusal(text);
    }
    // The text ends at a NUL, as any text handed back does.
    std::string untrimmed(reply.c_str());
    const std::string text = TSU_TrimWhitespace(&untrimmed[0]);
    if (text.empty())
        return Refusal("The server sent an empty reply.");
    TCD_ReportOutcome outcome;
    outcome.accepted = _strnicmp(text.c_str(), "success", 7) == 0;
    outcome.text = text;
    return outcome;
}
