#include "WorkerThread.h"

#include "TsUsbKit.h"

BOOL CWorkerThread::Start(CWorkerClient* client, UINT periodMs)
{
    std::lock_guard<std::recursive_mutex> hold(m_control);
    if (m_thread != NULL)
        return FALSE;
    m_client = client;
    m_running = true;
    m_pauseState = PAUSE_REQUESTED;
    m_periodMs = periodMs;
    m_pacing.Start(periodMs);
    m_threadId = 0;
    HANDLE thread = NULL;
    if (ThreadStart(&thread, ThreadProc, this) != WD_STATUS_SUCCESS || thread == NULL) {
        m_running = false;
        return FALSE;
    }
    m_thread = thread;
    bool paused = WaitUntil([this] { return m_pauseState == PAUSED; }, m_paused.Get());
    Sleep(0);
    if (!paused) {   // the client refused to start
        ThreadWait(m_thread);
        m_thread = NULL;
        return FALSE;
    }
    return TRUE;
}

void KITAPI CWorkerThread::ThreadProc(PVOID context)
{
    CWorkerThread* self = (CWorkerThread*)context;
    self->m_threadId = GetCurrentThreadId();
    if (!self->m_client->OnThreadStart()) {
        self->m_running = false;
        return;
    }
    while (self->Idle()) {
        self->m_inStep = true;
        self->m_client->Step();
        self->m_inStep = false;
    }
    self->m_client->OnThreadEnd();
}

BOOL CWorkerThread::Idle()
{
    if (m_pauseState != RUNNING) {
        m_client->OnPause();
        m_pauseState = PAUSED;
        SignalWaiters(m_paused);
        WaitForResume();
        m_pauseState = RUNNING;
        ++m_resumes;
        if (m_running)
            m_client->OnResume();
        SignalWaiters(m_resumed);
    } else if (m_periodMs != 0) {
        DWORD elapsed = m_pacing.GetElapsed();
        if (elapsed < m_periodMs)
            Sleep(m_periodMs - elapsed);
        m_pacing.Start(m_periodMs);
    }
    return m_running;
}

void CWorkerThread::WaitForResume()
{
    AcquireSRWLockExclusive(&m_wakeLock);
    while (m_resumesPosted == m_resumes)
        SleepConditionVariableSRW(&m_wake, &m_wakeLock, INFINITE, 0);
    ReleaseSRWLockExclusive(&m_wakeLock);
}

// The thread's state is stored before the waiters are counted, and a waiter is counted before it
// looks at the state (both sequentially consistent), so a change is either seen or signalled.
// Unwatched, a handshake costs the thread no call to the system.
void CWorkerThread::SignalWaiters(CAutoEvent& event)
{
    if (m_waiters.load() != 0)
        event.Set();
}

template <class Condition>
bool CWorkerThread::WaitUntil(Condition condition, HANDLE event)
{
    // The event only wakes the wait: a signal left from an earlier handshake costs one more
    // look at the state, never a wrong answer.
    HANDLE handles[2] = {event, m_thread};
    WaiterCount waiting(m_waiters);   // before the first look, so that no signal is skipped
    while (!condition()) {
        if (WaitForMultipleObjects(2, handles, FALSE, 10) == WAIT_OBJECT_0 + 1)
            return condition();   // the thread ended
    }
    return true;
}

BOOL CWorkerThread::Pause()
{
    if (IsOwnThread()) {
        // The thread pauses at its next Idle; it must not wait for the control lock, which a
        // controller may hold while it waits for this very pause.
        DWORD running = RUNNING;
        m_pauseState.compare_exchange_strong(running, PAUSE_REQUESTED);
        return TRUE;
    }
    std::lock_guard<std::recursive_mutex> hold(m_control);
    return PauseLocked();
}

bool CWorkerThread::WaitForResumesTaken()
{
    return WaitUntil([this] { return m_resumes == m_resumesPosted; }, m_resumed.Get());
}

BOOL CWorkerThread::PauseLocked()
{
    if (m_thread == NULL)
        return FALSE;
    // A resume not yet taken would wake the thread after this pause had been seen.
    WaitForResumesTaken();
    DWORD running = RUNNING;
    m_pauseState.compare_exchange_strong(running, PAUSE_REQUESTED);   // never over PAUSED
    WaitUntil([this] { return m_pauseState == PAUSED; }, m_paused.Get());
    Sleep(0);
    return TRUE;
}

BOOL CWorkerThread::Resume()
{
    if (IsOwnThread())
        return TRUE;
    std::lock_guard<std::recursive_mutex> hold(m_control);
    return ResumeLocked();
}

BOOL CWorkerThread::ResumeLocked()
{
    if (m_thread == NULL)
        return FALSE;
    if (!WaitForResumesTaken())
        return FALSE;
    if (m_pauseState == PAUSE_REQUESTED && !WaitUntil([this] { return m_pauseState == PAUSED; }, m_paused.Get()))
        return FALSE;
    if (m_pauseState == RUNNING)
        return TRUE;
    AcquireSRWLockExclusive(&m_wakeLock);
    ++m_resumesPosted;
    ReleaseSRWLockExclusive(&m_wakeLock);
    m_pauseState = RUNNING;   // seen as running at once; the thread wakes in its own time
    WakeConditionVariable(&m_wake);
    m_pacing.Start(m_periodMs);
    return TRUE;
}

BOOL CWorkerThread::Stop()
{
    if (IsOwnThread()) {
        m_running = false;   // the loop ends after this step; a controller collects the thread
        return TRUE;
    }
    std::lock_guard<std::recursive_mutex> hold(m_control);
    if (m_thread == NULL)
        return TRUE;
    PauseLocked();
    m_running = false;
    ResumeLocked();
    ThreadWait(m_thread);
    m_thread = NULL;
    m_threadId = 0;
    return TRUE;
}

BOOL CWorkerThread::SetPriority(int priority)
{
    return m_thread != NULL && SetThreadPriority(m_thread, priority);
}
