// The bulk IN pipe of the simulated scope device: samples as they are due.
//
// A block: arm flushes the buffer, and a start (free-running) or a trigger begins a fresh block
// that fills the buffer at the sample rate until it is full or stopped; reads take its samples
// in order, waiting (blocked, never spinning) until they are due. A triggered block is the one
// transfer that follows its trigger: that read ends it, and the next read waits for the next
// trigger. Streaming: a FIFO of the
// buffer's size filled without a break from the start. A posted read takes its samples out of
// the FIFO as they come, as a host controller does, so only the time with no read posted fills
// the FIFO: when the reader falls behind, the samples that do not fit are lost and counted when
// it posts its next read.
#include <limits.h>
#include <math.h>

#include <algorithm>

#include "ScopeBus.h"

namespace {

// Samples the device has produced by now since its fill started.
unsigned long long Produced(const SimScopeDevice& device, LONGLONG now, LONGLONG frequency)
{
    LONGLONG end = device.filling ? now : device.fillEnd;
    if (!device.pacing)
        return ULLONG_MAX;
    if (end <= device.fillStart)
        return 0;
    return (unsigned long long)((double)(end - device.fillStart) * device.RateKHz() * 1000.0 / frequency);
}

// When sample count `needed` will have been produced; LLONG_MAX when not foreseeable.
LONGLONG DueAt(const SimScopeDevice& device, unsigned long long needed, LONGLONG frequency)
{
    unsigned rate = device.RateKHz();
    if (!device.filling || !device.pacing || rate == 0)
        return LLONG_MAX;
    return device.fillStart + (LONGLONG)ceil((double)needed * frequency / (rate * 1000.0));
}

}  // namespace

void CSimScopeBus::DropOverflow(SimScopeDevice& device, LONGLONG now)
{
    bool begun = device.filling || device.fillEnd > device.fillStart;
    unsigned long long produced = begun ? Produced(device, now, m_frequency) : 0;
    unsigned long long capacity = device.bufferBytes / 2;
    if (!begun || produced == ULLONG_MAX || produced - device.readPosition <= capacity)
        return;
    device.lost += produced - device.readPosition - capacity;
    ++device.overflows;
    device.readPosition = produced - capacity;
}

DWORD CSimScopeBus::ReadSamples(Lock& lock, SimScopeDevice& device, UINT_PTR instance, BYTE* data, DWORD size,
                                DWORD timeoutMs, std::string* note)
{
    if (size % 2 != 0)
        return WD_INVALID_PARAMETER;
    const unsigned long long count = size / 2;
    const unsigned long long capacity = device.bufferBytes / 2;
    const LONGLONG deadline = timeoutMs == 0 ? LLONG_MAX : SimNow() + (LONGLONG)timeoutMs * m_frequency / 1000;
    if (device.streaming)
        DropOverflow(device, SimNow());
    for (;;) {
        if (device.instance != instance)
            return WD_DEVICE_GONE;
        LONGLONG now = SimNow();
        bool begun = device.filling || device.fillEnd > device.fillStart;
        unsigned long long produced = begun ? Produced(device, now, m_frequency) : 0;
        unsigned long long needed = device.readPosition + count;
        if (device.streaming) {
            if (begun && produced >= needed)
                break;
        } else if (begun && needed <= capacity && produced >= needed) {
            break;
        }
        bool foreseeable = device.streaming || needed <= capacity;
        LONGLONG due = foreseeable ? DueAt(device, needed, m_frequency) : LLONG_MAX;
        if (now >= deadline)
            return WD_TIME_OUT_EXPIRED;
        if (!WaitUntil(lock, device, instance, std::min(due, deadline)))
            return WD_DEVICE_GONE;
    }

    short* samples = (short*)data;
    if (device.streaming) {
        if (device.streamBlock == 0)
            device.streamBlock = (DWORD)count;
        for (unsigned long long i = 0; i < count; ++i) {
            unsigned long long k = device.readPosition + i;
            samples[i] = device.Sample(k / device.streamBlock, k % device.streamBlock);
        }
        *note = "stream=" + std::to_string(device.readPosition) + " lost=" + std::to_string(device.lost);
    } else {
        for (unsigned long long i = 0; i < count; ++i)
            samples[i] = device.Sample(device.block, device.readPosition + i);
        *note = "block=" + std::to_string(device.block) + " at=" + std::to_string(device.readPosition);
    }
    // The read was whole when its last sample came, however late this thread saw it: from then
    // on no read is posted.
    device.readEnd = std::min(SimNow(), DueAt(device, device.readPosition + count, m_frequency));
    device.readPosition += count;
    if (!device.streaming && !device.freeRun) {
        device.filling = false;   // the trigger's block is taken: nothing more until the next
        device.fillEnd = device.fillStart;
    }
    return WD_STATUS_SUCCESS;
}
