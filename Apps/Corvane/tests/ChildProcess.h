#pragma once
// Programs that tests start: an environment variable set for the child's start, and the wait
// for its end.
#include <windows.h>

#include <string>

// The variable set (NULL or empty: removed) while the object lives, the old value back afterwards.
class CScopedVariable
{
public:
    CScopedVariable(const char* name, const char* value);
    ~CScopedVariable();
    CScopedVariable(const CScopedVariable&) = delete;
    CScopedVariable& operator=(const CScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    std::string m_old;
};

// Waits for the process to end, ends it after the limit, reads its exit code and closes its
// handles (process is cleared). False when it had to be ended.
bool WaitForChildExit(PROCESS_INFORMATION& process, DWORD limitMs, DWORD* exitCode);

// The processes that a running program starts, as the system records them: one that starts and
// ends between two looks at the process list is still counted.
class CProcessStarts
{
public:
    // The program (its handle from CreateProcess) and what it starts from now on.
    explicit CProcessStarts(HANDLE program);
    ~CProcessStarts();
    CProcessStarts(const CProcessStarts&) = delete;
    CProcessStarts& operator=(const CProcessStarts&) = delete;

    bool Watching() const { return m_watching; }
    // The id of the next process started, 0 when none starts within the limit.
    DWORD Next(DWORD limitMs);

private:
    HANDLE m_job;
    HANDLE m_port;
    DWORD m_program;
    bool m_watching = false;
};
