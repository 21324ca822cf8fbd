#pragma once
// The manager and device objects of the substitute library, over the simulated bus. They follow
// the real library's rules: 103 before SetDeviceIds, 104 at the end of the search (where the
// index stays), "Unknown" for a device without a serial number, strings of at most 15
// characters, replies cut to the caller's buffer.
#define TSHID_EXPORTS
#include "TsHIDManager.h"

#include <mutex>

class CSimHidManager : public TSHID_HIDManager {
public:
    ~CSimHidManager() override = default;

    bool SetDeviceIds(int vendorId, int productId) override;
    bool FindNextDevice(char* serial, int size) override;
    bool AttachDevice(TSHID_HIDDevice* device, unsigned* inputPayloadLength,
                      unsigned* outputPayloadLength) override;
    int GetLastError() override { return m_lastError; }

private:
    int m_nextIndex = 0;
    int m_vendorId = 0;
    int m_productId = 0;
    int m_foundId = -1;   // the interface found last, until a device takes it
    int m_lastError = 0;
};

class CSimHidDevice : public TSHID_HIDDevice {
public:
    ~CSimHidDevice() override = default;

    // The write handle carries the interface id plus one; the read handle is not used.
    static HANDLE Token(int id) { return (HANDLE)(INT_PTR)(id + 1); }

    bool Attach(HANDLE writeHandle, HANDLE readHandle, unsigned* inputPayloadLength,
                unsigned* outputPayloadLength) override;
    bool StartRead(bool* completedAtOnce) override;
    int Read(char* buffer, int size, unsigned timeoutMs) override;
    bool Write(const char* payload, int length) override;
    bool GetString(int index, char* text, int size) override;
    int GetLastError() override { return m_lastError; }

    // TSHID_CloseDevice: the object stays, so that a later call on it is counted, not undefined.
    void Close();

private:
    bool Fail(int code)
    {
        m_lastError = code;
        return false;
    }
    // Counts a call on a closed device; true when the device is closed.
    bool CalledClosed();
    int PanelRead(std::unique_lock<std::recursive_mutex>& hold, char* buffer, int size, unsigned timeoutMs);

    bool m_closed = false;
    int m_reading = 0;
    int m_id = -1;
    unsigned m_generation = 0;
    int m_lastError = 0;
};
