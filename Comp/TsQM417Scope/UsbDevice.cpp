/*
 * Wraps the WDU kit calls for one device handle: control, bulk, isochronous and interrupt
 * transfers, names and resets. Attach comes first, as it supplies the handle, the device
 * description and the key name the other calls work with. Kit results pass through Keep, which
 * turns them into a BOOL and remembers the failure for GetStatus.
 */
#include "UsbDevice.h"

#include <string.h>

#include "ScopeProtocol.h"
#include "StrUtil.h"
#include "Trace.h"

namespace {

const BYTE GET_STATUS = 0;
const BYTE GET_DESCRIPTOR = 6;
const WORD STRING_DESCRIPTOR = 0x0300;

}  // namespace

CUsbDevice::CUsbDevice() = default;

// The description comes from WDU_GetDeviceInfo and is owned here, so it has to go back through
// WDU_PutDeviceInfo.
CUsbDevice::~CUsbDevice()
{
    if (m_description != NULL)
        WDU_PutDeviceInfo(m_description);
}

// Stores failures only. A success leaves an earlier failure's status in place, so the status means
// something only after a call returned FALSE, or after it was reset beforehand.
BOOL CUsbDevice::Keep(DWORD status)
{
    if (status == WD_STATUS_SUCCESS)
        return TRUE;
    m_status = status;
    return FALSE;
}

// Replaces the description: pointers into the old one are invalid afterwards. The member is NULL
// before the fetch, so a failed one leaves no pointer to the released record.
BOOL CUsbDevice::FetchDescription()
{
    if (m_description != NULL)
        WDU_PutDeviceInfo(m_description);
    m_description = NULL;
    return Keep(WDU_GetDeviceInfo(m_handle, &m_description));
}

BOOL CUsbDevice::Attach(WDU_DEVICE_HANDLE handle)
{
    m_handle = handle;
    // 0 means not read yet: the language belongs to a device and is asked for again after each
    // attach.
    m_language = 0;
    wchar_t key[256];
    DWORD size = sizeof(key);
    // The size goes in as bytes, not characters. A device without a readable key name is refused,
    // because the link recognises a returning device by that name.
    if (!FetchDescription() || !Keep(WDU_GetDeviceRegistryProperty(handle, key, &size, 11))) {
        m_handle = NULL;
        return FALSE;
    }
    TSU_WideToAnsi(m_keyName, key, sizeof(m_keyName));
    return TRUE;
}

// Builds the 8-byte USB setup packet, with its words low byte first: a value of 0xE600 is sent as
// 0x00, 0xE6. Bit 7 of the request type gives the direction, so 0xC0 reads and 0x40 writes.
BOOL CUsbDevice::ControlTransfer(BYTE requestType, BYTE request, WORD value, WORD index, DWORD timeoutMs,
                                 void* data, WORD size, WORD* transferred)
{
    const BYTE setup[8] = {requestType, request, LOBYTE(value), HIBYTE(value),
                           LOBYTE(index), HIBYTE(index), LOBYTE(size), HIBYTE(size)};
    DWORD moved = 0;
    BOOL ok = Keep(WDU_TransferDefaultPipe(m_handle, (requestType & 0x80) != 0, 0, data, size, &moved, setup,
                                           timeoutMs));
    // The count is handed over after a failure too. It fits a WORD because the size asked for is
    // one.
    if (transferred != NULL)
        *transferred = (WORD)moved;
    return ok;
}

BOOL CUsbDevice::VendorWrite(BYTE request, WORD value, WORD index, DWORD timeoutMs, const void* data, WORD size)
{
    // The cast only drops const: with bit 7 clear the data goes to the device and the buffer is a
    // source.
    return ControlTransfer(0x40, request, value, index, timeoutMs, (void*)data, size, NULL);
}

BOOL CUsbDevice::VendorRead(BYTE request, WORD value, WORD index, DWORD timeoutMs, void* buffer, WORD size,
                            WORD* transferred)
{
    return ControlTransfer(0xC0, request, value, index, timeoutMs, buffer, size, transferred);
}

// Reads a string in the first language the device lists. It goes through ControlTransfer, so the
// link's retry and stall handling does not apply.
BOOL CUsbDevice::ReadStringDescriptor(BYTE index, char* buffer, int size)
{
    BYTE descriptor[STRING_BUFFER_BYTES];
    WORD moved = 0;
    if (m_language == 0) {
        // String index 0 holds the language ids from byte 2 on, so 4 bytes are the least that
        // carry one: 0x09, 0x04 give 0x0409.
        if (!ControlTransfer(0x80, GET_DESCRIPTOR, STRING_DESCRIPTOR, 0, VENDOR_TIMEOUT_MS, descriptor,
                             sizeof(descriptor), &moved) || moved < 4)
            return FALSE;
        m_language = (WORD)(descriptor[2] | descriptor[3] << 8);
    }
    // The low byte of the value is the string index: index 2 asks for 0x0302.
    if (!ControlTransfer(0x80, GET_DESCRIPTOR, (WORD)(STRING_DESCRIPTOR + index), m_language, VENDOR_TIMEOUT_MS,
                         descriptor, sizeof(descriptor), &moved))
        return FALSE;
    // bLength may claim more than the device sent: the text ends at what arrived.
    unsigned length = moved >= 1 ? descriptor[0] : 0;
    if (length > moved)
        length = moved;
    // Drops half a character at the end. With a bLength of 20 and 11 bytes arrived, the length
    // becomes 11, then 10, which leaves the 4 characters at offsets 2 to 8.
    length &= ~1u;
    // Room for 126 characters: a full 252-byte descriptor has 125 after its 2-byte header, plus
    // the terminator.
    wchar_t text[STRING_BUFFER_BYTES / 2];
    unsigned chars = 0;
    for (unsigned at = 2; at + 1 < length; at += 2)
        text[chars++] = (wchar_t)(descriptor[at] | descriptor[at + 1] << 8);
    text[chars] = L'\0';
    TSU_WideToAnsi(buffer, text, size);
    return TRUE;
}

BOOL CUsbDevice::ReadRegistryText(DWORD property, char* buffer, int size)
{
    wchar_t text[256];
    DWORD bytes = sizeof(text);
    if (!Keep(WDU_GetDeviceRegistryProperty(m_handle, text, &bytes, property)))
        return FALSE;
    TSU_WideToAnsi(buffer, text, size);
    return TRUE;
}

// Tries the device's own string first, then the registry property. Index 0 means the device has no
// such string, and a property of -1 that there is no registry fallback. On failure a usable buffer
// holds an empty text.
BOOL CUsbDevice::NameFrom(BYTE index, DWORD property, char* buffer, int size)
{
    if (buffer == NULL || size < 1)
        return FALSE;
    buffer[0] = '\0';
    if (m_description == NULL)
        return FALSE;
    if (index != 0 && ReadStringDescriptor(index, buffer, size))
        return TRUE;
    if (property != (DWORD)-1 && ReadRegistryText(property, buffer, size))
        return TRUE;
    buffer[0] = '\0';
    return FALSE;
}

// Without a description the index is 0 and NameFrom returns FALSE before it tries the registry.
BOOL CUsbDevice::GetProductName(char* buffer, int size)
{
    return NameFrom(m_description ? m_description->Descriptor.iProduct : 0, WdDevicePropertyDeviceDescription,
                    buffer, size);
}

BOOL CUsbDevice::GetManufacturerName(char* buffer, int size)
{
    return NameFrom(m_description ? m_description->Descriptor.iManufacturer : 0, WdDevicePropertyManufacturer,
                    buffer, size);
}

// The serial text comes from the device alone, with no registry property to stand in for it.
BOOL CUsbDevice::GetSerialText(char* buffer, int size)
{
    return NameFrom(m_description ? m_description->Descriptor.iSerialNumber : 0, (DWORD)-1, buffer, size);
}

// The description is fetched anew after the switch. If only that fetch fails, the result is FALSE
// although the new interface and setting are already in effect and recorded.
BOOL CUsbDevice::SetInterface(DWORD interfaceNumber, DWORD alternateSetting)
{
    if (!Keep(WDU_SetInterface(m_handle, interfaceNumber, alternateSetting)))
        return FALSE;
    m_interface = interfaceNumber;
    m_alternate = alternateSetting;
    return FetchDescription();
}

// A transfer the kit calls successful still fails here when it moved fewer bytes than asked, with
// USB_STATUS_SHORT. The caller gets the real count in either case.
BOOL CUsbDevice::BulkTransfer(DWORD pipe, BOOL read, void* buffer, DWORD bytes, DWORD* transferred)
{
    DWORD moved = 0;
    BOOL ok = Keep(WDU_TransferBulk(m_handle, pipe, read, 0, buffer, bytes, &moved, BULK_TIMEOUT_MS));
    if (transferred != NULL)
        *transferred = moved;
    if (ok && moved != bytes) {
        TSU_Trace(read ? "*** ERROR: BulkRead - dwTransferred != uBytes (%d != %d) ***\n"
                       : "*** ERROR: BulkWrite - dwTransferred != uBytes (%d != %d) ***\n",
                  (int)moved, (int)bytes);
        m_status = USB_STATUS_SHORT;
        return FALSE;
    }
    return ok;
}

BOOL CUsbDevice::BulkRead(DWORD pipe, void* buffer, DWORD bytes, DWORD* transferred)
{
    return BulkTransfer(pipe, TRUE, buffer, bytes, transferred);
}

BOOL CUsbDevice::BulkWrite(DWORD pipe, const void* buffer, DWORD bytes, DWORD* transferred)
{
    return BulkTransfer(pipe, FALSE, (void*)buffer, bytes, transferred);
}

BOOL CUsbDevice::GetDeviceStatus(WORD* status)
{
    return ControlTransfer(0x80, GET_STATUS, 0, 0, VENDOR_TIMEOUT_MS, status, 2, NULL);
}

BOOL CUsbDevice::GetDeviceAddress(ULONG* address)
{
    return Keep(WDU_GetDeviceAddr(m_handle, address));
}

BOOL CUsbDevice::ResetPipe(DWORD pipe)
{
    return Keep(WDU_ResetPipe(m_handle, pipe));
}

BOOL CUsbDevice::ResetDevice()
{
    return Keep(WDU_ResetDevice(m_handle, 0));
}

BOOL CUsbDevice::Wakeup(DWORD options)
{
    return Keep(WDU_Wakeup(m_handle, options));
}

// Leaves the count to the caller: unlike in BulkTransfer, a short transfer that the kit accepts
// returns TRUE.
BOOL CUsbDevice::Transfer(DWORD pipe, BOOL read, void* buffer, DWORD size, DWORD* transferred, const BYTE* setup)
{
    return Keep(WDU_Transfer(m_handle, pipe, read, 0, buffer, size, transferred, setup, BULK_TIMEOUT_MS));
}

BOOL CUsbDevice::HaltTransfer(DWORD pipe)
{
    return Keep(WDU_HaltTransfer(m_handle, pipe));
}

// As in Transfer, the kit's result stands and a short count is not turned into a failure;
// TransferInterrupt does the same.
BOOL CUsbDevice::TransferIsoch(DWORD pipe, BOOL read, void* buffer, DWORD size, DWORD* transferred)
{
    return Keep(WDU_TransferIsoch(m_handle, pipe, read, 0, buffer, size, transferred, BULK_TIMEOUT_MS));
}

BOOL CUsbDevice::TransferInterrupt(DWORD pipe, BOOL read, void* buffer, DWORD size, DWORD* transferred)
{
    return Keep(WDU_TransferInterrupt(m_handle, pipe, read, 0, buffer, size, transferred, BULK_TIMEOUT_MS));
}
