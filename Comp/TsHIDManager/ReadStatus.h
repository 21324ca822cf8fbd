#pragma once
// How the status of the device's ReadFile is judged: when the read is issued (StartRead) and
// when a Read looks at it before polling.
#include <windows.h>

// StartRead: the error to report (105) for a status that says the device is gone, else 0.
int TSHID_StartReadError(DWORD status);

// Read: what to do with the status of the read it is about to poll.
enum TSHID_ReadVerdict
{
    TSHID_READ_POLL,          // 0 (completed) or 997 (pending): go on polling
    TSHID_READ_DISCONNECTED,  // the device is gone: 105, -1, disconnected flag set
    TSHID_READ_NO_QUOTA,      // refused for lack of system quota: 106, 0
    TSHID_READ_FAILED,        // any other status: 106, -1
};
TSHID_ReadVerdict TSHID_JudgeReadStatus(DWORD status);
