/*
 * Takes part in the system's debug output protocol from a thread of its own. The constructor sets
 * up the shared objects and starts the thread only if all of them exist; the thread copies each
 * line into a list, and the caller reads that list by prefix. A lock guards the list, the one
 * thing both threads touch while the monitor runs.
 */
#include "DebugOutputMonitor.h"

#include <string.h>

DebugOutputMonitor::DebugOutputMonitor()
{
    InitializeCriticalSection(&m_lock);
    // The protocol's objects: the monitor sets "buffer ready", a writer fills the mapping (its
    // process id, then the text) and sets "data ready".
    m_bufferReady = CreateEventA(NULL, FALSE, FALSE, "DBWIN_BUFFER_READY");
    m_dataReady = CreateEventA(NULL, FALSE, FALSE, "DBWIN_DATA_READY");
    m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 4096, "DBWIN_BUFFER");
    if (m_mapping != NULL)
        m_view = (const BYTE*)MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
    // Manual-reset, so the stop request stays set until the thread sees it.
    m_stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (m_bufferReady && m_dataReady && m_view && m_stop)
        m_thread = CreateThread(NULL, 0, Serve, this, 0, NULL);
}

DebugOutputMonitor::~DebugOutputMonitor()
{
    // The thread must have ended before the view is unmapped and the events are closed, because it
    // uses them until it returns.
    if (m_thread != NULL) {
        SetEvent(m_stop);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    if (m_view != NULL)
        UnmapViewOfFile(m_view);
    for (HANDLE handle : {m_mapping, m_dataReady, m_bufferReady, m_stop}) {
        if (handle != NULL)
            CloseHandle(handle);
    }
    DeleteCriticalSection(&m_lock);
}

DWORD WINAPI DebugOutputMonitor::Serve(void* self)
{
    DebugOutputMonitor& monitor = *static_cast<DebugOutputMonitor*>(self);
    HANDLE waits[] = {monitor.m_stop, monitor.m_dataReady};
    SetEvent(monitor.m_bufferReady);
    // The stop event comes first, so it wins when both are set; a failed wait ends the loop too.
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        const char* text = (const char*)monitor.m_view + sizeof(DWORD);   // behind the process id
        // The length is capped at 4092 characters, so text without a terminator is not read past
        // the mapping.
        std::string line(text, strnlen(text, 4096 - sizeof(DWORD)));
        EnterCriticalSection(&monitor.m_lock);
        monitor.m_lines.push_back(line);
        LeaveCriticalSection(&monitor.m_lock);
        // Signalled only after the copy, since the next writer overwrites the buffer.
        SetEvent(monitor.m_bufferReady);
    }
    return 0;
}

std::vector<std::string> DebugOutputMonitor::LinesWith(const std::string& prefix)
{
    std::vector<std::string> lines;
    EnterCriticalSection(&m_lock);
    for (const std::string& line : m_lines) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    }
    LeaveCriticalSection(&m_lock);
    return lines;
}
