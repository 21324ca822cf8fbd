// The error report's HTTP form post through WinINet, and the texts of its failures.
#include "ErrorReport.h"

#include "StrUtil.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <wininet.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

const INTERNET_PORT kPort = 80;
const char kPath[] = "/_Function_Error_Report_Form.cfm";
// A request of HTTP/1.0 may not be answered in chunks, whose end WinINet does not check (under
// Wine a connection closed inside a chunk, or before the last one, reads as the reply's end):
// the server sends the reply's length, which is checked, or ends it with the connection.
const char kHttpVersion[] = "HTTP/1.0";
const char kAgent[] = "Tessel Bug Report";
const char kContentType[] = "Content-Type: application/x-www-form-urlencoded";
const DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                            INTERNET_FLAG_IGNORE_CERT_DATE_INVALID | INTERNET_FLAG_IGNORE_CERT_CN_INVALID;

bool g_closeSessionAfterReply = false;
// How long the post waits for the server to say anything (the head, or the next piece of the
// body); a server that holds the connection in silence would otherwise keep it for ever.
DWORD g_replyTimeLimitMs = 30000;
// How long the post waits for the server to take the connection.
DWORD g_connectTimeLimitMs = 30000;
const DWORD kConnectPollMs = 50;   // how often a connect that waits looks for a cancel
// A call counts as having waited the whole limit a little before the tick count says so: the
// socket's timer and the tick count round differently.
const DWORD kTimerSlackMs = 100;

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

// A call that waits on the server and failed: when it had waited the reply time limit, the
// server kept silent, whatever the code says (Windows reports a time-out; Wine a broken
// connection, or the socket's own time-out).
TCD_ReportOutcome WaitFailure(DWORD code, DWORD callStart)
{
    if (GetTickCount() - callStart + kTimerSlackMs < g_replyTimeLimitMs)
        return Failure(code);
    char text[80];
    snprintf(text, sizeof text, "The server did not answer within %lu seconds.",
             (unsigned long)(g_replyTimeLimitMs / 1000));
    return Refusal(text);
}

// Waits for the probe's connect to end: ERROR_INTERNET_TIMEOUT once the connect time limit has
// passed, ERROR_CANCELLED on a cancel.
DWORD WaitForConnect(SOCKET probe, TCD_PostControl* control)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (control->Cancelled())
            return ERROR_CANCELLED;
        const DWORD waited = GetTickCount() - start;
        if (waited >= g_connectTimeLimitMs)
            return ERROR_INTERNET_TIMEOUT;
        fd_set done, failed;
        FD_ZERO(&done);
        FD_ZERO(&failed);
        FD_SET(probe, &done);
        FD_SET(probe, &failed);
        timeval slice = {0, (long)std::min(kConnectPollMs, g_connectTimeLimitMs - waited) * 1000};
        if (select(0, NULL, &done, &failed, &slice) != 0)
            return ERROR_SUCCESS;   // connected, refused or failed: WinINet's connect tells which
    }
}

// Whether the server takes a connection within the connect time limit: ERROR_SUCCESS when it
// does, or when the connect fails or the host is not found here (WinINet's own connect then says
// why in its words); ERROR_INTERNET_TIMEOUT, or ERROR_CANCELLED on a cancel. WinINet's connect
// does not keep a time limit under Wine (its socket blocks, and waits out the system's retries,
// over two minutes), and a call of WinINet that waits cannot be ended from outside; so the post
// first connects on its own, to the first address, which WinINet tries first, and closes that
// connection at once.
DWORD ReachServer(const char* host, TCD_PostControl* control)
{
    WSADATA winsock;
    if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0)
        return ERROR_SUCCESS;
    char port[8];
    snprintf(port, sizeof port, "%u", (unsigned)kPort);
    addrinfo hints = {}, *found = NULL;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host, port, &hints, &found) != 0)
        found = NULL;
    DWORD result = ERROR_SUCCESS;
    const SOCKET probe = found != NULL ? socket(found->ai_family, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET;
    u_long nonBlocking = 1;
    if (probe != INVALID_SOCKET && ioctlsocket(probe, FIONBIO, &nonBlocking) == 0 &&
        connect(probe, found->ai_addr, (int)found->ai_addrlen) != 0 && WSAGetLastError() == WSAEWOULDBLOCK)
        result = WaitForConnect(probe, control);
    if (probe != INVALID_SOCKET)
        closesocket(probe);
    if (found != NULL)
        freeaddrinfo(found);
    WSACleanup();
    return result;
}

// The body up to `limit` bytes, read until the server ends it (a reply may come in pieces);
// *ended tells whether it did before the limit. Returns the code of a read that failed, and
// when that read began in *callStart.
DWORD ReadReply(HINTERNET request, size_t limit, std::string* reply, bool* ended, DWORD* callStart)
{
    char chunk[4096];
    *ended = false;
    while (reply->size() < limit && !*ended) {
        const DWORD wanted = (DWORD)std::min(sizeof chunk, limit - reply->size());
        DWORD got = 0;
        *callStart = GetTickCount();
        if (!InternetReadFile(request, chunk, wanted, &got))
            return GetLastError();
        reply->append(chunk, got);
        *ended = got == 0;
    }
    return ERROR_SUCCESS;
}

// Whether the head holds a header after its status line. An answer without a status line
// reads as one of HTTP's first versions, with a status of 200 and no headers at all; so does
// a head that ends after its status line. A server of HTTP/1.1 sends headers with every reply.
bool HasHeaders(HINTERNET request)
{
    char head[4096] = "";
    DWORD size = sizeof head;
    if (!HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, head, &size, NULL))
        return true;   // a head too long to hold has headers
    const char* afterStatus = strstr(head, "\r\n");
    return afterStatus != NULL && strspn(afterStatus, "\r\n") != strlen(afterStatus);
}

// The status line's version is HTTP/1.1: a head without headers was cut, not an older answer.
bool IsHttp11(HINTERNET request)
{
    char version[32] = "";
    DWORD size = sizeof version;
    return HttpQueryInfoA(request, HTTP_QUERY_VERSION, version, &size, NULL) &&
           _stricmp(version, "HTTP/1.1") == 0;
}

}  // namespace

void TCD_CloseSessionAfterReply(bool close)
{
    g_closeSessionAfterReply = close;
}

DWORD TCD_SetReplyTimeLimit(DWORD ms)
{
    const DWORD previous = g_replyTimeLimitMs;
    g_replyTimeLimitMs = ms;
    return previous;
}

DWORD TCD_SetConnectTimeLimit(DWORD ms)
{
    const DWORD previous = g_connectTimeLimitMs;
    g_connectTimeLimitMs = ms;
    return previous;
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
    CInternetHandle request(HttpOpenRequestA(connection, "POST", kPath, kHttpVersion, NULL, NULL, kRequestFlags, 1));
    if (request == NULL)
        return Failure(GetLastError());
    // Set on the request: Wine does not pass the session's on to it.
    DWORD timeLimit = g_replyTimeLimitMs;
    if (!InternetSetOptionA(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeLimit, sizeof timeLimit))
        return Failure(GetLastError());
    control->SetPercent(20);
    const DWORD reach = ReachServer(host, control);
    if (reach == ERROR_INTERNET_TIMEOUT) {
        char text[80];
        snprintf(text, sizeof text, "The server could not be reached within %lu seconds.",
                 (unsigned long)(g_connectTimeLimitMs / 1000));
        return Refusal(text);
    }
    if (reach != ERROR_SUCCESS)
        return Failure(reach);
    control->SetPercent(30);
    DWORD callStart = GetTickCount();
    if (!HttpSendRequestA(request, kContentType, (DWORD)strlen(kContentType), (LPVOID)body.data(),
                          (DWORD)body.size()))
        return WaitFailure(GetLastError(), callStart);
    control->SetPercent(70);
    DWORD status = 0, size = sizeof status;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, NULL))
        return Failure(GetLastError());
    std::string reply;
    bool ended = false;
    const DWORD readError = ReadReply(request, replyLimit, &reply, &ended, &callStart);
    if (readError != ERROR_SUCCESS)
        return WaitFailure(readError, callStart);
    control->SetPercent(100);
    DWORD announced = 0;
    size = sizeof announced;
    const bool cut = ended && HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER,
                                             &announced, &size, NULL) && reply.size() < announced;
    const bool headless = status != 0 && !HasHeaders(request);
    const bool headCut = headless && IsHttp11(request);
    if (g_closeSessionAfterReply)
        control->Close();

    if (status == 0)
        return Refusal("The server closed the connection without a reply.");
    if (headCut || cut)
        return Refusal("The server's reply was cut short.");
    if (headless)
        return Refusal("The server's answer was not understood.");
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
