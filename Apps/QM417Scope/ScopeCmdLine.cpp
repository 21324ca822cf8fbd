/*
 * Reads the serial and title switches into the two members, which keep their defaults when a
 * serial cannot be read or a switch is absent.
 */
#include "ScopeCmdLine.h"

#include <ctype.h>
#include <string.h>

BOOL ParseSerialSwitch(const char* digits, int* serial)
{
    if (digits == NULL || *digits == '\0')
        return FALSE;
    long long value = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        if (!isdigit(static_cast<unsigned char>(*p)))
            return FALSE;
        value = value * 10 + (*p - '0');
        // Tested after each digit, so value never grows far enough to overflow: 2147483648 is
        // refused at its tenth digit, and *serial stays untouched.
        if (value > 0x7FFFFFFF)
            return FALSE;
    }
    *serial = static_cast<int>(value);
    return TRUE;
}

void CScopeCmdLineInfo::ParseParam(const char* param, BOOL isFlag, BOOL)
{
    if (!isFlag || param == NULL)
        return;
    switch (tolower(static_cast<unsigned char>(param[0]))) {
    case 's':
        ParseSerialSwitch(param + 1, &m_serial);
        break;
    case 't': {
        // The control program quotes the title; a shell that hands the quotes on does not
        // bring them into the caption.
        const char* text = param + 1;
        size_t length = strlen(text);
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
            ++text;
            length -= 2;
        }
        // A title of 300 characters keeps its first 259, leaving room for the terminator.
        if (length > kTitleSize - 1)
            length = kTitleSize - 1;
        memcpy(m_title, text, length);
        m_title[length] = '\0';
        break;
    }
    default:
        break;
    }
}
