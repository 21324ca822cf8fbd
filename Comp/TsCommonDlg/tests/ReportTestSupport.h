#pragma once
// The error report's tests: the report server (what it answers, what it was sent), the export
// of the library built for it, and the texts the library draws.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "TsCommonDlg.h"

// A request as the server logged it; texts are Latin-1 bytes.
struct LoggedRequest {
    std::string replyId;
    std::string line;   // "POST /path HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;   // the form, decoded
    // The first header of the name (any letter case); "" when there is none.
    std::string Header(const char* name) const;
};

// The report server of the ctest fixture, found through TS_REPORT_SERVER_DIR.
class CReportServer {
public:
    // Puts a reply in force (lines as report_server.py reads them, without "id"), once the
    // server says so; FALSE when it does not within 10 s.
    bool Reply(const std::string& lines);
    // The body in pieces, each followed by a pause in ms (-1: none).
    static std::string Pieces(const std::vector<std::pair<std::string, int>>& pieces);
    // The requests the reply now in force has served.
    std::vector<LoggedRequest> Requests() const;

private:
    std::string m_id;
};

// The nine fields' texts as the dialog shows them, in the form's order.
std::vector<std::string> ReportFieldTexts(HWND dialog);
// The request is the report's form post, and its fields decode to the texts, by name and in order.
void ExpectReportForm(const LoggedRequest& request, const std::vector<std::string>& texts);

// The export of the library in this program's folder.
using ShowReportFn = decltype(&TEQ_ShowDlgAndPostError);
ShowReportFn LoadShowReport();
HMODULE ReportLibrary();

// While it lives, records every text the report library passes to DrawTextA.
class CDrawnTexts {
public:
    CDrawnTexts();
    ~CDrawnTexts();
    bool Contains(const std::string& text) const;

private:
    void* m_original;
};

std::string Hex(const std::string& bytes);
