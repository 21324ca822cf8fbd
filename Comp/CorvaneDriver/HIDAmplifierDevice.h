#pragma once
// The real amplifier on USB HID, reached through TsHIDManager.dll: finds amplifiers by vendor and
// product id, opens one by serial number under a per-serial named mutex (so that two programs
// never drive the same amplifier), exchanges one 16-byte report each way per command with three
// tries, keeps 10 ms between a reply and the next command, and reconnects by itself when the
// amplifier drops off the bus.
#include "AmplifierDevice.h"
#include "Stopwatch.h"

class TSHID_HIDManager;
class TSHID_HIDDevice;

class CHIDAmplifierDevice : public CAmplifierDevice {
public:
    enum {
        VENDOR_ID = 0x09C0,
        PRODUCT_ID = 0x0390,
        REPORT_PAYLOAD = 16,   // bytes each way; the only report size the driver accepts
        ATTEMPTS = 3,          // per write and per read
        COMMAND_SPACING_MS = 10,
        MUTEX_WAIT_MS = 10,
        SERIAL_SIZE = 16,
        TEXT_SIZE = 40,
    };

    CHIDAmplifierDevice();
    ~CHIDAmplifierDevice() override;

    bool FindFirstDevice(char* serial, UINT len) override;
    bool FindNextDevice(char* serial, UINT len) override;
    bool Open(const char* serial) override;
    bool Close() override;
    bool Write(const char* buf, UINT len) override;
    bool Read(char* buf, UINT len, UINT timeoutMs) override;
    bool IsDemo() const override { return false; }
    bool IsOpen() const override { return m_bOpen; }
    bool IsInUseElsewhere() const override { return m_bInUseElsewhere; }
    const char* GetSerialNumber() const override { return m_szSerialNumber; }
    const char* GetManufacturer() const override { return m_szManufacturer; }
    const char* GetProductName() const override { return m_szProduct; }
    const char* GetErrorText(int code) override;

    virtual UINT GetInputReportLength() const { return m_uInputLength; }
    virtual UINT GetOutputReportLength() const { return m_uOutputLength; }
    virtual bool LockAmplifier();
    virtual bool UnlockAmplifier();
    virtual bool OpenManager();
    virtual bool ConnectDevice();
    virtual void SetSerialNumber(const char* serial);

    int GetReconnectCount() const { return m_nReconnectCount; }

    // The name of the mutex that guards the amplifier with that serial number:
    // "CORVANE417A_COMMANDER_SN_<serial>". A kernel object name cannot hold '\', so '\' and the
    // escape character '%' are written as %5C and %25; every other serial keeps its plain name.
    static void BuildMutexName(const char* serial, char* name, int size);

private:
    void WaitForSpacing() const;
    bool WriteOnce(const char* buf, UINT len, int* error);
    bool Reconnect();
    // The manager's error when there is no manager: what TSHID_OpenManager reported.
    bool FailWithoutManager();

    TSHID_HIDManager* m_pManager = NULL;
    TSHID_HIDDevice* m_pDevice = NULL;
    UINT m_uOutputLength = 0;
    UINT m_uInputLength = 0;
    HANDLE m_hMutex = NULL;
    bool m_bInUseElsewhere = false;
    bool m_bOpen = false;
    bool m_bTraceNextWriteFailure = true;
    char m_szSerialNumber[SERIAL_SIZE] = {};
    char m_szManufacturer[TEXT_SIZE] = {};
    char m_szProduct[TEXT_SIZE] = {};
    int m_nReconnectCount = 0;
    int m_nManagerError = 0;
    CStopwatch m_commandStopwatch;
    // Spacing between a reply and the next command, on the performance counter: the system tick
    // count moves in steps too coarse and uneven to keep 10 ms. No spacing before the first write.
    CStopwatch m_sinceReply;
    UINT m_uSpacingMs = 0;
};
