// The assertion-dialog switch, the empty report hooks and two small checks.
#include "Trace.h"

#include <stdint.h>

namespace {

const char kNoAssertDialogs[] = "TESSDBG_NO_ASSERT_DIALOGS";

}  // namespace

void TSU_EnableAssertDialogs(BOOL enable)
{
    // The process environment, not the C runtime's copy: every module and every child sees it.
    SetEnvironmentVariableA(kNoAssertDialogs, enable ? NULL : "1");
}

BOOL TSU_AssertDialogsEnabled()
{
    // Any value, an empty one too, suppresses the dialogs; only a missing variable allows them.
    char value[2];
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableA(kNoAssertDialogs, value, sizeof value);
    return length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND;
}

void TSU_ReportHook(INT_PTR, INT_PTR, const char*)
{
    // No module of the system shows an assertion report.
}

void TSU_ReportSystemErrorHook(DWORD code, INT_PTR value1, INT_PTR value2)
{
    char text[512];
    TSU_FormatSystemError(code, text, sizeof text);
    TSU_ReportHook(value1, value2, text);
}

void TSU_EmptyHook()
{
}

BOOL TSU_GuardedHook()
{
    // The guarded block is empty: nothing in it can raise, so the guard always completes.
    return TRUE;
}

BOOL TSU_IsMultipleOf(unsigned a, unsigned b)
{
    // Nothing is a multiple of 0; answering FALSE spares the caller a division by zero.
    return b != 0 && a % b == 0;
}

__attribute__((noinline)) BOOL TSU_IsFarFromStack(const void* address)
{
    // This frame lies right below the caller's: a local here marks where the caller's frame is.
    volatile char here = 0;
    uintptr_t a = (uintptr_t)address;
    uintptr_t frame = (uintptr_t)&here;
    uintptr_t distance = a > frame ? a - frame : frame - a;
    return distance > 4096;
}
