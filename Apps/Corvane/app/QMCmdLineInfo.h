#pragma once
// The control program's command line: /D (demo amplifier), /S<serial>, /C<configuration file>,
// /T<window title>; '-' serves as well as '/', and the letter's case does not matter.
#include <windows.h>

#include <functional>

#include "Framework.h"

// Serial numbers become part of profile section names and of the driver's mutex name: empty (the
// first amplifier found) or 1 to 15 printable characters without a backslash.
enum { SERIAL_NUMBER_SIZE = 16 };
BOOL IsUsableSerialNumber(const char* pszSerial);

class CQMCmdLineInfo : public CCommandLineInfo
{
public:
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

    BOOL m_bDemo = FALSE;
    CString m_strSerialNumber;
    CString m_strConfigFile;
    CString m_strTitle;
    // Runs before an error box shows (the start-up takes its splash down).
    std::function<void()> m_beforeBox;

private:
    void ShowError(const char* pszText) const;
    void TakeValue(CString& member, const char* pszValue, const char* pszMissing) const;
};
