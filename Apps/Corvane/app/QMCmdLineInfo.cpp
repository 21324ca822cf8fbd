/*
 * Takes the command line apart one parameter at a time as the framework calls ParseParam. A
 * switch's value is the text joined to its letter, so "/Sabc" gives the serial number "abc". A
 * missing or unusable value brings up an error box, leaves its member as it was, and parsing goes
 * on. Every parameter then goes to the base class as well.
 */
#include "app/QMCmdLineInfo.h"

#include <ctype.h>
#include <string.h>

namespace {

// Shown when a switch that needs a value has none, or a value that cannot be used.
const char kNoSerial[] =
    "Error in command line argument /S. \n\r\n\rSerial number was not specified.\n";
const char kBadSerial[] = "Error in command line argument /S. \n\r\n\rSerial number is not valid.\n";
const char kNoConfigFile[] =
    "Error in command line argument /C. \n\r\n\rConfiguration file name was not specified.\n";
const char kNoTitle[] =
    "Error in command line argument /T. \n\r\n\rDialog title was not specified.\n";

}  // namespace

void CQMCmdLineInfo::ShowError(const char* pszText) const
{
    // An empty std::function throws when called, so the hook is tested first.
    if (m_beforeBox)
        m_beforeBox();
    AfxMessageBox(pszText, MB_OK | MB_ICONERROR);
}

// Sets the member to the value, or shows the box and leaves it empty.
void CQMCmdLineInfo::TakeValue(CString& member, const char* pszValue, const char* pszMissing) const
{
    if (*pszValue == '\0') {
        ShowError(pszMissing);
        return;
    }
    member = pszValue;
}

// With the limit of 16, 15 characters pass and 16 fail; an empty string passes because the loop
// never runs.
BOOL IsUsableSerialNumber(const char* pszSerial)
{
    size_t length = strlen(pszSerial);
    if (length >= SERIAL_NUMBER_SIZE)
        return FALSE;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(pszSerial[i]);
        if (c < 0x20 || c > 0x7E || c == '\\')
            return FALSE;
    }
    return TRUE;
}

void CQMCmdLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag && *pszParam != '\0') {
        const char* pszValue = pszParam + 1;
        // The cast matters: toupper is undefined for a negative char other than EOF.
        switch (toupper(static_cast<unsigned char>(*pszParam))) {
        case 'D':
            m_bDemo = TRUE;
            break;
        case 'S':
            if (*pszValue != '\0' && !IsUsableSerialNumber(pszValue))
                ShowError(kBadSerial);
            else
                TakeValue(m_strSerialNumber, pszValue, kNoSerial);
            break;
        case 'C':
            TakeValue(m_strConfigFile, pszValue, kNoConfigFile);
            break;
        case 'T':
            TakeValue(m_strTitle, pszValue, kNoTitle);
            break;
        default:
            break;
        }
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}
