/*
 * Runs one client's device callbacks on a thread of its own. Post queues events from the kit, Run
 * takes them off one by one, and Deliver calls the client and reports attach answers back to the
 * kit. Callbacks run without m_lock held, so they may call into the kit, which holds its own lock
 * when it takes m_lock to post.
 */
#include "KitRegistration.h"

#include "UsbKit.h"

CKitRegistration::CKitRegistration(CUsbKit& kit, const WDU_MATCH_TABLE* matches, DWORD count,
                                   const WDU_EVENT_TABLE& events, DWORD options)
    : m_kit(kit), m_matches(matches, matches + count), m_events(events), m_options(options)
{
}

bool CKitRegistration::Start()
{
    // Thread creation can throw; the caller gets false instead. The object must already belong to
    // a shared_ptr, because the thread receives one to keep it alive after a detach in Close.
    try {
        std::lock_guard<std::mutex> guard(m_lock);
        m_thread = std::thread(&CKitRegistration::Run, this, shared_from_this());
    } catch (...) {
        return false;
    }
    return true;
}

bool CKitRegistration::Matches(const UsbDeviceFacts& facts) const
{
    // Zero in a class field of the entry accepts any value; vendor and product have no such
    // wildcard.
    auto fits = [](BYTE wanted, BYTE actual) { return wanted == 0 || wanted == actual; };
    for (const WDU_MATCH_TABLE& match : m_matches) {
        if (match.wVendorId == facts.descriptor.idVendor && match.wProductId == facts.descriptor.idProduct &&
            fits(match.bDeviceClass, facts.descriptor.bDeviceClass) &&
            fits(match.bDeviceSubClass, facts.descriptor.bDeviceSubClass) &&
            fits(match.bInterfaceClass, facts.interfaceClass) &&
            fits(match.bInterfaceSubClass, facts.interfaceSubClass) &&
            fits(match.bInterfaceProtocol, facts.interfaceProtocol))
            return true;
    }
    return false;
}

void CKitRegistration::Post(const KitEvent& event)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_closing)
        return;
    m_queue.push_back(event);
    m_wake.notify_one();
}

void CKitRegistration::Close()
{
    // Moved out under the lock but joined without it, since Run needs m_lock to see m_closing and
    // finish.
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_closing = true;
        m_queue.clear();
        m_wake.notify_one();
        thread = std::move(m_thread);
    }
    if (!thread.joinable())
        return;
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();   // the callback that called us is the last; the thread ends after it
    else
        thread.join();
}

void CKitRegistration::Run(std::shared_ptr<CKitRegistration> self)
{
    for (;;) {
        KitEvent event;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_closing || !m_queue.empty(); });
            if (m_closing)
                return;
            event = m_queue.front();
            m_queue.pop_front();
        }
        Deliver(event);
    }
}

void CKitRegistration::Deliver(const KitEvent& event)
{
    WDU_DEVICE_HANDLE handle = (WDU_DEVICE_HANDLE)event.handle;
    switch (event.kind) {
    case KitEvent::ATTACH: {
        WDU_DEVICE* info = NULL;
        BOOL taken = FALSE;
        // Fails, for example, if the device left while the event waited; the client is then not
        // called and taken stays FALSE.
        if (m_kit.GetDeviceInfo(event.handle, &info) == WD_STATUS_SUCCESS) {
            if (m_events.pfDeviceAttach != NULL)
                taken = m_events.pfDeviceAttach(handle, info, m_events.pUserData);
            // The description is freed as soon as the callback returns, so the client must copy
            // what it wants to keep.
            CUsbKit::PutDeviceInfo(info);
        }
        // Reported on both paths, because the device stays reserved for this registration until it
        // answers or ends.
        m_kit.AttachAnswered(this, event.handle, taken != FALSE);
        break;
    }
    case KitEvent::DETACH:
        if (m_events.pfDeviceDetach != NULL)
            m_events.pfDeviceDetach(handle, m_events.pUserData);
        break;
    case KitEvent::POWER_CHANGE:
        if (m_events.pfPowerChange != NULL)
            m_events.pfPowerChange(handle, event.powerState, m_events.pUserData);
        break;
    }
}
