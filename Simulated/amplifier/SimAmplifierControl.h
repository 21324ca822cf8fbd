#pragma once
// The one export of the simulated amplifier's TsHIDManager.dll that the real library does not
// have: tests script the virtual bus with it and read its log.
//
//   int TSSIM_AmplifierControl(const char* command, char* reply, int size)   (cdecl)
//
// A command is a verb and "key=value" fields separated by ';':
//   reset                                    no interfaces, empty log
//   add serial=A1;product=Other 417;in=64    a new interface (defaults: VID 0x09C0, PID 0x0390,
//                                            "Corvane 417A", "Tessel Instruments", 16/16,
//                                            present); the reply is its id
//   set serial=A1;timeouts=2                 changes an interface (or id=N)
//   reply serial=A1;command=<DO?>;text=0F    a standing reply to that command (no text: removed)
//   manager error=102                        TSHID_OpenManager fails with that code (0: works)
//   input serial=DB1;bytes=0000FE000000000005;count=9;delay=0
//                                            a knob panel's next input report (hex bytes; count:
//                                            what Read returns, default the bytes copied; delay:
//                                            how long Read takes, in ms)
//   counts                                   "overlapping=N closed=M": reads started while one
//                                            was pending, calls on closed devices
//   managers                                 how many managers were opened since the reset
//   log                                      the log, one line per event
//   clearlog
// Interface fields: vid, pid, serial, noserial=1, product, manufacturer, in, out, present,
// panel=1 (a Dialbank knob panel: PID 0x1102, "Dialbank", 9/0; reads give its queued input
// reports and time out while none is queued), gone=1 (a panel's strings cannot be read: the
// system reports it gone while its reads only time out),
// timeouts (reads that time out), rejects ("?" replies), writeerrors (107), shortreads (half a
// report), nostrings=1 (GetString fails with 108), openerror (TSHID_OpenDevice fails with that
// code), disconnect=write|read (105 there; back at the
// next SetDeviceIds), status (meter frame status word), m0..m3 and e0..e3 (meter mantissas and
// exponents).
// Log lines: "<milliseconds> <event> <serial> <detail>", the time on the performance counter
// with 3 decimals; events open, close (knob panels only), write, write-fail, read, read-fail; details are the report text
// (hex:... for binary reports) or the error code.
// Result: the length of the reply text (cut to size), or -1 with the reason as the reply.
//
// From outside the process: the file that TSSIM_AMPLIFIER_SCRIPT names holds commands, one a
// line ('#' starts a comment), run when the first manager is opened; then a thread serves
// commands on the message pipe that TSSIM_AMPLIFIER_PIPE names ("\\.\pipe\..."), one per
// message, answering "OK <reply>" or "ERROR <reason>".
// Each log line is also appended to the file that TSSIM_AMPLIFIER_LOG names, when it is set, so
// that a test can read what happened until the program ended.
#include <windows.h>

#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#define TSSIM_SCRIPT_VARIABLE "TSSIM_AMPLIFIER_SCRIPT"
#define TSSIM_PIPE_VARIABLE "TSSIM_AMPLIFIER_PIPE"
#define TSSIM_LOG_VARIABLE "TSSIM_AMPLIFIER_LOG"

extern "C" typedef int (*TSSIM_AmplifierControlFn)(const char* command, char* reply, int size);

// Runs a command through the TsHIDManager.dll loaded in this process. ok tells whether the
// command was understood; without the simulated library it is false.
inline std::string SimAmplifier(const std::string& command, bool* ok = nullptr)
{
    static TSSIM_AmplifierControlFn control = (TSSIM_AmplifierControlFn)(void*)GetProcAddress(
        GetModuleHandleA("TsHIDManager.dll"), "TSSIM_AmplifierControl");
    if (ok != nullptr)
        *ok = false;
    if (control == nullptr)
        return "the simulated TsHIDManager.dll is not loaded";
    std::string reply(1 << 16, '\0');
    int length = control(command.c_str(), &reply[0], (int)reply.size());
    if (ok != nullptr)
        *ok = length >= 0;
    reply.resize(strlen(reply.c_str()));
    return reply;
}

// The reports written to the amplifier, in order, from the text of the "log" command.
inline std::vector<std::string> SimLogWrites(const std::string& log)
{
    std::vector<std::string> writes;
    std::istringstream text(log);
    std::string line;
    while (std::getline(text, line)) {
        std::istringstream fields(line);
        std::string ms, event, serial, detail;
        fields >> ms >> event >> serial;
        std::getline(fields >> std::ws, detail);
        if (event == "write")
            writes.push_back(detail);
    }
    return writes;
}
