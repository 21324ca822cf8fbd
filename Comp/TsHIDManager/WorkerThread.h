#pragma once
// General worker threads. Nothing in the HID manager starts one: they serve callers that want
// to read a device on a thread of their own.
#include <windows.h>

#include "KernelEvent.h"

// A thread that repeats Step until it is told to stop, Step returns false, or it is killed.
class CWorkerThread
{
public:
    CWorkerThread();
    virtual ~CWorkerThread();   // a derived class calls Stop in its own destructor
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Starts the thread (2048-byte stack) with a thread priority and, when not 0, a priority
    // class for the whole process. False when a thread is already held or cannot be made.
    BOOL Start(int threadPriority = THREAD_PRIORITY_NORMAL, DWORD processPriorityClass = 0);
    // Asks the thread to stop and waits for it; true when it has ended (or none was running).
    BOOL Stop(DWORD timeoutMs = INFINITE);
    // Ends the thread at once, wherever it is. Last resort for a thread that does not stop.
    void Kill();
    BOOL IsRunning() const;

protected:
    // One unit of work; false ends the thread.
    virtual bool Step() = 0;
    // Called on the thread before the first step (false: no step runs) and after the last one.
    virtual bool OnStart() { return true; }
    virtual void OnStop() {}
    // A step that waits should wake when this is signalled.
    HANDLE StopEvent() const { return m_stop.GetHandle(); }
    bool StopRequested() const { return WaitForSingleObject(m_stop.GetHandle(), 0) == WAIT_OBJECT_0; }

private:
    static unsigned __stdcall ThreadMain(void* self);
    void CloseThread();

    HANDLE m_thread;
    CKernelEvent m_stop;
};

// What a CClientThread drives.
class CThreadClient
{
public:
    virtual ~CThreadClient() {}
    virtual const char* GetName() = 0;
    virtual bool StartUp() = 0;   // on the thread; false ends it before the first step
    virtual void ShutDown() = 0;  // on the thread, after the last step
    virtual void Pause() = 0;     // on the caller's thread, before the steps pause
    virtual void Resume() = 0;    // on the caller's thread, before the steps go on
    virtual bool Step() = 0;      // false ends the thread
};

// A worker thread that runs a client: start-up, steps until stopped, shut-down; steps can be
// paused and resumed between two steps.
class CClientThread : public CWorkerThread
{
public:
    explicit CClientThread(CThreadClient* client);
    ~CClientThread() override;

    const char* GetName() const { return m_client->GetName(); }
    void Pause();
    void Resume();

protected:
    bool Step() override;
    bool OnStart() override { return m_client->StartUp(); }
    void OnStop() override { m_client->ShutDown(); }

private:
    CThreadClient* m_client;
    CKernelEvent m_running;   // manual reset: signalled while the steps are not paused
};
