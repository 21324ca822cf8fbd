#include "ChannelPropertySet.h"

#include <math.h>
#include <stdlib.h>

#include "SettingsStore.h"

namespace {

const double kEpsilon = CProperty::kEpsilon;

// Mode index of each mode on each channel; -1 where the channel does not run the mode.
const int kModeIndex[2][TSC_MODE_COUNT] = {
    // IZERO ICLAMP DCC HVIC DSEVC TEVC
    {0, 1, 2, -1, 3, -1},
    {0, 1, -1, 2, -1, 3},
};
const UINT kIndexCount = 4;

// Feedback resistance and input capacitance of the headstage types; the custom type reads its
// values from the custom properties instead.
struct HeadstageValues {
    double rf;
    double ci;
};
const HeadstageValues kHeadstages[CChannelPropertySet::HEADSTAGE_TYPE_COUNT] = {
    {0.0, 0.0}, {1e6, 1e-11}, {1e7, 1e-11}, {1e8, 1e-11}, {1e6, 1e-11}, {1e5, 1e-11},
};
const UINT kRbFirstType = 4;   // 4 and 5: the RB headstages of the auxiliary input

const double kHvicFactor = 10.0;
const double kCapNeutMaxFactor = 3.55;
const double kTestAmplitudeFactor = 10.0;

// The loop-lag network: one resistor per clear bit of the low five code bits in parallel with
// the base resistor, and one capacitor decade per step of the code's top bits.
const double kLagBaseOhm = 10000.0;
const double kLagBitOhm[5] = {40000.0, 20000.0, 10000.0, 5000.0, 2500.0};
const double kLagBaseFarad = 4.7e-9;

double LoopLagTimeConstant(UINT code)
{
    double conductance = 1.0 / kLagBaseOhm;
    for (UINT bit = 0; bit < 5; ++bit) {
        if (!(code & (1u << bit)))
            conductance += 1.0 / kLagBitOhm[bit];
    }
    double capacitance = 0.0;
    double decade = kLagBaseFarad;
    for (UINT step = 0; step <= code >> 5; ++step, decade *= 10.0)
        capacitance += decade;
    return capacitance / conductance;
}

BOOL ToBOOL(bool b)
{
    return b ? TRUE : FALSE;
}

}  // namespace

CChannelPropertySet::CChannelPropertySet() = default;

BOOL CChannelPropertySet::Init(CAmplifierDevice* device, int channel)
{
    SetDevice(device);
    m_nChannel = channel;
    if (channel != 0 && channel != 1) {
        GetProperties().Clear();
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    }
    if (!InitProperties(TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT))
        return FALSE;
    BuildRules(channel);
    return TRUE;
}

/* ---- Lookups and the plain operations ----------------------------------------------------- */

bool CChannelPropertySet::Offers(int id, UINT mode)
{
    int kept = GetLastError();
    bool offered = FindAvailable(id, m_nChannel, mode) != NULL;
    SetError(kept);
    return offered;
}

bool CChannelPropertySet::CachedBool(int id, UINT mode)
{
    CProperty* p = FindProperty(id, mode);
    return p && p->GetValueAsBool();
}

BOOL CChannelPropertySet::SetDoubleOf(int id, double v, UINT mode)
{
    CProperty* p = Checked(id, mode);
    return p && SetDouble(p, m_nChannel, v);
}

BOOL CChannelPropertySet::GetDoubleOf(int id, double* out, UINT mode)
{
    CProperty* p = Checked(id, mode);
    return p && GetDouble(p, m_nChannel, out);
}

BOOL CChannelPropertySet::SetChoiceOf(int id, UINT v, UINT mode)
{
    CProperty* p = Checked(id, mode);
    return p && SetChoice(p, m_nChannel, v);
}

BOOL CChannelPropertySet::GetChoiceOf(int id, UINT* out, UINT mode)
{
    CProperty* p = Checked(id, mode);
    return p && GetChoice(p, m_nChannel, out);
}

BOOL CChannelPropertySet::SetBoolOf(int id, BOOL v, UINT mode)
{
    CProperty* p = Checked(id, mode);
    return p && SetBool(p, m_nChannel, v ? 1 : 0);
}

BOOL CChannelPropertySet::GetBoolOf(int id, BOOL* out, UINT mode)
{
    if (out == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(id, mode);
    BYTE b;
    if (!p || !GetBool(p, m_nChannel, &b))
        return FALSE;
    *out = ToBOOL(b);
    return TRUE;
}

BOOL CChannelPropertySet::GetRangeOf(int id, TSC_Range* out, UINT mode)
{
    if (out == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(id, mode);
    return p && p->GetRange(out);
}

BOOL CChannelPropertySet::GetTableOf(int id, double* list, UINT* count, UINT mode)
{
    CProperty* p = Checked(id, mode);
    return p && GetValueTable(p, list, count, false);
}

BOOL CChannelPropertySet::SetAudioSignal(UINT v, UINT mode)
{
    CProperty* p = Checked(TSC_PROP_AUDIO_SIGNAL, mode);
    return p && SetChoice(p, v);
}

BOOL CChannelPropertySet::GetAudioSignal(UINT* v, UINT mode)
{
    CProperty* p = Checked(TSC_PROP_AUDIO_SIGNAL, mode);
    return p && GetChoice(p, v);
}

/* ---- Mode --------------------------------------------------------------------------------- */

bool CChannelPropertySet::ModeToIndex(UINT mode, UINT* index)
{
    if (m_nChannel != 0 && m_nChannel != 1)
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    if (mode >= TSC_MODE_COUNT || kModeIndex[m_nChannel][mode] < 0)
        return SetError(TSC_ERROR_INVALID_MODE);
    *index = (UINT)kModeIndex[m_nChannel][mode];
    return true;
}

bool CChannelPropertySet::IndexToMode(UINT index, UINT* mode)
{
    if (m_nChannel != 0 && m_nChannel != 1)
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    // The amplifier's reply may be any number: "-1" must not match the table's gaps.
    for (UINT m = 0; index < kIndexCount && m < TSC_MODE_COUNT; ++m) {
        if (kModeIndex[m_nChannel][m] == (int)index) {
            *mode = m;
            return true;
        }
    }
    return SetError(TSC_ERROR_INVALID_MODE);
}

BOOL CChannelPropertySet::SetMode(UINT mode)
{
    CProperty* p = Checked(TSC_PROP_MODE, TSC_MODE_ANY);
    UINT index = 0;
    if (!p || !ModeToIndex(mode, &index))
        return FALSE;
    bool ok = SetChoice(p, m_nChannel, index);
    ok = OnModeChanged(mode) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::GetMode(UINT* mode)
{
    if (mode == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_MODE, TSC_MODE_ANY);
    UINT index = 0;
    return p && GetChoice(p, m_nChannel, &index) && IndexToMode(index, mode);
}

bool CChannelPropertySet::InHighVoltageClamp() const
{
    return m_nChannel == 1 && m_nHvicLastMode == TSC_MODE_HVIC;
}

BOOL CChannelPropertySet::OnModeChanged(UINT mode)
{
    // The voltage-clamp modes leave the current-clamp state alone, so HVIC -> TEVC -> ICLAMP
    // restores it at the change to ICLAMP.
    if (m_nChannel != 1 || mode == TSC_MODE_DSEVC || mode == TSC_MODE_TEVC)
        return TRUE;
    bool entering = mode == TSC_MODE_HVIC && m_nHvicLastMode != TSC_MODE_HVIC;
    bool leaving = mode != TSC_MODE_HVIC && m_nHvicLastMode == TSC_MODE_HVIC;
    m_nHvicLastMode = (int)mode;
    if (!entering && !leaving)
        return TRUE;

    // In HVIC the holding command takes the HVIC offset in place of its own.
    CProperty* holding = FindProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
    if (entering) {
        m_nSavedHoldingOffset = holding->GetDacOffset();
        holding->SetDacOffset(FindProperty(TSC_PROP_HVIC_DACOFFSET, TSC_MODE_HVIC)->GetDacOffset());
    } else {
        holding->SetDacOffset(m_nSavedHoldingOffset);
    }
    // All current-clamp modes share one side, and ICLAMP offers holding and the test signal on
    // both channels: re-sending through it also reaches the amplifier after a change to IZERO.
    bool ok = UpdateRanges(1.0);
    ok = ResendHoldingCommand(TSC_MODE_ICLAMP) && ok;
    CProperty* amplitude = Checked(TSC_PROP_TESTSIGNAL_AMP, TSC_MODE_ICLAMP);
    ok = amplitude && ForceWrite(amplitude, m_nChannel) && ok;
    return ToBOOL(ok);
}

bool CChannelPropertySet::ResendHoldingCommand(UINT mode)
{
    // Track and holding share the holding command: whichever is on owns it.
    if (CachedBool(TSC_PROP_TRACK_ENBL, mode)) {
        CProperty* track = Checked(TSC_PROP_TRACK_LEVEL, mode);
        return track && SetLive(track, m_nChannel, true);
    }
    return SetHoldingEnable(CachedBool(TSC_PROP_HOLDING_ENBL, mode), mode) != FALSE;
}

/* ---- Headstages --------------------------------------------------------------------------- */

BOOL CChannelPropertySet::ReadHeadstageType(UINT* type, bool aux)
{
    CProperty* presence = Checked(TSC_PROP_HEADSTAGE_PRESENT, TSC_MODE_ANY);
    CProperty* typeProperty =
        Checked(aux ? TSC_PROP_HEADSTAGE_TYPE_AUX : TSC_PROP_HEADSTAGE_TYPE, TSC_MODE_ANY);
    char text[CProperty::kTextLength + 1];
    if (!presence || !typeProperty || !GetText(presence, text, sizeof text, true))
        return FALSE;

    // Bits 0 and 1: main inputs of channels 1 and 2; bits 2 and 3: their auxiliary inputs.
    int input = m_nChannel + (aux ? 2 : 0);
    if (!(strtoul(text, NULL, 16) & (1u << input))) {
        *type = HEADSTAGE_NONE;
        return TRUE;
    }
    UINT found;
    if (!GetChoice(typeProperty, input, &found))
        return FALSE;
    int refusal = 0;
    if (found >= HEADSTAGE_TYPE_COUNT && found != HEADSTAGE_NONE)
        refusal = TSC_ERROR_INVALID_HEADSTAGE;
    else if (!aux && found >= kRbFirstType && found < HEADSTAGE_TYPE_COUNT)
        refusal = TSC_ERROR_RB_ON_MAIN_PORT;
    if (refusal) {
        // Cached as no headstage, so that later reads from the cache report none.
        typeProperty->SetValueFromUInt(HEADSTAGE_NONE);
        *type = HEADSTAGE_NONE;
        return SetError(refusal);
    }
    *type = found;
    return TRUE;
}

BOOL CChannelPropertySet::GetHeadstageType(UINT* type, BOOL bAux)
{
    if (type == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    return ReadHeadstageType(type, bAux != FALSE);
}

BOOL CChannelPropertySet::IsHeadstagePresent(BOOL* present, BOOL bAux)
{
    if (present == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    UINT type = HEADSTAGE_NONE;
    BOOL ok = ReadHeadstageType(&type, bAux != FALSE);
    *present = ToBOOL(type < HEADSTAGE_TYPE_COUNT);
    return ok;
}

double CChannelPropertySet::CustomValue(int id)
{
    CProperty* p = FindProperty(id, TSC_MODE_ANY);
    return p ? p->GetValue() : 0.0;
}

BOOL CChannelPropertySet::GetRf(double* rf, BOOL bAux)
{
    if (rf == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    UINT type = HEADSTAGE_NONE;
    BOOL ok = ReadHeadstageType(&type, bAux != FALSE);
    if (type == HEADSTAGE_CUSTOM)
        *rf = CustomValue(TSC_PROP_HEADSTAGE_CUSTOM_RF);
    else
        *rf = type < HEADSTAGE_TYPE_COUNT ? kHeadstages[type].rf : 0.0;
    return ok;
}

BOOL CChannelPropertySet::GetCi(double* ci)
{
    if (ci == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    UINT type = HEADSTAGE_NONE;
    BOOL ok = ReadHeadstageType(&type, false);
    if (type == HEADSTAGE_CUSTOM)
        *ci = CustomValue(TSC_PROP_HEADSTAGE_CUSTOM_CI);
    else
        *ci = type < HEADSTAGE_TYPE_COUNT ? kHeadstages[type].ci : 0.0;
    return ok;
}

BOOL CChannelPropertySet::SetCustomHeadstageValues(double rf, double ci, BOOL bEnable)
{
    CProperty* rfProperty = Checked(TSC_PROP_HEADSTAGE_CUSTOM_RF, TSC_MODE_ANY);
    CProperty* ciProperty = Checked(TSC_PROP_HEADSTAGE_CUSTOM_CI, TSC_MODE_ANY);
    CProperty* enable = Checked(TSC_PROP_HEADSTAGE_CUSTOM_ENBL, TSC_MODE_ANY);
    if (!rfProperty || !ciProperty || !enable)
        return FALSE;
    bool ok = SetDouble(rfProperty, m_nChannel, rf);
    ok = SetDouble(ciProperty, m_nChannel, ci) && ok;
    ok = SetBool(enable, m_nChannel, bEnable ? 1 : 0) && ok;
    ok = UpdateRanges(1.0) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::GetCustomHeadstageValues(double* rf, double* ci, BOOL* bEnable)
{
    bool ok = GetDoubleOf(TSC_PROP_HEADSTAGE_CUSTOM_RF, rf, TSC_MODE_ANY);
    ok = GetDoubleOf(TSC_PROP_HEADSTAGE_CUSTOM_CI, ci, TSC_MODE_ANY) && ok;
    ok = GetBoolOf(TSC_PROP_HEADSTAGE_CUSTOM_ENBL, bEnable, TSC_MODE_ANY) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::StoreRange(int id, double min, double max)
{
    CProperty* p = FindProperty(id, TSC_MODE_ICLAMP);
    TSC_Range range;
    if (!p || !p->GetRange(&range))
        return SetError(TSC_ERROR_PROPERTY_NOT_FOUND);
    // GetRange scales; SetRange stores as given. The derived ranges are stored unscaled.
    range.dMin = min;
    range.dMax = max;
    return p->SetRange(&range);
}

BOOL CChannelPropertySet::UpdateRanges(double factor)
{
    // The ranges follow the mode in force, whoever asks: a reload or a recalibration while
    // channel 2 is in HVIC keeps the tenfold current ranges.
    if (InHighVoltageClamp())
        factor = kHvicFactor;

    bool caching = IsCacheEnabled();
    SetCacheEnable(true);
    double rf = 0.0, ci = 0.0;
    bool ok = GetRf(&rf, FALSE);
    ok = GetCi(&ci) && ok;
    SetCacheEnable(caching);

    // Without a headstage the current ranges have no meaning (they divide by Rf): they keep
    // their last values, so no conversion meets an infinite range.
    if (rf > kEpsilon) {
        double current = factor / rf;
        ok = StoreRange(TSC_PROP_HOLDING_LEVEL, -current, current) && ok;
        ok = StoreRange(TSC_PROP_TESTSIGNAL_AMP, -kTestAmplitudeFactor * current,
                        kTestAmplitudeFactor * current) && ok;
        ok = StoreRange(TSC_PROP_PULSE_AMP, -kTestAmplitudeFactor * current,
                        kTestAmplitudeFactor * current) && ok;
    }
    ok = StoreRange(TSC_PROP_BRIDGE_LEVEL, 0.0, rf) && ok;
    ok = StoreRange(TSC_PROP_CAPNEUT_LEVEL, -ci, kCapNeutMaxFactor * ci) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::ReadCalibration()
{
    bool ok = true;
    const UINT sides[] = {TSC_MODE_ICLAMP, TSC_MODE_DSEVC};
    for (UINT mode : sides) {
        CPropertyMap& map = GetProperties();
        for (CProperty* p = map.First(); p; p = map.Next()) {
            p->SelectSide(mode);
            if (p->IsDacOffset())
                ok = ReadDacOffset(p, m_nChannel) && ok;
            if (p->IsScaleRange())
                ok = ReadScale(p, m_nChannel) && ok;
        }
    }
    // In HVIC the holding command runs on the HVIC offset: the offset just read is its own,
    // to be given back when channel 2 leaves HVIC.
    if (InHighVoltageClamp()) {
        CProperty* holding = FindProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
        m_nSavedHoldingOffset = holding->GetDacOffset();
        holding->SetDacOffset(FindProperty(TSC_PROP_HVIC_DACOFFSET, TSC_MODE_HVIC)->GetDacOffset());
    }
    return ToBOOL(ok);
}

/* ---- Enables with levels ---------------------------------------------------------------- */

BOOL CChannelPropertySet::SetEnableWithLevel(int enableId, int levelId, BOOL b, UINT mode)
{
    CProperty* enable = Checked(enableId, mode);
    CProperty* level = Checked(levelId, mode);
    return enable && level && SetSwitchWithLevel(enable, level, m_nChannel, b != FALSE);
}

BOOL CChannelPropertySet::SetHoldingEnable(BOOL b, UINT mode)
{
    CProperty* enable = Checked(TSC_PROP_HOLDING_ENBL, mode);
    if (!enable)
        return FALSE;
    // Track drives the holding command in the current-clamp modes.
    if (b && mode <= TSC_MODE_HVIC && CachedBool(TSC_PROP_TRACK_ENBL, mode)) {
        SetBool(enable, m_nChannel, 0);
        return SetError(TSC_ERROR_HOLDING_WITH_TRACK);
    }
    return SetEnableWithLevel(TSC_PROP_HOLDING_ENBL, TSC_PROP_HOLDING_LEVEL, b, mode);
}

BOOL CChannelPropertySet::SetBridgeEnable(BOOL b, UINT mode)
{
    return SetEnableWithLevel(TSC_PROP_BRIDGE_ENBL, TSC_PROP_BRIDGE_LEVEL, b, mode);
}

BOOL CChannelPropertySet::SetCapNeutEnable(BOOL b, UINT mode)
{
    return SetEnableWithLevel(TSC_PROP_CAPNEUT_ENBL, TSC_PROP_CAPNEUT_LEVEL, b, mode);
}

BOOL CChannelPropertySet::SetTrackEnable(BOOL b, UINT mode)
{
    CProperty* enable = Checked(TSC_PROP_TRACK_ENBL, mode);
    CProperty* level = Checked(TSC_PROP_TRACK_LEVEL, mode);
    CProperty* holding = Checked(TSC_PROP_HOLDING_LEVEL, mode);
    if (!enable || !level || !holding)
        return FALSE;
    bool holdingOn = CachedBool(TSC_PROP_HOLDING_ENBL, mode);
    if (b && mode <= TSC_MODE_HVIC && holdingOn) {
        SetBool(enable, m_nChannel, 0);
        return SetError(TSC_ERROR_TRACK_WITH_HOLDING);
    }
    const BYTE wasOn = enable->GetValueAsBool();
    const bool levelWasLive = level->IsLive();
    // A refused switch leaves the amplifier tracking as before: the holding command stays with
    // whichever level drove it, and so does the track level's live flag.
    if (!SetBool(enable, m_nChannel, b ? 1 : 0))
        return FALSE;
    level->SetLiveFlag(b != FALSE);
    // Track and holding share the holding command: switching track off hands it back to the
    // holding level, or to 0 while holding is off.
    bool handedOver = b ? SetLive(level, m_nChannel, true) : SetLive(holding, m_nChannel, holdingOn);
    if (!handedOver) {
        // Half a switch-over would leave track on with the holding level, or off with the track
        // level: the switch goes back to what the holding command still carries.
        const int error = GetLastError();
        level->SetLiveFlag(levelWasLive);
        SetBool(enable, m_nChannel, wasOn);
        SetError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CChannelPropertySet::SetTrackLevel(double v, UINT mode)
{
    return SetDoubleOf(TSC_PROP_TRACK_LEVEL, m_nChannel == 1 ? -v : v, mode);
}

BOOL CChannelPropertySet::GetTrackLevel(double* v, UINT mode)
{
    double level;
    if (v == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (!GetDoubleOf(TSC_PROP_TRACK_LEVEL, &level, mode))
        return FALSE;
    *v = m_nChannel == 1 ? -level : level;
    return TRUE;
}

/* ---- External command and test signal --------------------------------------------------- */

BOOL CChannelPropertySet::GetExtCmdEnable(BOOL* b, UINT mode)
{
    if (b == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (mode == TSC_MODE_IZERO) {
        *b = FALSE;
        return TRUE;
    }
    return GetBoolOf(TSC_PROP_EXTCMD_ENBL, b, mode);
}

BOOL CChannelPropertySet::GetExtCmdSensit(double* sensitivity, UINT mode)
{
    if (sensitivity == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (mode >= TSC_MODE_COUNT)
        return SetError(TSC_ERROR_INVALID_MODE);
    if (mode == TSC_MODE_IZERO) {
        *sensitivity = 0.0;
        return TRUE;
    }
    double rf = 0.0;
    if (!GetRf(&rf, FALSE))
        return FALSE;
    if (rf < kEpsilon)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    switch (mode) {
    case TSC_MODE_ICLAMP:
    case TSC_MODE_DCC:
        *sensitivity = 0.1 / rf;
        break;
    case TSC_MODE_HVIC:
        *sensitivity = 0.1 / rf * kHvicFactor;
        break;
    default:   // DSEVC, TEVC: volts per volt
        *sensitivity = 0.02;
        break;
    }
    return TRUE;
}

BOOL CChannelPropertySet::SetTestSignalFrequency(double f, UINT mode)
{
    CProperty* period = Checked(TSC_PROP_TESTSIGNAL_PERIOD, mode);
    if (!period)
        return FALSE;
    if (!(f > kEpsilon))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    return SetDouble(period, m_nChannel, 1.0 / f);
}

BOOL CChannelPropertySet::GetTestSignalFrequency(double* f, UINT mode)
{
    double period;
    if (f == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (!GetDoubleOf(TSC_PROP_TESTSIGNAL_PERIOD, &period, mode))
        return FALSE;
    if (!(period > kEpsilon))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    *f = 1.0 / period;
    return TRUE;
}

BOOL CChannelPropertySet::GetTestSignalFreqRange(TSC_Range* r, UINT, UINT mode)
{
    if (r == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    TSC_Range periods;
    if (!GetRangeOf(TSC_PROP_TESTSIGNAL_PERIOD, &periods, mode))
        return FALSE;
    if (!(periods.dMin > kEpsilon) || !(periods.dMax > kEpsilon))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    *r = periods;
    r->dMin = 1.0 / periods.dMin;
    r->dMax = 1.0 / periods.dMax;
    return TRUE;
}

/* ---- Actions ------------------------------------------------------------------------------ */

BOOL CChannelPropertySet::Pulse(UINT mode)
{
    CProperty* amplitude = Checked(TSC_PROP_TESTSIGNAL_AMP, mode);
    CProperty* testEnable = Checked(TSC_PROP_TESTSIGNAL_ENBL, mode);
    CProperty* pulseAmplitude = Checked(TSC_PROP_PULSE_AMP, mode);
    CProperty* duration = Checked(TSC_PROP_PULSE_DUR, mode);
    if (!amplitude || !testEnable || !pulseAmplitude || !duration)
        return FALSE;

    double testAmplitude = amplitude->GetValue();
    bool testWasOn = testEnable->GetValueAsBool() != 0;
    if (testWasOn && !SetBool(testEnable, m_nChannel, 0))
        return FALSE;
    // The pulse amplitude goes out through the test-amplitude command; the duration starts it.
    const bool amplitudeSent = ForceWrite(pulseAmplitude, m_nChannel);
    const bool pulsed = amplitudeSent && ForceWrite(duration, m_nChannel);
    const int pulseError = GetLastError();
    if (pulsed)
        Sleep(PulseMilliseconds(duration));

    // The amplifier may hold the pulse amplitude as its test amplitude now, also after a failed
    // pulse: send the test amplitude back even though the cache holds the same value.
    bool cache = amplitude->IsCache();
    amplitude->SetCacheFlag(false);
    bool restored = SetDouble(amplitude, m_nChannel, testAmplitude);
    amplitude->SetCacheFlag(cache);
    if (!restored && amplitudeSent)
        amplitude->SetValue(pulseAmplitude->GetValue());   // what the amplifier holds
    if (restored && testWasOn)
        restored = SetBool(testEnable, m_nChannel, 1);
    if (!pulsed) {
        SetError(pulseError);
        return FALSE;
    }
    return ToBOOL(restored);
}

DWORD CChannelPropertySet::PulseMilliseconds(CProperty* duration)
{
    // As long as the pulse that was sent: the amplifier clamps the duration to its range.
    TSC_Range range;
    duration->GetRange(&range);
    double seconds = duration->GetValue();
    if (!(seconds > 0.0))
        seconds = 0.0;
    if (seconds > range.dMax)
        seconds = range.dMax;
    return (DWORD)(seconds * 1000.0);
}

BOOL CChannelPropertySet::Buzz(UINT mode)
{
    CProperty* buzz = Checked(TSC_PROP_BUZZ_ENBL, mode);
    return buzz && Trigger(buzz, m_nChannel);
}

BOOL CChannelPropertySet::AutoPipetteOffset(UINT mode)
{
    CProperty* lock = Checked(TSC_PROP_PIPETTE_LOCK_ENBL, mode);
    CProperty* zero = Checked(TSC_PROP_PIPETTE_AUTO, mode);
    CProperty* level = Checked(TSC_PROP_PIPETTE_LEVEL, mode);
    if (!lock || !zero || !level)
        return FALSE;
    if (lock->GetValueAsBool())
        return SetError(TSC_ERROR_PIPETTE_OFFSET_LOCKED);

    // Holding and the test signal would spoil the zero; they stay off afterwards.
    bool ok = true;
    if (Offers(TSC_PROP_HOLDING_ENBL, mode) && CachedBool(TSC_PROP_HOLDING_ENBL, mode))
        ok = SetHoldingEnable(FALSE, mode) && ok;
    if (Offers(TSC_PROP_TESTSIGNAL_ENBL, mode) && CachedBool(TSC_PROP_TESTSIGNAL_ENBL, mode))
        ok = SetTestSignalEnable(FALSE, mode) && ok;
    if (!Trigger(zero, m_nChannel))
        return FALSE;
    ok = SetPipetteOffsetLock(TRUE, mode) && ok;
    // The cached level becomes the offset the amplifier found.
    ok = ForceRead(level, m_nChannel) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::AutoBridge(UINT mode)
{
    CProperty* lock = Checked(TSC_PROP_BRIDGE_LOCK_ENBL, mode);
    CProperty* balance = Checked(TSC_PROP_BRIDGE_AUTO, mode);
    CProperty* enable = Checked(TSC_PROP_BRIDGE_ENBL, mode);
    CProperty* level = Checked(TSC_PROP_BRIDGE_LEVEL, mode);
    if (!lock || !balance || !enable || !level)
        return FALSE;
    if (lock->GetValueAsBool())
        return SetError(TSC_ERROR_BRIDGE_LOCKED);
    if (!Trigger(balance, m_nChannel))
        return FALSE;
    bool ok = SetBridgeLock(TRUE, mode);
    ok = ForceRead(level, m_nChannel) && ok;
    ok = SetBridgeEnable(TRUE, mode) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::ClearElectrode(BOOL bEnable, UINT direction, UINT mode)
{
    return SetChoiceOf(TSC_PROP_CLEAR, bEnable ? direction : 0, mode);
}

BOOL CChannelPropertySet::SetAutoEnable(BOOL b)
{
    CProperty* threshold = Checked(TSC_PROP_AUTO_THRESHOLD, TSC_MODE_ANY);
    CProperty* autoMode = Checked(TSC_PROP_AUTO_MODE, TSC_MODE_ANY);
    CProperty* enable = Checked(TSC_PROP_AUTO_ENBL, TSC_MODE_ANY);
    if (!threshold || !autoMode || !enable)
        return FALSE;
    bool ok = true;
    if (b) {
        ok = ForceWrite(threshold, m_nChannel);
        // Channel 1 switches up into voltage clamp (1), channel 2 back (0).
        ok = SetChoice(autoMode, m_nChannel, m_nChannel == 0 ? 1u : 0u) && ok;
    }
    ok = SetBool(enable, m_nChannel, b ? 1 : 0) && ok;
    return ToBOOL(ok);
}

/* ---- Sample period and the voltage-clamp loop --------------------------------------------- */

BOOL CChannelPropertySet::SetSamplePeriod(double v, UINT mode)
{
    if (m_nChannel != 0)
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    return SetDoubleOf(TSC_PROP_SAMPLE_PERIOD, v, mode);
}

BOOL CChannelPropertySet::GetSamplePeriod(double* v, UINT mode)
{
    if (m_nChannel != 0)
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    return GetDoubleOf(TSC_PROP_SAMPLE_PERIOD, v, mode);
}

BOOL CChannelPropertySet::GetSamplePeriodRange(TSC_Range* r, UINT mode)
{
    if (m_nChannel != 0)
        return SetError(TSC_ERROR_INVALID_CHANNEL);
    return GetRangeOf(TSC_PROP_SAMPLE_PERIOD, r, mode);
}

BOOL CChannelPropertySet::GetLoopGainFactor(double* factor, UINT mode)
{
    if (factor == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    *factor = 1.0;
    if (m_nChannel == 0 && mode == TSC_MODE_DSEVC)
        *factor = 3.0;
    else if (m_nChannel == 0 && mode == TSC_MODE_TEVC)
        *factor = 200.0;
    else
        return SetError(TSC_ERROR_INVALID_MODE);
    return TRUE;
}

BOOL CChannelPropertySet::SetLoopGain(double g, UINT mode)
{
    double factor;
    if (!GetLoopGainFactor(&factor, mode))
        return FALSE;
    CProperty* p = Checked(TSC_PROP_LOOP_GAIN, mode);
    if (!p)
        return FALSE;
    if (!(g > kEpsilon))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    return SetDouble(p, m_nChannel, factor / g);
}

BOOL CChannelPropertySet::GetLoopGain(double* g, UINT mode)
{
    double factor, stored;
    if (g == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (!GetLoopGainFactor(&factor, mode) || !GetDoubleOf(TSC_PROP_LOOP_GAIN, &stored, mode))
        return FALSE;
    if (!(stored > kEpsilon))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    *g = factor / stored;
    return TRUE;
}

BOOL CChannelPropertySet::GetLoopGainRange(TSC_Range* r, UINT mode)
{
    double factor;
    TSC_Range stored;
    if (r == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (!GetLoopGainFactor(&factor, mode) || !GetRangeOf(TSC_PROP_LOOP_GAIN, &stored, mode))
        return FALSE;
    if (!(stored.dMin > kEpsilon) || !(stored.dMax > kEpsilon))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    *r = stored;
    r->dMin = factor / stored.dMax;
    r->dMax = factor / stored.dMin;
    if (r->dMax > kMaxLoopGain)
        r->dMax = kMaxLoopGain;
    return TRUE;
}

BOOL CChannelPropertySet::GetLoopLagTable(double* list, UINT* count, UINT mode)
{
    TSC_Range range;
    if (count == NULL && list == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (!GetRangeOf(TSC_PROP_LOOP_LAG, &range, mode))
        return FALSE;
    UINT codes = (UINT)abs(range.nDacMax - range.nDacMin) + 1;
    if (list == NULL) {
        *count = codes;
        return TRUE;
    }
    // Listed by falling code, so by (mostly) falling time constant.
    for (UINT code = 0; code < codes; ++code)
        list[codes - 1 - code] = LoopLagTimeConstant(code);
    return TRUE;
}

BOOL CChannelPropertySet::BuildLoopLagTable()
{
    CProperty* lag = Checked(TSC_PROP_LOOP_LAG, TSC_MODE_DSEVC);
    UINT count = 0;
    if (!lag || !GetLoopLagTable(NULL, &count, TSC_MODE_DSEVC))
        return FALSE;
    // The property points into the array: detach it before the array is replaced.
    lag->SetValueList(NULL);
    lag->SetValueCount(0);
    if (!m_loopLagTable.Allocate(count))
        return SetError(TSC_ERROR_OUT_OF_MEMORY);
    if (!GetLoopLagTable(m_loopLagTable.GetData(), &count, TSC_MODE_DSEVC))
        return FALSE;
    lag = FindProperty(TSC_PROP_LOOP_LAG, TSC_MODE_DSEVC);
    lag->SetValueList(m_loopLagTable.GetData());
    lag->SetValueCount((int)count);
    return TRUE;
}

/* ---- Re-sending the settings ------------------------------------------------------------- */

BOOL CChannelPropertySet::ApplyClampSide(UINT mode)
{
    CProperty* p;
    bool ok = true;
    // The cell never gets a level the settings hold off: switched off before the level is
    // stored, switched on after it.
    const BOOL holdingOn = ToBOOL(CachedBool(TSC_PROP_HOLDING_ENBL, mode));
    if (!holdingOn)
        ok = SetHoldingEnable(FALSE, mode) && ok;
    p = FindProperty(TSC_PROP_HOLDING_LEVEL, mode);
    ok = SetHoldingLevel(p->GetValue(), mode) && ok;
    if (holdingOn)
        ok = SetHoldingEnable(TRUE, mode) && ok;
    ok = SetExtCmdEnable(CachedBool(TSC_PROP_EXTCMD_ENBL, mode), mode) && ok;
    p = FindProperty(TSC_PROP_TESTSIGNAL_AMP, mode);
    ok = SetTestSignalAmplitude(p->GetValue(), mode) && ok;
    p = FindProperty(TSC_PROP_TESTSIGNAL_PERIOD, mode);
    ok = SetTestSignalFrequency(p->GetReciprocal(), mode) && ok;
    ok = SetTestSignalEnable(CachedBool(TSC_PROP_TESTSIGNAL_ENBL, mode), mode) && ok;
    p = FindProperty(TSC_PROP_PULSE_DUR, mode);
    ok = SetPulseDuration(p->GetValue(), mode) && ok;
    p = FindProperty(TSC_PROP_PULSE_AMP, mode);
    ok = SetPulseAmplitude(p->GetValue(), mode) && ok;
    p = FindProperty(TSC_PROP_OSCKILLER_METHOD, mode);
    ok = SetOscKillerMethod(p->GetValueAsUInt(), mode) && ok;
    ok = SetOscKillerEnable(CachedBool(TSC_PROP_OSCKILLER_ENBL, mode), mode) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::ApplyCurrentClampExtras()
{
    const UINT mode = TSC_MODE_ICLAMP;
    CProperty* p;
    bool ok = true;
    p = FindProperty(TSC_PROP_PIPETTE_LEVEL, mode);
    ok = SetPipetteOffset(p->GetValue(), mode) && ok;
    p = FindProperty(TSC_PROP_BUZZ_DUR, mode);
    ok = SetBuzzDuration(p->GetValue(), mode) && ok;
    ok = SetCapNeutEnable(CachedBool(TSC_PROP_CAPNEUT_ENBL, mode), mode) && ok;
    ok = SetBridgeEnable(CachedBool(TSC_PROP_BRIDGE_ENBL, mode), mode) && ok;
    ok = SetBridgeLock(CachedBool(TSC_PROP_BRIDGE_LOCK_ENBL, mode), mode) && ok;
    // Track drives the holding command: as with holding, off before its level, on after it.
    const BOOL trackOn = ToBOOL(CachedBool(TSC_PROP_TRACK_ENBL, mode));
    if (!trackOn)
        ok = SetTrackEnable(FALSE, mode) && ok;
    // The cache holds the amplifier's sign: SetTrackLevel negates again on channel 2.
    p = FindProperty(TSC_PROP_TRACK_LEVEL, mode);
    ok = SetTrackLevel(m_nChannel == 1 ? -p->GetValue() : p->GetValue(), mode) && ok;
    p = FindProperty(TSC_PROP_TRACK_SPEED, mode);
    ok = SetTrackSpeed(p->GetValue(), mode) && ok;
    if (trackOn)
        ok = SetTrackEnable(TRUE, mode) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::ApplyLoop()
{
    const UINT mode = TSC_MODE_DSEVC;
    double factor = 1.0;
    bool ok = GetLoopGainFactor(&factor, mode);
    // The cache holds factor / gain: this sends the same value again.
    ok = SetLoopGain(factor * FindProperty(TSC_PROP_LOOP_GAIN, mode)->GetReciprocal(), mode) && ok;
    ok = BuildLoopLagTable() && ok;
    ok = SetLoopLag(FindProperty(TSC_PROP_LOOP_LAG, mode)->GetValue(), mode) && ok;
    ok = SetDCRestoreEnable(CachedBool(TSC_PROP_LOOP_DCRESTORE_ENBL, mode), mode) && ok;
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::ApplySettings()
{
    bool caching = IsCacheEnabled();
    SetCacheEnable(false);

    // The holding DAC switch exists in ICLAMP only.
    bool ok = SetBoolOf(TSC_PROP_HOLDINGDAC_ENBL, TRUE, TSC_MODE_ICLAMP);
    ok = UpdateRanges(1.0) && ok;

    // The stored index comes from a file: anything outside the table is refused, never used.
    // The audio signal then goes out from the current-clamp side.
    UINT mode = TSC_MODE_ICLAMP;
    double index = FindProperty(TSC_PROP_MODE, TSC_MODE_ANY)->GetValue();
    if (!(index >= 0.0 && index < (double)kIndexCount))
        ok = SetError(TSC_ERROR_INVALID_MODE) && ok;
    else if (!IndexToMode((UINT)index, &mode))
        ok = false;
    else
        ok = SetMode(mode) && ok;
    ok = SetAudioSignal(FindProperty(TSC_PROP_AUDIO_SIGNAL, mode)->GetValueAsUInt(), mode) && ok;
    // Automatic switching is always off after a load; its settings still go out, so that the
    // amplifier holds what the driver reports.
    ok = SetAutoEnable(FALSE) && ok;
    static const int kAutoSettings[] = {TSC_PROP_AUTO_POLARITY, TSC_PROP_AUTO_SOURCE,
                                        TSC_PROP_AUTO_ICRETURN, TSC_PROP_AUTO_ICDELAY,
                                        TSC_PROP_AUTO_VCDELAY};
    for (int id : kAutoSettings) {
        CProperty* setting = Checked(id, TSC_MODE_ANY);
        ok = setting && ForceWrite(setting, m_nChannel) && ok;
    }

    ok = ApplyClampSide(TSC_MODE_ICLAMP) && ok;
    if (m_nChannel == 0)
        ok = ApplyClampSide(TSC_MODE_DSEVC) && ok;
    if (Offers(TSC_PROP_SAMPLE_PERIOD, TSC_MODE_DCC))
        ok = SetSamplePeriod(FindProperty(TSC_PROP_SAMPLE_PERIOD, TSC_MODE_DCC)->GetValue(),
                             TSC_MODE_DCC) && ok;
    ok = ApplyCurrentClampExtras() && ok;
    if (m_nChannel == 0)
        ok = ApplyLoop() && ok;

    SetCacheEnable(caching);
    return ToBOOL(ok);
}

BOOL CChannelPropertySet::Load(const char* prefix, const char* file)
{
    BOOL ok = TSC_LoadValues(*this, prefix, file, m_nChannel);
    return ApplySettings() && ok;
}

BOOL CChannelPropertySet::Save(const char* prefix, const char* file)
{
    BOOL present = FALSE;
    if (!IsHeadstagePresent(&present, FALSE))
        return FALSE;
    return present ? TSC_SaveValues(*this, prefix, file, m_nChannel) : TRUE;
}
