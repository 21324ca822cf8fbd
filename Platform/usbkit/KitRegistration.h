#pragma once
// One registration of WDU_Init: its match entries, its callbacks and the thread that runs them.
// Events are queued by the kit and run one at a time in order; after Close no callback starts.
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "UsbBus.h"

class CUsbKit;

struct KitEvent {
    enum Kind { ATTACH, DETACH, POWER_CHANGE } kind;
    UINT_PTR handle;
    DWORD powerState;
};

class CKitRegistration : public std::enable_shared_from_this<CKitRegistration> {
public:
    CKitRegistration(CUsbKit& kit, const WDU_MATCH_TABLE* matches, DWORD count,
                     const WDU_EVENT_TABLE& events, DWORD options);
    CKitRegistration(const CKitRegistration&) = delete;
    CKitRegistration& operator=(const CKitRegistration&) = delete;

    bool Start();
    bool Matches(const UsbDeviceFacts& facts) const;
    bool Acknowledges() const { return (m_options & WD_ACKNOWLEDGE) != 0; }
    void Post(const KitEvent& event);
    // Lets no further callback start and waits for a running one, except on the registration's
    // own thread, where the running callback is the caller.
    void Close();

private:
    void Run(std::shared_ptr<CKitRegistration> self);
    void Deliver(const KitEvent& event);

    CUsbKit& m_kit;
    std::vector<WDU_MATCH_TABLE> m_matches;
    WDU_EVENT_TABLE m_events;
    DWORD m_options;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<KitEvent> m_queue;
    bool m_closing = false;
    std::thread m_thread;
};
