#pragma once
// The one device the property engine talks to: find amplifiers, open one by serial number, write
// one 16-byte command report, read one 16-byte reply report. The USB transport and the demo
// amplifier implement it; the handle creates one, owns it and deletes it.
#include <windows.h>

class CAmplifierDevice {
public:
    CAmplifierDevice() = default;
    virtual ~CAmplifierDevice() = default;

    CAmplifierDevice(const CAmplifierDevice&) = delete;
    CAmplifierDevice& operator=(const CAmplifierDevice&) = delete;

    // Enumeration writes at most len - 1 characters of a serial number, terminated.
    virtual bool FindFirstDevice(char* serial, UINT len) = 0;
    virtual bool FindNextDevice(char* serial, UINT len) = 0;
    virtual bool Open(const char* serial) = 0;
    virtual bool Close() = 0;
    virtual bool Write(const char* buf, UINT len) = 0;
    // Receives one reply; counts the command and adds its duration to the statistics.
    virtual bool Read(char* buf, UINT len, UINT timeoutMs) = 0;
    virtual bool IsDemo() const = 0;
    virtual bool IsOpen() const = 0;
    // After a failed Open: true when another process holds the amplifier.
    virtual bool IsInUseElsewhere() const = 0;
    virtual const char* GetSerialNumber() const = 0;
    virtual const char* GetManufacturer() const = 0;
    virtual const char* GetProductName() const = 0;

    virtual UINT GetCommandCount() const { return m_uCommandCount; }
    virtual double GetMeanCommandTime() const
    {
        return m_uCommandCount ? m_dTotalCommandTime / m_uCommandCount : 0.0;
    }
    virtual int GetLastError() const { return m_nLastError; }
    // Stores the code; true only for 0, so a failure is `return SetLastError(code);`.
    virtual bool SetLastError(int code)
    {
        m_nLastError = code;
        return code == 0;
    }
    // Text of one of the device's own codes (the driver's code less 9200).
    virtual const char* GetErrorText(int code) = 0;

protected:
    void CountCommand(double durationMs)
    {
        ++m_uCommandCount;
        m_dTotalCommandTime += durationMs;
    }
    void ResetStatistics()
    {
        m_uCommandCount = 0;
        m_dTotalCommandTime = 0.0;
    }

private:
    UINT m_uCommandCount = 0;
    double m_dTotalCommandTime = 0.0;   // milliseconds
    int m_nLastError = 0;
};
