#pragma once
// The simulated scope acquisition device: a TsUsbKit.dll with the kit's exports over a
// simulated bus, and one export more through which tests script it:
//
//   int TSSIM_ScopeControl(const char* command, char* reply, int size)   (cdecl)
//
// The result is the length of the reply text (cut to size), or -1 with the reason as the reply.
// A command is a verb and "key=value" fields separated by ';'. Devices are named by serial= or
// id= (the number "add" replied).
//   reset                                   no devices, no faults, empty log
//   add serial=417001;ramware=S3.1.5        a new device, plugged in unless present=0; replies its id
//   set serial=417001;pacing=0              changes device fields
//   plug serial=N / unplug serial=N         both take after=ms (from the command on); unplug also
//                                           afterbytes=k (the bulk bytes still delivered before the
//                                           device is gone); an unplug after=ms skips a device
//                                           plugged again meanwhile, unless replugged=1
//   power serial=N;state=4                  a power-change event
//   fault serial=N;request=0x40;kind=stall;error=7     see Faults
//   clearfaults serial=N
//   ram serial=N;address=0x100;length=20    the device RAM as hex
//   info serial=N                           "key=value" facts, blank-separated: ramware, version,
//                                           cpu, fpga, fpgasize, block, lost, overflows (reads that
//                                           found samples lost), gap (ms, the longest time with no
//                                           bulk read posted since the last free-running start),
//                                           divider, longsweep, freerun, instance, maker, product,
//                                           out (bytes received on the OUT pipe)
//   kit initerror=0x20000003                WDU_Init fails with that status (0: works)
//   log / clearlog                          the log, one line per event
//   logfile path=C:\x\scope.log             append every log line to this file instead (shared
//                                           with other programs; "log" then has only the lines before);
//                                           limit=bytes: a file that reaches it becomes scope.old.log,
//                                           replacing the older one, and a new one starts, so that
//                                           one program's log holds at most twice the limit
// A scenario file named by the environment variable TSSIM_SCOPE_SCENARIO holds commands, one a
// line ('#' starts a comment line); it runs when the kit is first used, so whole programs run
// against its devices unchanged. A failing line is logged as "scenario-error".
//
// Device fields: serial (number, also FW_INFO's), key (registry property 11, kept across
// re-enumeration; default "\Device\USBPDO-<id+10>"), description (property 0), manufacturer
// (property 8), vid, pid, deviceid (of the error record), ramware (none, or a version such as
// S3.1.5: running from the start, with the strings maker= and product=), clock (kHz, default
// 48000), mindiv, maxdiv (default 95, 959), buffer (uBufferBytes, default 16384), packet (512),
// delay (re-enumeration delay in ms, default 300), pipes (in, out,in or none), pacing (1: samples
// come at the sample rate; 0: at once), streaming (1: a FIFO of uBufferBytes filled without a
// break, whose overflow loses samples and counts them in "lost"), waveform (sequence or sine),
// sinehz, amplitude, fpgafails (1: an FPGA download leaves the loaded flag clear).
//
// Faults: request= a control request code (vendor or standard) or "bulk"; kind= stall (with
// error= the device's wLastError), fail (a failure that is no stall), hang (no answer: the
// transfer waits out its time-out), cut (an IN reply of bytes= bytes, whatever its content
// says), short (bulk: bytes= fewer bytes, default 2, and success) or badsample (bulk: the sample
// at index= is 0x7FFF, outside 14 bits). nth=k lets k-1 matching transfers pass first (every
// matching transfer counts); count=n applies it n times (default 1), always=1 for good.
//
// Log lines: "<milliseconds> <serial> <event> <detail>", the time on the performance counter
// (QueryPerformanceCounter in ms, 3 decimals). Events: ctl (a control transfer: "OUT|IN
// req=0x.. value=0x.... index=0x.... length=n [data=hex] -> result [sent=n]"), bulk
// ("IN|OUT pipe=0x.. length=n -> result [block=b]"), protocol-error, cpu-hold, cpu-run,
// renumerate, attach, detach, power, fault.
#include <windows.h>

#include <string.h>

#include <string>

// The device's RAM as the simulator reads it after a firmware load (the device executes no
// code; it checks and logs the load protocol):
enum {
    SIMSCOPE_RAM_SIZE = 0x4000,
    SIMSCOPE_CPUCS = 0xE600,        // 0xA0 to this address: 1 holds the CPU, 0 runs it
    SIMSCOPE_VERSION_BLOCK = 0x100, // "VER." then the version in FW_INFO byte order
    // USB string descriptors back to back (bLength, 3, UTF-16LE text): index 0 the language
    // list, 1 the maker, 2 the product; a zero byte ends the table.
    SIMSCOPE_STRING_TABLE = 0x200,
};

// The sequence waveform: each 14-bit sample tells the low 6 bits of its block number and the
// low 8 bits of its index in the block.
inline short SimScopeSequenceSample(unsigned long long block, unsigned long long index)
{
    return (short)((int)(((block & 0x3F) << 8) | (index & 0xFF)) - 8192);
}
inline unsigned SimScopeSampleBlock(short sample)
{
    return (unsigned)((sample + 8192) >> 8) & 0x3F;
}
inline unsigned SimScopeSampleIndex(short sample)
{
    return (unsigned)(sample + 8192) & 0xFF;
}

extern "C" typedef int (*TSSIM_ScopeControlFn)(const char* command, char* reply, int size);

// Runs a command through the TsUsbKit.dll loaded in this process. ok tells whether the
// command was understood; without the simulated library it is false.
inline std::string SimScope(const std::string& command, bool* ok = nullptr)
{
    static TSSIM_ScopeControlFn control = (TSSIM_ScopeControlFn)(void*)GetProcAddress(
        GetModuleHandleA("TsUsbKit.dll"), "TSSIM_ScopeControl");
    if (ok != nullptr)
        *ok = false;
    if (control == nullptr)
        return "the simulated TsUsbKit.dll is not loaded";
    std::string reply(1 << 20, '\0');
    int length = control(command.c_str(), &reply[0], (int)reply.size());
    if (ok != nullptr)
        *ok = length >= 0;
    reply.resize(strlen(reply.c_str()));
    return reply;
}
