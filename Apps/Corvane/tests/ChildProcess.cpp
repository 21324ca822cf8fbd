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
    SetEnvironmentVariableA(m_name, m_had ? m_old.c_str() : NULL);
}

bool WaitForChildExit(PROCESS_INFORMATION& process, DWORD limitMs, DWORD* exitCode)
{
    if (process.hProcess == NULL)
        return false;
    bool ended = WaitForSingleObject(process.hProcess, limitMs) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    GetExitCodeProcess(process.hProcess, exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    process = PROCESS_INFORMATION();
    return ended;
}
