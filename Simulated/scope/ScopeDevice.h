#pragma once
// One simulated scope acquisition device: what it is, what its RAM holds, its acquisition state
// and the faults it is told to show. The bus (ScopeBus.h) owns the devices and guards them with
// its lock; the functions here only compute.
#include <windows.h>

#include <string>
#include <vector>

#include "UsbBus.h"

struct ScopeFault {
    enum Kind { STALL, FAIL, HANG, CUT, SHORT, BAD_SAMPLE };
    static const int BULK = -1;   // request code of bulk transfers

    int request = 0;
    Kind kind = FAIL;
    int skip = 0;        // matching transfers to let pass first
    int remaining = 1;   // transfers to apply it to; -1 for good
    WORD error = 0;      // STALL: the device's wLastError
    DWORD bytes = 2;     // CUT: bytes sent; SHORT: bytes missing
    DWORD index = 0;     // BAD_SAMPLE: sample index in the transfer
};

struct SimScopeDevice {
    enum Pipes { PIPES_IN, PIPES_OUT_IN, PIPES_NONE };
    enum Waveform { SEQUENCE, SINE };

    int id = 0;
    // Identity.
    DWORD serial = 0;
    std::string keyName;
    std::string description = "Corvane 417A Scope";
    std::string manufacturer = "Tessel Instruments";
    WORD vendorId = 0x09C0;
    WORD productId = 0x013B;
    WORD deviceId = 1;
    // Firmware facts.
    bool ramware = false;   // running RAMware (else it enumerates without strings)
    BYTE version[4] = {};   // FW_INFO byte order: revision, minor, major, prefix
    std::string maker;
    std::string product;
    WORD clockKHz = 48000;
    WORD minDivider = 95;
    WORD maxDivider = 959;
    DWORD bufferBytes = 16384;
    DWORD packetSize = 512;
    DWORD renumerateDelayMs = 300;
    Pipes pipes = PIPES_IN;
    bool fpgaFails = false;
    DWORD fpgaFlags = 0;
    DWORD fpgaSize = 0;
    // Load protocol.
    std::vector<BYTE> ram = std::vector<BYTE>(0x4000);
    bool cpuHeld = false;
    // Last stall: wLastError, request.
    WORD lastError = 0;
    BYTE lastRequest = 0;
    // Acquisition.
    WORD divider = 95;
    bool longSweep = true;
    bool freeRun = true;
    bool started = false;              // free-running after a start
    bool filling = false;              // a block (or the stream) is being filled
    LONGLONG fillStart = 0;            // counter ticks
    LONGLONG fillEnd = 0;              // when filling stopped
    unsigned long long block = 0;      // number of the current block
    unsigned long long readPosition = 0;
    bool pacing = true;
    bool streaming = false;
    DWORD streamBlock = 0;             // samples per block of the stream: the first read's size
    unsigned long long lost = 0;       // samples lost by FIFO overflows
    unsigned long long overflows = 0;  // reads that found samples lost before them
    LONGLONG readEnd = 0;              // when the last bulk read was whole; 0: none since the start
    LONGLONG longestGap = 0;           // ticks, the longest time since the start with no read posted
    Waveform waveform = SEQUENCE;
    double sineHz = 1000.0;
    int amplitude = 6000;
    unsigned long long outBytes = 0;
    // Plug state.
    bool present = false;
    UINT_PTR instance = 0;             // the bus instance while present
    long long unplugAfterBytes = -1;   // bulk bytes still delivered before an unplug
    std::vector<ScopeFault> faults;

    // Sample rate in kHz of the divider in effect (0 when the clock gives none).
    unsigned RateKHz() const;
    UsbDeviceFacts Facts() const;
    void BuildFwInfo(BYTE info[64]) const;
    // String descriptor of an index while RAMware runs; false when there is none.
    bool StringDescriptor(int index, std::vector<BYTE>& descriptor) const;
    // Takes version and strings from the RAM the CPU starts with.
    void StartRamware();
    // What a power cycle leaves: no RAMware, RAM cleared, acquisition idle.
    void PowerOff();
    void ResetAcquisition();
    short Sample(unsigned long long blockNumber, unsigned long long index) const;
    // Text version such as S3.1.5 into version[]; false when it is not one.
    bool SetVersionText(const std::string& text);
    std::string VersionText() const;
};
