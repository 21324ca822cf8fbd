#pragma once
// A kit thread that runs a client object step by step, with pause, resume and stop handshakes.
// The thread begins paused. Pause, Resume and Stop from other threads are serialised by a
// control lock, so a detach on a kit thread and the caller's thread can both control it; once
// Stop has run, or without a started thread, Pause and Resume return FALSE at once. Resume does
// not wait for the thread to wake (on a loaded machine that costs the caller the thread's turn on
// a processor); the next Pause waits for it instead. A paused thread sleeps on a condition
// variable, which a resume wakes within the process (a kernel event cost the caller a call to
// the system every block). Two auto-reset events wake a controller that waits; they are set only
// while one does, and never reset.
#include <windows.h>

#include <atomic>
#include <mutex>

#include "IntervalTimer.h"
#include "TsUsbKit.h"

class CWorkerClient {
public:
    virtual BOOL OnThreadStart() { return TRUE; }
    virtual void OnThreadEnd() {}
    virtual void OnResume() {}
    virtual void OnPause() {}
    virtual void Step() = 0;

protected:
    ~CWorkerClient() = default;
};

// An unnamed auto-reset event, closed with its holder.
class CAutoEvent {
public:
    CAutoEvent() : m_event(CreateEventA(NULL, FALSE, FALSE, NULL)) {}
    ~CAutoEvent() { CloseHandle(m_event); }
    CAutoEvent(const CAutoEvent&) = delete;
    CAutoEvent& operator=(const CAutoEvent&) = delete;
    HANDLE Get() const { return m_event; }
    void Set() { SetEvent(m_event); }

private:
    HANDLE m_event;
};

class CWorkerThread {
public:
    enum PauseState { RUNNING = 0, PAUSE_REQUESTED = 1, PAUSED = 2 };

    CWorkerThread() = default;
    ~CWorkerThread() { Stop(); }
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    BOOL Start(CWorkerClient* client, UINT periodMs);
    // From the thread itself: asks for a pause at the next step's end, without waiting.
    BOOL Pause();
    BOOL Resume();
    BOOL Stop();
    BOOL SetPriority(int priority);
    BOOL IsStarted() const { return m_thread != NULL; }
    BOOL IsHeld() const { return m_pauseState != RUNNING; }
    DWORD GetPauseState() const { return m_pauseState; }
    HANDLE GetHandle() const { return m_thread; }
    BOOL IsOwnThread() const { return m_threadId == GetCurrentThreadId(); }

private:
    static void KITAPI ThreadProc(PVOID context);
    BOOL Idle();
    // Waits until the condition holds, woken by the event; false when the thread ended first.
    template <class Condition>
    bool WaitUntil(Condition condition, HANDLE event);
    BOOL PauseLocked();
    BOOL ResumeLocked();
    // Until the thread has woken for every resume signalled; false when it ended first.
    bool WaitForResumesTaken();
    // On the thread: until a resume is posted that it has not taken.
    void WaitForResume();
    void SignalWaiters(CAutoEvent& event);

    // Counts a controller waiting in WaitUntil for its lifetime.
    class WaiterCount {
    public:
        explicit WaiterCount(std::atomic<int>& count) : m_count(count) { ++m_count; }
        ~WaiterCount() { --m_count; }
        WaiterCount(const WaiterCount&) = delete;
        WaiterCount& operator=(const WaiterCount&) = delete;

    private:
        std::atomic<int>& m_count;
    };

    CWorkerClient* m_client = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_inStep{false};
    std::atomic<DWORD> m_pauseState{RUNNING};
    HANDLE m_thread = NULL;
    std::atomic<DWORD> m_threadId{0};
    std::atomic<unsigned long> m_resumes{0};   // counted by the thread at each resume
    std::atomic<int> m_waiters{0};             // controllers waiting for a handshake
    unsigned long m_resumesPosted = 0;          // written under the control and wake locks
    SRWLOCK m_wakeLock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_wake = CONDITION_VARIABLE_INIT;   // a resume posted
    CAutoEvent m_resumed;
    CAutoEvent m_paused;
    CIntervalTimer m_pacing;
    UINT m_periodMs = 0;
    std::recursive_mutex m_control;
};
