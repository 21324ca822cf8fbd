/*
 * Feeds Windows status codes from one table to TSHID_StartReadError and TSHID_JudgeReadStatus and
 * compares both answers.
 */
#include <gtest/gtest.h>

#include "ReadStatus.h"
#include "TsHIDManager.h"

namespace {

struct StatusCase
{
    DWORD status;
    int startReadError;          // StartRead: 0 = true
    TSHID_ReadVerdict verdict;   // Read, before polling
};

// The two answers can differ: ERROR_WORKING_SET_QUOTA counts as a disconnection when starting a
// read but as TSHID_READ_NO_QUOTA when reading, and ERROR_INVALID_HANDLE gives 0 from the first
// function yet TSHID_READ_FAILED from the second.
const StatusCase kCases[] = {
    {ERROR_SUCCESS, 0, TSHID_READ_POLL},
    {ERROR_IO_PENDING, 0, TSHID_READ_POLL},
    {ERROR_DEVICE_NOT_CONNECTED, TSHID_ERROR_DISCONNECTED, TSHID_READ_DISCONNECTED},
    {ERROR_NOACCESS, TSHID_ERROR_DISCONNECTED, TSHID_READ_DISCONNECTED},
    {ERROR_WORKING_SET_QUOTA, TSHID_ERROR_DISCONNECTED, TSHID_READ_NO_QUOTA},
    {ERROR_PIPE_NOT_CONNECTED, 0, TSHID_READ_FAILED},
    {ERROR_INVALID_HANDLE, 0, TSHID_READ_FAILED},
    {ERROR_OPERATION_ABORTED, 0, TSHID_READ_FAILED},
};

TEST(HidReadStatus, StartReadAndReadJudgeEachStatus)
{
    for (const StatusCase& c : kCases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(c.startReadError, TSHID_StartReadError(c.status));
        EXPECT_EQ(c.verdict, TSHID_JudgeReadStatus(c.status));
    }
}

} // namespace
