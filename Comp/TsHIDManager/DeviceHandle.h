#pragma once
// One owned device handle; INVALID_HANDLE_VALUE when none.
#include <windows.h>

class CDeviceHandle
{
public:
    explicit CDeviceHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~CDeviceHandle() { Close(); }
    CDeviceHandle(const CDeviceHandle&) = delete;
    CDeviceHandle& operator=(const CDeviceHandle&) = delete;

    HANDLE Get() const { return m_handle; }
    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != NULL; }
    // Takes over a handle, closing the one held.
    void Reset(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    // Gives the handle up; the caller owns it.
    HANDLE Release()
    {
        HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }
    void Close()
    {
        if (IsValid())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};
