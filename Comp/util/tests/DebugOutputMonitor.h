#pragma once
// A debug output monitor of the session, as debug-output viewers are: it keeps the
// "DBWIN_BUFFER_READY" event and takes the lines of processes without a debugger.
#include <windows.h>

#include <string>
#include <vector>

class DebugOutputMonitor {
public:
    DebugOutputMonitor();
    ~DebugOutputMonitor();
    DebugOutputMonitor(const DebugOutputMonitor&) = delete;
    DebugOutputMonitor& operator=(const DebugOutputMonitor&) = delete;

    bool Listening() const { return m_thread != NULL; }
    // The lines taken so far that begin with the prefix: other processes of the session may
    // write too.
    std::vector<std::string> LinesWith(const std::string& prefix);

private:
    static DWORD WINAPI Serve(void* self);

    HANDLE m_bufferReady = NULL;
    HANDLE m_dataReady = NULL;
    HANDLE m_mapping = NULL;
    const BYTE* m_view = NULL;
    HANDLE m_stop = NULL;
    HANDLE m_thread = NULL;
    CRITICAL_SECTION m_lock;
    std::vector<std::string> m_lines;
};
