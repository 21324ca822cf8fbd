#pragma once
// Where the system description gets its facts: the processor (identification instruction,
// counters, the timing loop), the system and the registry. The real source asks the machine;
// tests put a source of their own in its place.
#include <windows.h>

class CSystemFacts {
public:
    virtual ~CSystemFacts() = default;

    // The system: the flag set of TSU_GetOSFlags, the version and service-pack text.
    virtual DWORD OSFlags() = 0;
    virtual void Version(DWORD* major, DWORD* minor, char* servicePack, int size) = 0;
    virtual DWORDLONG TotalPhysicalMemory() = 0;
    // Extended memory in KB from the real-time clock's registers; only off the NT family.
    virtual unsigned CmosExtendedMemoryKB() = 0;
    // A string value of the manufacturer's OemInfo key; empty when missing.
    virtual void OemInfo(const char* value, char* buffer, int size) = 0;

    // The processors: count, level, type and architecture as GetSystemInfo gives them.
    virtual void Processors(int* count, int* level, DWORD* type, int* architecture) = 0;
    // Whether the identification instruction exists, and its leaves.
    virtual bool HasCpuid() = 0;
    virtual void Cpuid(DWORD leaf, DWORD registers[4]) = 0;
    // The performance counter and its frequency, and the low half of the cycle counter.
    virtual LONGLONG CounterFrequency() = 0;
    virtual LONGLONG Counter() = 0;
    virtual DWORD CycleCounter() = 0;
    // One pass of the probe loop of `iterations` steps.
    virtual void ProbeLoop(int iterations) = 0;
    // Pins the thread to the lowest processor of the process and raises it to time-critical
    // priority, and undoes both; the real source restores what was there.
    virtual void PinThread(bool pin) = 0;
    virtual void RaisePriority(bool raise) = 0;
};

// The machine itself.
CSystemFacts& TCD_MachineFacts();
