/*
 * Carries USB calls to the simulated devices and keeps their plugging, timed actions, faults and
 * log. Control and Bulk look the device up by instance number, apply a matching fault or do the
 * transfer, then log the outcome. m_lock guards the shared state; Plug, Unplug, Log and Schedule
 * expect it held. Waits release it, so a device can go or come back meanwhile, and waiters compare
 * its instance number afterwards to notice.
 */
#include "ScopeBus.h"

#include <limits.h>

#include <algorithm>
#include <chrono>

#include "ScriptFields.h"

namespace {

const size_t kLogLines = 200000;   // the oldest lines go first beyond this
const LONGLONG kShortWaitUs = 20000;

const char* ResultName(DWORD status)
{
    switch (status) {
    case WD_STATUS_SUCCESS: return "ok";
    case WD_USBD_STATUS_STALL_PID: return "stall";
    case WD_TIME_OUT_EXPIRED: return "timeout";
    case WD_DEVICE_GONE: return "gone";
    case WD_OPERATION_FAILED: return "fail";
    case WD_PIPE_NOT_FOUND: return "nopipe";
    default: return "error";
    }
}

}  // namespace

LONGLONG SimNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

IUsbBus* CreateUsbBus()
{
    return &CSimScopeBus::Get();
}

CSimScopeBus& CSimScopeBus::Get()
{
    // Never destroyed: transfers and the timer thread may still run at process exit.
    static CSimScopeBus* bus = new CSimScopeBus;
    return *bus;
}

// The frequency comes first because the timer thread and the scenario's commands both compute
// times with it.
CSimScopeBus::CSimScopeBus()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    m_frequency = frequency.QuadPart;
    m_timer = std::thread(&CSimScopeBus::TimerThread, this);
    RunScenario();
}

// Devices plugged before this call had no one to report to, so they are reported now. The lock is
// held throughout, so a device plugged at the same moment is reported once, here or by Plug.
void CSimScopeBus::Open(IUsbBusEvents* events)
{
    Lock lock(m_lock);
    m_events = events;
    for (SimScopeDevice& device : m_devices) {
        if (device.present)
            m_events->DeviceArrived(device.instance, device.Facts());
    }
}

SimScopeDevice* CSimScopeBus::ByInstance(UINT_PTR instance)
{
    for (SimScopeDevice& device : m_devices) {
        if (device.present && device.instance == instance)
            return &device;
    }
    return nullptr;
}

// Does nothing for a device already plugged, so an arrival is not reported twice. The new instance
// number keeps calls that still use the previous one from reaching the device.
void CSimScopeBus::Plug(SimScopeDevice& device)
{
    if (device.present)
        return;
    device.present = true;
    device.instance = m_nextInstance++;
    Log(&device, "attach", "instance=" + std::to_string(device.instance));
    if (m_events != nullptr)
        m_events->DeviceArrived(device.instance, device.Facts());
}

void CSimScopeBus::Unplug(SimScopeDevice& device, const char* why)
{
    if (!device.present)
        return;
    // Saved because the number is cleared before the event that needs it.
    UINT_PTR old = device.instance;
    device.present = false;
    device.instance = 0;
    // A byte limit ends with the attachment it was set for and does not carry over to the next
    // plug.
    device.unplugAfterBytes = -1;
    device.PowerOff();   // the RAM is lost, as on hardware
    Log(&device, "detach", why);
    if (m_events != nullptr)
        m_events->DeviceLeft(old);
    m_changed.notify_all();
}

// A line holds the counter time in milliseconds, the serial (0 without a device), the event and
// the detail. 15000000 ticks at 10000000 a second are stamped 1500.000.
void CSimScopeBus::Log(const SimScopeDevice* device, const char* event, const std::string& detail)
{
    char stamp[64];
    snprintf(stamp, sizeof(stamp), "%.3f %lu ", SimNow() * 1000.0 / m_frequency,
             device != nullptr ? (unsigned long)device->serial : 0ul);
    std::string line = stamp + std::string(event) + (detail.empty() ? "" : " " + detail);
    if (m_logFile) {
        // One write a line, at the end of the file: lines of other programs that log into the
        // same file stay whole.
        line += '\n';
        DWORD written = 0;
        WriteFile(m_logFile.get(), line.data(), (DWORD)line.size(), &written, NULL);
        LARGE_INTEGER size;
        // The limit is checked after the write, so the line that reaches it stays in the old file.
        // A limit of 0 means no rotation.
        if (m_logLimit > 0 && GetFileSizeEx(m_logFile.get(), &size) && size.QuadPart >= m_logLimit)
            RotateLogFile();
        return;
    }
    if (m_log.size() >= kLogLines)
        m_log.pop_front();
    m_log.push_back(line);
}

// The action runs later on the timer thread with m_lock already held. The wake is needed because
// the new action may be due before the one the thread is sleeping for.
void CSimScopeBus::Schedule(DWORD delayMs, std::function<void()> action)
{
    m_timed.push_back(Timed{SimNow() + (LONGLONG)delayMs * m_frequency / 1000, std::move(action)});
    m_timerWake.notify_one();
}

void CSimScopeBus::TimerThread()
{
    Lock lock(m_lock);
    for (;;) {
        // Picked afresh on every pass, as the list may have changed during a wait. Of actions due
        // at the same time, the one nearer the front runs first.
        auto next = std::min_element(m_timed.begin(), m_timed.end(),
                                     [](const Timed& a, const Timed& b) { return a.due < b.due; });
        if (next == m_timed.end()) {
            m_timerWake.wait(lock);
            continue;
        }
        LONGLONG now = SimNow();
        if (next->due > now) {
            // The added microsecond makes up for the division rounding down; a wait of 0 would
            // have the loop spin until the action is due.
            LONGLONG us = (next->due - now) * 1000000 / m_frequency + 1;
            m_timerWake.wait_for(lock, std::chrono::microseconds(us));
            continue;
        }
        // Taken out of the list before it runs, so that it runs once and no iterator is in use
        // should the action change the list.
        std::function<void()> action = std::move(next->action);
        m_timed.erase(next);
        action();
        m_changed.notify_all();
    }
}

// Looks for the first fault of this request that has no skips left, counting down the skips of
// those it passes. A request that takes a fault leaves later entries untouched: with one fault at
// nth=1 and a second at nth=2, the first request takes the first fault and does not count for the
// second.
bool CSimScopeBus::TakeFault(SimScopeDevice& device, int request, ScopeFault* fault)
{
    for (auto f = device.faults.begin(); f != device.faults.end(); ++f) {
        if (f->request != request)
            continue;
        if (f->skip > 0) {
            --f->skip;
            continue;
        }
        *fault = *f;
        // The caller has its copy by now, so the used-up entry can go. A remaining of -1 fails the
        // first test and stays.
        if (f->remaining > 0 && --f->remaining == 0)
            device.faults.erase(f);
        return true;
    }
    return false;
}

// Waits for part or all of the time and tells whether the device is still the same attachment. It
// can return well before the deadline, so callers must loop and check their own condition. The
// lock is released while it waits.
bool CSimScopeBus::WaitUntil(Lock& lock, const SimScopeDevice& device, UINT_PTR instance, LONGLONG deadline)
{
    LONGLONG now = SimNow();
    if (deadline > now) {
        // At most a second at a time: the counter is the clock, not the wait. Compared before
        // scaling: a wait without a time-out has LLONG_MAX as its deadline.
        LONGLONG left = deadline - now;
        // 25000 ticks at 10000000 a second give 2501 microseconds, a short wait, which is then
        // rounded up to a sleep of 3 ms.
        LONGLONG us = left >= m_frequency ? 1000000 : left * 1000000 / m_frequency + 1;
        if (us <= kShortWaitUs) {
            // A timed wait on the condition wakes a millisecond or more late under Wine, far
            // more on a loaded machine, and a paced read pays that on every block; a plain
            // sleep wakes sooner. A poke (unplug, trigger) is seen when it ends.
            lock.unlock();
            Sleep((DWORD)((us + 999) / 1000));
            lock.lock();
        } else {
            // Stops 10 ms early so that the more exact sleep covers the rest: a wait of 50 ms
            // spends about 40 here and the last 10 on the caller's next pass.
            m_changed.wait_for(lock, std::chrono::microseconds(us - kShortWaitUs / 2));
        }
    }
    return device.instance == instance;
}

// Plays a request that hangs: it ends with the time-out, or earlier if the device goes. A time-out
// of 0 means no limit, so then only an unplug ends it.
DWORD CSimScopeBus::WaitOutTimeout(Lock& lock, const SimScopeDevice& device, UINT_PTR instance, LONGLONG start,
                                   DWORD timeoutMs)
{
    LONGLONG deadline = timeoutMs == 0 ? LLONG_MAX : start + (LONGLONG)timeoutMs * m_frequency / 1000;
    while (SimNow() < deadline) {
        if (!WaitUntil(lock, device, instance, deadline))
            return WD_DEVICE_GONE;
    }
    return WD_TIME_OUT_EXPIRED;
}

DWORD CSimScopeBus::Control(UINT_PTR instance, const UsbSetup& setup, BYTE* data, DWORD* transferred,
                            DWORD timeoutMs)
{
    Lock lock(m_lock);
    *transferred = 0;
    SimScopeDevice* device = ByInstance(instance);
    if (device == nullptr)
        return WD_DEVICE_GONE;
    LONGLONG start = SimNow();
    char head[96];
    snprintf(head, sizeof(head), "%s req=0x%02X value=0x%04X index=0x%04X length=%u", setup.IsIn() ? "IN" : "OUT",
             setup.request, setup.value, setup.index, setup.length);
    std::string detail = head;
    if (!setup.IsIn() && setup.length != 0)
        detail += " data=" + HexText(data, std::min<DWORD>(setup.length, 64));

    DWORD sent = 0;
    DWORD status;
    std::string note;
    ScopeFault fault;
    // Stall, fail and hang faults replace the request. With the other kinds it still runs, and
    // here only a cut changes its result.
    bool faulted = TakeFault(*device, setup.request, &fault);
    if (faulted && fault.kind == ScopeFault::STALL) {
        status = Stall(*device, setup.request, fault.error);
    } else if (faulted && fault.kind == ScopeFault::FAIL) {
        status = WD_OPERATION_FAILED;
    } else if (faulted && fault.kind == ScopeFault::HANG) {
        status = WaitOutTimeout(lock, *device, instance, start, timeoutMs);
    } else {
        // Bits 5 and 6 of the request type hold its class in USB; 0x40 is a vendor request.
        if ((setup.requestType & 0x60) == 0x40)
            status = VendorRequest(lock, *device, setup, data, &sent, &note);
        else
            status = StandardRequest(*device, setup, data, &sent);
        // Only the reported count shrinks: a reply of 18 bytes with bytes=8 is reported as 8.
        if (faulted && fault.kind == ScopeFault::CUT && setup.IsIn())
            sent = std::min(sent, fault.bytes);
    }
    if (status == WD_STATUS_SUCCESS)
        *transferred = setup.IsIn() ? sent : setup.length;
    detail += std::string(" -> ") + ResultName(status);
    if (setup.IsIn() && status == WD_STATUS_SUCCESS)
        detail += " sent=" + std::to_string(sent);
    if (faulted)
        detail += " (fault)";
    if (!note.empty())
        detail += " " + note;
    Log(device, "ctl", detail);
    // The request may have started or triggered a block that a bulk read on another thread is
    // waiting for.
    m_changed.notify_all();
    return status;
}

DWORD CSimScopeBus::Bulk(UINT_PTR instance, DWORD pipe, bool read, BYTE* data, DWORD size, DWORD* transferred,
                         DWORD timeoutMs)
{
    Lock lock(m_lock);
    *transferred = 0;
    SimScopeDevice* device = ByInstance(instance);
    if (device == nullptr)
        return WD_DEVICE_GONE;
    char head[64];
    snprintf(head, sizeof(head), "%s pipe=0x%02lX length=%lu", read ? "IN" : "OUT", (unsigned long)pipe,
             (unsigned long)size);
    std::string detail = head;

    bool known = false;
    // Number and direction must both match. An unknown pipe is turned away before TakeFault, so it
    // uses up no fault.
    for (const WDU_PIPE_INFO& info : device->Facts().pipes)
        known = known || (info.dwNumber == pipe && (info.direction == WDU_DIR_IN) == read);
    DWORD status = WD_STATUS_SUCCESS;
    DWORD moved = 0;
    std::string note;
    ScopeFault fault;
    bool faulted = known && TakeFault(*device, ScopeFault::BULK, &fault);
    if (!known) {
        status = WD_PIPE_NOT_FOUND;
    } else if (faulted && fault.kind == ScopeFault::STALL) {
        status = WD_USBD_STATUS_STALL_PID;
    } else if (faulted && fault.kind == ScopeFault::FAIL) {
        status = WD_OPERATION_FAILED;
    } else if (faulted && fault.kind == ScopeFault::HANG) {
        status = WaitOutTimeout(lock, *device, instance, SimNow(), timeoutMs);
    } else if (!read) {
        device->outBytes += size;
        moved = size;
        detail += " data=" + HexText(data, std::min<DWORD>(size, 32));
    } else if (device->unplugAfterBytes >= 0 && (long long)size > device->unplugAfterBytes) {
        Unplug(*device, "unplugged after its bulk bytes");
        status = WD_DEVICE_GONE;
    } else {
        const LONGLONG posted = SimNow();
        // The time since the last read ended is time with no read posted, in which a streaming
        // device fills its FIFO. A readEnd of 0 means there is no earlier read to measure from.
        if (device->readEnd != 0)
            device->longestGap = std::max(device->longestGap, posted - device->readEnd);
        status = ReadSamples(lock, *device, instance, data, size, timeoutMs, &note);
        // A successful ReadSamples has set this itself, to the time its last sample was due.
        if (status != WD_STATUS_SUCCESS)
            device->readEnd = SimNow();
        if (status == WD_STATUS_SUCCESS) {
            moved = size;
            // The samples are already taken from the device, so those cut off do not come again
            // with the next read. A read of 512 bytes with bytes=2 reports 510.
            if (faulted && fault.kind == ScopeFault::SHORT)
                moved = size > fault.bytes ? size - fault.bytes : 0;
            // The index counts samples within this read and must lie inside it: 512 bytes allow 0
            // to 255.
            if (faulted && fault.kind == ScopeFault::BAD_SAMPLE && (fault.index + 1) * 2 <= size)
                ((short*)data)[fault.index] = 0x7FFF;
        }
    }
    *transferred = moved;
    detail += std::string(" -> ") + ResultName(status);
    if (status == WD_STATUS_SUCCESS && moved != size)
        detail += " sent=" + std::to_string(moved);
    if (faulted)
        detail += " (fault)";
    if (!note.empty())
        detail += " " + note;
    Log(device, "bulk", detail);
    // Reached after the data is delivered, so a read that uses up the limit exactly still succeeds
    // and the device goes right after it.
    if (status == WD_STATUS_SUCCESS && read && device->unplugAfterBytes >= 0) {
        device->unplugAfterBytes -= moved;
        if (device->unplugAfterBytes <= 0)
            Unplug(*device, "unplugged after its bulk bytes");
    }
    return status;
}

DWORD CSimScopeBus::RegistrationStatus()
{
    Lock lock(m_lock);
    return m_registrationStatus;
}

DWORD CSimScopeBus::SetInterface(UINT_PTR instance, DWORD interfaceNumber, DWORD alternateSetting)
{
    Lock lock(m_lock);
    SimScopeDevice* device = ByInstance(instance);
    if (device == nullptr)
        return WD_DEVICE_GONE;
    // The device has one interface with one setting, both numbered 0; other numbers are refused
    // and logged as "error".
    DWORD status = interfaceNumber == 0 && alternateSetting == 0 ? WD_STATUS_SUCCESS : WD_INVALID_PARAMETER;
    Log(device, "setinterface",
        std::to_string(interfaceNumber) + "," + std::to_string(alternateSetting) + " -> " + ResultName(status));
    return status;
}
