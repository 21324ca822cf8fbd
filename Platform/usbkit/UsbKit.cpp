/*
 * Connects a bus's devices to the registrations made by clients. Arrivals and new registrations
 * lead to OfferNext, which gives a device a fresh handle and queues an attach event for one
 * matching registration. The answer comes back through AttachAnswered on that registration's
 * thread and either makes it the taker or passes the device on. Client calls turn a handle back
 * into an instance through Resolve, then read the stored facts or go to the bus. m_lock guards the
 * device, handle and registration tables; it is released before transfers and before waiting for a
 * registration's thread.
 */
#include "UsbKit.h"

#include <string.h>

#include <new>
#include <vector>

static_assert(sizeof(WDU_MATCH_TABLE) == 10, "a match entry is 10 bytes");
static_assert(sizeof(WDU_DEVICE_DESCRIPTOR) == 18, "the USB device descriptor is 18 bytes");

CUsbKit& CUsbKit::Get()
{
    // Made once and never destroyed: registrations' threads may still run at process exit.
    static CUsbKit* kit = [] {
        CUsbKit* made = new CUsbKit(CreateUsbBus());
        // Opened only once the kit is constructed, because the bus reports the devices already
        // present during Open. The reports go to the object directly; calling Get here would
        // re-enter the initialisation of the static.
        made->m_bus->Open(made);
        return made;
    }();
    return *kit;
}

CUsbKit::CUsbKit(IUsbBus* bus) : m_bus(bus) {}

DWORD CUsbKit::Register(const WDU_MATCH_TABLE* matches, DWORD count, const WDU_EVENT_TABLE* events,
                        DWORD options, WDU_REGISTER_DEVICES_HANDLE* registration)
{
    if (registration == NULL || events == NULL || (matches == NULL && count != 0))
        return WD_INVALID_PARAMETER;
    *registration = NULL;
    DWORD refused = m_bus->RegistrationStatus();
    if (refused != WD_STATUS_SUCCESS)
        return refused;
    std::shared_ptr<CKitRegistration> made;
    try {
        made = std::make_shared<CKitRegistration>(*this, matches, count, *events, options);
    } catch (const std::bad_alloc&) {
        return WD_INSUFFICIENT_RESOURCES;
    }
    // Started before it enters m_registrations, so a failure leaves nothing there to undo.
    if (!made->Start())
        return WD_INSUFFICIENT_RESOURCES;

    // Held until the id is stored: the new thread's first attach has to take this lock in
    // GetDeviceInfo, so no callback runs before the caller's variable is set.
    std::lock_guard<std::mutex> guard(m_lock);
    UINT_PTR id = m_nextRegistration++;
    m_registrations[id] = made;
    for (auto& entry : m_devices)
        OfferNext(entry.first, entry.second);
    *registration = (WDU_REGISTER_DEVICES_HANDLE)id;
    return WD_STATUS_SUCCESS;
}

void CUsbKit::Unregister(WDU_REGISTER_DEVICES_HANDLE registration)
{
    std::shared_ptr<CKitRegistration> ended;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = m_registrations.find((UINT_PTR)registration);
        if (found == m_registrations.end())
            return;
        // Keeps the object alive while its address is compared with the device records below.
        ended = found->second;
        m_registrations.erase(found);
    }
    // Called without m_lock, since a running callback may need that lock to finish and Close waits
    // for it.
    ended->Close();

    std::lock_guard<std::mutex> guard(m_lock);
    for (auto entry = m_devices.begin(); entry != m_devices.end();) {
        Device& device = entry->second;
        // A later registration could be allocated at the same address and would otherwise inherit
        // the refusal.
        device.refused.erase(ended.get());
        if (device.taker == ended.get() || device.offeredTo == ended.get()) {
            ReleaseHandle(device.handle);
            device.taker = device.offeredTo = nullptr;
            device.handle = 0;
        }
        // A device that left during its offer was kept for the answer; with the offer withdrawn,
        // it goes now.
        if (device.gone && device.offeredTo == nullptr) {
            entry = m_devices.erase(entry);
            continue;
        }
        OfferNext(entry->first, device);
        ++entry;
    }
}

// Offers a free device to the first registration that matches and has not refused it. Call with
// m_lock held. A device has one open offer at a time, and a refusal leads back here for the next
// candidate.
void CUsbKit::OfferNext(UINT_PTR instance, Device& device)
{
    if (device.gone || device.taker != nullptr || device.offeredTo != nullptr)
        return;
    for (auto& entry : m_registrations) {
        CKitRegistration* registration = entry.second.get();
        if (device.refused.count(registration) != 0 || !registration->Matches(device.facts))
            continue;
        // Each offer gets a new handle: if A refuses and B takes the device, A's handle reports
        // WD_DEVICE_NOT_TAKEN while B's works.
        UINT_PTR handle = m_nextHandle;
        m_nextHandle += 0x10;
        m_handles[handle] = Handle{instance, LIVE};
        device.offeredTo = registration;
        device.handle = handle;
        registration->Post(KitEvent{KitEvent::ATTACH, handle, 0});
        return;
    }
}

// Only a live handle changes, so the handle of a departed device goes on reporting WD_DEVICE_GONE.
void CUsbKit::ReleaseHandle(UINT_PTR handle)
{
    auto found = m_handles.find(handle);
    if (found != m_handles.end() && found->second.state == LIVE)
        found->second.state = RELEASED;
}

bool CUsbKit::IsRegistered(const CKitRegistration* registration) const
{
    for (const auto& entry : m_registrations) {
        if (entry.second.get() == registration)
            return true;
    }
    return false;
}

// Runs on the registration's thread once the attach event is handled. Without WD_ACKNOWLEDGE, the
// callback's return value does not matter and a registration that still exists gets the device.
void CUsbKit::AttachAnswered(CKitRegistration* registration, UINT_PTR handle, bool taken)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto entry = m_devices.begin(); entry != m_devices.end(); ++entry) {
        Device& device = entry->second;
        if (device.offeredTo != registration || device.handle != handle)
            continue;
        device.offeredTo = nullptr;
        // Unregister removes the registration first and withdraws its offers after Close, so an
        // answer can arrive in between; it then counts as a refusal.
        if ((taken || !registration->Acknowledges()) && IsRegistered(registration)) {
            device.taker = registration;
            // The device left while there was no taker to tell, so the detach is queued now.
            if (device.gone) {
                registration->Post(KitEvent{KitEvent::DETACH, handle, 0});
                m_devices.erase(entry);
            }
            return;
        }
        ReleaseHandle(handle);
        device.handle = 0;
        device.refused.insert(registration);
        if (device.gone)
            m_devices.erase(entry);
        else
            OfferNext(entry->first, device);
        return;
    }
    // The offer was withdrawn meanwhile (the registration ended during its callback).
}

void CUsbKit::DeviceArrived(UINT_PTR instance, const UsbDeviceFacts& facts)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Device& device = m_devices[instance];
    // Clears a former record under the same id, refusals included.
    device = Device();
    device.facts = facts;
    OfferNext(instance, device);
}

void CUsbKit::DeviceLeft(UINT_PTR instance)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_devices.find(instance);
    if (found == m_devices.end())
        return;
    Device& device = found->second;
    device.gone = true;
    // Marked before the detach is queued, so a call made from the detach callback already gets
    // WD_DEVICE_GONE.
    auto handle = m_handles.find(device.handle);
    if (handle != m_handles.end())
        handle->second.state = GONE;
    if (device.taker != nullptr)
        device.taker->Post(KitEvent{KitEvent::DETACH, device.handle, 0});
    if (device.offeredTo == nullptr)
        m_devices.erase(found);   // else the answer to the running offer removes it
}

void CUsbKit::PowerChanged(UINT_PTR instance, DWORD powerState)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_devices.find(instance);
    if (found == m_devices.end())
        return;
    // While the attach callback still runs, the device's registration is the one it is offered to;
    // the event is queued behind that callback rather than lost.
    Device& device = found->second;
    CKitRegistration* holder = device.taker != nullptr ? device.taker : device.offeredTo;
    if (holder != nullptr)
        holder->Post(KitEvent{KitEvent::POWER_CHANGE, device.handle, powerState});
}

// Call with m_lock held. The device pointer refers into m_devices and must not be used after the
// lock is released.
DWORD CUsbKit::Resolve(UINT_PTR handle, UINT_PTR* instance, Device** device)
{
    auto found = m_handles.find(handle);
    if (found == m_handles.end())
        return WD_INVALID_HANDLE;
    if (found->second.state == GONE)
        return WD_DEVICE_GONE;
    if (found->second.state == RELEASED)
        return WD_DEVICE_NOT_TAKEN;
    *instance = found->second.instance;
    if (device != nullptr) {
        auto record = m_devices.find(*instance);
        if (record == m_devices.end())
            return WD_DEVICE_GONE;
        *device = &record->second;
    }
    return WD_STATUS_SUCCESS;
}

// Gives the instance id rather than a pointer, so callers can drop the lock during a transfer. If
// the device leaves meanwhile, the bus answers WD_DEVICE_GONE for the id.
DWORD CUsbKit::InstanceOf(UINT_PTR handle, UINT_PTR* instance)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Resolve(handle, instance);
}

DWORD CUsbKit::GetDeviceInfo(UINT_PTR handle, WDU_DEVICE** info)
{
    if (info == NULL)
        return WD_INVALID_PARAMETER;
    *info = NULL;
    std::lock_guard<std::mutex> guard(m_lock);
    UINT_PTR instance = 0;
    Device* device = nullptr;
    DWORD status = Resolve(handle, &instance, &device);
    if (status != WD_STATUS_SUCCESS)
        return status;
    const UsbDeviceFacts& facts = device->facts;
    // One block: the description, then its pipes.
    size_t pipesBytes = facts.pipes.size() * sizeof(WDU_PIPE_INFO);
    // With two pipes the block holds one WDU_DEVICE and two WDU_PIPE_INFO; pPipes points inside
    // it, so a single release frees both.
    BYTE* block = new (std::nothrow) BYTE[sizeof(WDU_DEVICE) + pipesBytes];
    if (block == NULL)
        return WD_INSUFFICIENT_RESOURCES;
    WDU_DEVICE* made = (WDU_DEVICE*)block;
    memset(made, 0, sizeof(WDU_DEVICE));
    made->Descriptor = facts.descriptor;
    made->bInterfaceClass = facts.interfaceClass;
    made->bInterfaceSubClass = facts.interfaceSubClass;
    made->bInterfaceProtocol = facts.interfaceProtocol;
    made->dwNumPipes = (DWORD)facts.pipes.size();
    made->pPipes = (WDU_PIPE_INFO*)(block + sizeof(WDU_DEVICE));
    if (pipesBytes != 0)
        memcpy(made->pPipes, facts.pipes.data(), pipesBytes);
    *info = made;
    return WD_STATUS_SUCCESS;
}

// Must match the BYTE array allocation in GetDeviceInfo; NULL does nothing.
void CUsbKit::PutDeviceInfo(WDU_DEVICE* info)
{
    delete[] (BYTE*)info;
}

DWORD CUsbKit::GetRegistryProperty(UINT_PTR handle, void* buffer, DWORD* size, DWORD property)
{
    if (size == NULL)
        return WD_INVALID_PARAMETER;
    std::wstring text;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        UINT_PTR instance = 0;
        Device* device = nullptr;
        DWORD status = Resolve(handle, &instance, &device);
        if (status != WD_STATUS_SUCCESS)
            return status;
        switch (property) {
        case WdDevicePropertyDeviceDescription: text = device->facts.description; break;
        case WdDevicePropertyManufacturer: text = device->facts.manufacturer; break;
        case WdDevicePropertyPhysicalDeviceObjectName: text = device->facts.keyName; break;
        default: return WD_INVALID_PARAMETER;
        }
    }
    // Counted in bytes with the terminator: "USB" needs (3 + 1) * 2 = 8. A call with a NULL buffer
    // asks for the size.
    DWORD needed = (DWORD)((text.size() + 1) * sizeof(wchar_t));
    if (buffer == NULL || *size < needed) {
        *size = needed;
        return WD_BUFFER_TOO_SMALL;
    }
    memcpy(buffer, text.c_str(), needed);
    *size = needed;
    return WD_STATUS_SUCCESS;
}

DWORD CUsbKit::SetInterface(UINT_PTR handle, DWORD interfaceNumber, DWORD alternateSetting)
{
    UINT_PTR instance = 0;
    DWORD status = InstanceOf(handle, &instance);
    if (status != WD_STATUS_SUCCESS)
        return status;
    return m_bus->SetInterface(instance, interfaceNumber, alternateSetting);
}

DWORD CUsbKit::Control(UINT_PTR handle, bool read, BYTE* buffer, DWORD size, DWORD* transferred,
                       const BYTE* setupPacket, DWORD timeoutMs)
{
    if (transferred != NULL)
        *transferred = 0;
    if (setupPacket == NULL)
        return WD_INVALID_PARAMETER;
    UsbSetup setup;
    setup.requestType = setupPacket[0];
    setup.request = setupPacket[1];
    // Words come low byte first: the bytes 0x34, 0x12 become 0x1234. The packet must hold 8 bytes.
    setup.value = (WORD)(setupPacket[2] | setupPacket[3] << 8);
    setup.index = (WORD)(setupPacket[4] | setupPacket[5] << 8);
    setup.length = (WORD)(setupPacket[6] | setupPacket[7] << 8);
    // The buffer may be larger than the packet's length but not smaller: a length of 18 passes
    // with size 64 and fails with size 8.
    if (setup.IsIn() != read || (setup.length != 0 && (buffer == NULL || size < setup.length)))
        return WD_INVALID_PARAMETER;
    UINT_PTR instance = 0;
    DWORD status = InstanceOf(handle, &instance);
    if (status != WD_STATUS_SUCCESS)
        return status;
    DWORD moved = 0;
    status = m_bus->Control(instance, setup, setup.length != 0 ? buffer : NULL, &moved, timeoutMs);
    if (transferred != NULL)
        *transferred = moved;
    return status;
}

DWORD CUsbKit::Bulk(UINT_PTR handle, DWORD pipe, bool read, BYTE* buffer, DWORD size, DWORD* transferred,
                    DWORD timeoutMs)
{
    if (transferred != NULL)
        *transferred = 0;
    // An empty transfer needs no buffer and still goes to the bus.
    if (buffer == NULL && size != 0)
        return WD_INVALID_PARAMETER;
    UINT_PTR instance = 0;
    DWORD status = InstanceOf(handle, &instance);
    if (status != WD_STATUS_SUCCESS)
        return status;
    DWORD moved = 0;
    status = m_bus->Bulk(instance, pipe, read, buffer, size, &moved, timeoutMs);
    // The count is passed on whatever the status, so a failed transfer can still tell how much the
    // bus reported as moved.
    if (transferred != NULL)
        *transferred = moved;
    return status;
}
