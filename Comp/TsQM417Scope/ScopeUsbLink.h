#pragma once
// The scope device's link: vendor requests with the retry and stall policy, a readiness state,
// and the decision to download the RAMware when a device attaches.
#include <windows.h>

#include "ScopeProtocol.h"
#include "UsbDevice.h"

class CRamwareImage;

enum LinkState { LINK_IDLE = 0, LINK_RENUMERATING = 1, LINK_READY = 2, LINK_DETACHED = 3 };

class CScopeUsbLink : public CUsbDevice {
public:
    CScopeUsbLink();
    ~CScopeUsbLink();

    // A stalled request is not retried: the device's error record is read and the status
    // becomes DEVICE_ERROR_FLAG | wLastError (it stays the stall when the record cannot be
    // read). Any other failure is retried once after 10 ms.
    BOOL VendorWrite(BYTE request, WORD value, WORD index, DWORD timeoutMs, const void* data, WORD size) override;
    BOOL VendorRead(BYTE request, WORD value, WORD index, DWORD timeoutMs, void* buffer, WORD size,
                    WORD* transferred = NULL) override;
    // Attaches and, when the device needs the image, downloads it: then FALSE, the state is
    // LINK_RENUMERATING and the device comes back as a new attach. Otherwise LINK_READY.
    virtual BOOL Open(WDU_DEVICE_HANDLE handle, CRamwareImage* image);

    void Detach();
    LinkState GetState() const { return m_state; }
    // The whole 64-byte record, or a failed read.
    BOOL ReadFwInfo(FW_INFO* info);

private:
    template <class Request>
    BOOL WithRetry(Request request);

    volatile LinkState m_state = LINK_IDLE;
    // The device whose re-enumeration the link waits for: only its return skips the check.
    char m_renumeratingKey[64] = {};
    CRITICAL_SECTION m_lock;
};
