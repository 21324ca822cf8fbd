#include "HIDManager.h"

#include "HeapArray.h"
#include "HidApi.h"
#include "HidText.h"
#include "StrUtil.h"

static_assert(sizeof(HIDD_ATTRIBUTES) == 12, "HIDD_ATTRIBUTES is 12 bytes on every target");

namespace {

enum InterfaceLookup { NO_INTERFACE, PATH_UNREADABLE, PATH_READ };

// The device path of the HID interface at `index`, read into `detail` and set in `path`. The
// device information set is built afresh for every index, so devices that came or went since
// the last call are seen.
InterfaceLookup InterfacePath(const CHidApi& hid, int index, CHeapArray<BYTE>& detail, const char** path)
{
    *path = NULL;
    GUID hidClass;
    hid.GetHidGuid(&hidClass);
    const HDEVINFO set = hid.GetClassDevs(&hidClass, NULL, NULL, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE)
        return NO_INTERFACE;
    InterfaceLookup result = NO_INTERFACE;
    SP_DEVICE_INTERFACE_DATA iface;
    ZeroMemory(&iface, sizeof iface);
    iface.cbSize = sizeof iface;
    if (hid.EnumDeviceInterfaces(set, NULL, &hidClass, index, &iface)) {
        result = PATH_UNREADABLE;
        DWORD required = 0;
        hid.GetDeviceInterfaceDetail(set, &iface, NULL, 0, &required, NULL);
        if (required > sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) && detail.ResizeByte(required)) {
            auto* record = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(detail.GetData());
            record->cbSize = sizeof *record;   // the fixed part only, as the system expects
            if (hid.GetDeviceInterfaceDetail(set, &iface, record, required, NULL, NULL)) {
                *path = record->DevicePath;
                result = PATH_READ;
            }
        }
    }
    hid.DestroyDeviceInfoList(set);
    return result;
}

HANDLE OpenDevicePath(const char* path, DWORD flags)
{
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_EXISTING, flags, NULL);
}

} // namespace

CHIDManager::CHIDManager() : m_nextIndex(0), m_vendorId(0), m_productId(0), m_lastError(0) {}

bool CHIDManager::SetDeviceIds(int vendorId, int productId)
{
    m_vendorId = vendorId;
    m_productId = productId;
    m_nextIndex = 0;
    m_foundWrite.Close();
    m_foundRead.Close();
    return true;
}

bool CHIDManager::Matches(const CHidApi& hid, HANDLE device, char* serial, int size) const
{
    HIDD_ATTRIBUTES attributes;
    ZeroMemory(&attributes, sizeof attributes);
    attributes.Size = sizeof attributes;
    if (!hid.GetAttributes(device, &attributes) || attributes.VendorID != m_vendorId ||
        attributes.ProductID != m_productId)
        return false;
    if (serial != NULL && size > 0)
        TSU_StrCopy(serial, "Unknown", size);
    WCHAR wide[32];   // 64 bytes: at most 31 characters kept
    ZeroMemory(wide, sizeof wide);
    if (hid.GetSerialNumberString(device, wide, sizeof wide)) {
        wide[31] = L'\0';
        TSHID_WideToAnsi(wide, serial, size);
    }
    return true;
}

bool CHIDManager::FindNextDevice(char* serial, int size)
{
    if (m_vendorId == 0) {
        m_lastError = TSHID_ERROR_INVALID_PARAMETERS;
        return false;
    }
    const CHidApi* hid = TSHID_GetHidApi();
    CHeapArray<BYTE> detail;
    for (;;) {
        const char* path = NULL;
        const InterfaceLookup lookup = hid != NULL ? InterfacePath(*hid, m_nextIndex, detail, &path) : NO_INTERFACE;
        if (lookup == NO_INTERFACE) {
            m_lastError = TSHID_ERROR_DEVICE_NOT_FOUND;
            return false;
        }
        // An interface whose path cannot be read is passed over: the ones after it still count.
        if (lookup == PATH_UNREADABLE) {
            ++m_nextIndex;
            continue;
        }
        // Each candidate is opened twice: synchronously for writes, strings and capabilities,
        // overlapped for the read that stays armed. A candidate that does not match is closed;
        // one without both handles could never be read, so it is no match.
        CDeviceHandle write(OpenDevicePath(path, 0));
        CDeviceHandle read(OpenDevicePath(path, FILE_FLAG_OVERLAPPED));
        bool match = false;
        if (write.IsValid() && read.IsValid()) {
            if (serial != NULL && size > 0)
                serial[0] = '\0';
            match = Matches(*hid, write.Get(), serial, size);
        }
        ++m_nextIndex;
        if (match) {
            m_foundWrite.Reset(write.Release());
            m_foundRead.Reset(read.Release());
            return true;
        }
    }
}

bool CHIDManager::AttachDevice(TSHID_HIDDevice* device, unsigned* inputPayloadLength,
                               unsigned* outputPayloadLength)
{
    if (device == NULL) {
        m_lastError = TSHID_ERROR_INVALID_PARAMETERS;
        return false;
    }
    // The device owns the pair from here on, even when its attach fails.
    if (device->Attach(m_foundWrite.Release(), m_foundRead.Release(), inputPayloadLength,
                       outputPayloadLength))
        return true;
    m_lastError = device->GetLastError();
    return false;
}
