#pragma once
// A kernel event object, manual or automatic reset, optionally named.
#include <windows.h>

class CKernelEvent
{
public:
    enum { kMaxNameLength = 63 };

    CKernelEvent() : m_event(NULL) {}
    ~CKernelEvent() { Close(); }
    CKernelEvent(const CKernelEvent&) = delete;
    CKernelEvent& operator=(const CKernelEvent&) = delete;

    // Closes an event held, then creates one, not signalled. A name longer than
    // kMaxNameLength characters is cut; NULL makes an unnamed event.
    BOOL Create(BOOL manualReset, const char* name = NULL);
    BOOL Set() { return SetEvent(m_event); }
    BOOL Reset() { return ResetEvent(m_event); }
    // WAIT_OBJECT_0 when signalled, WAIT_TIMEOUT, or WAIT_FAILED (also when no event is held).
    DWORD Wait(DWORD timeoutMs = INFINITE) { return WaitForSingleObject(m_event, timeoutMs); }
    void Close();
    HANDLE GetHandle() const { return m_event; }

private:
    HANDLE m_event;
};
