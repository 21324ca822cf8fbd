/*
 * Runs a loop of steps on a thread controlled through two manual-reset events, one for stop and
 * one for pause. Start clears the stop event and launches ThreadMain, which calls OnStart, the
 * steps and OnStop; Stop signals the event and waits. CClientThread forwards these hooks to its
 * client and holds each step back while paused.
 */
#include "WorkerThread.h"

#include <process.h>

namespace {
const unsigned kStackSize = 2048;
}

CWorkerThread::CWorkerThread() : m_thread(NULL)
{
    m_stop.Create(TRUE);
}

CWorkerThread::~CWorkerThread()
{
    // By now the derived part is gone: a thread still running could call into it, so end it.
    if (IsRunning())
        Kill();
    CloseThread();
}

unsigned __stdcall CWorkerThread::ThreadMain(void* self)
{
    CWorkerThread* thread = static_cast<CWorkerThread*>(self);
    if (thread->OnStart()) {
        while (!thread->StopRequested() && thread->Step()) {
        }
    }
    // Runs even when OnStart returned false, so an override must cope with an incomplete start-up.
    thread->OnStop();
    return 0;
}

BOOL CWorkerThread::Start(int threadPriority, DWORD processPriorityClass)
{
    if (IsRunning() || m_stop.GetHandle() == NULL)
        return FALSE;
    CloseThread();
    // The event stays signalled after an earlier Stop; without this a restarted thread would end
    // before its first step.
    m_stop.Reset();
    // Created suspended so that both priorities are set before any of its code runs.
    m_thread = reinterpret_cast<HANDLE>(
        _beginthreadex(NULL, kStackSize, ThreadMain, this, CREATE_SUSPENDED, NULL));
    if (m_thread == NULL)
        return FALSE;
    SetThreadPriority(m_thread, threadPriority);
    if (processPriorityClass != 0)
        SetPriorityClass(GetCurrentProcess(), processPriorityClass);
    ResumeThread(m_thread);
    return TRUE;
}

BOOL CWorkerThread::Stop(DWORD timeoutMs)
{
    if (m_thread == NULL)
        return TRUE;
    m_stop.Set();
    if (WaitForSingleObject(m_thread, timeoutMs) != WAIT_OBJECT_0)
        return FALSE;
    CloseThread();
    return TRUE;
}

void CWorkerThread::Kill()
{
    if (m_thread != NULL)
        TerminateThread(m_thread, 1);
    CloseThread();
}

BOOL CWorkerThread::IsRunning() const
{
    return m_thread != NULL && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

void CWorkerThread::CloseThread()
{
    if (m_thread != NULL)
        CloseHandle(m_thread);
    m_thread = NULL;
}

CClientThread::CClientThread(CThreadClient* client) : m_client(client)
{
    m_running.Create(TRUE);
    m_running.Set();
}

CClientThread::~CClientThread()
{
    Stop();
}

void CClientThread::Pause()
{
    m_client->Pause();
    m_running.Reset();
}

void CClientThread::Resume()
{
    m_client->Resume();
    m_running.Set();
}

bool CClientThread::Step()
{
    // Paused: wait between two steps until resumed or told to stop.
    HANDLE events[] = {m_running.GetHandle(), StopEvent()};
    // If both are signalled the lower index wins and one more step runs; ThreadMain then sees the
    // stop request.
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0)
        return false;
    return m_client->Step();
}
