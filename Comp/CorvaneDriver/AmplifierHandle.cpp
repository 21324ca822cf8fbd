/*
 * Carries out the operations of one amplifier handle that need more than forwarding a call to one
 * set: opening, mode changes, rule queries, electrode actions and guarded offset or bridge
 * settings. A selector first picks a property set, Run calls the operation on it from a cleared
 * error, and Propagate copies a failure's code into the handle's single last error. Sequences of
 * steps share that field, so a success leaves it alone and a later failure overwrites it. Where a
 * later step could replace the code to be reported, the code is saved first and put back.
 */
#include "AmplifierHandle.h"

#include <limits.h>
#include <string.h>

#include "ClampModes.h"
#include "ErrorText.h"
#include "StrUtil.h"

namespace {

// Converts a caller's unsigned buffer size for a copy routine that takes an int. A plain cast of
// 3000000000 would turn negative; here it becomes INT_MAX.
int BoundedSize(UINT size)
{
    return size > INT_MAX ? INT_MAX : int(size);
}

}  // namespace

CAmplifierHandle::CAmplifierHandle(CAmplifierDevice* device) : m_pDevice(device)
{
    // The sets share this raw pointer while m_pDevice keeps ownership, so none of them may delete
    // it.
    CAmplifierDevice* d = m_pDevice.get();
    m_channels[0].Init(d, 0);
    m_channels[1].Init(d, 1);
    m_system.Init(d);
    // Each output gets pointers to both channel sets, whichever output it is. They point into this
    // object's own arrays, so they stay valid only while the handle stays in place.
    for (int output = 0; output < OUTPUT_COUNT; ++output)
        m_outputs[output].Init(d, output, &m_channels[0], &m_channels[1]);
    for (int output = 0; output < OUTPUT_COUNT; ++output)
        m_caches[output].Bind(output, &m_outputs[output]);
    // A loaded meter signal is judged in the present mode of the meter's channel.
    m_system.SetMeterSignalRule([this](UINT meter, UINT signal) {
        // Meters 0 and 1 belong to the first channel, 2 and 3 to the second: meter 3 gives 3 / 2 =
        // 1. If the mode cannot be read, the signal is refused.
        UINT mode;
        return m_channels[meter / 2].GetMode(&mode) && IsMeterSignalAllowed(signal, mode);
    });

    // A set whose initialisation failed keeps its 9009; the others start without the codes
    // that building their rules left behind.
    CPropertySet* sets[] = {&m_channels[0], &m_channels[1], &m_system, &m_outputs[0], &m_outputs[1]};
    for (CPropertySet* set : sets) {
        if (set->GetLastError() != TSC_ERROR_INIT_FAILED)
            set->SetError(TSC_ERROR_NONE);
    }
}

CAmplifierHandle::~CAmplifierHandle()
{
    // The connection goes first; the sets only hold the pointer.
    m_pDevice.reset();
}

BOOL CAmplifierHandle::SetError(int code)
{
    m_nLastError = code;
    return code == TSC_ERROR_NONE;
}

const char* CAmplifierHandle::GetErrorText(int code) const
{
    // Device codes are stored with the base added, so it is taken off again before the device is
    // asked: with a base of 9200, code 9205 asks for the device's text 5.
    if (code >= TSC_ERROR_DEVICE_BASE)
        return m_pDevice ? m_pDevice->GetErrorText(code - TSC_ERROR_DEVICE_BASE) : NULL;
    return TSC_DriverErrorText(code);
}

BOOL CAmplifierHandle::Propagate(BOOL result, CPropertySet& source)
{
    // Success does not clear the handle's code. SetMode relies on this: a failure in an early step
    // is still reported after later steps succeed.
    if (result)
        return TRUE;
    int code = source.GetLastError();
    SetError(code != TSC_ERROR_NONE ? code : TSC_ERROR_COMMAND_FAILED);
    return FALSE;
}

/* ---- Selectors ---------------------------------------------------------------------------- */

CChannelPropertySet* CAmplifierHandle::Headstage(UINT channel)
{
    // The index is unsigned, so a negative number passed by a caller arrives as a huge value and
    // this one comparison catches it too.
    if (channel >= CHANNEL_COUNT) {
        SetError(TSC_ERROR_INVALID_CHANNEL);
        return NULL;
    }
    return &m_channels[channel];
}

CChannelPropertySet* CAmplifierHandle::ChannelSet(UINT channel, UINT mode)
{
    // Channel 2's voltage-clamp settings live in channel 1's set.
    if (channel == 1 && TSC_IsVoltageClampMode(mode))
        return &m_channels[0];
    // Out-of-range channels also come here, so the range check and its error code stay in one
    // place.
    return Headstage(channel);
}

CScaledOutputPropertySet* CAmplifierHandle::OutputSet(UINT output)
{
    if (output >= OUTPUT_COUNT) {
        SetError(TSC_ERROR_INVALID_CHANNEL);
        return NULL;
    }
    return &m_outputs[output];
}

BOOL CAmplifierHandle::CheckModeAndSignal(UINT mode, UINT signal)
{
    // The mode is tested first, so a call with both values out of range reports the mode.
    if (mode >= TSC_MODE_COUNT)
        return SetError(TSC_ERROR_INVALID_MODE);
    if (signal >= TSC_SIGNAL_COUNT)
        return SetError(TSC_ERROR_INVALID_SIGNAL);
    return TRUE;
}

/* ---- Device ------------------------------------------------------------------------------- */

BOOL CAmplifierHandle::FindFirstDevice(char* serial, UINT size)
{
    // Without a buffer there is no search: the call succeeds and the device is not asked.
    if (serial == NULL)
        return TRUE;
    if (!m_pDevice->FindFirstDevice(serial, size))
        return SetError(TSC_ERROR_DEVICE_BASE + m_pDevice->GetLastError());
    return TRUE;
}

BOOL CAmplifierHandle::FindNextDevice(char* serial, UINT size)
{
    if (serial == NULL)
        return TRUE;
    if (!m_pDevice->FindNextDevice(serial, size))
        return SetError(TSC_ERROR_DEVICE_BASE + m_pDevice->GetLastError());
    return TRUE;
}

BOOL CAmplifierHandle::Open(const char* serial, BOOL bRefresh)
{
    if (serial == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (!m_pDevice->Open(serial)) {
        // This is asked before the general device code is used, so the caller can tell an
        // amplifier held by another process from other failures to open.
        if (m_pDevice->IsInUseElsewhere())
            return SetError(TSC_ERROR_DEVICE_ALREADY_OPEN);
        return SetError(TSC_ERROR_DEVICE_BASE + m_pDevice->GetLastError());
    }
    if (!m_pDevice->IsDemo()) {
        const char* product = m_pDevice->GetProductName();
        // Only the leading characters are compared, so a product name that continues after the
        // model name is accepted. The demo device skips this test.
        if (product == NULL || strncmp(product, TSC_MODEL_NAME, strlen(TSC_MODEL_NAME)) != 0) {
            // Closing comes before SetError because Close can store a code of its own, which would
            // hide the unknown-device code.
            Close();
            return SetError(TSC_ERROR_UNKNOWN_DEVICE);
        }
    }
    if (!bRefresh)
        return TRUE;

    // Fresh headstage types and calibration: read from the amplifier, not from the cache.
    SetCacheEnable(FALSE);
    UINT type = 0;
    // The call stands to the left of && in the lines below, so each read is made even after an
    // earlier one failed. The type itself is discarded.
    BOOL ok = GetHeadstageType(&type, 0, FALSE);
    ok = GetHeadstageType(&type, 1, FALSE) && ok;
    ok = GetHeadstageType(&type, 0, TRUE) && ok;
    ok = GetHeadstageType(&type, 1, TRUE) && ok;
    for (CChannelPropertySet& set : m_channels)
        ok = Run(&set, &CChannelPropertySet::ReadCalibration) && ok;
    // Switching the cache back on can fail and store its own code, so the refresh's code is kept
    // aside. If the refresh fails, the result is FALSE but the device stays open.
    int code = m_nLastError;
    SetCacheEnable(TRUE);
    SetError(ok ? TSC_ERROR_NONE : code);
    return ok;
}

BOOL CAmplifierHandle::Close()
{
    // Closing a closed device counts as an error, with its own code, rather than as a success.
    if (!m_pDevice->IsOpen())
        return SetError(TSC_ERROR_DEVICE_ALREADY_CLOSED);
    if (!m_pDevice->Close())
        return SetError(TSC_ERROR_DEVICE_BASE + m_pDevice->GetLastError());
    return TRUE;
}

BOOL CAmplifierHandle::IsDeviceOpen(BOOL* open)
{
    if (open == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    *open = m_pDevice->IsOpen();
    return TRUE;
}

BOOL CAmplifierHandle::IsDemo(BOOL* demo)
{
    if (demo == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    *demo = m_pDevice->IsDemo();
    return TRUE;
}

BOOL CAmplifierHandle::GetSerialNumber(char* serial, UINT size)
{
    if (serial == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    const char* text = m_pDevice->GetSerialNumber();
    // A device without a serial number yields an empty string, so the caller does not have to
    // handle a missing one.
    TSU_StrCopy(serial, text != NULL ? text : "", BoundedSize(size));
    return TRUE;
}

BOOL CAmplifierHandle::GetCommandCount(UINT* count)
{
    if (count == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    *count = m_pDevice->GetCommandCount();
    return TRUE;
}

BOOL CAmplifierHandle::GetMeanCommandTime(double* ms)
{
    if (ms == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    *ms = m_pDevice->GetMeanCommandTime();
    return TRUE;
}

/* ---- Whole handle ------------------------------------------------------------------------- */

BOOL CAmplifierHandle::ForEachSet(BOOL (CPropertySet::*operation)(bool), bool on)
{
    CPropertySet* sets[] = {&m_system, &m_channels[0], &m_outputs[0], &m_channels[1], &m_outputs[1]};
    BOOL ok = TRUE;
    // Run comes first in the expression, so one failing set does not keep the rest from being
    // switched. With several failures, the last one's code remains.
    for (CPropertySet* set : sets)
        ok = Run(set, operation, on) && ok;
    return ok;
}

BOOL CAmplifierHandle::GetPropertyRules(TSC_PropertyRules* rules, UINT channel, UINT mode)
{
    if (rules == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CPropertySet* set = ChannelSet(channel, mode);
    BOOL ok = Run(set, &CPropertySet::GetRules, rules, mode);
    // The selector has already stored the invalid-channel code; leaving here keeps it and does not
    // touch the rules.
    if (channel >= CHANNEL_COUNT)
        return FALSE;
    int code = m_nLastError;
    UINT mode2 = TSC_MODE_IZERO;
    // The second channel's mode is read for either channel, and a failed read makes the whole call
    // fail even if the rules were filled in.
    BOOL read = Run(&m_channels[1], &CChannelPropertySet::GetMode, &mode2);
    // Slow current injection is not offered on channel 1 while channel 2 runs HVIC.
    if (channel == 0 && read && mode2 == TSC_MODE_HVIC) {
        // These flags are cleared after GetRules has run, because it fills the same structure.
        rules->bTrackEnable = FALSE;
        rules->bTrackLevel = FALSE;
        rules->bTrackSpeed = FALSE;
    }
    if (!ok)
        SetError(code);   // the first step's code, not the mode read's
    return ok && read;
}

/* ---- Mode --------------------------------------------------------------------------------- */

BOOL CAmplifierHandle::SetMode(UINT channel, UINT mode)
{
    // Refuse before anything changes: no command, no cache or meter memory update.
    CChannelPropertySet* set = Headstage(channel);
    if (set == NULL)
        return FALSE;
    UINT index = 0;
    // Clears any older code, so that a refusal below cannot report an error from a previous call.
    set->SetError(TSC_ERROR_NONE);
    if (!set->FindAvailable(TSC_PROP_MODE, (int)channel, TSC_MODE_ANY) ||
        !set->ModeToIndex(mode, &index))
        return Propagate(FALSE, *set);

    // What the old mode showed is remembered under it; when it cannot be read, nothing is
    // remembered rather than filed under a wrong mode.
    UINT oldMode = TSC_MODE_ICLAMP;
    BOOL ok = Run(set, &CChannelPropertySet::GetMode, &oldMode);
    if (ok) {
        // Saving has to precede the mode change, while the meters and outputs still show what
        // belongs to the old mode.
        ok = Run(&m_system, &CSystemPropertySet::SaveMeterSignals, channel, oldMode);
        for (UINT output = 0; output < OUTPUT_COUNT; ++output)
            ok = OnCache(output, &CScaledOutputCache::SaveCurrent, oldMode) && ok;
    }

    // The two-electrode clamp needs channel 1's electrode: it goes to I=0 first.
    if (mode == TSC_MODE_TEVC)
        ok = Run(&m_channels[0], &CChannelPropertySet::SetMode, (UINT)TSC_MODE_IZERO) && ok;
    // The change is attempted even if saving failed. The trailing && keeps the overall result
    // FALSE in that case.
    ok = Run(set, &CChannelPropertySet::SetMode, mode) && ok;

    // Both outputs are handled whichever channel changes, since an output is not tied to the
    // channel of the same index.
    for (UINT output = 0; output < OUTPUT_COUNT; ++output)
        ok = OnCache(output, &CScaledOutputCache::Restore, mode) && ok;
    ok = Run(&m_system, &CSystemPropertySet::RestoreMeterSignals, channel, mode) && ok;
    return ok;
}

/* ---- Actions ------------------------------------------------------------------------------ */

BOOL CAmplifierHandle::RunAction(UINT channel, UINT mode, BOOL (CChannelPropertySet::*action)(UINT))
{
    // The hold-off has to be running before the action starts, so it is not left until the channel
    // has been checked.
    m_system.StartSwitchingHoldOff(1000);
    return OnChannel(channel, mode, action);
}

BOOL CAmplifierHandle::Pulse(UINT channel, UINT mode)
{
    return RunAction(channel, mode, &CChannelPropertySet::Pulse);
}

BOOL CAmplifierHandle::Buzz(UINT channel, UINT mode)
{
    return RunAction(channel, mode, &CChannelPropertySet::Buzz);
}

BOOL CAmplifierHandle::ClearElectrode(BOOL enable, UINT direction, UINT channel, UINT mode)
{
    m_system.StartSwitchingHoldOff(1000);
    // RunAction accepts only actions whose sole argument is the mode, so this one repeats its two
    // steps. OnChannel appends the mode after enable and direction.
    return OnChannel(channel, mode, &CChannelPropertySet::ClearElectrode, enable, direction);
}

template <class Call>
BOOL CAmplifierHandle::Guarded(UINT channel, UINT mode, int refusal, Call call)
{
    CChannelPropertySet* set = ChannelSet(channel, mode);
    if (set == NULL)
        return FALSE;
    // If the read fails this value remains, so the HVIC refusal cannot apply; the operation still
    // runs, but the result is FALSE.
    UINT current = TSC_MODE_ICLAMP;
    BOOL reads = Run(set, &CChannelPropertySet::GetMode, &current);
    bool shows = false;
    for (UINT output = 0; output < OUTPUT_COUNT; ++output) {
        // Reset for each output, so a failed read counts as signal 0 and not as the previous
        // output's signal.
        UINT signal = 0;
        reads = GetScaledOutputSignal(&signal, output, current) && reads;
        shows = shows || signal == 10;
    }
    // Channel 2's 0.1x membrane potential on an output forbids the operation in HVIC.
    if (shows && current == TSC_MODE_HVIC)
        return SetError(refusal);
    // The operation's own failure code takes precedence. The saved read code is reported only when
    // the operation succeeded but a read before it did not.
    int readCode = m_nLastError;
    BOOL ok = call();
    if (ok && !reads)
        SetError(readCode);
    return ok && reads;
}

BOOL CAmplifierHandle::AutoPipetteOffset(UINT channel, UINT mode)
{
    return Guarded(channel, mode, TSC_ERROR_PIPETTE_OFFSET_NOT_APPLICABLE, [&] {
        return OnChannel(channel, mode, &CChannelPropertySet::AutoPipetteOffset);
    });
}

BOOL CAmplifierHandle::SetPipetteOffset(double v, UINT channel, UINT mode)
{
    // The lambda captures v, channel and mode by reference, which works because Guarded calls it
    // before returning and does not store it.
    return Guarded(channel, mode, TSC_ERROR_PIPETTE_OFFSET_NOT_APPLICABLE, [&] {
        return OnChannel(channel, mode, &CChannelPropertySet::SetPipetteOffset, v);
    });
}

BOOL CAmplifierHandle::AutoBridge(UINT channel, UINT mode)
{
    return Guarded(channel, mode, TSC_ERROR_BRIDGE_NOT_APPLICABLE, [&] {
        return OnChannel(channel, mode, &CChannelPropertySet::AutoBridge);
    });
}

BOOL CAmplifierHandle::SetBridgeLevel(double v, UINT channel, UINT mode)
{
    // On a refusal the lambda is not called, so the bridge level stays as it was.
    return Guarded(channel, mode, TSC_ERROR_BRIDGE_NOT_APPLICABLE, [&] {
        return OnChannel(channel, mode, &CChannelPropertySet::SetBridgeLevel, v);
    });
}
