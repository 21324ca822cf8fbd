#pragma once
// The simulated USB bus behind the substitute TsHIDManager.dll: a list of virtual HID interfaces,
// each with its identity, report sizes, plug state, injected faults and, behind it, an amplifier
// that answers the bracketed command protocol, or a Dialbank knob panel that gives queued input
// reports. One bus per process. The amplifier's driver calls it from one thread at a time, like
// the library it stands in for; the panel's driver reads on its poll thread while the test scripts
// the bus, so every entry point holds the bus lock (a read lets go of it while it waits).
#include <windows.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One input report of a simulated knob panel: the payload bytes, the count that Read returns
// (-1: the bytes copied) and how long Read takes to return it.
struct SimInputReport {
    std::vector<BYTE> bytes;
    int count = -1;
    DWORD delayMs = 0;
};

struct SimInterface {
    int vendorId = 0x09C0;
    int productId = 0x0390;
    bool hasSerial = true;
    std::string serial;
    std::string product = "Corvane 417A";
    std::string manufacturer = "Tessel Instruments";
    unsigned inputPayload = 16;
    unsigned outputPayload = 16;
    bool present = true;       // plugged in, as the tests say
    bool dropped = false;      // gone after an injected disconnect, back at the next SetDeviceIds
    unsigned generation = 0;   // raised at every drop: devices attached earlier stay gone

    // Faults, each counted down as it strikes.
    int readTimeouts = 0;
    int rejects = 0;       // "?" replies
    int writeErrors = 0;   // writes failing with 107
    int shortReads = 0;    // replies of half the report
    bool unreadableStrings = false;   // every GetString fails with 108
    int openError = 0;                // TSHID_OpenDevice fails with this code (0: it works)
    enum Disconnect { NONE, ON_WRITE, ON_READ } disconnect = NONE;

    // A knob panel instead of an amplifier (panel=1): reads take the queued reports and time out
    // while none is queued; with gone set the device cannot be asked for its strings any more.
    bool panel = false;
    std::deque<SimInputReport> inputs;
    bool gone = false;

    // The amplifier.
    std::map<std::string, std::string> scripted;   // command as written -> reply text
    std::vector<std::string> sets;                 // set commands without brackets, latest last
    BYTE meter[12] = {};                           // four meters: mantissa low, high, exponent
    WORD status = 0;                               // status word of the meter frame
    bool replyPending = false;
    std::vector<BYTE> reply;
};

class CSimBus {
public:
    static CSimBus& Get();

    std::vector<SimInterface>& Interfaces() { return m_interfaces; }
    SimInterface* Find(int id);
    // Ids of the interfaces the system would list now, in order.
    std::vector<int> PresentIds() const;
    bool IsAlive(int id, unsigned generation) const;
    void Drop(int id);
    void Replug();

    int ManagerError() const { return m_managerError; }
    void SetManagerError(int code) { m_managerError = code; }

    // The amplifier takes one command report and prepares its reply.
    void Command(SimInterface& iface, const BYTE* payload, unsigned length);

    std::recursive_mutex& Lock() { return m_lock; }
    // What a driver must never do: start a read while one is pending, call a closed device.
    int overlappingReads = 0;
    int closedDeviceCalls = 0;
    int managersOpened = 0;   // calls of TSHID_OpenManager since the reset

    void Log(const char* event, const SimInterface& iface, const std::string& detail);
    // Every later log line is also appended to this file (empty: none), so that what happened
    // until a process ended can be read after it.
    void SetLogFile(const std::string& path) { m_logFile = path; }
    const std::string& LogText() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    void Reset();

private:
    std::string Lookup(const SimInterface& iface, const std::string& key) const;
    void MeterFrame(SimInterface& iface);

    std::vector<SimInterface> m_interfaces;
    int m_managerError = 0;
    std::string m_log;
    std::string m_logFile;
    std::recursive_mutex m_lock;
};

// Printable form of a report for the log: its text up to the first NUL, or hex when it holds
// other bytes.
std::string SimReportText(const BYTE* bytes, unsigned length);
