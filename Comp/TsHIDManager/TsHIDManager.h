#pragma once
// TsHIDManager.dll: finds a USB HID device by vendor and product id and exchanges reports with it.
//
// Calling order: TSHID_OpenManager; SetDeviceIds; FindNextDevice until it returns the wanted
// device (compare the serial string); TSHID_OpenDevice, which attaches the device found last;
// Read, Write and GetString on the device; TSHID_CloseDevice; TSHID_CloseManager.
// A caller that searches again calls SetDeviceIds before the next FindNextDevice.
//
// Objects are created and destroyed only by the library's functions: they cross the library
// boundary as interface pointers. Each object is used by one thread at a time.
// The report id is always 0; "payload" is a report without its id byte.
#include <windows.h>

#ifdef TSHID_EXPORTS
#define TSHID_API __declspec(dllexport)
#else
#define TSHID_API __declspec(dllimport)
#endif

// Error codes, kept in each object and passed through the functions' error argument.
enum
{
    TSHID_ERROR_OS_NOT_SUPPORTED = 100,   // the system has no HID support usable here
    TSHID_ERROR_NO_MANAGER = 101,         // no manager was passed
    TSHID_ERROR_OUT_OF_MEMORY = 102,      // an object cannot be allocated
    TSHID_ERROR_INVALID_PARAMETERS = 103, // vendor id not set, or a string index other than 1 to 3
    TSHID_ERROR_DEVICE_NOT_FOUND = 104,   // the search ran past the last HID interface
    TSHID_ERROR_DISCONNECTED = 105,       // the device has gone from the USB controller
    TSHID_ERROR_READ = 106,               // a read failed or brought a report with a non-zero id
    TSHID_ERROR_WRITE = 107,              // a write failed
    TSHID_ERROR_UNKNOWN = 108,            // capabilities or a string cannot be read
    TSHID_ERROR_READ_TIMEOUT = 109,       // no report within the time-out
};

// String indexes of TSHID_HIDDevice::GetString.
enum
{
    TSHID_STRING_PRODUCT = 1,
    TSHID_STRING_MANUFACTURER = 2,
    TSHID_STRING_SERIAL_NUMBER = 3,
};

class TSHID_HIDManager;
class TSHID_HIDDevice;

// The manager: searches the present HID interfaces for a vendor and product id.
TSHID_API TSHID_HIDManager* WINAPI TSHID_OpenManager(int* error);
TSHID_API void WINAPI TSHID_CloseManager(TSHID_HIDManager* manager);
// A device attached to the device that the manager found last; error 0 on success.
TSHID_API TSHID_HIDDevice* WINAPI TSHID_OpenDevice(TSHID_HIDManager* manager, unsigned* inputPayloadLength,
                                                   unsigned* outputPayloadLength, int* error);
TSHID_API void WINAPI TSHID_CloseDevice(TSHID_HIDDevice* device);

// In both classes the destructor comes first and the operations follow in this order; only the
// library's close functions destroy an object (the destructor is not public).
class TSHID_HIDManager
{
protected:
    virtual ~TSHID_HIDManager() {}

public:
    // Stores the ids, restarts the search at the first interface and closes a found device still held.
    virtual bool SetDeviceIds(int vendorId, int productId) = 0;
    // The next matching device: its serial string (cut to size) and its handles, held for
    // TSHID_OpenDevice. False with 103 (no vendor id) or 104 (no more interfaces).
    virtual bool FindNextDevice(char* serial, int size) = 0;
    // Hands the found device to a device object; the manager holds it no more.
    virtual bool AttachDevice(TSHID_HIDDevice* device, unsigned* inputPayloadLength,
                              unsigned* outputPayloadLength) = 0;
    virtual int GetLastError() = 0;
};

class TSHID_HIDDevice
{
protected:
    virtual ~TSHID_HIDDevice() {}

public:
    // Takes over the two handles (write: synchronous; read: overlapped), reads the report lengths
    // and arms the first read. False with 108.
    virtual bool Attach(HANDLE writeHandle, HANDLE readHandle, unsigned* inputPayloadLength,
                        unsigned* outputPayloadLength) = 0;
    // Issues the read of one input report. False with 105 when the system reports the device gone.
    virtual bool StartRead(bool* completedAtOnce) = 0;
    // Payload bytes copied (at most size); 0 on time-out (109) or lack of system quota (106);
    // -1 when the device is gone (105) or the read failed (106).
    virtual int Read(char* buffer, int size, unsigned timeoutMs) = 0;
    // Writes one output report: id 0, the payload (cut to the output payload length), zeros.
    virtual bool Write(const char* payload, int length) = 0;
    // TSHID_STRING_*: the device's string in the ANSI code page. False with 103 or 108.
    virtual bool GetString(int index, char* text, int size) = 0;
    virtual int GetLastError() = 0;
};
