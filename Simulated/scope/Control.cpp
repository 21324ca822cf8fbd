// TSSIM_ScopeControl and the scenario file: the script of the simulated bus (commands in
// SimScopeControl.h).
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "ScopeBus.h"
#include "ScriptFields.h"
#include "SimScopeControl.h"
#include "UsbKit.h"

namespace {

typedef ScriptFields Fields;

long long Number(const std::string& key, const std::string& value)
{
    return ScriptNumber(key, value);
}

const std::string* FieldValue(const Fields& fields, const char* key)
{
    return ScriptField(fields, key);
}

// The fallback stands only for an absent key; a value that is present goes through Number.
long long NumberField(const Fields& fields, const char* key, long long fallback)
{
    const std::string* value = FieldValue(fields, key);
    return value != NULL ? Number(key, *value) : fallback;
}

// Builds one fault from its fields; request= and kind= are required, the rest have defaults. The
// result is a rule that TakeFault later matches against requests and counts down.
ScopeFault ParseFault(const Fields& fields)
{
    static const std::pair<const char*, ScopeFault::Kind> kinds[] = {
        {"stall", ScopeFault::STALL}, {"fail", ScopeFault::FAIL}, {"hang", ScopeFault::HANG},
        {"cut", ScopeFault::CUT}, {"short", ScopeFault::SHORT}, {"badsample", ScopeFault::BAD_SAMPLE},
    };
    ScopeFault fault;
    const std::string* request = FieldValue(fields, "request");
    const std::string* kind = FieldValue(fields, "kind");
    if (request == NULL || kind == NULL)
        throw std::runtime_error("a fault needs request= and kind=");
    // The word "bulk" selects bulk transfers; any other value is read as the number of a control
    // request, which TakeFault compares with the setup packet's request.
    fault.request = *request == "bulk" ? ScopeFault::BULK : (int)Number("request", *request);
    bool known = false;
    for (const auto& entry : kinds) {
        if (*kind == entry.first) {
            fault.kind = entry.second;
            known = true;
        }
    }
    if (!known)
        throw std::runtime_error("unknown fault kind " + *kind);
    fault.error = (WORD)NumberField(fields, "error", 0);
    // The meaning depends on the kind: for a cut it is the number of bytes still delivered, by
    // default none; for a short read it is the number missing at the end, by default 2, which is
    // one sample.
    fault.bytes = (DWORD)NumberField(fields, "bytes", fault.kind == ScopeFault::CUT ? 0 : 2);
    fault.index = (DWORD)NumberField(fields, "index", 0);
    // Turns the 1-based nth into the number of matching requests to let pass: nth=3 gives skip 2,
    // so the third one gets the fault.
    fault.skip = (int)NumberField(fields, "nth", 1) - 1;
    // -1 marks a fault without end, because TakeFault counts down only positive values. Without
    // always= or count= the fault strikes once.
    fault.remaining = NumberField(fields, "always", 0) != 0 ? -1 : (int)NumberField(fields, "count", 1);
    if (fault.skip < 0 || fault.remaining == 0)
        throw std::runtime_error("nth and count start at 1");
    return fault;
}

}  // namespace

// Finds the device a command is about. When id= is given, serial= plays no part in the search;
// otherwise the first device with that serial is taken. Throws when neither is given or nothing
// matches, so callers can use the result without a check.
SimScopeDevice& CSimScopeBus::Target(const Fields& fields)
{
    const std::string* id = FieldValue(fields, "id");
    const std::string* serial = FieldValue(fields, "serial");
    for (SimScopeDevice& device : m_devices) {
        if (device.id < 0)
            continue;   // removed by a reset
        if ((id != NULL && device.id == Number("id", *id)) ||
            (id == NULL && serial != NULL && device.serial == (DWORD)Number("serial", *serial)))
            return device;
    }
    if (id == NULL && serial == NULL)
        throw std::runtime_error("no id= or serial= given");
    throw std::runtime_error("no device " + (id != NULL ? "id " + *id : "with serial " + *serial));
}

// Applies the fields one at a time, so when one throws, those before it have already taken effect.
// Command drops the new device in that case for "add", while for "set" the device keeps them.
void CSimScopeBus::Apply(SimScopeDevice& device, const Fields& fields)
{
    for (const auto& field : fields) {
        const std::string& key = field.first;
        const std::string& value = field.second;
        // These two are read by Target and by "add"; they are let through here so that they do not
        // count as unknown.
        if (key == "id" || key == "present") {
        } else if (key == "serial") {
            // With "set id=2 serial=7" device 2 gets a new serial. With "set serial=7" alone,
            // Target has found the device by that serial and the same value is written back.
            device.serial = (DWORD)Number(key, value);
        } else if (key == "key") {
            device.keyName = value;
        } else if (key == "description") {
            device.description = value;
        } else if (key == "manufacturer") {
            device.manufacturer = value;
        } else if (key == "vid") {
            device.vendorId = (WORD)Number(key, value);
        } else if (key == "pid") {
            device.productId = (WORD)Number(key, value);
        } else if (key == "deviceid") {
            device.deviceId = (WORD)Number(key, value);
        } else if (key == "ramware") {
            if (value == "none") {
                device.ramware = false;
            } else if (device.SetVersionText(value)) {
                // Set only once SetVersionText has accepted the text, so a bad version does not
                // turn the flag on.
                device.ramware = true;
            } else {
                throw std::runtime_error("ramware is none or a version such as S3.1.5: " + value);
            }
        } else if (key == "maker") {
            device.maker = value;
        } else if (key == "product") {
            device.product = value;
        } else if (key == "clock") {
            device.clockKHz = (WORD)Number(key, value);
        } else if (key == "mindiv") {
            device.minDivider = (WORD)Number(key, value);
        } else if (key == "maxdiv") {
            device.maxDivider = (WORD)Number(key, value);
        } else if (key == "buffer") {
            // The bulk pipe counts in samples of two bytes: buffer=4096 holds 2048 samples.
            device.bufferBytes = (DWORD)Number(key, value);
        } else if (key == "packet") {
            device.packetSize = (DWORD)Number(key, value);
        } else if (key == "delay") {
            device.renumerateDelayMs = (DWORD)Number(key, value);
        } else if (key == "pipes") {
            if (value == "in")
                device.pipes = SimScopeDevice::PIPES_IN;
            else if (value == "out,in")
                device.pipes = SimScopeDevice::PIPES_OUT_IN;
            else if (value == "none")
                device.pipes = SimScopeDevice::PIPES_NONE;
            else
                throw std::runtime_error("pipes is in, out,in or none: " + value);
        } else if (key == "pacing") {
            // With pacing=0, Produced reports ULLONG_MAX once a fill has begun, so a read need not
            // wait for the sample rate and no overflow is counted.
            device.pacing = Number(key, value) != 0;
        } else if (key == "streaming") {
            device.streaming = Number(key, value) != 0;
        } else if (key == "waveform") {
            if (value != "sequence" && value != "sine")
                throw std::runtime_error("waveform is sequence or sine: " + value);
            device.waveform = value == "sine" ? SimScopeDevice::SINE : SimScopeDevice::SEQUENCE;
        } else if (key == "sinehz") {
            // Read by atof, so fractions such as 49.5 work; text that is no number gives 0 and no
            // error.
            device.sineHz = atof(value.c_str());
        } else if (key == "amplitude") {
            device.amplitude = (int)Number(key, value);
        } else if (key == "fpgafails") {
            device.fpgaFails = Number(key, value) != 0;
        } else {
            throw std::runtime_error("unknown field " + key);
        }
    }
}

// Runs one command, "verb key=value ...", and gives its reply, empty for most verbs; failures are
// thrown. The lock is held from here to the end, also while Plug and Unplug report to m_events, so
// bus calls from other threads see a command's changes whole.
std::string CSimScopeBus::Command(const std::string& command)
{
    size_t space = command.find(' ');
    std::string verb = command.substr(0, space);
    // A verb without a space, such as "log", has no fields.
    Fields fields = ParseScriptFields(space == std::string::npos ? std::string() : command.substr(space + 1));
    Lock lock(m_lock);
    std::string reply;
    if (verb == "reset") {
        for (SimScopeDevice& device : m_devices) {
            // Must come before the id is cleared: it reports the departure and clears the
            // instance, which makes a transfer waiting on the device end with WD_DEVICE_GONE.
            Unplug(device, "reset");
            device.id = -1;   // kept: a transfer may still wait on it
        }
        m_registrationStatus = 0;
        m_log.clear();
    } else if (verb == "add") {
        m_devices.emplace_back();
        SimScopeDevice& device = m_devices.back();
        // The id is taken before the fields are checked, so a failed "add" uses one up. A reset
        // does not restart the counter, and scripts should use the id from the reply.
        device.id = m_nextId++;
        // A default that differs for each id, such as USBPDO-11 for id 1; key= replaces it.
        device.keyName = "\\Device\\USBPDO-" + std::to_string(device.id + 10);
        try {
            Apply(device, fields);
        } catch (...) {
            // Takes the half-built device out again. It has not been plugged yet, so there is no
            // arrival to take back.
            m_devices.pop_back();
            throw;
        }
        // Comes after Apply so that it starts from the given mindiv=. A later "set mindiv=" does
        // not move the current divider.
        device.divider = device.minDivider;
        // Fills only what the fields left empty, so an explicit maker= or product= wins. "set"
        // does not repeat this step.
        if (device.ramware && device.maker.empty())
            device.maker = device.manufacturer;
        if (device.ramware && device.product.empty())
            device.product = device.description;
        // Last, because plugging hands the device's facts to m_events and they must be complete.
        // With present=0 the device waits for a "plug".
        if (NumberField(fields, "present", 1) != 0)
            Plug(device);
        reply = std::to_string(device.id);
    } else if (verb == "set") {
        Apply(Target(fields), fields);
    } else if (verb == "plug") {
        SimScopeDevice& device = Target(fields);
        long long afterMs = NumberField(fields, "after", -1);
        if (afterMs >= 0) {
            // A pointer, since capturing the reference by value would copy the device and plug the
            // copy. The address must hold until the action runs; a reset leaves the devices in
            // m_devices for that long.
            SimScopeDevice* target = &device;
            Schedule((DWORD)afterMs, [this, target] { Plug(*target); });
        } else {
            Plug(device);
        }
    } else if (verb == "unplug") {
        SimScopeDevice& device = Target(fields);
        long long afterMs = NumberField(fields, "after", -1);
        long long afterBytes = NumberField(fields, "afterbytes", -1);
        // afterbytes= wins when after= is given too. Bulk counts the value down with the samples
        // it delivers; a negative value means no limit.
        if (afterBytes >= 0) {
            device.unplugAfterBytes = afterBytes;
        } else if (afterMs >= 0) {
            // A timed unplug is of the device as it is plugged now, unless replugged=1: then of
            // whatever instance is plugged when it comes due (a script of several unplugs).
            SimScopeDevice* target = &device;
            const bool anyInstance = NumberField(fields, "replugged", 0) != 0;
            UINT_PTR instance = device.instance;
            // Plug gives a new number at every attachment. Scheduled for instance 5, the action
            // does nothing if the device has meanwhile come back as 6.
            Schedule((DWORD)afterMs, [this, target, instance, anyInstance] {
                if (anyInstance || target->instance == instance)
                    Unplug(*target, "unplugged after its time");
            });
        } else {
            Unplug(device, "unplugged");
        }
    } else if (verb == "power") {
        SimScopeDevice& device = Target(fields);
        DWORD state = (DWORD)NumberField(fields, "state", 0);
        // Logged even when the device is unplugged or the bus is not yet open; only the event
        // needs both.
        Log(&device, "power", "state=" + std::to_string(state));
        if (device.present && m_events != nullptr)
            m_events->PowerChanged(device.instance, state);
    } else if (verb == "fault") {
        SimScopeDevice& device = Target(fields);
        // Appended, and TakeFault goes from the front, so of two faults ready for the same request
        // the earlier one strikes first.
        device.faults.push_back(ParseFault(fields));
    } else if (verb == "clearfaults") {
        Target(fields).faults.clear();
    } else if (verb == "ram") {
        SimScopeDevice& device = Target(fields);
        long long address = NumberField(fields, "address", 0);
        long long length = NumberField(fields, "length", 0);
        // The end may equal the RAM size: the last byte is reached with address SIMSCOPE_RAM_SIZE
        // - 1 and length 1. Negative values are refused here because the length is turned into a
        // size_t below.
        if (address < 0 || length < 0 || address + length > SIMSCOPE_RAM_SIZE)
            throw std::runtime_error("address and length must lie in the RAM");
        reply = HexText(device.ram.data() + address, (size_t)length);
    } else if (verb == "info") {
        SimScopeDevice& d = Target(fields);
        // The gap is kept in counter ticks and shown in milliseconds: 25000 ticks at 10000000 a
        // second give 2.5.
        reply = "ramware=" + std::to_string(d.ramware) + " version=" + d.VersionText() +
                " cpu=" + (d.cpuHeld ? "held" : "run") + " fpga=" + std::to_string(d.fpgaFlags) +
                " fpgasize=" + std::to_string(d.fpgaSize) + " block=" + std::to_string(d.block) +
                " lost=" + std::to_string(d.lost) + " overflows=" + std::to_string(d.overflows) +
                " gap=" + std::to_string(d.longestGap * 1000.0 / m_frequency) + " divider=" + std::to_string(d.divider) +
                " longsweep=" + std::to_string(d.longSweep) + " freerun=" + std::to_string(d.freeRun) +
                " instance=" + std::to_string(d.instance) + " out=" + std::to_string(d.outBytes) +
                " maker=" + d.maker + " product=" + d.product;
    } else if (verb == "kit") {
        // Kept for RegistrationStatus to return; "kit" without initerror= sets it back to 0.
        m_registrationStatus = (DWORD)NumberField(fields, "initerror", 0);
    } else if (verb == "log") {
        // Holds only the lines kept in memory. While a log file is open, Log writes there instead
        // and adds nothing here.
        for (const std::string& line : m_log)
            reply += line + "\n";
    } else if (verb == "clearlog") {
        m_log.clear();
    } else if (verb == "logfile") {
        const std::string* path = FieldValue(fields, "path");
        if (path == NULL)
            throw std::runtime_error("no path= given");
        const long long limit = NumberField(fields, "limit", 0);
        // Opened before any member changes, so a path that cannot be opened leaves the current log
        // file, its path and its limit in use.
        HANDLE file = OpenLogFile(*path, OPEN_ALWAYS);
        if (file == nullptr)
            throw std::runtime_error("cannot open " + *path + ": error " + std::to_string(GetLastError()));
        m_logFile.reset(file);
        m_logPath = *path;
        m_logLimit = limit;
    } else {
        throw std::runtime_error("unknown command " + verb);
    }
    // A command may have changed what a waiting transfer depends on, so the waiters wake and check
    // again.
    m_changed.notify_all();
    return reply;
}

// Gives nullptr on failure, where CreateFileA gives INVALID_HANDLE_VALUE, so that the owner's
// plain test for an open file works. Append access without write access makes each write land at
// the current end of the file. Sharing delete lets another program rename the file in its own
// rotation while this one has it open.
HANDLE CSimScopeBus::OpenLogFile(const std::string& path, DWORD disposition)
{
    // Shared with every other program that logs into it (two programs on one scenario); its size
    // is read for the limit.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, disposition,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// The full file becomes "<name>.old<extension>", replacing the older one, and a new file starts:
// the two keep the newest lines in at most twice the limit and a line.
void CSimScopeBus::RotateLogFile()
{
    // An open handle follows its file through a rename, so without closing it the new lines would
    // go on into the old file.
    m_logFile.reset();
    size_t name = m_logPath.find_last_of("\\/");
    size_t dot = m_logPath.rfind('.');
    // A dot in a folder name is no extension: "logs.d\bus" becomes "logs.d\bus.old", while
    // "bus.log" becomes "bus.old.log".
    if (dot == std::string::npos || (name != std::string::npos && dot < name))
        dot = m_logPath.size();
    const std::string old = m_logPath.substr(0, dot) + ".old" + m_logPath.substr(dot);
    // Should the file not move, it starts again empty, so that the bound holds all the same.
    const bool moved = MoveFileExA(m_logPath.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    // If this fails too, m_logFile is empty and Log goes back to keeping its lines in memory.
    m_logFile.reset(OpenLogFile(m_logPath, moved ? OPEN_ALWAYS : CREATE_ALWAYS));
}

// Feeds the scenario file's lines to Command. The constructor calls it, so devices plugged here
// are usually there before Open, which then reports those present. Nothing called from here may
// use Get(), whose static is still being initialised.
void CSimScopeBus::RunScenario()
{
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("TSSIM_SCOPE_SCENARIO", path, sizeof(path));
    // A result of the buffer's size or more means that the path did not fit and the buffer holds
    // no usable text.
    if (length == 0 || length >= sizeof(path))
        return;
    std::ifstream file(path);
    if (!file) {
        Lock lock(m_lock);
        Log(nullptr, "scenario-error", std::string("cannot open ") + path);
        return;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // The carriage return of a Windows line end would otherwise become part of the last value,
        // and a line of spaces would not count as blank.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        try {
            // Called without the lock, which Command takes itself. When it throws, its lock is
            // released before the handler below takes it for Log. A bad line is logged with its
            // number and the next one still runs.
            Command(line);
        } catch (const std::exception& error) {
            Lock lock(m_lock);
            Log(nullptr, "scenario-error", "line " + std::to_string(number) + ": " + error.what());
        }
    }
}

// Gives the reply's full length, or -1 with the error's text in reply. The text is cut to fit:
// with size 8, a reply of 10 characters is stored as 7 and a null, and the result 10 shows the
// cut. A NULL command counts as an empty one, which fails as an unknown verb.
extern "C" int TSSIM_ScopeControl(const char* command, char* reply, int size)
{
    CUsbKit::Get();   // the bus reports to the kit from the first command on
    std::string text;
    int result;
    try {
        text = CSimScopeBus::Get().Command(command ? command : "");
        result = (int)text.size();
    } catch (const std::exception& error) {
        text = error.what();
        result = -1;
    }
    if (reply != NULL && size > 0)
        lstrcpynA(reply, text.c_str(), size);
    return result;
}
