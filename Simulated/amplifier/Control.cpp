// TSSIM_AmplifierControl: the tests' script of the simulated bus (commands in
// SimAmplifierControl.h).
#include <stdlib.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "ScriptFields.h"
#include "SimBus.h"
#include "StrUtil.h"

namespace {

// Turns one text command into a change to, or a query of, the simulated bus. The exported function
// takes the bus lock for the whole command and calls Run, which splits the verb from its fields.
// Verbs that concern an existing interface find it through Target, and Apply writes fields into
// new and existing interfaces. A ControlError thrown at any depth ends the command, and the
// exported function turns its reason into the reply with result -1.
typedef ScriptFields Fields;

// Not derived from std::exception, so the exported function needs a separate catch for it.
struct ControlError {
    std::string reason;
};

long Number(const std::string& key, const std::string& value)
{
    return (long)ScriptNumber(key, value);
}

// Null means the field is absent, which differs from a field with an empty value; the reply verb
// relies on that difference.
const std::string* FieldValue(const Fields& fields, const char* key)
{
    return ScriptField(fields, key);
}

// The interface named by id= or serial=.
SimInterface& Target(const Fields& fields)
{
    CSimBus& bus = CSimBus::Get();
    // id= wins when both are given, so "set id=2;serial=B1" selects interface 2 and then gives it
    // the serial B1.
    if (const std::string* id = FieldValue(fields, "id")) {
        if (SimInterface* iface = bus.Find((int)Number("id", *id)))
            return *iface;
        throw ControlError{"no interface " + *id};
    }
    if (const std::string* serial = FieldValue(fields, "serial")) {
        // The first match is taken. An interface marked noserial is skipped even though its old
        // serial text is still stored.
        for (SimInterface& iface : bus.Interfaces()) {
            if (iface.hasSerial && iface.serial == *serial)
                return iface;
        }
        throw ControlError{"no interface with serial " + *serial};
    }
    throw ControlError{"no id= or serial= given"};
}

// Each meter takes three bytes: mantissa low, mantissa high, signed exponent. For meter 2,
// m2=0x1234 stores 0x34 and 0x12 in bytes 6 and 7, and e2=-3 stores 0xFD in byte 8. The meter
// number is not checked here; Apply passes 0 to 3.
void SetMeter(SimInterface& iface, int meter, bool mantissa, long value)
{
    BYTE* bytes = iface.meter + 3 * meter;
    if (mantissa) {
        bytes[0] = LOBYTE((WORD)value);
        bytes[1] = HIBYTE((WORD)value);
    } else {
        bytes[2] = (BYTE)(signed char)value;
    }
}

// Writes the fields one after another. When one is refused, those before it stay applied; the add
// verb discards its new interface in that case, while set keeps the partial change.
void Apply(SimInterface& iface, const Fields& fields)
{
    for (const auto& field : fields) {
        const std::string& key = field.first;
        const std::string& value = field.second;
        // Only selects the interface, in Target; without this branch it would be refused as an
        // unknown field.
        if (key == "id") {
        } else if (key == "serial") {
            iface.serial = value;
            iface.hasSerial = true;
        } else if (key == "noserial") {
            // Changes the flag alone and keeps the serial text, so noserial=0 brings the former
            // serial back.
            iface.hasSerial = Number(key, value) == 0;
        } else if (key == "product") {
            iface.product = value;
        } else if (key == "manufacturer") {
            iface.manufacturer = value;
        } else if (key == "vid") {
            iface.vendorId = (int)Number(key, value);
        } else if (key == "pid") {
            iface.productId = (int)Number(key, value);
        } else if (key == "in") {
            iface.inputPayload = (unsigned)Number(key, value);
        } else if (key == "out") {
            iface.outputPayload = (unsigned)Number(key, value);
        } else if (key == "present") {
            // The generation rises only on the step from present to absent; repeating present=0
            // leaves it unchanged.
            bool present = Number(key, value) != 0;
            if (iface.present && !present)
                ++iface.generation;   // unplugged for good: attached devices are gone
            iface.present = present;
        } else if (key == "timeouts") {
            iface.readTimeouts = (int)Number(key, value);
        } else if (key == "rejects") {
            iface.rejects = (int)Number(key, value);
        } else if (key == "writeerrors") {
            iface.writeErrors = (int)Number(key, value);
        } else if (key == "shortreads") {
            iface.shortReads = (int)Number(key, value);
        } else if (key == "nostrings") {
            iface.unreadableStrings = Number(key, value) != 0;
        } else if (key == "openerror") {
            iface.openError = Number(key, value);
        } else if (key == "disconnect") {
            if (value == "write")
                iface.disconnect = SimInterface::ON_WRITE;
            else if (value == "read")
                iface.disconnect = SimInterface::ON_READ;
            else if (value == "none")
                iface.disconnect = SimInterface::NONE;
            else
                throw ControlError{"disconnect is write, read or none: " + value};
        } else if (key == "panel") {
            // A Dialbank knob panel: its ids and report, no output report.
            iface.panel = Number(key, value) != 0;
            // panel=1 overwrites these four values, but panel=0 only clears the flag and does not
            // restore them.
            if (iface.panel) {
                iface.productId = 0x1102;
                iface.product = "Dialbank";
                iface.inputPayload = 9;
                iface.outputPayload = 0;
            }
        } else if (key == "gone") {
            iface.gone = Number(key, value) != 0;
        } else if (key == "status") {
            iface.status = (WORD)Number(key, value);
        } else if (key.size() == 2 && (key[0] == 'm' || key[0] == 'e') && key[1] >= '0' && key[1] <= '3') {
            // The digit test keeps SetMeter within the first twelve meter bytes; m4 falls through
            // to the unknown field error.
            SetMeter(iface, key[1] - '0', key[0] == 'm', Number(key, value));
        } else {
            throw ControlError{"unknown field " + key};
        }
    }
}

std::string Run(const std::string& command)
{
    CSimBus& bus = CSimBus::Get();
    // Without a space, find gives npos, so the whole command becomes the verb and the field text
    // is empty.
    size_t space = command.find(' ');
    std::string verb = command.substr(0, space);
    Fields fields = ParseScriptFields(space == std::string::npos ? std::string() : command.substr(space + 1));

    if (verb == "reset") {
        bus.Reset();
    } else if (verb == "add") {
        bus.Interfaces().emplace_back();
        try {
            Apply(bus.Interfaces().back(), fields);
        } catch (...) {
            // Removes the half-configured interface, so a failed add leaves the list as it was.
            bus.Interfaces().pop_back();
            throw;
        }
        // The id is the position in the list: the third interface added after a reset gets 2.
        return std::to_string(bus.Interfaces().size() - 1);
    } else if (verb == "set") {
        Apply(Target(fields), fields);
    } else if (verb == "reply") {
        SimInterface& iface = Target(fields);
        const std::string* commandText = FieldValue(fields, "command");
        if (commandText == NULL)
            throw ControlError{"no command= given"};
        // An empty text= sets an empty standing reply; leaving text out removes the reply.
        if (const std::string* text = FieldValue(fields, "text"))
            iface.scripted[*commandText] = *text;
        else
            iface.scripted.erase(*commandText);
    } else if (verb == "manager") {
        const std::string* error = FieldValue(fields, "error");
        // A bare "manager" clears the error, so managers open again.
        bus.SetManagerError(error ? (int)Number("error", *error) : 0);
    } else if (verb == "input") {
        SimInterface& iface = Target(fields);
        SimInputReport report;
        const std::string* bytes = FieldValue(fields, "bytes");
        // Takes two hex digits per byte, so 0000FE gives 0, 0 and 0xFE. An odd last digit is
        // ignored, and without bytes= the report stays empty.
        for (size_t i = 0; bytes != NULL && i + 1 < bytes->size(); i += 2)
            report.bytes.push_back((BYTE)Number("bytes", "0x" + bytes->substr(i, 2)));
        if (const std::string* count = FieldValue(fields, "count"))
            report.count = (int)Number("count", *count);
        if (const std::string* delay = FieldValue(fields, "delay"))
            report.delayMs = (DWORD)Number("delay", *delay);
        iface.inputs.push_back(report);
    } else if (verb == "counts") {
        return "overlapping=" + std::to_string(bus.overlappingReads) +
               " closed=" + std::to_string(bus.closedDeviceCalls);
    } else if (verb == "managers") {
        return std::to_string(bus.managersOpened);
    } else if (verb == "log") {
        return bus.LogText();
    } else if (verb == "clearlog") {
        bus.ClearLog();
    } else {
        throw ControlError{"unknown command " + verb};
    }
    return std::string();
}

}  // namespace

extern "C" __declspec(dllexport) int TSSIM_AmplifierControl(const char* command, char* reply, int size)
{
    // The lock must be recursive: TSHID_OpenManager already holds it when the script file's
    // commands reach this function on the same thread.
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    std::string text;
    int result;
    try {
        // A null command is run as an empty one, which ends as an unknown command.
        text = Run(command ? command : "");
        // Measured before the copy, so a result of size or more tells the caller that the reply
        // was cut.
        result = (int)text.size();
    } catch (const ControlError& error) {
        text = error.reason;
        result = -1;
    } catch (const std::exception& error) {
        // Catches standard library exceptions too, so that they do not leave through the C
        // interface.
        text = error.what();
        result = -1;
    }
    TSU_StrCopy(reply, text.c_str(), size);
    return result;
}
