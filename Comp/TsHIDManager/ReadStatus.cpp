/*
 * Maps a ReadFile status to an error code when the read is issued and to a verdict before polling.
 */
#include "ReadStatus.h"

#include "TsHIDManager.h"

int TSHID_StartReadError(DWORD status)
{
    switch (status) {
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NOACCESS:
    case ERROR_WORKING_SET_QUOTA:
        return TSHID_ERROR_DISCONNECTED;
    default:
        return 0;
    }
}

TSHID_ReadVerdict TSHID_JudgeReadStatus(DWORD status)
{
    switch (status) {
    case ERROR_SUCCESS:
    case ERROR_IO_PENDING:
        return TSHID_READ_POLL;
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_NOACCESS:
        return TSHID_READ_DISCONNECTED;
    // Kept apart here, though TSHID_StartReadError reports the same status as disconnected.
    case ERROR_WORKING_SET_QUOTA:
        return TSHID_READ_NO_QUOTA;
    default:
        return TSHID_READ_FAILED;
    }
}
