/*
 * Fills the page's text fields when the dialog is initialised, first from the program's version
 * resource, then from the amplifier through the controller. Nothing is written back to the
 * amplifier. A fact that cannot be read is replaced by a common failure text, and the remaining
 * facts are still tried.
 */
#include "sheets/AboutPage.h"

#include "controller/QM417Controller.h"
#include "FileVersionInfo.h"
#include "sheets/OptionsPageIds.h"

namespace {

const unsigned kVersionTextSize = 512;
const UINT kFactSize = 16;
const UINT kDateSize = 512;

}  // namespace

CAboutPage::CAboutPage(CCorvaneApp* pApp, COptionsSheet* pSheet)
    : COptionsPage(IDD_ABOUT_PAGE, pApp, pSheet)
{
}

BOOL CAboutPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    ShowProgramVersion();
    ShowAmplifierFacts();
    return result;
}

void CAboutPage::ShowProgramVersion()
{
    CFileVersionInfo info(static_cast<HMODULE>(NULL));
    char text[kVersionTextSize] = "";
    info.QueryString("ProductName", text, sizeof text);
    SetDlgItemText(IDC_ABOUT_PRODUCT, text);
    char version[kVersionTextSize] = "";
    info.QueryString("FileVersion", version, sizeof version);
    // The CString is needed because two plain character pointers cannot be joined with +.
    SetDlgItemText(IDC_ABOUT_VERSION, CString("Version ") + version);
    info.QueryString("LegalCopyright", text, sizeof text);
    SetDlgItemText(IDC_ABOUT_COPYRIGHT, text);
}

void CAboutPage::ShowAmplifierFacts()
{
    CString failedText;
    failedText.LoadString(IDS_READ_FAILED);
    // Points into failedText, which must stay unchanged and in scope until the last field is set.
    const char* failed = failedText;
    // Each fact that cannot be read says so; the first failure is shown.
    BOOL shown = FALSE;
    // Passes the result through, so it can wrap a call inside a condition. Once Report has
    // returned FALSE for the first failure, shown is TRUE and later failures open no further box.
    auto read = [&](BOOL bResult) {
        if (!bResult && !shown)
            shown = !Report(FALSE);
        return bResult;
    };

    char serial[kFactSize] = "";
    SetDlgItemText(IDC_ABOUT_SERIAL, read(m_pController->GetSerialNumber(serial, kFactSize)) ? serial : failed);

    char low[kFactSize] = "", high[kFactSize] = "";
    // One call yields both versions, so both fields show the failure text together.
    BOOL firmware = read(m_pController->GetFirmwareVersion(low, high, kFactSize));
    SetDlgItemText(IDC_ABOUT_FIRMWARE_LOW, firmware ? low : failed);
    SetDlgItemText(IDC_ABOUT_FIRMWARE_HIGH, firmware ? high : failed);

    char date[kDateSize] = "";
    SetDlgItemText(IDC_ABOUT_DATE, read(m_pController->GetManufactureDate(date, kDateSize)) ? date : failed);
}
