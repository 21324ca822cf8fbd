#include "ErrorReport.h"

#include "CommonDlgLibrary.h"
#include "FileVersionInfo.h"
#include "MessageBox.h"
#include "StrUtil.h"
#include "SystemDescription.h"
#include "resource.h"

#include <string.h>

#include <algorithm>

namespace {

// The fields by dialog item and form name, in the form's order.
const struct {
    int itemId;
    const char* formName;
} kFields[TCD_REPORT_FIELD_COUNT] = {
    {IDC_REPORT_NAME, "Name"},         {IDC_REPORT_INSTITUTE, "Institute"},
    {IDC_REPORT_EMAIL, "Email"},       {IDC_REPORT_PHONE, "Phone"},
    {IDC_REPORT_PROGRAM, "Program"},   {IDC_REPORT_VERSION, "Version"},
    {IDC_REPORT_SYSTEM, "SystemInfo"}, {IDC_REPORT_ERROR, "ErrorReport"},
    {IDC_REPORT_COMMENTS, "Comments"},
};
const int kContactFieldCount = 4;   // Name, Institute, Email and Phone come first
const int kProgramField = 4, kVersionField = 5, kSystemField = 6, kErrorField = 7, kCommentsField = 8;
const size_t kBodyLimit = 3999;
// When the form does not fit, the caller's program name and version give way first (the longer
// first), down to kLeastKept characters that still name the program; then the error report and
// the system description, which are what a report is for, share what is left. A cut text ends
// with the mark. The fields the user can edit are never cut.
const std::array<int, 2> kFirstToCut = {kProgramField, kVersionField};
const int kUserFields[] = {0, 1, 2, 3, kCommentsField};
const char kCutMark[] = " [cut]";
const size_t kLeastKept = 100;
const int kVersionSize = 100;
const size_t kLeastReplyRead = 256;   // enough to judge a reply whatever the caller's buffer

const char kContactMessage[] = "At least one of the contact details must be filled in";
const char kTooLongMessage[] =
    "The contact details and comments are too long to be sent. Please shorten them.";

// application/x-www-form-urlencoded: letters, digits and "*-._" as they are, the blank as "+",
// every other byte as "%XX".
std::string Encoded(const std::string& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : value) {
        if (c == ' ')
            encoded += '+';
        else if ((TSU_IsAlpha((char)c) || TSU_IsDigit((char)c) || strchr("*-._", c)) && c < 0x80)
            encoded += (char)c;
        else
            encoded += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return encoded;
}

// The longest beginning of `value` whose encoding takes at most `budget` bytes: whole
// characters, so that no escape is split.
std::string EncodedWithin(const std::string& value, size_t budget)
{
    std::string encoded;
    for (char c : value) {
        const std::string unit = Encoded(std::string(1, c));
        if (encoded.size() + unit.size() > budget)
            break;
        encoded += unit;
    }
    return encoded;
}

std::string SafeText(const char* text)
{
    return text != NULL ? text : "";
}

void SetResult(char* buffer, int size, const std::string& text)
{
    if (buffer != NULL && size > 0)
        TSU_StrCopy(buffer, text.c_str(), size);
}

// The product version of the module that owns the window (without a window: the program's).
std::string ProductVersionOf(HWND window)
{
    CFileVersionInfo info((HMODULE)GetWindowLongPtrA(window, GWLP_HINSTANCE));
    char version[kVersionSize] = "";
    info.QueryString("ProductVersion", version, sizeof version);
    return version;
}

}  // namespace

const char TCD_NOT_SENT[] = "No error report was sent";

bool TCD_ReportFormBody(const TCD_ReportFields& fields, std::string* body, int* tooLong)
{
    std::array<std::string, TCD_REPORT_FIELD_COUNT> values;
    size_t total = 0;
    for (int i = 0; i < TCD_REPORT_FIELD_COUNT; ++i) {
        values[i] = Encoded(fields[i]);
        total += (i == 0 ? 0 : 1) + strlen(kFields[i].formName) + 1 + values[i].size();
    }
    const std::string mark = Encoded(kCutMark);
    auto excess = [&] { return total > kBodyLimit ? total - kBodyLimit : 0; };
    // Cuts field i to at most `budget` bytes (at least the mark's).
    auto cut = [&](int i, size_t budget) {
        const size_t before = values[i].size();
        values[i] = EncodedWithin(fields[i], budget - mark.size()) + mark;
        total = total - before + values[i].size();
    };
    std::array<int, 2> first = kFirstToCut;
    if (values[first[1]].size() > values[first[0]].size())
        std::swap(first[0], first[1]);
    for (int i : first) {
        const size_t least = Encoded(fields[i].substr(0, kLeastKept - strlen(kCutMark))).size() + mark.size();
        if (excess() > 0 && values[i].size() > least)
            cut(i, values[i].size() > least + excess() ? values[i].size() - excess() : least);
    }
    if (excess() > 0) {
        int longer = kErrorField, shorter = kSystemField;
        if (values[shorter].size() > values[longer].size())
            std::swap(longer, shorter);
        const size_t both = values[longer].size() + values[shorter].size();
        const size_t room = both > excess() + 2 * mark.size() ? both - excess() : 2 * mark.size();
        // The shorter keeps all of itself when that is no more than half the room.
        const size_t shorterBudget = std::min(values[shorter].size(), room / 2);
        if (values[longer].size() > room - shorterBudget)
            cut(longer, room - shorterBudget);
        if (values[shorter].size() > shorterBudget)
            cut(shorter, shorterBudget);
    }
    if (total > kBodyLimit) {
        if (tooLong != nullptr)
            *tooLong = *std::max_element(std::begin(kUserFields), std::end(kUserFields),
                                         [&](int a, int b) { return values[a].size() < values[b].size(); });
        return false;
    }
    body->clear();
    for (int i = 0; i < TCD_REPORT_FIELD_COUNT; ++i)
        *body += std::string(i == 0 ? "" : "&") + kFields[i].formName + "=" + values[i];
    return true;
}

CErrorReportDialog::CErrorReportDialog(HWND parent, const std::string& program, const TCD_ReportFields& fields)
    : TDM_Dialog(TCD_GetLibraryModule(), MAKEINTRESOURCEA(IDD_ERROR_REPORT), parent),
      m_program(program),
      m_initial(fields)
{
    AddControl(IDC_REPORT_HEADING, &m_heading);
    for (int i = 0; i < TCD_REPORT_FIELD_COUNT; ++i)
        AddControl(kFields[i].itemId, &m_fields[i]);
}

BOOL CErrorReportDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
    m_heading.SetArg(0, m_program.c_str());
    for (int i = 0; i < TCD_REPORT_FIELD_COUNT; ++i)
        m_fields[i].SetText(m_initial[i].c_str());
    return result;
}

BOOL CErrorReportDialog::Validate(BOOL quiet, TDM_Control** failing)
{
    if (!TDM_Dialog::Validate(quiet, failing))
        return FALSE;
    TDM_Control* lastEmpty = NULL;
    bool contact = false;
    for (int i = 0; i < kContactFieldCount && !contact; ++i) {
        contact = m_fields[i].GetTextLength() > 0;
        lastEmpty = &m_fields[i];
    }
    const char* refusal = NULL;
    TDM_Control* failed = NULL;
    std::string body;
    int tooLong = kCommentsField;
    if (!contact) {
        refusal = kContactMessage;
        failed = lastEmpty;
    } else if (!TCD_ReportFormBody(Texts(), &body, &tooLong)) {
        refusal = kTooLongMessage;
        failed = &m_fields[tooLong];
    } else {
        return TRUE;
    }
    if (!quiet)
        TDM_ShowMessageBox(GetWindow(), (HINSTANCE)NULL, refusal, MB_ICONERROR);
    if (failing != NULL)
        *failing = failed;
    return FALSE;
}

TCD_ReportFields CErrorReportDialog::Texts() const
{
    TCD_ReportFields texts;
    for (int i = 0; i < TCD_REPORT_FIELD_COUNT; ++i) {
        std::string text(m_fields[i].GetTextLength() + 1, '\0');
        text.resize(m_fields[i].GetText(&text[0], (int)text.size()));
        texts[i] = text;
    }
    return texts;
}

void CErrorReportDialog::EndDialog(INT_PTR result)
{
    if (result == IDOK)
        m_sent = Texts();
    TDM_Dialog::EndDialog(result);
}

BOOL TCD_ShowErrorReport(const char* host, HWND parent, const char* const args[TCD_REPORT_ARG_COUNT],
                         char* resultText, int resultSize)
{
    TCD_ReportFields fields = {
        SafeText(args[TCD_ARG_NAME]),    SafeText(args[TCD_ARG_INSTITUTE]), SafeText(args[TCD_ARG_EMAIL]),
        SafeText(args[TCD_ARG_PHONE]),   SafeText(args[TCD_ARG_PROGRAM]),   SafeText(args[TCD_ARG_VERSION]),
        SafeText(args[TCD_ARG_SYSTEM]),  SafeText(args[TCD_ARG_ERROR]),     SafeText(args[TCD_ARG_COMMENTS]),
    };
    std::string& system = fields[kSystemField];
    if (system.empty()) {
        char description[TCD_DESCRIPTION_SIZE];
        TCD_DescribeSystem(TCD_MachineFacts(), args[TCD_ARG_FIRST_LINE], description);
        system = description;
    }
    std::string& version = fields[kVersionField];
    if (version.empty())
        version = ProductVersionOf(parent);

    CErrorReportDialog dialog(parent, SafeText(args[TCD_ARG_PROGRAM]), fields);
    const INT_PTR choice = dialog.DoModal();
    if (choice == -1 || choice == 0) {
        SetResult(resultText, resultSize, TCD_ErrorMessage(GetLastError()));
        return FALSE;
    }
    if (choice != IDOK) {
        SetResult(resultText, resultSize, TCD_NOT_SENT);
        return FALSE;
    }
    std::string body;
    TCD_ReportFormBody(dialog.Sent(), &body);   // the dialog's check has seen it fit
    const size_t limit = std::max<size_t>(resultSize > 0 ? (size_t)resultSize - 1 : 0, kLeastReplyRead);
    const TCD_ReportOutcome outcome = TCD_SendReport(parent, host, body, limit);
    SetResult(resultText, resultSize, outcome.text);
    return outcome.accepted;
}
