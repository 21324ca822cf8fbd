// Texts of the kit's statuses.
#include "TsUsbKit.h"

namespace {

struct StatusText {
    DWORD status;
    const char* text;
};

// Searched from the top, so the first row wins if a status appears twice. A status added to the
// kit needs a row here to get a text of its own.
const StatusText g_texts[] = {
    {WD_STATUS_SUCCESS, "Success"},
    {WD_INVALID_HANDLE, "Invalid handle"},
    {WD_INVALID_PARAMETER, "Invalid parameter"},
    {WD_INSUFFICIENT_RESOURCES, "Insufficient resources"},
    {WD_NOT_SUPPORTED, "Operation not supported"},
    {WD_BUFFER_TOO_SMALL, "Buffer too small"},
    {WD_PIPE_NOT_FOUND, "Pipe not found"},
    {WD_DEVICE_GONE, "Device is gone (unplugged or re-enumerated)"},
    {WD_TIME_OUT_EXPIRED, "Time-out expired"},
    {WD_OPERATION_FAILED, "Operation failed"},
    {WD_DEVICE_NOT_TAKEN, "Device is not held by a registration"},
    {WD_SHORT_TRANSFER, "Fewer bytes transferred than requested"},
    {WD_USBD_STATUS_STALL_PID, "USBD: stall PID"},
};

}  // namespace

// Returns a string literal for every input, so the caller never gets NULL and must not free the
// result.
extern "C" const char* KITAPI Stat2Str(DWORD status)
{
    for (const StatusText& entry : g_texts) {
        if (entry.status == status)
            return entry.text;
    }
    return "Unrecognized error code";
}
