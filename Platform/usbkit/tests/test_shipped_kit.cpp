// The shipped kit: an empty bus, status texts and kit threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "TsUsbKit.h"

namespace {

// Exercises the exported functions over an empty bus, so no test needs a device: registration,
// refused handles, unsupported operations, status texts and threads. The status list drives the
// text test. The attach callback raises a counter that the registration test reads once the
// registration has ended.
const DWORD kKitStatuses[] = {
    WD_STATUS_SUCCESS, WD_INVALID_HANDLE, WD_INVALID_PARAMETER, WD_INSUFFICIENT_RESOURCES,
    WD_NOT_SUPPORTED, WD_BUFFER_TOO_SMALL, WD_PIPE_NOT_FOUND, WD_DEVICE_GONE, WD_TIME_OUT_EXPIRED,
    WD_OPERATION_FAILED, WD_DEVICE_NOT_TAKEN, WD_SHORT_TRANSFER, WD_USBD_STATUS_STALL_PID,
};

// Atomic because the callback runs on the registration's thread while the test's own thread reads
// the count.
std::atomic<int> g_attaches{0};

BOOL KITAPI CountAttach(WDU_DEVICE_HANDLE, WDU_DEVICE*, PVOID)
{
    ++g_attaches;
    return TRUE;
}

}  // namespace

TEST(ShippedKit, RegistersAndReportsNoDevice)
{
    WDU_MATCH_TABLE match = {0x09C0, 0x013B};
    WDU_EVENT_TABLE events = {CountAttach, NULL, NULL, NULL};
    WDU_REGISTER_DEVICES_HANDLE registration = NULL;
    WD_DriverName("tsusb");
    ASSERT_EQ(WD_STATUS_SUCCESS, WDU_Init(&registration, &match, 1, &events, WD_ACKNOWLEDGE));
    EXPECT_NE(nullptr, registration);
    // Leaves half a second in which a mistaken attach callback could arrive.
    Sleep(500);
    // After this returns no callback can run, so the count read next is final.
    WDU_Uninit(registration);
    EXPECT_EQ(0, g_attaches.load());
}

TEST(ShippedKit, EveryStatusHasItsOwnTextAndUnknownOnesAFallback)
{
    std::string fallback = Stat2Str(0x12345678);
    EXPECT_FALSE(fallback.empty());
    for (DWORD status : kKitStatuses) {
        SCOPED_TRACE(status);
        // Compares characters, not pointers; a listed status that yields the fallback has no text
        // of its own.
        EXPECT_NE(fallback, Stat2Str(status));
        // Callers keep their own error classes in these bits.
        EXPECT_EQ(0u, status & 0x1000000);
        EXPECT_EQ(0u, status & 0x2000000);
    }
    EXPECT_EQ(0xC0000004u, (DWORD)WD_USBD_STATUS_STALL_PID);
    EXPECT_EQ(0x20000006u, (DWORD)WD_PIPE_NOT_FOUND);
    EXPECT_EQ(0x20000020u, (DWORD)WD_SHORT_TRANSFER);
}

TEST(ShippedKit, OperationsWithoutSupportSaySo)
{
    // Not a handle the kit gave out, so the loop also shows that missing support is reported
    // instead of WD_INVALID_HANDLE.
    WDU_DEVICE_HANDLE device = (WDU_DEVICE_HANDLE)0x100;
    BYTE buffer[8] = {};
    BYTE setup[8] = {};
    DWORD moved = 0;
    ULONG address = 0;
    const DWORD results[] = {
        WDU_GetDeviceAddr(device, &address),
        WDU_ResetPipe(device, 0x86),
        WDU_ResetDevice(device, 0),
        WDU_Wakeup(device, 0),
        WDU_Transfer(device, 0x86, 1, 0, buffer, sizeof(buffer), &moved, setup, 100),
        WDU_HaltTransfer(device, 0x86),
        WDU_TransferIsoch(device, 0x86, 1, 0, buffer, sizeof(buffer), &moved, 100),
        WDU_TransferInterrupt(device, 0x86, 1, 0, buffer, sizeof(buffer), &moved, 100),
    };
    for (DWORD result : results)
        EXPECT_EQ((DWORD)WD_NOT_SUPPORTED, result);
}

TEST(ShippedKit, HandlesThatWereNeverGivenAreRefused)
{
    // A device-to-host vendor request; wLength is 64, 0 in little-endian order, matching the
    // 64-byte buffer.
    BYTE setup[8] = {0xC0, 0x20, 0, 0, 0, 0, 64, 0};
    BYTE buffer[64];
    // A nonzero start value, so the 0 checked below must have been written by the refused call.
    DWORD moved = 99;
    EXPECT_EQ((DWORD)WD_INVALID_HANDLE,
              WDU_TransferDefaultPipe((WDU_DEVICE_HANDLE)0x42, 1, 0, buffer, 64, &moved, setup, 100));
    EXPECT_EQ(0u, moved);
}

namespace {

struct SlowWork {
    std::atomic<bool> done{false};
};

void KITAPI DoSlowWork(PVOID data)
{
    // Long enough that ThreadWait normally begins while the function still runs; returning early
    // would leave done false.
    Sleep(200);
    ((SlowWork*)data)->done = true;
}

}  // namespace

TEST(KitThreads, HandleTakesAPriorityAndWaitReturnsWhenTheFunctionEnds)
{
    SlowWork work;
    HANDLE thread = NULL;
    ASSERT_EQ(WD_STATUS_SUCCESS, ThreadStart(&thread, DoSlowWork, &work));
    ASSERT_NE(nullptr, thread);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(2, GetThreadPriority(thread));
    // Must come before work leaves scope, since the thread writes to it.
    ThreadWait(thread);
    EXPECT_TRUE(work.done);
}
