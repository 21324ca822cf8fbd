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
