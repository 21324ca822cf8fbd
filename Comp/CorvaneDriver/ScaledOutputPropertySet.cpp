/*
 * Turns requests for one scaled output into property operations that carry an output digit chosen
 * from the mode and the state of both channels. A request looks its property up through Checked,
 * gets the digit from OutputDigit and passes both to the base class, which handles cache and
 * device. Gain and zero need more: a gain is split over two stages and changes the range of the
 * zero, and the zero's level and switch are kept in step. Init comes first; Load then reads the
 * stored values and ApplySettings sends them, after which the set counts as ready.
 */
#include "ScaledOutputPropertySet.h"

#include "ChannelPropertySet.h"
#include "ClampModes.h"
#include "SettingsStore.h"

#include <math.h>

namespace {

// Combined gain index 0-10 split into the pre-gain index (gains 1, 10) and post-gain index
// (gains 1, 2, 5, ... 200): 1 2 5 | 10 20 50 100 200 500 1000 2000.
const UINT kPreGainIndex[11] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
// Both tables are indexed by the position in the combined list. Position 4, a gain of 20, gives
// pre-gain entry 1 (10) and post-gain entry 1 (2); position 9 gives 10 times 100. From 10 upwards
// the pre-gain stays at 10.
const UINT kPostGainIndex[11] = {0, 1, 2, 0, 1, 2, 3, 4, 5, 6, 7};

// Low-pass type 1 has the cut-offs of type 0 times 1.5, except the two 100000 entries.
struct LowpassType1 {
    double values[CScaledOutputPropertySet::LPF_LIST_LENGTH];
    LowpassType1()
    {
        // The first and the last entry are copied unscaled; the 57 between them are multiplied, so
        // a cut-off of 1000 would become 1500.
        const int last = CScaledOutputPropertySet::LPF_LIST_LENGTH - 1;
        for (int i = 0; i <= last; ++i)
            values[i] = i == 0 || i == last ? TSC_LowpassCutoffs[i] : TSC_LowpassCutoffs[i] * 1.5;
    }
};

bool Equal(double a, double b)
{
    // The tolerance is absolute, the same for small offsets and for large gains.
    return fabs(a - b) < CProperty::kEpsilon;
}

}  // namespace

// The type 1 list is computed from this table by index, and SelectLPFList announces the same count
// for either list. A shorter table would be read past its end.
static_assert(sizeof TSC_LowpassCutoffs / sizeof TSC_LowpassCutoffs[0] ==
                  CScaledOutputPropertySet::LPF_LIST_LENGTH,
              "one low-pass list length");

const double* CScaledOutputPropertySet::LowpassList(UINT type)
{
    // Built on first use and static, so the returned pointer stays valid for the rest of the run.
    static const LowpassType1 type1;
    switch (type) {
    case 0:
        return TSC_LowpassCutoffs;
    case 1:
        return type1.values;
    default:
        return NULL;
    }
}

CScaledOutputPropertySet::CScaledOutputPropertySet() = default;

BOOL CScaledOutputPropertySet::Init(CAmplifierDevice* device, int output,
                                    CChannelPropertySet* channel1, CChannelPropertySet* channel2)
{
    SetDevice(device);
    m_nOutput = output;
    m_pChannel1 = channel1;
    m_pChannel2 = channel2;
    if (!InitProperties(TSC_ScaledOutputPropertyTable, TSC_SCALED_OUTPUT_PROPERTY_COUNT))
        return FALSE;
    // Rules are built only once the properties are in place; a failed table leaves the set without
    // them.
    BuildRules(output);
    return TRUE;
}

BOOL CScaledOutputPropertySet::Load(const char* prefix, const char* file)
{
    BOOL ok = TSC_LoadValues(*this, prefix, file, m_nOutput);
    // ApplySettings is called even when loading reported a failure, so the output still receives
    // what the cache holds. Either failure makes the result FALSE.
    return ApplySettings() && ok;
}

BOOL CScaledOutputPropertySet::Save(const char* prefix, const char* file)
{
    return TSC_SaveValues(*this, prefix, file, m_nOutput);
}

/* ---- Output digit ---------------------------------------------------------------------------- */

bool CScaledOutputPropertySet::InVoltageClamp(CChannelPropertySet* channel)
{
    UINT mode;
    // A missing channel set or a failed mode read counts as not in voltage clamp, so the digit
    // falls back to the plain output number.
    return channel != NULL && channel->GetMode(&mode) && TSC_IsVoltageClampMode(mode);
}

int CScaledOutputPropertySet::OutputDigit(UINT mode)
{
    // DSEVC and TEVC settle the question by themselves. Any other valid mode asks the channels,
    // and one in voltage clamp is enough: output 1 then gets digit 3 instead of 1. The answer
    // depends on the channels at the time of the call, so the digit is worked out anew and not
    // stored.
    bool voltageClamp;
    if (mode == TSC_MODE_DSEVC || mode == TSC_MODE_TEVC)
        voltageClamp = true;
    else if (mode < TSC_MODE_COUNT)
        voltageClamp = InVoltageClamp(m_pChannel1) || InVoltageClamp(m_pChannel2);
    else
        voltageClamp = false;
    return m_nOutput + (voltageClamp ? 2 : 0);
}

/* ---- Plain values ---------------------------------------------------------------------------- */

BOOL CScaledOutputPropertySet::SetDoubleOf(int id, double v, UINT mode)
{
    CProperty* p = Checked(id, mode);
    // The digit is computed only after the property was found, so a refused request does not ask
    // the channels for their modes.
    return p && SetDouble(p, OutputDigit(mode), v);
}

BOOL CScaledOutputPropertySet::GetDoubleOf(int id, double* v, UINT mode)
{
    if (v == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(id, mode);
    return p && GetDouble(p, OutputDigit(mode), v);
}

BOOL CScaledOutputPropertySet::GetTableOf(int id, double* list, UINT* count, UINT mode)
{
    CProperty* p = Checked(id, mode);
    return p && GetValueTable(p, list, count, false);
}

BOOL CScaledOutputPropertySet::SetSignal(UINT signal, UINT mode)
{
    CProperty* p = Checked(TSC_PROP_SIGNAL, mode);
    return p && SetChoice(p, OutputDigit(mode), signal);
}

BOOL CScaledOutputPropertySet::GetSignal(UINT* signal, UINT mode)
{
    if (signal == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_SIGNAL, mode);
    return p && GetChoice(p, OutputDigit(mode), signal);
}

/* ---- Gain ------------------------------------------------------------------------------------ */

bool CScaledOutputPropertySet::SetGainStage(int id, UINT index, UINT mode)
{
    CProperty* p = Checked(id, mode);
    // A table side sends the list position of the value: the index itself.
    return p && SetDouble(p, OutputDigit(mode), p->ListValue(index));
}

BOOL CScaledOutputPropertySet::SetGain(double gain, UINT mode)
{
    CProperty* combined = Checked(TSC_PROP_SIGNAL_GAINCOMBINED, mode);
    if (combined == NULL)
        return FALSE;
    // Tested before the comparison and the search, for which NaN has no meaningful nearest entry.
    if (!isfinite(gain))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    // A gain equal to the cached one leaves here, before the stages and the zero range, which the
    // earlier call already set.
    if (MayUseCache(combined) && Equal(combined->GetValue(), gain))
        return TRUE;
    const int i = combined->NearestIndex(gain);
    // Guards the two split tables: a combined list longer than 11 entries, or no nearest entry,
    // must not index them.
    if (i < 0 || i >= (int)(sizeof kPreGainIndex / sizeof kPreGainIndex[0]))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    CProperty* pre = FindProperty(TSC_PROP_SIGNAL_GAINPRE, mode);
    // Read now because the next call overwrites the cached pre-gain, and a failing second stage
    // needs the old value.
    const double preBefore = pre != NULL ? pre->GetValue() : 0.0;
    if (!SetGainStage(TSC_PROP_SIGNAL_GAINPRE, kPreGainIndex[i], mode))
        return FALSE;
    if (!SetGainStage(TSC_PROP_SIGNAL_GAINPOST, kPostGainIndex[i], mode)) {
        // The new pre-gain with the old post-gain is a gain nobody asked for: put it back.
        const int error = GetLastError();
        // This call may set an error of its own, so the code of the failed post-gain is kept aside
        // and put back afterwards.
        SetDouble(pre, OutputDigit(mode), preBefore);
        SetError(error);
        return FALSE;
    }
    combined->SetValue(gain);

    // The zero's range narrows with the gain; its device codes stay.
    CProperty* zero = Checked(TSC_PROP_SIGNAL_ZERO_LEVEL, mode);
    if (zero == NULL)
        return FALSE;
    TSC_Range range;
    // The whole range is fetched first so that only the two limits change. A gain of 5 gives -3 to
    // 3, a gain of 10 gives -0.3 to 0.3.
    zero->GetRange(&range);
    range.dMax = gain < 10.0 ? 3.0 : 0.3;
    range.dMin = -range.dMax;
    return zero->SetRange(&range);
}

BOOL CScaledOutputPropertySet::GetGain(double* gain, UINT mode)
{
    if (gain == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* combined = Checked(TSC_PROP_SIGNAL_GAINCOMBINED, mode);
    double pre, post;
    // The combined gain is not read as such; it is the product of the stages, 10 times 5 giving
    // 50. If either read fails, neither the cache nor the caller's variable changes.
    if (!combined || !GetDoubleOf(TSC_PROP_SIGNAL_GAINPRE, &pre, mode) ||
        !GetDoubleOf(TSC_PROP_SIGNAL_GAINPOST, &post, mode))
        return FALSE;
    combined->SetValue(pre * post);
    *gain = pre * post;
    return TRUE;
}

BOOL CScaledOutputPropertySet::GetGainTable(double* list, UINT* count, UINT mode)
{
    return GetTableOf(TSC_PROP_SIGNAL_GAINCOMBINED, list, count, mode);
}

/* ---- Filters --------------------------------------------------------------------------------- */

BOOL CScaledOutputPropertySet::SetLPFType(UINT type, UINT mode)
{
    CProperty* p = Checked(TSC_PROP_SIGNAL_LPFTYPE, mode);
    return p && SetChoice(p, OutputDigit(mode), type);
}

BOOL CScaledOutputPropertySet::GetLPFType(UINT* type, UINT mode)
{
    if (type == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_SIGNAL_LPFTYPE, mode);
    // The caller's type is filled in before the list is chosen, so it may hold a value even when
    // the result is FALSE.
    return p && GetChoice(p, OutputDigit(mode), type) && SelectLPFList(*type, mode);
}

BOOL CScaledOutputPropertySet::SelectLPFList(UINT type, UINT mode)
{
    const double* list = LowpassList(type);
    // Checked before the property is touched, so an unknown type leaves list and count as a
    // matching pair.
    if (list == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_SIGNAL_LPF, mode);
    if (p == NULL)
        return FALSE;
    p->SetValueList(list);
    p->SetValueCount(LPF_LIST_LENGTH);
    return TRUE;
}

BOOL CScaledOutputPropertySet::SetLPF(double cutoff, UINT mode)
{
    return SetDoubleOf(TSC_PROP_SIGNAL_LPF, cutoff, mode);
}

BOOL CScaledOutputPropertySet::GetLPF(double* cutoff, UINT mode)
{
    return GetDoubleOf(TSC_PROP_SIGNAL_LPF, cutoff, mode);
}

BOOL CScaledOutputPropertySet::GetLPFTable(double* list, UINT* count, UINT mode)
{
    return GetTableOf(TSC_PROP_SIGNAL_LPF, list, count, mode);
}

BOOL CScaledOutputPropertySet::SetHPF(double cutoff, UINT mode)
{
    return SetDoubleOf(TSC_PROP_SIGNAL_HPF, cutoff, mode);
}

BOOL CScaledOutputPropertySet::GetHPF(double* cutoff, UINT mode)
{
    return GetDoubleOf(TSC_PROP_SIGNAL_HPF, cutoff, mode);
}

BOOL CScaledOutputPropertySet::GetHPFTable(double* list, UINT* count, UINT mode)
{
    return GetTableOf(TSC_PROP_SIGNAL_HPF, list, count, mode);
}

/* ---- Zero ------------------------------------------------------------------------------------ */

BOOL CScaledOutputPropertySet::AutoZero(UINT mode)
{
    CProperty* action = Checked(TSC_PROP_SIGNAL_ZERO_AUTO, mode);
    if (!action || !Trigger(action, OutputDigit(mode)))
        return FALSE;
    CProperty* level = Checked(TSC_PROP_SIGNAL_ZERO_LEVEL, mode);
    // The amplifier has just changed the level itself, so the cached one is out of date and a
    // forced read is needed. It precedes the switch because switching on sends the cached level
    // and would otherwise overwrite the offset just found.
    bool ok = level && ForceRead(level, OutputDigit(mode));
    return SetZeroEnable(TRUE, mode) && ok;
}

BOOL CScaledOutputPropertySet::SetZeroEnable(BOOL enable, UINT mode)
{
    CProperty* flag = Checked(TSC_PROP_SIGNAL_ZERO_ENBL, mode);
    // Both properties must be available before either is changed, so the switch cannot move
    // without its level.
    CProperty* level = flag ? Checked(TSC_PROP_SIGNAL_ZERO_LEVEL, mode) : NULL;
    return level && SetSwitchWithLevel(flag, level, OutputDigit(mode), enable != FALSE);
}

BOOL CScaledOutputPropertySet::GetZeroEnable(BOOL* enable, UINT mode)
{
    if (enable == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_SIGNAL_ZERO_ENBL, mode);
    BYTE b;
    if (!p || !GetBool(p, OutputDigit(mode), &b))
        return FALSE;
    *enable = b ? TRUE : FALSE;
    return TRUE;
}

BOOL CScaledOutputPropertySet::SetZeroLevel(double level, UINT mode)
{
    return SetDoubleOf(TSC_PROP_SIGNAL_ZERO_LEVEL, level, mode);
}

BOOL CScaledOutputPropertySet::GetZeroLevel(double* level, UINT mode)
{
    return GetDoubleOf(TSC_PROP_SIGNAL_ZERO_LEVEL, level, mode);
}

BOOL CScaledOutputPropertySet::GetZeroRange(TSC_Range* range, UINT mode)
{
    if (range == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    CProperty* p = Checked(TSC_PROP_SIGNAL_ZERO_LEVEL, mode);
    // These are the limits SetGain set last for this side, so they depend on the gain.
    return p && p->GetRange(range);
}

BOOL CScaledOutputPropertySet::SetZero(BOOL enable, double level, UINT mode)
{
    CProperty* flag = Checked(TSC_PROP_SIGNAL_ZERO_ENBL, mode);
    CProperty* zero = flag ? Checked(TSC_PROP_SIGNAL_ZERO_LEVEL, mode) : NULL;
    if (zero == NULL)
        return FALSE;
    // Refused before the switch is touched, so a bad level leaves both properties unchanged.
    if (!isfinite(level))
        return SetError(TSC_ERROR_OUT_OF_RANGE);
    const int digit = OutputDigit(mode);
    // Taken before SetBool changes the flag; a refused write needs all three values to go back.
    const double wasOn = flag->GetValue();
    const double wasLevel = zero->GetValue();
    const bool wasLive = zero->IsLive();
    bool ok = SetBool(flag, digit, enable ? 1 : 0);
    const double sent = enable ? level : 0.0;
    // While zero is off the amplifier holds offset 0, whatever level is cached.
    const double held = wasLive ? wasLevel : 0.0;
    // Compares offsets at the amplifier, not cached levels. With zero off and 0.2 cached,
    // switching on at 0.2 compares 0 with 0.2 and writes, though the level is unchanged. Staying
    // off with a new level compares 0 with 0 and only updates the cache.
    if (MayUseCache(zero) && Equal(held, sent)) {
        // The amplifier holds that offset already. The level still follows the switch, so
        // that later level changes reach the amplifier exactly while zero is on.
        zero->SetValue(level);
        zero->SetLiveFlag(enable != FALSE);
        return ok;
    }
    // ForceWrite is handed no value, so the offset to send has to be in the property first, and
    // the property has to be live.
    zero->SetLiveFlag(true);
    zero->SetValue(sent);
    if (!ForceWrite(zero, digit)) {
        // Refused: the amplifier keeps its offset, and switch and level go on reporting it.
        flag->SetValue(wasOn);
        zero->SetValue(wasLevel);
        zero->SetLiveFlag(wasLive);
        return FALSE;
    }
    // Replaces the 0 sent for switching off by the level asked for, so a later switch-on has it at
    // hand.
    zero->SetValue(level);
    zero->SetLiveFlag(enable != FALSE);
    return ok;
}

/* ---- Settings -------------------------------------------------------------------------------- */

BOOL CScaledOutputPropertySet::ApplySettings()
{
    const bool caching = IsCacheEnabled();
    // With the cache on, a value equal to the cached one could be skipped, and here the values
    // come from the cache itself. Turning it off makes them go out.
    SetCacheEnable(false);
    // While the settings are on their way, SaveCurrent and SaveEntry of the output's memory keep
    // nothing, so a half-applied state is not remembered.
    m_bReady = FALSE;
    BOOL ok = TRUE;
    // One mode stands for each side; FindProperty uses it to pick the current-clamp or the
    // voltage-clamp properties.
    for (UINT mode : {(UINT)TSC_MODE_ICLAMP, (UINT)TSC_MODE_DSEVC}) {
        auto cached = [this, mode](int id) { return FindProperty(id, mode)->GetValue(); };
        auto cachedChoice = [this, mode](int id) { return FindProperty(id, mode)->GetValueAsUInt(); };
        // A stored signal outside the signal table is refused as the export refuses it, and
        // the output gets the default signal.
        CProperty* signal = FindProperty(TSC_PROP_SIGNAL, mode);
        // Tested on the stored double, before the conversion to unsigned, and written as a negated
        // range so that NaN fails it as well as -1 or TSC_SIGNAL_COUNT.
        if (!(signal->GetValue() >= 0.0 && signal->GetValue() < TSC_SIGNAL_COUNT)) {
            signal->SetValue(signal->GetDefault());
            // SetError yields false, so the result reports the bad value although the default
            // signal goes out next.
            ok = SetError(TSC_ERROR_INVALID_SIGNAL) && ok;
        }
        ok = SetSignal(cachedChoice(TSC_PROP_SIGNAL), mode) && ok;
        // The gain precedes the zero level because it sets the range that level belongs to. As
        // elsewhere, the call comes before && ok, so one refusal does not hold back the remaining
        // settings.
        ok = SetGain(cached(TSC_PROP_SIGNAL_GAINCOMBINED), mode) && ok;
        ok = SetLPFType(cachedChoice(TSC_PROP_SIGNAL_LPFTYPE), mode) && ok;
        ok = SetLPF(cached(TSC_PROP_SIGNAL_LPF), mode) && ok;
        ok = SetHPF(cached(TSC_PROP_SIGNAL_HPF), mode) && ok;
        ok = SetZeroLevel(cached(TSC_PROP_SIGNAL_ZERO_LEVEL), mode) && ok;
        ok = SetZeroEnable(FindProperty(TSC_PROP_SIGNAL_ZERO_ENBL, mode)->GetValueAsBool(), mode) && ok;
    }
    // There is no early return above, so the caching state comes back, and the set becomes ready,
    // even after failures.
    SetCacheEnable(caching);
    m_bReady = TRUE;
    return ok;
}
