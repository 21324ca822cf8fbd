// The five exported functions of TsQM417Scope.dll.
#include <algorithm>
#include <new>

#include "DeviceSinks.h"
#include "RamwareImage.h"
#include "ScopeDeviceInfo.h"
#include "ScopeUsbDevice.h"
#include "SoundEventMute.h"

namespace {

// Callers may pass NULL when they do not want the code.
void SetError(int* error, int value)
{
    if (error != NULL)
        *error = value;
}

}  // namespace

int WINAPI QM417S_CountDevices()
{
    CSoundEventMute mute;
    CDeviceCounter counter;   // made first: the watcher that calls it ends before it
    CUsbDeviceWatcher watcher;
    watcher.AddMatch(SCOPE_VENDOR_ID, SCOPE_PRODUCT_ID);
    if (!watcher.Initialize(&counter))
        return 0;
    watcher.Uninitialize();
    return (int)counter.GetCount();
}

int WINAPI QM417S_FindDevices(QM417S_Info* infos, int max, int* error)
{
    CSoundEventMute mute;
    SetError(error, 0);
    // The count comes from a watcher of its own, which has ended before the collecting one starts.
    // It sets how many links the collector accepts and how long it waits.
    const int expected = QM417S_CountDevices();
    if (expected == 0)
        return 0;
    CRamwareImage image;
    if (!image.Load(CompiledRamwareText(), kDefaultRamwareVersion)) {
        SetError(error, MapImageError(image.GetStatus()));
        return 0;
    }
    // Declared after the image and before the watcher: the collector keeps a pointer to the image,
    // and the watcher calls the collector, so destruction in reverse order ends each user before
    // what it uses.
    CDeviceCollector collector((UINT)expected, &image);
    CUsbDeviceWatcher watcher;
    watcher.AddMatch(SCOPE_VENDOR_ID, SCOPE_PRODUCT_ID);
    if (!watcher.Initialize(&collector)) {
        SetError(error, (int)watcher.GetStatus());
        return 0;
    }
    int written = 0;
    // A null array or a max of zero or less visits no link, though the devices have been opened
    // and given their RAMware by then.
    const size_t visit = infos == NULL || max <= 0 ? 0 : std::min(collector.GetLinkCount(), (size_t)max);
    for (size_t i = 0; i < visit; ++i) {
        CScopeUsbLink& link = collector.GetLink(i);
        // Links that are not ready are skipped and the entries are packed from index 0, so the
        // result can be smaller than the number of links.
        if (link.GetState() == LINK_READY)
            ReadDeviceInfo(link, &infos[written++]);
    }
    watcher.Uninitialize();   // before the collector releases its links
    return written;
}

QM417S_Device* WINAPI QM417S_OpenDevice(int serial, int* error)
{
    CScopeUsbDevice* device = new (std::nothrow) CScopeUsbDevice;
    if (device == NULL) {
        SetError(error, QM417S_ERROR_OUT_OF_MEMORY);
        return NULL;
    }
    if (!device->OpenBySerial(serial)) {
        // The error is read before Release, since the device may not be used afterwards.
        SetError(error, device->GetLastError());
        device->Release(TRUE);
        return NULL;
    }
    // The reader thread drains the bulk pipe at the highest thread priority of a high-priority
    // process.
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    return device;
}

void WINAPI QM417S_CloseDevice(QM417S_Device* device)
{
    if (device == NULL)
        return;
    // The handle given out is a CScopeUsbDevice seen through its base, so the cast back holds only
    // for pointers from QM417S_OpenDevice.
    static_cast<CScopeUsbDevice*>(device)->Close();
    device->Release(TRUE);
}

void WINAPI QM417S_GetErrorText(int error, char* buffer, int size)
{
    ScopeErrorText(error, buffer, size);
}
