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
const int kVersionField = 5, kSystemField = 6;
const size_t kBodyLimit = 3999;
const int kVersionSize = 100;
const size_t kLeastReplyRead = 256;   // enough to judge a reply whatever the caller's buffer

const char kContactMessage[] = "At least one of the contact details must be filled in";
const char kNotSent[] = "No error report was sent";

// Appends `text` as one unit, or nothing when it would pass the limit; FALSE once full.
bool AppendUnit(std::string& body, const char* text, size_t length)
{
    if (body.size() + length > kBodyLimit)
        return false;
    body.append(text, length);
    return true;
}

// application/x-www-form-urlencoded: letters, digits and "*-._" as they are, the blank as "+",
// every other byte as "%XX". An escape is never split.
bool AppendEncoded(std::string& body, const std::string& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : value) {
        char unit[3] = {(char)c};
        size_t length = 1;
        if (c == ' ') {
            unit[0] = '+';
        } else if (!(TSU_IsAlpha((char)c) || TSU_IsDigit((char)c) || strchr("*-._", c)) || c >= 0x80) {
            unit[0] = '%';
            unit[1] = kHex[c >> 4];
            unit[2] = kHex[c & 15];
            length = 3;
        }
        if (!AppendUnit(body, unit, length))
            return false;
    }
    return true;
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

std::string TCD_ReportFormBody(const TCD_ReportFields& fields)
{
    std::string body;
    for (int i = 0; i < TCD_REPORT_FIELD_COUNT; ++i) {
        const std::string key = std::string(i == 0 ? "" : "&") + kFields[i].formName + "=";
        for (char c : key)
            if (!AppendUnit(body, &c, 1))
                return body;
        if (!AppendEncoded(body, fields[i]))
            return body;
    }
    return body;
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
    for (int i = 0; i < kContactFieldCount; ++i) {
        if (m_fields[i].GetTextLength() > 0)
            return TRUE;
        lastEmpty = &m_fields[i];
    }
    if (!quiet)
        TDM_ShowMessageBox(GetWindow(), (HINSTANCE)NULL, kContactMessage, MB_ICONERROR);
    if (failing != NULL)
        *failing = lastEmpty;
    return FALSE;
}

void CErrorReportDialog::EndDialog(INT_PTR result)
{
    if (result == IDOK) {
        for (int i = 0; i < TCD_REPORT_FIELD_COUNT; ++i) {
            std::string text(m_fields[i].GetTextLength() + 1, '\0');
            text.resize(m_fields[i].GetText(&text[0], (int)text.size()));
            m_sent[i] = text;
        }
    }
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
        SetResult(resultText, resultSize, kNotSent);
        return FALSE;
    }
    const size_t limit = std::max<size_t>(resultSize > 0 ? (size_t)resultSize - 1 : 0, kLeastReplyRead);
    const TCD_ReportOutcome outcome = TCD_PostReport(host, TCD_ReportFormBody(dialog.Sent()), limit);
    SetResult(resultText, resultSize, outcome.text);
    return outcome.accepted;
}
