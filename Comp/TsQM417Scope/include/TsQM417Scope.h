#pragma once
// TsQM417Scope.dll: the scope acquisition device driver. Five functions find, count, open and
// close devices and turn error codes into text; an open device is used only through the virtual
// operations of QM417S_Device. Callers bind the functions by ordinal (100 to 140).
//
// Error codes: 0 none; 0x1000000 + n the driver's own (QM417S_ERROR_*); 0x2000000 + n a Windows
// system error n; 0x3000000 | n an error number n that the device reported after stalling a
// request; any other value a USB kit status.
#include <windows.h>

#include <stddef.h>

#pragma pack(push, 4)

// One scope device as found or opened. The initial record is all zero with nSerialNumber -1.
struct QM417S_Info {
    WORD wVendorID;
    WORD wProductID;
    int nSerialNumber;          // -1: none, or any device when opening
    char szName[32];            // the product string, else the system's device description
    char szFirmware[16];        // prefix letter and "major.minor.revision"
    double dMaxSampleRate;      // kHz
    double dMinSampleRate;      // kHz
    int nSampleRates;
    int uMaxSamplesPerSweep;    // 1024 once the firmware information was read, else 0
    int uBufferSamples;         // the device's sample buffer
};

// Acquisition settings asked for; the device keeps the ones in effect.
struct QM417S_Protocol {
    double dSampleRate;         // kHz; the device's copy holds the rate actually set
    UINT uFlags;                // QM417S_FLAG_*
    UINT uSamplesPerSweep;      // a multiple of 512, at most 1024
    UINT uSweepsPerTransfer;    // sweeps per device block
};

#pragma pack(pop)

static_assert(sizeof(QM417S_Info) == 84, "QM417S_Info is 84 bytes");
static_assert(offsetof(QM417S_Info, nSerialNumber) == 4 && offsetof(QM417S_Info, szName) == 8 &&
                  offsetof(QM417S_Info, szFirmware) == 40 && offsetof(QM417S_Info, dMaxSampleRate) == 56 &&
                  offsetof(QM417S_Info, dMinSampleRate) == 64 && offsetof(QM417S_Info, nSampleRates) == 72 &&
                  offsetof(QM417S_Info, uMaxSamplesPerSweep) == 76 && offsetof(QM417S_Info, uBufferSamples) == 80,
              "QM417S_Info field offsets");
static_assert(sizeof(QM417S_Protocol) == 20, "QM417S_Protocol is 20 bytes");
static_assert(offsetof(QM417S_Protocol, uFlags) == 8 && offsetof(QM417S_Protocol, uSamplesPerSweep) == 12 &&
                  offsetof(QM417S_Protocol, uSweepsPerTransfer) == 16,
              "QM417S_Protocol field offsets");

// Every device block is started by TriggerSweep; without it the device runs freely and is
// re-armed after each block.
const UINT QM417S_FLAG_TRIGGERED = 0x1;

enum {
    QM417S_ERROR_OUT_OF_MEMORY = 0x1000002,
    QM417S_ERROR_START_FAILED = 0x1000006,
    QM417S_ERROR_STOP_FAILED = 0x1000007,
    QM417S_ERROR_RUNNING = 0x1000008,   // settings are changed only while stopped
    QM417S_ERROR_READ_FAILED = 0x1000009,
    QM417S_ERROR_NOT_RUNNING = 0x100000A,
    QM417S_ERROR_TRIGGER_FAILED = 0x100000B,
    QM417S_ERROR_THREAD_START = 0x100000E,
    QM417S_ERROR_THREAD_TIMEOUT = 0x100000F,
    QM417S_ERROR_THREAD_ABANDONED = 0x1000010,
    QM417S_ERROR_RAMWARE_OPEN = 0x1000012,
    QM417S_ERROR_RAMWARE_READ = 0x1000013,
    QM417S_ERROR_RAMWARE_SIZE = 0x1000014,
    QM417S_ERROR_RAMWARE_DOWNLOAD = 0x1000015,
    QM417S_ERROR_FPGA_OPEN = 0x1000016,
    QM417S_ERROR_FPGA_READ = 0x1000017,
    QM417S_ERROR_FPGA_SIZE = 0x1000018,
    QM417S_ERROR_FPGA_DOWNLOAD = 0x1000019,
    QM417S_ERROR_NO_PIPE = 0x100001A,
    QM417S_ERROR_DEVICE_NOT_FOUND = 0x100001B,
};
const int QM417S_OWN_ERROR = 0x1000000;
const int QM417S_SYSTEM_ERROR = 0x2000000;
const int QM417S_DEVICE_ERROR = 0x3000000;

// An open device. Made by QM417S_OpenDevice and ended by QM417S_CloseDevice; used by one thread
// at a time. BOOL results are one byte (bool), 1 for TRUE. A failing operation keeps its code as
// the last error. The order of the operations is the object's table layout.
class QM417S_Device {
public:
    // Destroys the object; frees its memory when freeMemory is set.
    virtual void Release(BOOL /*freeMemory*/) {}
    virtual bool SendControl() = 0;
    virtual bool GetInfo(QM417S_Info* info) = 0;
    // Takes the settings over, corrected, as the ones in effect; the caller's record is kept.
    virtual bool SetProtocol(const QM417S_Protocol* protocol) = 0;
    virtual bool GetProtocol(QM417S_Protocol* protocol) = 0;
    // Up to max rates in kHz, highest first; the count written.
    virtual int GetSampleRates(double* rates, UINT max) = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    virtual bool IsRunning() = 0;
    virtual bool TriggerSweep() = 0;
    // One sweep of count samples (at most the samples per sweep). FALSE with GetLastError() 0:
    // no sweep is there yet.
    virtual bool ReadSweep(short* buffer, UINT count) = 0;
    virtual bool GetErrorText(char* buffer, int size) = 0;
    virtual int GetLastError() = 0;

protected:
    ~QM417S_Device() = default;   // not virtual: only Release ends the object
};

#ifdef __cplusplus
extern "C" {
#endif

int WINAPI QM417S_CountDevices();
// Opens every device (loading its firmware when needed) and writes up to max records.
int WINAPI QM417S_FindDevices(QM417S_Info* infos, int max, int* error);
// serial -1 opens any device. NULL on failure, with the code in *error.
QM417S_Device* WINAPI QM417S_OpenDevice(int serial, int* error);
void WINAPI QM417S_CloseDevice(QM417S_Device* device);
void WINAPI QM417S_GetErrorText(int error, char* buffer, int size);

#ifdef __cplusplus
}
#endif
