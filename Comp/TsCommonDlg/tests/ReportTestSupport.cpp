/*
 * Steers the report server through files in one folder, reads back what it logged, and records the
 * texts the library draws. Reply writes a reply under a fresh id and waits until the state file
 * confirms it; Requests then keeps only the log entries with that id, so Reply has to come first.
 * CDrawnTexts points the library's DrawTextA import at a recorder that forwards to the real
 * function. Its state is file-level, so one instance at a time may live.
 */
#include "ReportTestSupport.h"

#include "CommonDlgTestSupport.h"
#include "RunUnique.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

int g_serial = 0;
// The order of the entries is the order of the posted form. ReportFieldTexts and ExpectReportForm
// both walk this table, so texts and fields are compared position by position; the item ids are
// not ascending.
const struct {
    int itemId;
    const char* formName;
} kReportFields[] = {
    {1004, "Name"},    {1006, "Institute"},  {1007, "Email"},       {1008, "Phone"},    {1009, "Program"},
    {1013, "Version"}, {1010, "SystemInfo"}, {1011, "ErrorReport"}, {1012, "Comments"},
};
std::vector<std::string> g_drawn;
using DrawTextFn = int(WINAPI*)(HDC, LPCSTR, int, LPRECT, UINT);
DrawTextFn g_drawText = NULL;

std::string ServerFile(const char* name)
{
    char folder[MAX_PATH] = "";
    GetEnvironmentVariableA("TS_REPORT_SERVER_DIR", folder, sizeof folder);
    return std::string(folder) + "/" + name;
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Unhex(const std::string& hex)
{
    std::string bytes;
    // Two digits make one byte, "4142" giving "AB"; an odd last digit is left out.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += (char)std::stoi(hex.substr(i, 2), NULL, 16);
    return bytes;
}

// "word name hexvalue" (or "word hexvalue" without a name).
void SplitLine(const std::string& line, std::string* first, std::string* second)
{
    // Only the first space splits, so a named value needs a second call on the rest. Without a
    // space, npos makes substr take the whole line.
    const size_t space = line.find(' ');
    *first = line.substr(0, space);
    *second = space == std::string::npos ? "" : line.substr(space + 1);
}

int WINAPI RecordDrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    // A negative count means the text ends in a NUL; otherwise exactly count characters are taken,
    // since no NUL need follow them.
    if (text != NULL)
        g_drawn.push_back(count < 0 ? std::string(text) : std::string(text, count));
    return g_drawText(dc, text, count, rect, format);
}

// The import address table entry of `function` from `dll` in `module`.
void** ImportSlot(HMODULE module, const char* dll, const char* function)
{
    auto* base = (BYTE*)module;
    auto* nt = (IMAGE_NT_HEADERS*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = (IMAGE_IMPORT_DESCRIPTOR*)(base + dir.VirtualAddress); d->Name != 0; ++d) {
        if (lstrcmpiA((const char*)(base + d->Name), dll) != 0)
            continue;
        // After loading, OriginalFirstThunk still leads to the names while FirstThunk holds the
        // resolved addresses. The two arrays run in parallel, so the position of the name is the
        // position of the slot.
        auto* names = (IMAGE_THUNK_DATA*)(base + d->OriginalFirstThunk);
        auto* slots = (IMAGE_THUNK_DATA*)(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = (IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
            if (strcmp((const char*)byName->Name, function) == 0)
                return (void**)&slots->u1.Function;
        }
    }
    return NULL;
}

void Patch(void** slot, void* value)
{
    DWORD protection;
    // The import table can be read-only once the module is loaded, so the page is made writable
    // for the one store and then gets its former protection back.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::string LoggedRequest::Header(const char* name) const
{
    for (const auto& header : headers)
        if (lstrcmpiA(header.first.c_str(), name) == 0)
            return header.second;
    return "";
}

bool CReportServer::Reply(const std::string& lines)
{
    m_id = RunUniqueTag() + "-" + std::to_string(++g_serial);
    const std::string path = ServerFile("reply");
    {
        // The stream has to be closed, by the end of this block, before the file is moved. Moving
        // the finished file over the old one keeps a reader from finding half a reply.
        std::ofstream file(path + ".new", std::ios::binary);
        file << "id " << m_id << "\n" << lines;
    }
    MoveFileExA((path + ".new").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    const std::string applied = "applied " + m_id + "\n";
    return PumpUntil([&] { return ReadFileText(ServerFile("state")) == applied; }, 10000);
}

std::string CReportServer::Pieces(const std::vector<std::pair<std::string, int>>& pieces)
{
    std::string lines;
    for (const auto& piece : pieces) {
        lines += "piece " + Hex(piece.first) + "\n";
        // -1 leaves the pause line out; 0 would still write "pause 0".
        if (piece.second >= 0)
            lines += "pause " + std::to_string(piece.second) + "\n";
    }
    return lines;
}

std::vector<LoggedRequest> CReportServer::Requests() const
{
    std::vector<LoggedRequest> requests;
    std::istringstream log(ReadFileText(ServerFile("log")));
    LoggedRequest current;
    std::string line, word, rest;
    while (std::getline(log, line)) {
        SplitLine(line, &word, &rest);
        std::string name, value;
        SplitLine(rest, &name, &value);
        if (word == "request") {
            current = LoggedRequest();
            // For "request a b id" the value is "b id" and the id follows its space. Without that
            // space npos + 1 is 0, and the whole value is the id.
            current.replyId = value.substr(value.find(' ') + 1);
        } else if (word == "line") {
            current.line = Unhex(rest);
        } else if (word == "header") {
            current.headers.emplace_back(name, Unhex(value));
        } else if (word == "body") {
            current.body = Unhex(rest);
        } else if (word == "field") {
            current.fields.emplace_back(Unhex(name), Unhex(value));
        } else if (word == "end" && current.replyId == m_id) {
            // A request counts once its "end" line is logged, so one still being written is left
            // out, as are those served under another reply's id.
            requests.push_back(current);
        }
    }
    return requests;
}

std::vector<std::string> ReportFieldTexts(HWND dialog)
{
    std::vector<std::string> texts;
    for (const auto& field : kReportFields)
        texts.push_back(ItemText(dialog, field.itemId));
    return texts;
}

void ExpectReportForm(const LoggedRequest& request, const std::vector<std::string>& texts)
{
    // HTTP/1.0, so that the reply does not come in chunks, whose end is not checked.
    EXPECT_EQ(request.line, "POST /_Function_Error_Report_Form.cfm HTTP/1.0");
    EXPECT_EQ(request.Header("User-Agent"), "Tessel Bug Report");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    std::vector<std::string> names, values, expectedNames;
    for (const auto& field : request.fields) {
        names.push_back(field.first);
        values.push_back(field.second);
    }
    for (const auto& field : kReportFields)
        expectedNames.push_back(field.formName);
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(values, texts);
}

HMODULE ReportLibrary()
{
    // Loaded on the first call and kept, so the export that is called and the import slot that is
    // patched belong to the same module.
    static HMODULE module = LoadLibraryA("TsCommonDlg.dll");
    return module;
}

ShowReportFn LoadShowReport()
{
    return (ShowReportFn)(void*)GetProcAddress(ReportLibrary(), "TEQ_ShowDlgAndPostError");
}

CDrawnTexts::CDrawnTexts()
{
    g_drawn.clear();
    void** slot = ImportSlot(ReportLibrary(), "user32.dll", "DrawTextA");
    m_original = slot ? *slot : NULL;
    // Set before the slot is patched, because the recorder calls through it. When no slot is
    // found, nothing is patched and nothing gets recorded.
    g_drawText = (DrawTextFn)m_original;
    if (slot)
        Patch(slot, (void*)RecordDrawText);
}

CDrawnTexts::~CDrawnTexts()
{
    if (void** slot = ImportSlot(ReportLibrary(), "user32.dll", "DrawTextA"))
        Patch(slot, m_original);
}

bool CDrawnTexts::Contains(const std::string& text) const
{
    // Matches a whole drawn text, not a part of one.
    return std::find(g_drawn.begin(), g_drawn.end(), text) != g_drawn.end();
}
