// Control requests of the simulated scope device: the firmware load that the USB controller
// answers by itself, the vendor requests of the RAMware and the standard requests.
#include <string.h>

#include <algorithm>

#include "ScopeBus.h"
#include "SimScopeControl.h"

namespace {

// ACQ_ARM must stay the highest action, because VendorRequest refuses anything above it.
enum : WORD { ACQ_START = 0, ACQ_STOP = 1, ACQ_ARM = 2 };
enum : WORD { DEVERR_UNKNOWN_REQUEST = 1, DEVERR_BAD_LENGTH = 2, DEVERR_BAD_ACTION = 3 };

// Sends the shorter of what the host asked for and what there is. With size 0 the reply pointer is
// not read and may be null.
DWORD Reply(const UsbSetup& setup, BYTE* data, const void* reply, DWORD size, DWORD* sent)
{
    *sent = std::min<DWORD>(setup.length, size);
    if (*sent != 0)
        memcpy(data, reply, *sent);
    return WD_STATUS_SUCCESS;
}

}  // namespace

// The error stays stored until the next stall or a power cycle, so the host can fetch it
// afterwards with request 0x22.
DWORD CSimScopeBus::Stall(SimScopeDevice& device, BYTE request, WORD error)
{
    device.lastError = error;
    device.lastRequest = request;
    return WD_USBD_STATUS_STALL_PID;
}

// setup.value is the RAM address. Breaches of the load protocol are logged but still answered with
// success, so they show up only in the log.
DWORD CSimScopeBus::FirmwareLoad(SimScopeDevice& device, const UsbSetup& setup, BYTE* data, DWORD* sent)
{
    if (setup.IsIn()) {
        DWORD end = std::min<DWORD>(setup.value + setup.length, SIMSCOPE_RAM_SIZE);
        DWORD size = end > setup.value ? end - setup.value : 0;
        // A read starting at or past the end has size 0; null then avoids indexing outside the
        // vector.
        return Reply(setup, data, size ? &device.ram[setup.value] : nullptr, size, sent);
    }
    // Checked before the RAM write below, so a CPU control byte is never stored as RAM contents.
    if (setup.value == SIMSCOPE_CPUCS) {
        if (setup.length != 1) {
            Log(&device, "protocol-error", "CPU control written with " + std::to_string(setup.length) + " bytes");
            return WD_STATUS_SUCCESS;
        }
        if (data[0] & 1) {
            device.cpuHeld = true;
            Log(&device, "cpu-hold", "");
        } else if (!device.cpuHeld) {
            Log(&device, "protocol-error", "CPU released without being held");
        } else {
            device.cpuHeld = false;
            Log(&device, "cpu-run", "re-enumerates in " + std::to_string(device.renumerateDelayMs) + " ms");
            SimScopeDevice* target = &device;
            // The instance is remembered because the device may be unplugged, or plugged in again
            // as another instance, before the delay ends.
            UINT_PTR instance = device.instance;
            Schedule(device.renumerateDelayMs, [this, target, instance] {
                if (target->instance != instance)
                    return;   // unplugged meanwhile
                // The order matters: the old instance is reported gone first, then StartRamware
                // fills in version and strings, and only then does Plug bring the device back, so
                // that the new enumeration can show them.
                target->instance = 0;
                if (m_events != nullptr)
                    m_events->DeviceLeft(instance);
                target->StartRamware();
                Log(target, "renumerate", "version=" + target->VersionText());
                target->present = false;
                Plug(*target);
            });
        }
        return WD_STATUS_SUCCESS;
    }
    if (setup.length > 64)
        Log(&device, "protocol-error", "RAM piece of " + std::to_string(setup.length) + " bytes, over 64");
    if (!device.cpuHeld)
        Log(&device, "protocol-error", "RAM written while the CPU runs");
    DWORD end = std::min<DWORD>(setup.value + setup.length, SIMSCOPE_RAM_SIZE);
    if (end < (DWORD)setup.value + setup.length)
        Log(&device, "protocol-error", "RAM piece beyond the RAM");
    // Stores the part that fits; a piece starting past the end stores nothing.
    if (end > setup.value)
        memcpy(&device.ram[setup.value], data, end - setup.value);
    return WD_STATUS_SUCCESS;
}

void CSimScopeBus::BeginBlock(SimScopeDevice& device)
{
    // Counted up before use, so the first block of a new device is number 1.
    ++device.block;
    device.readPosition = 0;
    device.fillStart = SimNow();
    device.filling = true;
}

void CSimScopeBus::AcquisitionControl(SimScopeDevice& device, WORD action, std::string* note)
{
    switch (action) {
    case ACQ_ARM:
        device.filling = false;
        device.readPosition = 0;
        device.fillEnd = device.fillStart;   // flushed: nothing left to read
        // In free run a started device goes straight on with a new block. Otherwise arming only
        // flushes, and the next ACQ_START triggers the block.
        if (device.freeRun && device.started)
            BeginBlock(device);
        *note = device.filling ? "arm block=" + std::to_string(device.block) : "arm";
        break;
    case ACQ_START:
        if (device.freeRun) {
            device.started = true;
            // The gap between reads is measured anew from each free-running start; a single
            // trigger leaves the figures alone.
            device.readEnd = 0;
            device.longestGap = 0;
        }
        BeginBlock(device);
        *note = std::string(device.freeRun ? "start" : "trigger") + " block=" + std::to_string(device.block);
        break;
    case ACQ_STOP:
        // A second stop keeps the end time of the first, since filling is already false by then.
        if (device.filling)
            device.fillEnd = SimNow();
        device.filling = false;
        device.started = false;
        *note = "stop";
        break;
    }
}

// A known request sent in the wrong direction breaks out of the switch and stalls as unknown, just
// like an unlisted code.
DWORD CSimScopeBus::VendorRequest(Lock&, SimScopeDevice& device, const UsbSetup& setup, BYTE* data, DWORD* sent,
                                  std::string* note)
{
    // Must come before the ramware check, because the load has to work while no RAMware runs.
    if (setup.request == 0xA0)
        return FirmwareLoad(device, setup, data, sent);
    // Returned directly instead of through Stall, so lastError and lastRequest stay as they were.
    if (!device.ramware)
        return WD_USBD_STATUS_STALL_PID;   // the controller alone answers nothing else
    bool in = setup.IsIn();
    switch (setup.request) {
    case 0x20:
        if (in) {
            BYTE info[64];
            device.BuildFwInfo(info);
            return Reply(setup, data, info, sizeof(info), sent);
        }
        break;
    case 0x21:
        if (!in) {
            // A piece with value 0 starts the count again and later ones add to it: 512 bytes at
            // value 0, then 512 at another value, give 1024.
            device.fpgaSize = (setup.value == 0 ? 0 : device.fpgaSize) + setup.length;
            device.fpgaFlags = device.fpgaFails ? 0 : 0x4;
            return WD_STATUS_SUCCESS;
        }
        break;
    case 0x22:
        if (in) {
            // Error in bytes 0 and 1, device id in 2 and 3, the stalled request in 4, the rest
            // zero. Reading does not clear the error.
            BYTE record[8] = {};
            memcpy(record, &device.lastError, 2);
            memcpy(record + 2, &device.deviceId, 2);
            record[4] = device.lastRequest;
            return Reply(setup, data, record, sizeof(record), sent);
        }
        break;
    // Writes are accepted without any effect; reads stall.
    case 0x23:
    case 0x24:
    case 0xA8:
        if (!in)
            return WD_STATUS_SUCCESS;
        break;
    case 0x40:
        if (!in) {
            // Three 16-bit words are needed; bytes beyond the sixth are ignored. A first word of
            // 95 at the default clock is noted as "divider=95 rate=1000kHz".
            if (setup.length < 6)
                return Stall(device, setup.request, DEVERR_BAD_LENGTH);
            WORD words[3];
            memcpy(words, data, sizeof(words));
            device.divider = words[0];
            device.longSweep = words[1] != 0;
            device.freeRun = words[2] != 0;
            *note = "divider=" + std::to_string(words[0]) + " rate=" + std::to_string(device.RateKHz()) + "kHz";
            return WD_STATUS_SUCCESS;
        }
        break;
    case 0x41:
        if (!in) {
            // The action travels in the setup's index field, not in its value.
            if (setup.index > ACQ_ARM)
                return Stall(device, setup.request, DEVERR_BAD_ACTION);
            AcquisitionControl(device, setup.index, note);
            return WD_STATUS_SUCCESS;
        }
        break;
    case 0x42:
        if (in) {
            BYTE status[2] = {(BYTE)device.filling, (BYTE)device.started};
            return Reply(setup, data, status, sizeof(status), sent);
        }
        break;
    }
    return Stall(device, setup.request, DEVERR_UNKNOWN_REQUEST);
}

// Refusals here do not go through Stall, so the error record keeps describing vendor requests
// only.
DWORD CSimScopeBus::StandardRequest(SimScopeDevice& device, const UsbSetup& setup, BYTE* data, DWORD* sent)
{
    const BYTE GET_STATUS = 0, GET_DESCRIPTOR = 6;
    if (setup.request == GET_STATUS && setup.IsIn()) {
        const BYTE status[2] = {0, 0};
        return Reply(setup, data, status, sizeof(status), sent);
    }
    if (setup.request == GET_DESCRIPTOR && setup.IsIn()) {
        // The high byte of value is the descriptor type and the low byte its index: 0x0302 asks
        // for string 2, the product.
        int type = setup.value >> 8;
        int index = setup.value & 0xFF;
        if (type == 1) {
            // Built afresh from Facts, so the string indexes follow the current RAMware state.
            WDU_DEVICE_DESCRIPTOR descriptor = device.Facts().descriptor;
            return Reply(setup, data, &descriptor, sizeof(descriptor), sent);
        }
        std::vector<BYTE> descriptor;
        if (type == 3 && device.StringDescriptor(index, descriptor))
            return Reply(setup, data, descriptor.data(), (DWORD)descriptor.size(), sent);
    }
    return WD_USBD_STATUS_STALL_PID;
}
