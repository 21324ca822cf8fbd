#pragma once
// The scope monitor's command line: /s<serial> chooses the device, /t<title> the window title;
// '-' serves as well as '/', the letter's case does not matter, other arguments are ignored.
#include "Framework.h"

class CScopeCmdLineInfo : public CCommandLineInfo {
public:
    enum { kTitleSize = 260 };

    void ParseParam(const char* param, BOOL isFlag, BOOL isLast) override;

    // -1: any device. A switch s without a decimal number after it (no device has serial 0,
    // which is what it would otherwise read as) leaves it unchanged.
    int m_serial = -1;
    // Empty: the template's caption stays. At most kTitleSize - 1 characters.
    char m_title[kTitleSize] = {};
};

// The serial number of "s<digits>", or FALSE when the text after the letter is not a decimal
// number that an int holds.
BOOL ParseSerialSwitch(const char* digits, int* serial);
