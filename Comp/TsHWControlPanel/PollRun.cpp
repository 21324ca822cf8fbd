/*
 * Carries the stop signal and reference count that let a poll thread outlive its caller's wait,
 * and records which thread its current message is going to.
 */
#include "PollRun.h"

#include "DialbankDriver.h"

// The event is manual-reset: once Stop sets it, later Pause calls return at once.
CPollRun::CPollRun(CDialbankDriver* driver_)
    : driver(driver_), references(1), stopped(0), stopEvent(CreateEventA(NULL, TRUE, FALSE, NULL)),
      pollThreadId(0), sendTarget(0)
{
    driver->AddRef();
}

CPollRun::~CPollRun()
{
    if (stopEvent != NULL)
        CloseHandle(stopEvent);
    driver->Release();
}

void CPollRun::Release()
{
    if (InterlockedDecrement(&references) == 0)
        delete this;
}

void CPollRun::Stop()
{
    InterlockedExchange(&stopped, 1);
    if (stopEvent != NULL)
        SetEvent(stopEvent);
}

bool CPollRun::Pause(DWORD ms) const
{
    WaitForSingleObject(stopEvent, ms);
    return !Stopped();
}

LRESULT CPollRun::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Idle sends from callers' threads, which must not overwrite the poll thread's target.
    const bool fromPollThread = GetCurrentThreadId() == pollThreadId;
    if (fromPollThread)
        InterlockedExchange(&sendTarget, (LONG)GetWindowThreadProcessId(window, NULL));
    LRESULT result = SendMessageA(window, message, wParam, lParam);
    if (fromPollThread)
        InterlockedExchange(&sendTarget, 0);
    return result;
}

bool CPollRun::IsSendingTo(DWORD threadId) const
{
    return InterlockedCompareExchange(const_cast<LONG*>(&sendTarget), 0, 0) == (LONG)threadId;
}
