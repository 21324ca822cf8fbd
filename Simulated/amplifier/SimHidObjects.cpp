/*
 * Gives a driver its device search and device objects over the simulated bus. SetDeviceIds begins
 * a search, FindNextDevice steps it and remembers the id found, and AttachDevice passes that id to
 * a device as a handle value. The device keeps just the id and the generation, and looks the
 * interface up again at each call, so a drop on the bus shows at its next read or write. Write
 * hands a report to the bus, which prepares the reply that Read fetches. A failing call leaves its
 * code in m_lastError.
 */
#include "SimHidObjects.h"

#include "ScriptFields.h"
#include "SimBus.h"
#include "StrUtil.h"

#include <string.h>

namespace {

// A HID string comes through a 32-byte wide buffer: at most 15 characters.
const size_t kHidStringLength = 15;
// The system's serial-number buffer keeps at most 31 characters.
const size_t kHidSerialLength = 31;

}  // namespace

bool CSimHidManager::SetDeviceIds(int vendorId, int productId)
{
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    m_vendorId = vendorId;
    m_productId = productId;
    m_nextIndex = 0;
    m_foundId = -1;
    // A new search sees amplifiers that dropped off the bus plugged in again.
    CSimBus::Get().Replug();
    return true;
}

bool CSimHidManager::FindNextDevice(char* serial, int size)
{
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    // Zero is the value before SetDeviceIds, so a search set to vendor id 0 is refused as well.
    if (m_vendorId == 0) {
        m_lastError = TSHID_ERROR_INVALID_PARAMETERS;
        return false;
    }
    CSimBus& bus = CSimBus::Get();
    // m_nextIndex counts positions in this list of plugged-in interfaces, not ids: with ids 0 and
    // 2 present, position 1 is id 2.
    std::vector<int> present = bus.PresentIds();
    while (m_nextIndex < (int)present.size()) {
        int id = present[m_nextIndex++];
        const SimInterface& iface = *bus.Find(id);
        if (iface.vendorId != m_vendorId || iface.productId != m_productId)
            continue;
        std::string text = iface.hasSerial ? iface.serial.substr(0, kHidSerialLength) : "Unknown";
        TSU_StrCopy(serial, text.c_str(), size);
        m_foundId = id;
        return true;
    }
    // m_foundId is left alone, so an interface found earlier and not yet taken can still be
    // attached.
    m_lastError = TSHID_ERROR_DEVICE_NOT_FOUND;
    return false;
}

bool CSimHidManager::AttachDevice(TSHID_HIDDevice* device, unsigned* inputPayloadLength,
                                  unsigned* outputPayloadLength)
{
    // The lock must be recursive: the device's Attach, called below, takes it again on the same
    // thread.
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    HANDLE token = m_foundId >= 0 ? CSimHidDevice::Token(m_foundId) : INVALID_HANDLE_VALUE;
    // A find is good for one attempt. After it, even a failed one, AttachDevice needs a new
    // FindNextDevice.
    m_foundId = -1;
    if (!device->Attach(token, INVALID_HANDLE_VALUE, inputPayloadLength, outputPayloadLength)) {
        m_lastError = device->GetLastError();
        return false;
    }
    return true;
}

bool CSimHidDevice::Attach(HANDLE writeHandle, HANDLE, unsigned* inputPayloadLength,
                           unsigned* outputPayloadLength)
{
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    CSimBus& bus = CSimBus::Get();
    // Undoes Token, which adds one so that id 0 is not a null handle: handle 1 is id 0. An invalid
    // handle becomes -1, for which Find returns NULL.
    int id = writeHandle == INVALID_HANDLE_VALUE ? -1 : (int)(INT_PTR)writeHandle - 1;
    SimInterface* iface = bus.Find(id);
    if (iface == NULL)
        return Fail(TSHID_ERROR_UNKNOWN);   // nothing was found to attach
    // This fault is not counted down: each attach fails until openError is set back to 0.
    if (iface->openError != 0)
        return Fail(iface->openError);
    m_id = id;
    // Ties the device to the present plug-in; the next Drop makes this number stale.
    m_generation = iface->generation;
    // A reply left from an earlier device must not answer this one's first read.
    iface->replyPending = false;
    if (inputPayloadLength != NULL)
        *inputPayloadLength = iface->inputPayload;
    if (outputPayloadLength != NULL)
        *outputPayloadLength = iface->outputPayload;
    bus.Log("open", *iface, "");
    return true;
}

bool CSimHidDevice::StartRead(bool* completedAtOnce)
{
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    if (CalledClosed())
        return Fail(TSHID_ERROR_DISCONNECTED);
    // m_reading is above zero only while a panel read waits with the lock let go, so this counts a
    // start made from another thread during that wait.
    if (m_reading > 0)
        ++CSimBus::Get().overlappingReads;
    // No data moves here: the caller is told that the read is still open, and Read does the
    // waiting.
    if (completedAtOnce != NULL)
        *completedAtOnce = false;
    if (!CSimBus::Get().IsAlive(m_id, m_generation))
        return Fail(TSHID_ERROR_DISCONNECTED);
    return true;
}

bool CSimHidDevice::Write(const char* payload, int length)
{
    CSimBus& bus = CSimBus::Get();
    std::lock_guard<std::recursive_mutex> hold(bus.Lock());
    if (CalledClosed())
        return Fail(TSHID_ERROR_DISCONNECTED);
    if (!bus.IsAlive(m_id, m_generation))
        return Fail(TSHID_ERROR_DISCONNECTED);
    SimInterface& iface = *bus.Find(m_id);
    if (iface.disconnect == SimInterface::ON_WRITE) {
        bus.Log("write-fail", iface, "105");
        bus.Drop(m_id);
        return Fail(TSHID_ERROR_DISCONNECTED);
    }
    // The report is lost: the amplifier neither remembers the set nor prepares a reply, and a
    // reply already due stays due.
    if (iface.writeErrors > 0) {
        --iface.writeErrors;
        bus.Log("write-fail", iface, "107");
        return Fail(TSHID_ERROR_WRITE);
    }
    // The report carries the output payload length; the caller's bytes are cut to it.
    std::vector<BYTE> report(iface.outputPayload, 0);
    // A null or empty payload still sends a report, all zeros; a short one is padded with zeros.
    if (payload != NULL && length > 0)
        memcpy(report.data(), payload, (size_t)length < report.size() ? (size_t)length : report.size());
    bus.Log("write", iface, SimReportText(report.data(), (unsigned)report.size()));
    bus.Command(iface, report.data(), (unsigned)report.size());
    return true;
}

int CSimHidDevice::Read(char* buffer, int size, unsigned timeoutMs)
{
    CSimBus& bus = CSimBus::Get();
    std::unique_lock<std::recursive_mutex> hold(bus.Lock());
    if (CalledClosed()) {
        m_lastError = TSHID_ERROR_DISCONNECTED;
        return -1;
    }
    // Panels branch off before the check for a live interface, because PanelRead makes it itself.
    if (bus.Find(m_id) != NULL && bus.Find(m_id)->panel) {
        // The first reader sees 0; a second one that enters while the first waits sees 1 and is
        // counted.
        if (m_reading++ > 0)
            ++bus.overlappingReads;
        int count = PanelRead(hold, buffer, size, timeoutMs);
        --m_reading;
        return count;
    }
    if (!bus.IsAlive(m_id, m_generation)) {
        m_lastError = TSHID_ERROR_DISCONNECTED;
        return -1;
    }
    SimInterface& iface = *bus.Find(m_id);
    if (iface.disconnect == SimInterface::ON_READ) {
        bus.Log("read-fail", iface, "105");
        bus.Drop(m_id);
        m_lastError = TSHID_ERROR_DISCONNECTED;
        return -1;
    }
    // A read with no command before it also times out, since no reply is pending.
    if (iface.readTimeouts > 0 || !iface.replyPending) {
        // A silent amplifier: the full time-out passes; a scripted reply stays due.
        if (iface.readTimeouts > 0)
            --iface.readTimeouts;
        // The lock stays held through this sleep, unlike in PanelRead.
        Sleep(timeoutMs);
        bus.Log("read-fail", iface, "109");
        m_lastError = TSHID_ERROR_READ_TIMEOUT;
        // Zero means a time-out, -1 a failure.
        return 0;
    }
    // Checked before the reply is taken, so it stays due for a later read with a usable buffer.
    if (buffer == NULL || size < 1) {
        m_lastError = TSHID_ERROR_READ;
        return -1;
    }
    // The least of input payload, caller's buffer and reply length: payload 16 and a buffer of 10
    // give 10, which a short read halves to 5. Bytes that do not fit are lost, as the reply is no
    // longer pending afterwards.
    unsigned count = iface.inputPayload < (unsigned)size ? iface.inputPayload : (unsigned)size;
    if (count > iface.reply.size())
        count = (unsigned)iface.reply.size();
    if (iface.shortReads > 0) {
        --iface.shortReads;
        count /= 2;
    }
    memcpy(buffer, iface.reply.data(), count);
    iface.replyPending = false;
    bus.Log("read", iface, SimReportText(iface.reply.data(), count));
    return (int)count;
}

bool CSimHidDevice::GetString(int index, char* text, int size)
{
    CSimBus& bus = CSimBus::Get();
    std::lock_guard<std::recursive_mutex> hold(bus.Lock());
    if (CalledClosed())
        return Fail(TSHID_ERROR_DISCONNECTED);
    const SimInterface* iface = bus.Find(m_id);
    // Only a panel loses its strings when it is gone; an amplifier that has dropped still gives
    // them.
    if (iface != NULL && iface->panel && (iface->gone || !bus.IsAlive(m_id, m_generation)))
        return Fail(TSHID_ERROR_DISCONNECTED);
    if (iface == NULL || iface->unreadableStrings)
        return Fail(TSHID_ERROR_UNKNOWN);
    std::string value;
    switch (index) {
    case TSHID_STRING_PRODUCT:
        value = iface->product;
        break;
    case TSHID_STRING_MANUFACTURER:
        value = iface->manufacturer;
        break;
    case TSHID_STRING_SERIAL_NUMBER:
        // The search reports "Unknown" for such a device, but here the call fails.
        if (!iface->hasSerial)
            return Fail(TSHID_ERROR_UNKNOWN);
        value = iface->serial;
        break;
    default:
        return Fail(TSHID_ERROR_INVALID_PARAMETERS);
    }
    // A serial number of 20 characters comes whole from FindNextDevice, but is cut to 15 here.
    TSU_StrCopy(text, value.substr(0, kHidStringLength).c_str(), size);
    return true;
}

void CSimHidDevice::Close()
{
    CSimBus& bus = CSimBus::Get();
    std::lock_guard<std::recursive_mutex> hold(bus.Lock());
    if (CalledClosed())
        return;
    // Marks this object and leaves the interface as it is. A panel read already waiting is not
    // woken, and a second Close counts as a call on a closed device.
    m_closed = true;
    // Logged for the knob panel only: the amplifier's tests read its log event by event.
    const SimInterface* iface = bus.Find(m_id);
    if (iface != NULL && iface->panel)
        bus.Log("close", *iface, "");
}

bool CSimHidDevice::CalledClosed()
{
    // The other entry points ask this before they touch the interface, so each late call is
    // counted once.
    if (m_closed)
        ++CSimBus::Get().closedDeviceCalls;
    return m_closed;
}

// A knob panel's read: the next queued report after its delay, or nothing after the time-out.
// The bus lock is let go while the read waits, so that tests can script the bus meanwhile.
int CSimHidDevice::PanelRead(std::unique_lock<std::recursive_mutex>& hold, char* buffer, int size,
                             unsigned timeoutMs)
{
    CSimBus& bus = CSimBus::Get();
    SimInterface* iface = bus.Find(m_id);
    if (!bus.IsAlive(m_id, m_generation) || iface->disconnect == SimInterface::ON_READ) {
        // Tells the two cases apart: a device already gone just fails, while an injected
        // disconnect is logged and drops the interface.
        if (bus.IsAlive(m_id, m_generation)) {
            bus.Log("read-fail", *iface, "105");
            bus.Drop(m_id);
        }
        m_lastError = TSHID_ERROR_DISCONNECTED;
        return -1;
    }
    const bool queued = !iface->inputs.empty();
    SimInputReport report;
    if (queued) {
        // Copied and taken off the queue before the lock is let go, so that nothing done to the
        // queue during the wait changes this report.
        report = iface->inputs.front();
        iface->inputs.pop_front();
    }
    hold.unlock();
    Sleep(queued ? report.delayMs : timeoutMs);
    hold.lock();
    // Interfaces added during the wait can move the vector's elements, so the earlier pointer must
    // not be used again.
    iface = bus.Find(m_id);
    if (!queued) {
        bus.Log("read-fail", *iface, "109");
        m_lastError = TSHID_ERROR_READ_TIMEOUT;
        return 0;
    }
    const size_t copied = size > 0 && (size_t)size < report.bytes.size() ? (size_t)size : report.bytes.size();
    if (buffer != NULL && size > 0)
        memcpy(buffer, report.bytes.data(), copied);
    // The log shows the whole queued report, even when the caller's buffer took only a part.
    bus.Log("read", *iface, "hex:" + HexText(report.bytes.data(), report.bytes.size()));
    // A scripted count wins over the bytes copied: with count 0 the caller gets the bytes but is
    // told 0.
    return report.count >= 0 ? report.count : (int)copied;
}
