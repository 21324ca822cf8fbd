/*
 * Helpers around a child process: CScopedVariable changes the environment it inherits,
 * CProcessStarts follows what it starts through a job object, and WaitForChildExit ends the run
 * and releases the handles.
 */
#include "ChildProcess.h"

CScopedVariable::CScopedVariable(const char* name, const char* value) : m_name(name)
{
    char old[1024];
    DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
    m_had = length != 0 && length < sizeof old;
    if (m_had)
        m_old = old;
    SetEnvironmentVariableA(name, value != NULL && *value != '\0' ? value : NULL);
}

CScopedVariable::~CScopedVariable()
{
    // m_name is the caller's pointer, not a copy, so the name must outlive the object.
    SetEnvironmentVariableA(m_name, m_had ? m_old.c_str() : NULL);
}

bool WaitForChildExit(PROCESS_INFORMATION& process, DWORD limitMs, DWORD* exitCode)
{
    if (process.hProcess == NULL)
        return false;
    bool ended = WaitForSingleObject(process.hProcess, limitMs) == WAIT_OBJECT_0;
    if (!ended) {
        // Termination is asynchronous; without the second wait the exit code could still read
        // STILL_ACTIVE. A child ended here reports 1.
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    GetExitCodeProcess(process.hProcess, exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Cleared handles make a second call return false at once instead of using closed ones.
    process = PROCESS_INFORMATION();
    return ended;
}

CProcessStarts::CProcessStarts(HANDLE program)
    : m_job(CreateJobObjectA(NULL, NULL)),
      m_port(CreateIoCompletionPort(INVALID_HANDLE_VALUE, NULL, 0, 1)),
      m_program(GetProcessId(program))
{
    // A job's processes pass it on to the processes they start, each start reported on its port.
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT port = {m_job, m_port};
    // If a step fails m_watching is false and Next returns 0 without waiting. Processes started
    // before the assignment are not in the job.
    m_watching = m_job != NULL && m_port != NULL &&
                 SetInformationJobObject(m_job, JobObjectAssociateCompletionPortInformation, &port,
                                         sizeof port) &&
                 AssignProcessToJobObject(m_job, program);
}

CProcessStarts::~CProcessStarts()
{
    if (m_port != NULL)
        CloseHandle(m_port);
    if (m_job != NULL)
        CloseHandle(m_job);
}

DWORD CProcessStarts::Next(DWORD limitMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps. Messages passed over use up
        // the same limit: after 300 of 1000 ms the next wait is 700.
        const DWORD spent = GetTickCount() - start;
        DWORD message = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* detail = NULL;
        if (!m_watching || spent > limitMs ||
            !GetQueuedCompletionStatus(m_port, &message, &key, &detail, limitMs - spent))
            return 0;
        // The program's own entry into the job is reported too.
        const DWORD process = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        // In a job's messages the overlapped pointer carries a process id, not an address.
        if (message == JOB_OBJECT_MSG_NEW_PROCESS && process != m_program)
            return process;
    }
}
