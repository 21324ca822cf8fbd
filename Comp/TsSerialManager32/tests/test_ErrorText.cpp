/*
 * Runs a table of error codes through TSSER_GetErrorText and compares the result, the text and the
 * limit of the buffer. The library's own codes are checked against literal texts, the Windows
 * codes against what FormatMessageA gives on the same machine, so the system rows hold in any
 * display language.
 */
#include "TsSerialManager32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string SystemText(DWORD code)
{
    // Starting empty makes a code without a system text come back as an empty string.
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, NULL);
    return text;
}

TEST(ErrorText, Codes)
{
    struct Case {
        int code;
        // The size includes the terminating zero: size 12 leaves 11 characters, "INTERNAL ER".
        int size;
        BOOL result;
        std::string text;
    } const cases[] = {
        {TSSER_NOERROR, 64, TRUE, ""},
        {TSSER_SLOTERROR, 64, TRUE, "INTERNAL ERROR: No more port references are available."},
        {TSSER_INVALIDREF, 64, TRUE, "Invalid port reference passed to command."},
        {TSSER_INACTIVE, 64, TRUE, "INTERNAL ERROR: Serial comms have been deactivated."},
        {TSSER_INVALIDPORT, 64, TRUE, "An invalid port index was passed to command."},
        {TSSER_PORTNOTOPEN, 64, TRUE, "INTERNAL ERROR: Requested port has not been opened"},
        {TSSER_ISLOCKED, 64, TRUE, "The requested port has been locked"},
        {TSSER_COULDNOTPURGE, 64, TRUE, "Could not purge the input queue for the port"},
        {TSSER_RU_FOUNDTERMINATOR, 64, TRUE, "terminated by terminator char."},
        {TSSER_RU_TIMEDOUT, 64, TRUE, "terminated by timeout."},
        {TSSER_RU_REACHEDMAXBYTES, 64, TRUE, "terminated by buffer size."},
        {TSSER_ISLOCKED, 5, TRUE, "The "},   // cut to the buffer
        {-5, 64, FALSE, "INTERNAL ERROR: Unknown error -5"},
        {-2008, 64, FALSE, "INTERNAL ERROR: Unknown error -2008"},
        {-999, 12, FALSE, "INTERNAL ER"},
        {ERROR_FILE_NOT_FOUND, 256, TRUE, SystemText(ERROR_FILE_NOT_FOUND)},
        {ERROR_TIMEOUT, 256, TRUE, SystemText(ERROR_TIMEOUT)},
    };
    for (const Case& c : cases) {
        char buffer[300];
        // The fill makes an untouched byte recognisable, so a size in the table must stay below
        // 300.
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(c.result, TSSER_GetErrorText(c.code, buffer, c.size)) << c.code;
        EXPECT_EQ(c.text, buffer) << c.code;
        EXPECT_EQ('x', buffer[c.size]) << "nothing written past the buffer for " << c.code;
    }
    // Without this, two empty texts would count as a match in the system rows.
    EXPECT_FALSE(SystemText(ERROR_FILE_NOT_FOUND).empty());
}

}  // namespace
