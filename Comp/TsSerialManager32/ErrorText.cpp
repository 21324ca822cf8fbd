// Texts of the library's error codes; positive codes are Windows errors with the system's text.
#include "SerialState.h"

#include "StrUtil.h"
#include "Trace.h"

namespace {

struct ErrorText {
    int code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {TSSER_NOERROR, ""},
    {TSSER_SLOTERROR, "INTERNAL ERROR: No more port references are available."},
    {TSSER_INVALIDREF, "Invalid port reference passed to command."},
    {TSSER_INACTIVE, "INTERNAL ERROR: Serial comms have been deactivated."},
    {TSSER_INVALIDPORT, "An invalid port index was passed to command."},
    {TSSER_PORTNOTOPEN, "INTERNAL ERROR: Requested port has not been opened"},
    {TSSER_ISLOCKED, "The requested port has been locked"},
    {TSSER_COULDNOTPURGE, "Could not purge the input queue for the port"},
    {TSSER_RU_FOUNDTERMINATOR, "terminated by terminator char."},
    {TSSER_RU_TIMEDOUT, "terminated by timeout."},
    {TSSER_RU_REACHEDMAXBYTES, "terminated by buffer size."},
};

}  // namespace

// FALSE does not mean that the buffer is untouched: an unknown code still gets a text. Only a NULL
// buffer or a size below 1 leaves nothing written.
BOOL WINAPI TSSER_GetErrorText(int code, char* buffer, int size)
{
    if (buffer == NULL || size < 1)
        return FALSE;
    // The formatter's return value is dropped, so a positive code gives TRUE even if the system
    // has no text for it.
    if (code > 0) {
        TSU_FormatSystemError((DWORD)code, buffer, size);
        return TRUE;
    }
    // Zero and negative codes are looked up here; -2006, for example, matches TSSER_ISLOCKED.
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) {
            TSU_StrCopy(buffer, entry.text, size);
            return TRUE;
        }
    }
    // A code of -5 ends here as "INTERNAL ERROR: Unknown error -5".
    TSU_StrPrintf(buffer, size, "INTERNAL ERROR: Unknown error %d", code);
    return FALSE;
}
