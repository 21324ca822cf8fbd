#pragma once
// One run of the poll thread, shared by the thread and the driver. The thread holds a reference
// for as long as it lives, and the run holds the driver, so that nothing the thread reaches is
// freed under it when a caller gives up waiting for it. Stop is the signal to end; the thread
// sends nothing of a stopped run.
#include <windows.h>

class CDialbankDriver;

class CPollRun {
public:
    // Holds the driver; false from Valid() when the stop event cannot be made.
    explicit CPollRun(CDialbankDriver* driver);
    CPollRun(const CPollRun&) = delete;
    CPollRun& operator=(const CPollRun&) = delete;

    bool Valid() const { return stopEvent != NULL; }
    void AddRef() { InterlockedIncrement(&references); }
    void Release();

    CDialbankDriver* Driver() const { return driver; }
    void Stop();
    bool Stopped() const { return InterlockedCompareExchange(const_cast<LONG*>(&stopped), 0, 0) != 0; }
    // Waits the time out, or less when the run is stopped; true while it runs.
    bool Pause(DWORD ms) const;

    // Called first by the poll thread: its sends are the ones Stop must not wait on.
    void AdoptThread() { pollThreadId = GetCurrentThreadId(); }
    // Sends a message, noting the receiving thread while the poll thread waits for it.
    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the poll thread is waiting for this thread to handle one of its messages.
    bool IsSendingTo(DWORD threadId) const;

private:
    ~CPollRun();

    CDialbankDriver* driver;
    LONG references;
    LONG stopped;
    HANDLE stopEvent;
    DWORD pollThreadId;
    LONG sendTarget;   // thread id, 0 while the poll thread sends nothing
};
