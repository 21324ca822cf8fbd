#pragma once
// A simulated HID device served on a message-mode named pipe by a thread of the test program.
//
// The HID manager opens a device path twice, first for writes, then overlapped for reads, so the
// device keeps pairs of pipe instances listening: clients connect to listening instances in the
// order they began to listen, so the first instance of a pair becomes the client's write handle
// and the second its read handle. The pair that connected last is the device's client.
#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SimHidTable.h"

class CSimHidDevice
{
public:
    explicit CSimHidDevice(const SimHidDeviceInfo& info);
    ~CSimHidDevice();
    CSimHidDevice(const CSimHidDevice&) = delete;
    CSimHidDevice& operator=(const CSimHidDevice&) = delete;

    const SimHidDeviceInfo& Info() const { return m_info; }

    // Sends one input report to the client, cut or padded with zeros to the input report
    // length. False when no client is connected.
    bool SendInputReport(std::vector<BYTE> report);
    // Takes the next output report the client has written; false when none is waiting.
    bool ReceiveOutputReport(std::vector<BYTE>& report);
    // Ends the client's connection, as a device unplugged: its pending read fails (233).
    bool DisconnectClient();

private:
    struct Instance
    {
        HANDLE pipe = INVALID_HANDLE_VALUE;
        OVERLAPPED connect = {};
        bool forWrites = false;   // first of its pair
    };

    void Serve();
    void ListenPair();          // with m_lock held
    void TakeConnections();     // with m_lock held
    static bool HasClient(const Instance& instance);
    void CloseAll();

    SimHidDeviceInfo m_info;
    std::mutex m_lock;
    std::vector<std::unique_ptr<Instance>> m_instances;   // every instance, until the end
    std::deque<Instance*> m_listening;                    // in the order they began to listen
    Instance* m_connectingWrite = nullptr;                // write end of a pair still connecting
    Instance* m_clientWrite = nullptr;
    Instance* m_clientRead = nullptr;
    HANDLE m_stop;
    std::thread m_thread;
};
