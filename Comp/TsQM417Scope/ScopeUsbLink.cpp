/*
 * Sends vendor requests through CUsbDevice, handles their failures, and decides at attach whether
 * a device is ready or must first take the RAMware image. VendorWrite and VendorRead try once and
 * hand the same request to WithRetry, which chooses its course by the status the failed try left
 * behind. Open holds the link's lock while it attaches, checks the image and sets the state that
 * later tells a returning device from a new one.
 */
#include "ScopeUsbLink.h"

#include <string.h>

#include "RamwareImage.h"
#include "StrUtil.h"
#include "Trace.h"

CScopeUsbLink::CScopeUsbLink()
{
    InitializeCriticalSection(&m_lock);
}

CScopeUsbLink::~CScopeUsbLink()
{
    DeleteCriticalSection(&m_lock);
}

// Must run straight after the failed request: GetStatus() still has to hold that request's
// failure, not an older one.
template <class Request>
BOOL CScopeUsbLink::WithRetry(Request request)
{
    if (GetStatus() == USB_STATUS_STALL) {
        DEVICE_ERROR_RECORD record = {};
        WORD moved = 0;
        // The base class read is used, so a failure here cannot lead back into WithRetry.
        if (CUsbDevice::VendorRead(VR_LAST_ERROR, 0, 0, VENDOR_TIMEOUT_MS, &record, sizeof(record), &moved) &&
            moved >= sizeof(record)) {
            TSU_Trace("USB2 ERROR: wLastError=%d, wDeviceID=0x%04X, byVrCode=0x%02X\n", record.wLastError,
                      record.wDeviceID, record.byVrCode);
            // A wLastError of 5 becomes status 0x3000005.
            SetStatus(DEVICE_ERROR_FLAG | record.wLastError);
        } else {
            // The failed read of the record may have put its own status in place of the stall.
            SetStatus(USB_STATUS_STALL);
        }
        return FALSE;
    }
    TSU_Trace(" => Retrying request...\n");
    Sleep(10);
    if (request())
        return TRUE;
    TSU_Trace("### Retry FAILED! ###\n");
    return FALSE;
}

BOOL CScopeUsbLink::VendorWrite(BYTE request, WORD value, WORD index, DWORD timeoutMs, const void* data, WORD size)
{
    if (CUsbDevice::VendorWrite(request, value, index, timeoutMs, data, size))
        return TRUE;
    TSU_Trace(">>> VendorWriteRequest(0x%02X, 0x%04X, 0x%04X) (%d bytes) FAILED <<<\n", request, value, index,
              (int)size);
    return WithRetry([&] { return CUsbDevice::VendorWrite(request, value, index, timeoutMs, data, size); });
}

BOOL CScopeUsbLink::VendorRead(BYTE request, WORD value, WORD index, DWORD timeoutMs, void* buffer, WORD size,
                               WORD* transferred)
{
    if (CUsbDevice::VendorRead(request, value, index, timeoutMs, buffer, size, transferred))
        return TRUE;
    TSU_Trace(">>> VendorReadRequest(0x%02X, 0x%04X, 0x%04X) FAILED <<<\n", request, value, index);
    return WithRetry([&] { return CUsbDevice::VendorRead(request, value, index, timeoutMs, buffer, size, transferred); });
}

BOOL CScopeUsbLink::ReadFwInfo(FW_INFO* info)
{
    WORD moved = 0;
    if (!VendorRead(VR_FW_INFO, 0, 0, VENDOR_TIMEOUT_MS, info, sizeof(FW_INFO), &moved))
        return FALSE;
    // A read can succeed with fewer bytes than asked for, so the count is checked as well.
    if (moved < sizeof(FW_INFO)) {
        SetStatus(USB_STATUS_SHORT);   // a cut record is no record
        return FALSE;
    }
    return TRUE;
}

BOOL CScopeUsbLink::Open(WDU_DEVICE_HANDLE handle, CRamwareImage* image)
{
    EnterCriticalSection(&m_lock);
    BOOL ready = FALSE;
    if (Attach(handle)) {
        // A device that comes back under the same key after its download is taken as it is.
        // Without this, a check that still asked for the image would download it again at each
        // return.
        bool returning = m_state == LINK_RENUMERATING && strcmp(m_renumeratingKey, GetKeyName()) == 0;
        BOOL needed = FALSE;
        if (image != NULL && !returning && !image->NeedsDownload(*this, &needed)) {
            ForgetHandle();   // the device cannot tell its firmware: refused
        } else if (image != NULL && !returning && needed) {
            // Cleared so that a status found after a failed download does not stem from an earlier
            // request.
            SetStatus(0);
            if (image->Download(*this)) {
                m_state = LINK_RENUMERATING;
                // The key is copied while the device is still attached, since the handle is
                // dropped next whether or not the download worked.
                TSU_StrCopy(m_renumeratingKey, GetKeyName(), sizeof(m_renumeratingKey));
            }
            ForgetHandle();
        } else {
            m_state = LINK_READY;
            m_renumeratingKey[0] = '\0';
            SetInterface(0, 0);
            ready = TRUE;
        }
    }
    LeaveCriticalSection(&m_lock);
    return ready;
}

// Also ends a wait for re-enumeration: Open skips the image check only in LINK_RENUMERATING, so
// the next attach is checked like a new device.
void CScopeUsbLink::Detach()
{
    m_state = LINK_DETACHED;
    ForgetHandle();
}
