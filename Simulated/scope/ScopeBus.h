#pragma once
// The simulated bus: scope devices that are plugged in and out, answer control and bulk
// transfers as the scope acquisition device does, and log every transfer. One lock guards the
// whole bus; waits (pacing, hanging requests) release it, so a control transfer completes while
// a bulk read waits.
#include <windows.h>

#include <stdio.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScopeDevice.h"
#include "UsbBus.h"

class CSimScopeBus : public IUsbBus {
public:
    static CSimScopeBus& Get();

    // IUsbBus.
    void Open(IUsbBusEvents* events) override;
    DWORD Control(UINT_PTR instance, const UsbSetup& setup, BYTE* data, DWORD* transferred,
                  DWORD timeoutMs) override;
    DWORD Bulk(UINT_PTR instance, DWORD pipe, bool read, BYTE* data, DWORD size, DWORD* transferred,
               DWORD timeoutMs) override;
    DWORD SetInterface(UINT_PTR instance, DWORD interfaceNumber, DWORD alternateSetting) override;
    DWORD RegistrationStatus() override;

    // The script's commands (Control.cpp); throws std::runtime_error with the reason.
    std::string Command(const std::string& command);

private:
    typedef std::unique_lock<std::mutex> Lock;

    CSimScopeBus();

    // Under the lock.
    SimScopeDevice* ByInstance(UINT_PTR instance);
    void Plug(SimScopeDevice& device);
    void Unplug(SimScopeDevice& device, const char* why);
    void Log(const SimScopeDevice* device, const char* event, const std::string& detail);
    // The log file (Control.cpp): opened for appending, shared with other programs; nullptr when
    // it cannot be opened.
    static HANDLE OpenLogFile(const std::string& path, DWORD disposition);
    void RotateLogFile();
    // Runs action under the lock after delayMs, on the bus's timer thread.
    void Schedule(DWORD delayMs, std::function<void()> action);
    void TimerThread();
    // The first fault for this transfer, counted; nullptr when none applies.
    bool TakeFault(SimScopeDevice& device, int request, ScopeFault* fault);
    // Waits until the counter reaches deadline, the device's instance changes or the bus is
    // poked; false when the instance is gone.
    bool WaitUntil(Lock& lock, const SimScopeDevice& device, UINT_PTR instance, LONGLONG deadline);
    DWORD WaitOutTimeout(Lock& lock, const SimScopeDevice& device, UINT_PTR instance, LONGLONG start,
                         DWORD timeoutMs);

    // Requests (ScopeRequests.cpp).
    DWORD VendorRequest(Lock& lock, SimScopeDevice& device, const UsbSetup& setup, BYTE* data,
                        DWORD* sent, std::string* note);
    DWORD StandardRequest(SimScopeDevice& device, const UsbSetup& setup, BYTE* data, DWORD* sent);
    DWORD FirmwareLoad(SimScopeDevice& device, const UsbSetup& setup, BYTE* data, DWORD* sent);
    DWORD Stall(SimScopeDevice& device, BYTE request, WORD error);
    void AcquisitionControl(SimScopeDevice& device, WORD action, std::string* note);
    void BeginBlock(SimScopeDevice& device);
    // Bulk IN (ScopeBulk.cpp).
    // Streaming: drops and counts what no longer fits the FIFO when a read is posted.
    void DropOverflow(SimScopeDevice& device, LONGLONG now);
    DWORD ReadSamples(Lock& lock, SimScopeDevice& device, UINT_PTR instance, BYTE* data, DWORD size,
                      DWORD timeoutMs, std::string* note);

    // Script (Control.cpp).
    SimScopeDevice& Target(const std::vector<std::pair<std::string, std::string>>& fields);
    void Apply(SimScopeDevice& device, const std::vector<std::pair<std::string, std::string>>& fields);
    void RunScenario();

    std::mutex m_lock;
    std::condition_variable m_changed;
    IUsbBusEvents* m_events = nullptr;
    DWORD m_registrationStatus = 0;   // what WDU_Init answers when not 0
    std::list<SimScopeDevice> m_devices;   // stable addresses
    int m_nextId = 0;
    UINT_PTR m_nextInstance = 1;
    LONGLONG m_frequency = 1;

    struct HandleCloser {
        void operator()(HANDLE file) const { CloseHandle(file); }
    };
    // Without a log file the lines are kept here for the "log" command; with one they go only to
    // the file, so that a program's long run does not keep every transfer in its memory.
    std::deque<std::string> m_log;
    std::unique_ptr<void, HandleCloser> m_logFile;
    std::string m_logPath;
    LONGLONG m_logLimit = 0;   // bytes; 0: the file grows without bound

    struct Timed {
        LONGLONG due;
        std::function<void()> action;
    };
    std::list<Timed> m_timed;
    std::condition_variable m_timerWake;
    std::thread m_timer;
};

LONGLONG SimNow();
