/*
 * Carries out the device-wide operations of the amplifier: meters, audio monitor, sync and scope
 * choices, device texts and firmware commands. A meter read takes one frame, decodes each meter in
 * turn, and may switch that meter's attenuator according to the raw count before the count is
 * turned into a value. A table of signals per meter and mode lets a channel's two meters be saved
 * and restored by mode. Load fills the cached values, then this table, and last sends the settings
 * with the cache off; Save writes the values and the table back.
 */
#include "SystemPropertySet.h"

#include "DriverModule.h"
#include "DriverTrace.h"
#include "ModeNames.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "StrUtil.h"

#include <limits.h>
#include <math.h>
#include <string.h>

namespace {

// Holds the driver trace level at a value for a scope and puts the old one back on every way out.
class TraceLevelScope {
public:
    // The old level is taken in the initializer, before the body sets the new one. Scopes can
    // nest: a meter poll at level 0 that reads an attenuator goes to 1 and then back to 0.
    explicit TraceLevelScope(int level) : m_saved(TSC_GetTraceLevel()) { TSC_SetTraceLevel(level); }
    ~TraceLevelScope() { TSC_SetTraceLevel(m_saved); }
    // A copy would put the saved level back a second time, at the end of its own life.
    TraceLevelScope(const TraceLevelScope&) = delete;
    TraceLevelScope& operator=(const TraceLevelScope&) = delete;

private:
    int m_saved;
};

// Meters 0 and 1 belong to channel 1, meters 2 and 3 to channel 2.
UINT MeterChannel(UINT meter)
{
    return meter / 2;
}

// The meter memory's section of a mode: [prefix\]CACHE_METER\<mode name>.
void MeterSection(char (&section)[512], const char* prefix, UINT mode)
{
    // The parameter is a reference to the whole array, so sizeof gives 512 and not the size of a
    // pointer.
    if (prefix)
        TSU_StrPrintf(section, sizeof section, "%s\\CACHE_METER\\%s", prefix, TSC_ModeName(mode));
    else
        TSU_StrPrintf(section, sizeof section, "CACHE_METER\\%s", TSC_ModeName(mode));
}

// What the meter export accepts in a mode (a resistance cannot be metered in IZERO), or the
// memory's mark of an empty entry.
bool IsMeterSignalAllowed(int signal, UINT mode)
{
    if (signal == CSystemPropertySet::EMPTY_METER_SIGNAL)
        return true;
    // The sign is tested before the cast, since a negative code would turn into a large unsigned
    // one.
    return signal >= 0 && !(mode == TSC_MODE_IZERO && CSystemPropertySet::IsResistanceSignal((UINT)signal));
}

}  // namespace

// Scales in 64 bits and clamps at the end. Mantissa -1234 with exponent -2 gives -12. Mantissa
// 32767 with exponent 6 stops after five steps at 3276700000, which is past the limit, and returns
// 2147483647.
int TSC_MeterRawCount(int mantissa, int exponent)
{
    long long count = mantissa;
    if (exponent >= 0) {
        // Stop as soon as the count is past the limit: 10^exponent itself may not fit.
        for (int i = 0; i < exponent && count != 0 && llabs(count) <= INT_MAX; ++i)
            count *= 10;
    } else {
        // Once the count is 0, further division changes nothing, so a large negative exponent ends
        // early.
        for (int i = 0; i < -exponent && count != 0; ++i)
            count /= 10;   // C++ division truncates toward zero
    }
    if (count > INT_MAX)
        return INT_MAX;
    // The lower limit is -INT_MAX and not INT_MIN, so the result can be negated without overflow.
    if (count < -INT_MAX)
        return -INT_MAX;
    return (int)count;
}

// A count of 32768 stands for 2.5 volts, so 16384 gives 1.25. The constant makes the product a
// double, so a saturated count does not overflow.
double TSC_MeterVolts(int count)
{
    return count * 2.5 / 32768.0;
}

// Turns volts into the quantity of the signal code. With v = 1.25 and rf = 500, signal 0 gives
// 0.0025 and signal 13 gives 0.025. An rf of 0, as for an absent headstage, gives 0 instead of a
// division by zero.
double TSC_MeterValue(UINT signal, double v, double rf, int mode)
{
    switch (signal) {
    case 0: case 1: case 2: case 10: case 11: case 12:
        return rf < CProperty::kEpsilon ? 0.0 : v / rf;
    case 3: case 14:
        return v * 0.1;
    case 13:
        return rf < CProperty::kEpsilon ? 0.0 : v / rf * 10.0;
    case 15:
        return v * 10.0;
    case 8: case 9: case 18: case 19:
        // The resistance codes use the voltage as numerator in the modes from IZERO to HVIC and as
        // divisor in the others. With rf = 100 and v = 0.5 the first form gives 500, the second 2.
        // In the second form a negative v also gives 0. This relies on those mode codes being
        // consecutive.
        if (mode >= TSC_MODE_IZERO && mode <= TSC_MODE_HVIC)
            return rf * v / 0.1;
        return v < CProperty::kEpsilon ? 0.0 : rf * 0.01 / v;
    default:
        return v;
    }
}

CSystemPropertySet::CSystemPropertySet()
{
    for (auto& meter : m_meterSignals)
        for (int& entry : meter)
            entry = EMPTY_METER_SIGNAL;
}

BOOL CSystemPropertySet::Init(CAmplifierDevice* device)
{
    // The memory is emptied again here as well as in the constructor, so a repeated Init does not
    // keep signals from before.
    SetDevice(device);
    for (auto& meter : m_meterSignals)
        for (int& entry : meter)
            entry = EMPTY_METER_SIGNAL;
    return InitProperties(TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT);
}

/* ---- Plain device-wide values ---------------------------------------------------------------- */

BOOL CSystemPropertySet::SetChoiceOf(int id, UINT v)
{
    CProperty* p = Checked(id);
    return p && SetChoice(p, v);
}

BOOL CSystemPropertySet::GetChoiceOf(int id, UINT* v)
{
    if (v == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(id);
    return p && GetChoice(p, v);
}

// Both properties are looked up before anything changes, so an unavailable gain leaves the switch
// alone. The gain is then sent, or 0 when switching off, and the switch keeps its new value only
// if that succeeds.
BOOL CSystemPropertySet::SetAudioEnable(BOOL enable)
{
    CProperty* audio = Checked(TSC_PROP_AUDIO_ENBL);
    CProperty* gain = audio ? Checked(TSC_PROP_AUDIO_GAIN) : NULL;
    if (gain == NULL)
        return FALSE;
    // Must be read before SetBool overwrites it, since it is what a refused gain puts back.
    const double wasOn = audio->GetValue();
    BOOL ok = SetBool(audio, enable ? 1 : 0);
    if (!SetLive(gain, enable != FALSE)) {
        // The amplifier refused the gain: it runs as before, which the switch reports.
        audio->SetValue(wasOn);
        return FALSE;
    }
    return ok;
}

BOOL CSystemPropertySet::GetAudioEnable(BOOL* enable)
{
    if (enable == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_AUDIO_ENBL);
    BYTE b;
    if (!p || !GetBool(p, &b))
        return FALSE;
    *enable = b ? TRUE : FALSE;
    return TRUE;
}

BOOL CSystemPropertySet::GetAudioGainRange(TSC_Range* range)
{
    if (range == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_AUDIO_GAIN);
    return p && p->GetRange(range);
}

/* ---- Meters ---------------------------------------------------------------------------------- */

CProperty* CSystemPropertySet::MeterProperty(int firstId, UINT meter)
{
    // The ids of a meter group are consecutive, so the meter number is added to the first id. The
    // limit is checked first, because a larger number would run past the group.
    if (meter >= TSC_METER_COUNT) {
        SetError(TSC_ERROR_INVALID_METER);
        return NULL;
    }
    return Checked(firstId + (int)meter);
}

// These four codes must match the resistance cases in TSC_MeterValue. The meter memory refuses
// them for IZERO, and ControlAttenuator skips them outside the hold-off.
bool CSystemPropertySet::IsResistanceSignal(UINT signal)
{
    // They never switch an attenuator either.
    return signal == 8 || signal == 9 || signal == 18 || signal == 19;
}

BOOL CSystemPropertySet::SetMeterSignal(UINT meter, UINT signal)
{
    CProperty* p = MeterProperty(TSC_PROP_METER_SIGNAL_1, meter);
    return p && SetChoice(p, (int)meter, signal);
}

BOOL CSystemPropertySet::GetMeterSignal(UINT meter, UINT* signal)
{
    if (signal == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = MeterProperty(TSC_PROP_METER_SIGNAL_1, meter);
    return p && GetChoice(p, (int)meter, signal);
}

BOOL CSystemPropertySet::SetMeterAttenuatorEnable(UINT meter, BOOL enable)
{
    TraceLevelScope trace(1);
    CProperty* p = MeterProperty(TSC_PROP_METER_ATTEN_ENBL_1, meter);
    return p && SetBool(p, enable ? 1 : 0);
}

BOOL CSystemPropertySet::GetMeterAttenuatorEnable(UINT meter, BOOL* enable)
{
    if (enable == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    TraceLevelScope trace(1);
    CProperty* p = MeterProperty(TSC_PROP_METER_ATTEN_ENBL_1, meter);
    BYTE b;
    if (!p || !GetBool(p, &b))
        return FALSE;
    *enable = b ? TRUE : FALSE;
    return TRUE;
}

BOOL CSystemPropertySet::AcquireMeterData(TSC_MeterData* data, const TSC_HeadstageState* headstages)
{
    TraceLevelScope trace(0);   // the meter poll stays out of the trace
    if (data == NULL || headstages == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_METER_ALL);
    BYTE frame[FRAME_LENGTH];
    if (!p || !GetText(p, (char*)frame, sizeof frame, false))
        return FALSE;

    // Decoding fills a local record, and the caller's record is written once, when all four meters
    // and the status bits are done.
    TSC_MeterData decoded = {};
    for (UINT m = 0; m < TSC_METER_COUNT; ++m) {
        // A meter that fails reads as 0, and the loop goes on with the other meters.
        if (!DecodeMeter(m, frame, *headstages, &decoded.dValue[m], &decoded.bOverload[m])) {
            decoded.dValue[m] = 0.0;
            decoded.bOverload[m] = FALSE;
        }
    }
    // The meters take bytes 0 to 11 and the status word follows, high byte first, unlike the
    // mantissas. Bytes 0x01 0x03 make 0x0103, which sets bits 0, 1 and 8: both headstages and
    // oscillation on channel 1.
    const UINT status = (UINT)frame[12] << 8 | frame[13];
    auto bit = [status](int n) -> BOOL { return (status >> n) & 1 ? TRUE : FALSE; };
    decoded.bHeadstage1 = bit(0);
    decoded.bHeadstage2 = bit(1);
    decoded.bAuxiliary1 = bit(2);
    decoded.bAuxiliary2 = bit(3);
    decoded.bSwitchedToDSEVC = bit(4);
    decoded.bSwitchedToTEVC = bit(5);
    decoded.bPowerFail = bit(7);
    decoded.bOscillation1 = bit(8);
    decoded.bOscillation2 = bit(9);
    *data = decoded;
    // Clears the error that a failed meter may have left, because the read as a whole succeeded.
    return SetError(TSC_ERROR_NONE);
}

bool CSystemPropertySet::DecodeMeter(UINT meter, const BYTE* frame,
                                     const TSC_HeadstageState& headstages, double* value,
                                     BOOL* overload)
{
    // Each meter has three bytes, so meter 2 starts at byte 6: mantissa low byte, mantissa high
    // byte, exponent.
    const BYTE* field = frame + 3 * meter;
    // The casts carry the sign over. Bytes 0x18 0xFC 0xFE give mantissa -1000 and exponent -2,
    // which is a raw count of -10.
    const int mantissa = (short)(field[0] | field[1] << 8);
    const int exponent = (signed char)field[2];
    const UINT channel = MeterChannel(meter);
    // Tested first, so a channel without a headstage has neither its signal queried nor its
    // attenuator switched.
    if (!headstages.bPresent[channel])
        return false;
    UINT signal;
    if (!GetMeterSignal(meter, &signal))
        return false;
    const int count = TSC_MeterRawCount(mantissa, exponent);
    // Works on the raw count, before the signal code turns it into a value. The value below still
    // comes from this frame's count, even if the attenuator has just been switched.
    if (!ControlAttenuator(meter, signal, count, overload))
        return false;
    *value = TSC_MeterValue(signal, TSC_MeterVolts(count), headstages.dRf[channel],
                            headstages.nMode[channel]);
    return true;
}

bool CSystemPropertySet::ControlAttenuator(UINT meter, UINT signal, int count, BOOL* overload)
{
    const long long magnitude = llabs((long long)count);
    *overload = FALSE;
    // During the hold-off the attenuator state is not even read. A count of 0 is taken as an
    // overload here too, and resistance signals are judged like the others.
    if (!m_switchingHoldOff.IsExpired()) {
        *overload = magnitude >= OVERLOAD_COUNT || count == 0;
        return true;
    }
    // Outside the hold-off, resistance signals report no overload and leave the attenuator as it
    // is.
    if (IsResistanceSignal(signal))
        return true;
    BOOL attenuated;
    if (!GetMeterAttenuatorEnable(meter, &attenuated))
        return false;
    // Comes before the release test, so a count of 0 is reported as an overload and never reaches
    // that test. The attenuator stays on.
    if (attenuated && (magnitude >= ATTENUATED_OVERLOAD_COUNT || count == 0)) {
        *overload = TRUE;
        return true;
    }
    // The step that switches the attenuator on reports no overload. An unattenuated count of 32600
    // flags one during the hold-off, but here it neither flags nor switches.
    if (!attenuated && magnitude >= ATTENUATOR_ON_COUNT)
        return SetMeterAttenuatorEnable(meter, TRUE) != FALSE;
    // With the attenuator on, a count above the release level and below the overload limit changes
    // nothing.
    if (attenuated && magnitude <= ATTENUATOR_OFF_COUNT)
        return SetMeterAttenuatorEnable(meter, FALSE) != FALSE;
    return true;
}

/* ---- Meter-signal memory --------------------------------------------------------------------- */

bool CSystemPropertySet::CheckChannelAndMode(UINT channel, UINT mode)
{
    if (channel > 1)
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    // SetError runs only when the mode is out of range, and its false result then becomes the
    // answer.
    return mode < TSC_MODE_COUNT || SetError(TSC_ERROR_INVALID_MODE);
}

BOOL CSystemPropertySet::SaveMeterSignals(UINT channel, UINT mode)
{
    if (!CheckChannelAndMode(channel, mode))
        return FALSE;
    BOOL ok = TRUE;
    // Channel 0 covers meters 0 and 1, channel 1 covers meters 2 and 3. If one meter cannot be
    // read, its old entry stays and the other is still saved.
    for (UINT meter = 2 * channel; meter < 2 * channel + 2; ++meter) {
        UINT signal;
        if (GetMeterSignal(meter, &signal))
            m_meterSignals[meter][mode] = (int)signal;
        else
            ok = FALSE;
    }
    return ok;
}

BOOL CSystemPropertySet::RestoreMeterSignals(UINT channel, UINT mode)
{
    if (!CheckChannelAndMode(channel, mode))
        return FALSE;
    BOOL ok = TRUE;
    for (UINT meter = 2 * channel; meter < 2 * channel + 2; ++meter) {
        const int signal = m_meterSignals[meter][mode];
        // An empty entry must be skipped before the cast, which would turn -1 into 4294967295 and
        // send it as a signal code.
        if (signal != EMPTY_METER_SIGNAL && !SetMeterSignal(meter, (UINT)signal))
            ok = FALSE;
    }
    return ok;
}

int CSystemPropertySet::GetRememberedMeterSignal(UINT meter, UINT mode) const
{
    // Returns the empty mark without setting an error, so a caller cannot tell an index out of
    // range from an empty entry.
    if (meter >= TSC_METER_COUNT || mode >= TSC_MODE_COUNT)
        return EMPTY_METER_SIGNAL;
    return m_meterSignals[meter][mode];
}

BOOL CSystemPropertySet::Reset()
{
    // The memory is emptied before the command goes out, so it stays empty even if the reset
    // fails.
    for (auto& meter : m_meterSignals)
        for (int& entry : meter)
            entry = EMPTY_METER_SIGNAL;
    return SendTemplate(TSC_PROP_RESET);
}

/* ---- Settings -------------------------------------------------------------------------------- */

BOOL CSystemPropertySet::Load(const char* prefix, const char* file)
{
    TSC_LoadValues(*this, prefix, file, TSC_STORE_SYSTEM);
    BOOL memory = LoadMeterMemory(prefix, file);
    // ApplySettings stands left of the &&, so the settings are sent even when the meter memory had
    // a refused entry.
    return ApplySettings() && memory;
}

BOOL CSystemPropertySet::Save(const char* prefix, const char* file)
{
    BOOL ok = TSC_SaveValues(*this, prefix, file, TSC_STORE_SYSTEM);
    // The memory is written even when a device-wide value failed, because the earlier result is
    // only combined afterwards.
    return SaveMeterMemory(prefix, file) && ok;
}

BOOL CSystemPropertySet::LoadMeterMemory(const char* prefix, const char* file)
{
    // Every mode starts with the signals the meters show now.
    BOOL ok = TRUE;
    // These entries are also the fallback for keys missing from the store, so this must come
    // before the reading loop.
    for (UINT channel = 0; channel < 2; ++channel)
        for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode)
            ok = SaveMeterSignals(channel, mode) && ok;
    if (TSC_IsDefaultConfigName(prefix))
        return ok;
    for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
        char section[512];
        MeterSection(section, prefix, mode);
        for (UINT meter = 0; meter < TSC_METER_COUNT; ++meter) {
            // The key is the name of the meter's signal property. It is the same in each mode's
            // section, and the section tells the modes apart.
            CProperty* p = FindProperty(TSC_PROP_METER_SIGNAL_1 + (int)meter, TSC_MODE_ANY);
            int& entry = m_meterSignals[meter][mode];
            int stored = entry;
            TSU_GetProfileInt(section, p->GetName(), entry, &stored, file);
            // A stored signal the meter export would refuse keeps the signal shown now.
            if (IsMeterSignalAllowed(stored, mode))
                entry = stored;
            else
                ok = SetError(TSC_ERROR_INVALID_METER) && ok;
        }
    }
    return ok;
}

BOOL CSystemPropertySet::SaveMeterMemory(const char* prefix, const char* file)
{
    BOOL written = TRUE;
    for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
        char section[512];
        MeterSection(section, prefix, mode);
        for (UINT meter = 0; meter < TSC_METER_COUNT; ++meter) {
            CProperty* p = FindProperty(TSC_PROP_METER_SIGNAL_1 + (int)meter, TSC_MODE_ANY);
            // Empty entries are written as -1 too, which LoadMeterMemory accepts, so they come
            // back empty.
            if (!TSU_WriteProfileNumber(section, p->GetName(), m_meterSignals[meter][mode], file))
                written = FALSE;
        }
    }
    return written ? TRUE : SetError(TSC_ERROR_INVALID_CONFIG_FILE);
}

BOOL CSystemPropertySet::ApplySettings()
{
    // Caching stays off until the end of the method. A return added in between would leave it off
    // for later calls.
    SetCacheEnable(false);
    // Takes the loaded value straight from the property, without going through a getter of the
    // set.
    auto cached = [this](int id) { return FindProperty(id, TSC_MODE_ANY)->GetValueAsUInt(); };
    BOOL ok = TRUE;
    bool refused = false;
    for (UINT m = 0; m < TSC_METER_COUNT; ++m) {
        // A stored signal that the meter export would refuse now never reaches the amplifier.
        CProperty* signal = FindProperty(TSC_PROP_METER_SIGNAL_1 + (int)m, TSC_MODE_ANY);
        // The rule is optional. An empty std::function has to be tested first, since calling it
        // throws.
        if (m_meterSignalRule && !m_meterSignalRule(m, signal->GetValueAsUInt())) {
            signal->SetValue(signal->GetDefault());
            refused = true;
        }
        // In this and the following steps the call stands before the &&, so one failure does not
        // keep the rest from being sent.
        ok = SetMeterSignal(m, signal->GetValueAsUInt()) && ok;
    }
    for (UINT m = 0; m < TSC_METER_COUNT; ++m)
        ok = SetMeterAttenuatorEnable(m, cached(TSC_PROP_METER_ATTEN_ENBL_1 + (int)m)) && ok;
    ok = SetSyncOutput(cached(TSC_PROP_SYNCOUTPUT)) && ok;
    ok = SetAutoSyncOutput(cached(TSC_PROP_SYNCOUTPUT_AUTO)) && ok;
    ok = SetScopeMode(cached(TSC_PROP_SCOPE_MODE)) && ok;
    // The audio monitor: its switch sends the gain, or 0 while it is off.
    ok = SetAudioMode(cached(TSC_PROP_AUDIO_MODE)) && ok;
    ok = SetAudioEnable(cached(TSC_PROP_AUDIO_ENBL)) && ok;
    // Queried now, the texts are then answered from the properties.
    char low[TEXT_LENGTH], high[TEXT_LENGTH], name[TEXT_LENGTH], date[TEXT_LENGTH];
    // The local buffers are not used afterwards; the calls are made for the copy that stays in the
    // properties.
    ok = GetFirmwareVersion(low, high, TEXT_LENGTH) && ok;
    ok = GetDeviceName(name, TEXT_LENGTH) && ok;
    ok = GetManufactureDate(date, TEXT_LENGTH) && ok;
    // A failed step outranks a refused signal: with both, the error is 9009. A refused signal
    // alone still makes the result FALSE, although its default was sent.
    if (!ok)
        SetError(TSC_ERROR_INIT_FAILED);
    else if (refused)
        ok = SetError(TSC_ERROR_INVALID_METER);
    SetCacheEnable(true);
    return ok;
}

/* ---- Device texts and firmware --------------------------------------------------------------- */

bool CSystemPropertySet::ReadText(int id, char* buf, int size)
{
    // Skipping counts as success, so a caller can ask for just one of two texts.
    if (buf == NULL)
        return true;
    CProperty* p = Checked(id);
    return p && GetText(p, buf, (UINT)size, true);
}

BOOL CSystemPropertySet::GetFirmwareVersion(char* low, char* high, int size)
{
    if (size < 1)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    // The first result is held in ok, so the second text is read even if the first one failed.
    bool ok = ReadText(TSC_PROP_FIRMWARE_VERNUM_LOW, low, size);
    return ReadText(TSC_PROP_FIRMWARE_VERNUM_HI, high, size) && ok;
}

BOOL CSystemPropertySet::GetDeviceName(char* name, int size)
{
    // NULL is refused here because ReadText would skip it and report success.
    if (size < 1 || name == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    return ReadText(TSC_PROP_DEVICE_NAME, name, size);
}

BOOL CSystemPropertySet::GetManufactureDate(char* date, int size)
{
    if (size < 1 || date == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    return ReadText(TSC_PROP_DEVICE_DATE, date, size);
}

BOOL CSystemPropertySet::GetFirmwareCRC(char* low, char* high, int size)
{
    if (size < 1)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    bool ok = ReadText(TSC_PROP_FIRMWARE_CRC_LOW, low, size);
    return ReadText(TSC_PROP_FIRMWARE_CRC_HIGH, high, size) && ok;
}

bool CSystemPropertySet::SendTemplate(int id)
{
    CProperty* p = Checked(id);
    // Sends the property's command text as it stands, with no value put in, and waits for the
    // property's own timeout.
    return p && Transact(p->GetCommand(), (UINT)p->GetTimeout(), false);
}

BOOL CSystemPropertySet::EraseFirmware()
{
    return SendTemplate(TSC_PROP_FIRMWARE_ERASE);
}

BOOL CSystemPropertySet::WriteFirmware(const char* control, const char* data)
{
    // Either line may be NULL and is then left out; with both NULL nothing is sent and the result
    // is TRUE.
    bool ok = true;
    if (control) {
        CProperty* p = Checked(TSC_PROP_FIRMWARE_CTRL);
        ok = p && SetText(p, control, false);
    }
    if (data) {
        CProperty* p = Checked(TSC_PROP_FIRMWARE_DATA);
        // The data line goes out even after a failed control line, and the result is TRUE only if
        // both succeeded.
        ok = p && SetText(p, data, true) && ok;
    }
    return ok;
}
