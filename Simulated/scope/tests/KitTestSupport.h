/*
 * Tests drive two sides here: the simulator, scripted as text through Sim, and the kit, called
 * through the raw WDU functions. KitRegistration hands the kit static callbacks whose context is
 * its KitEvents; they write there under the lock, and tests sleep in WaitFor until the record
 * shows what they expect. The recorded device handles then go into ControlRequest or its two
 * vendor wrappers, which return the kit's status unchanged. LogLines reads the simulator's log
 * back as evidence of what reached the device. A device may be added before or after the
 * registration.
 */
#pragma once
// Test support for the kit over the simulated scope bus: a registration that records its
// events, raw control requests, and the script.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "SimScopeControl.h"
#include "TsUsbKit.h"

// Runs a script command that must succeed.
inline std::string Sim(const std::string& command)
{
    // A refused command is a non-fatal failure: the test goes on, with the reason text as the
    // reply.
    bool ok = false;
    std::string reply = SimScope(command, &ok);
    EXPECT_TRUE(ok) << command << ": " << reply;
    return reply;
}

// The same clock as the log's time stamps, so the two can be compared.
inline double NowMs()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return now.QuadPart * 1000.0 / frequency.QuadPart;
}

// The kit's callbacks write the record and test threads read it, so access goes through lock while
// callbacks may still run. onAttach is the exception: it is set once, before the registration
// starts.
struct KitEvents {
    struct Attach {
        WDU_DEVICE_HANDLE handle;
        DWORD threadId;
        WORD productId;
        BYTE iManufacturer;
        double atMs;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Attach> attaches;
    std::vector<WDU_DEVICE_HANDLE> detaches;
    std::vector<DWORD> powerStates;
    int callbacksRunning = 0;
    int callbacksAfterEnd = 0;   // counted when ended is set
    bool ended = false;
    // What the attach callback answers.
    std::function<BOOL(WDU_DEVICE_HANDLE)> onAttach;

    // Waits until pred holds or ms pass; the result is pred's.
    bool WaitFor(std::function<bool()> pred, int ms = 5000)
    {
        std::unique_lock<std::mutex> guard(lock);
        // pred runs with lock held, so it must read the members directly; calling Attaches or
        // LastHandle in it would lock the same non-recursive mutex twice.
        return changed.wait_for(guard, std::chrono::milliseconds(ms), pred);
    }
    size_t Attaches()
    {
        std::lock_guard<std::mutex> guard(lock);
        return attaches.size();
    }
    WDU_DEVICE_HANDLE LastHandle()
    {
        std::lock_guard<std::mutex> guard(lock);
        // Refused offers are recorded too, so this may be the handle of a device that the
        // registration did not take.
        return attaches.empty() ? nullptr : attaches.back().handle;
    }
};

typedef std::function<BOOL(WDU_DEVICE_HANDLE)> AttachAnswer;
inline BOOL Take(WDU_DEVICE_HANDLE)
{
    return TRUE;
}
inline BOOL Refuse(WDU_DEVICE_HANDLE)
{
    return FALSE;
}

class KitRegistration {
public:
    explicit KitRegistration(AttachAnswer onAttach = Take, WORD productId = 0x013B, BYTE interfaceClass = 0,
                             DWORD options = WD_ACKNOWLEDGE)
    {
        // Must come before WDU_Init: an attach can arrive on a kit thread before the constructor
        // has finished.
        events.onAttach = onAttach;
        WDU_MATCH_TABLE match = {0x09C0, productId, 0, 0, interfaceClass, 0, 0, 0};
        WDU_EVENT_TABLE table = {OnAttach, OnDetach, OnPower, &events};
        status = WDU_Init(&handle, &match, 1, &table, options);
    }
    ~KitRegistration() { End(); }
    void End()
    {
        // The handle is cleared after use, so the destructor may call End again. ended is set only
        // once WDU_Uninit has returned; a callback that it waited for is therefore not counted as
        // late.
        if (handle != nullptr)
            WDU_Uninit(handle);
        handle = nullptr;
        std::lock_guard<std::mutex> guard(events.lock);
        events.ended = true;
    }
    bool WaitAttaches(size_t count, int ms = 5000)
    {
        return events.WaitFor([&] { return events.attaches.size() >= count; }, ms);
    }

    KitEvents events;
    WDU_REGISTER_DEVICES_HANDLE handle = nullptr;
    DWORD status = 0;

private:
    static void Enter(KitEvents* e)
    {
        std::lock_guard<std::mutex> guard(e->lock);
        ++e->callbacksRunning;
        if (e->ended)
            ++e->callbacksAfterEnd;
    }
    static void Leave(KitEvents* e)
    {
        std::lock_guard<std::mutex> guard(e->lock);
        --e->callbacksRunning;
        // Comes after the callback has stored its event, so a woken waiter finds the new entry.
        e->changed.notify_all();
    }
    static BOOL KITAPI OnAttach(WDU_DEVICE_HANDLE device, WDU_DEVICE* info, PVOID context)
    {
        KitEvents* e = (KitEvents*)context;
        Enter(e);
        // Called without the lock, since an answer may sleep or even end the registration while
        // the test thread reads the record.
        BOOL taken = e->onAttach(device);
        {
            std::lock_guard<std::mutex> guard(e->lock);
            e->attaches.push_back(KitEvents::Attach{device, GetCurrentThreadId(), info->Descriptor.idProduct,
                                                    info->Descriptor.iManufacturer, NowMs()});
        }
        Leave(e);
        return taken;
    }
    static void KITAPI OnDetach(WDU_DEVICE_HANDLE device, PVOID context)
    {
        KitEvents* e = (KitEvents*)context;
        Enter(e);
        {
            std::lock_guard<std::mutex> guard(e->lock);
            e->detaches.push_back(device);
        }
        Leave(e);
    }
    static BOOL KITAPI OnPower(WDU_DEVICE_HANDLE, DWORD state, PVOID context)
    {
        KitEvents* e = (KitEvents*)context;
        Enter(e);
        {
            std::lock_guard<std::mutex> guard(e->lock);
            e->powerStates.push_back(state);
        }
        Leave(e);
        return TRUE;
    }
};

// One control transfer with a vendor (0x40/0xC0) or other request type.
inline DWORD ControlRequest(WDU_DEVICE_HANDLE device, BYTE requestType, BYTE request, WORD value, WORD index,
                            void* data, WORD length, DWORD* moved = nullptr, DWORD timeoutMs = 1000)
{
    // The words of a USB setup packet are little-endian: value 0x1234 goes out as 0x34, 0x12.
    BYTE setup[8] = {requestType, request, LOBYTE(value), HIBYTE(value), LOBYTE(index), HIBYTE(index),
                     LOBYTE(length), HIBYTE(length)};
    DWORD transferred = 0;
    // Bit 7 of the request type is the direction: 0xC0 reads, 0x40 writes.
    DWORD status = WDU_TransferDefaultPipe(device, (requestType & 0x80) != 0, 0, data, length, &transferred,
                                           setup, timeoutMs);
    if (moved != nullptr)
        *moved = transferred;
    return status;
}

inline DWORD VendorOut(WDU_DEVICE_HANDLE device, BYTE request, WORD value = 0, WORD index = 0,
                       const void* data = nullptr, WORD length = 0)
{
    return ControlRequest(device, 0x40, request, value, index, (void*)data, length);
}

inline DWORD VendorIn(WDU_DEVICE_HANDLE device, BYTE request, void* data, WORD length, DWORD* moved = nullptr,
                      DWORD timeoutMs = 1000)
{
    return ControlRequest(device, 0xC0, request, 0, 0, data, length, moved, timeoutMs);
}

// Log lines that contain every one of the texts.
inline std::vector<std::string> LogLines(const std::vector<std::string>& texts)
{
    std::vector<std::string> found;
    std::string log = Sim("log");
    size_t begin = 0;
    while (begin < log.size()) {
        size_t end = log.find('\n', begin);
        // On a last line without a newline end is npos; the count is then huge and substr cuts it
        // at the end of the text.
        std::string line = log.substr(begin, end - begin);
        bool all = true;
        for (const std::string& text : texts)
            all = all && line.find(text) != std::string::npos;
        if (all)
            found.push_back(line);
        begin = end == std::string::npos ? log.size() : end + 1;
    }
    return found;
}

// The log's time stamp of a line.
inline double LineMs(const std::string& line)
{
    return atof(line.c_str());
}
