// The handle's operations on signals: the scaled-output signal change with its cache, the
// signal table and scale factors that follow from the headstages, and the meters.
#include "AmplifierHandle.h"

#include <string.h>

namespace {

// The machine epsilon of double. A feedback resistance at or below it counts as zero in
// GetSignalScaleFactor.
const double kEpsilon = 2.220446049250313e-16;

// Signals of the amplifier that the handle treats specially.
enum
{
    // The numbers 8 and 9 have two meanings: in the scaled-output table they belong to channel 2,
    // while on the meters 9 stands for channel 1's current.
    SIGNAL_HS2_POTENTIAL = 8,    // a resistance on the meters
    SIGNAL_HS2_CURRENT = 9,      // channel 1's current on the meters
    SIGNAL_HS2_POTENTIAL_X01 = 10,
    SIGNAL_HS2_CURRENT_X01 = 11,
    SIGNAL_AUX1 = 14,
    SIGNAL_AUX2 = 15,
    METER_RESISTANCE_1 = 18,
    METER_CURRENT_2 = 19
};

}  // namespace

// False both when the headstage is absent and when the query fails, so a caller cannot tell the
// two apart here.
bool CAmplifierHandle::IsPresent(UINT channel, bool aux)
{
    BOOL present = FALSE;
    return IsHeadstagePresent(&present, channel, aux) && present;
}

/* ---- Scaled outputs ----------------------------------------------------------------------- */

BOOL CAmplifierHandle::SetScaledOutputSignal(UINT signal, UINT output, UINT mode)
{
    if (OutputSet(output) == NULL || !CheckModeAndSignal(mode, signal))
        return FALSE;
    // The old signal must be read before the new one is set, because the output's present settings
    // are filed in the cache under it. Going from signal 0 to 2 saves entry 0, sets signal 2 and
    // then applies entry 2.
    UINT oldSignal = 0;
    BOOL ok = GetScaledOutputSignal(&oldSignal, output, mode);
    // The cache indexes by signal: one the amplifier could not have reported is not stored.
    if (ok && oldSignal >= TSC_SIGNAL_COUNT)
        ok = SetError(TSC_ERROR_INVALID_SIGNAL);
    // Skipped when the old signal is unknown, since the settings would be filed under the wrong
    // entry.
    if (ok)
        ok = OnCache(output, &CScaledOutputCache::SaveEntry, oldSignal, mode);
    // The call stands before "&& ok" so that it runs even after a failed step; the failure still
    // reaches the result.
    ok = OnOutput(output, mode, &CScaledOutputPropertySet::SetSignal, signal) && ok;
    ok = OnCache(output, &CScaledOutputCache::ApplyEntry, signal, mode) && ok;
    return ok;
}

// Marks the signals that can be chosen with the present headstages and modes. It clears the whole
// table, adds each present headstage's signals, then corrects for channel 2's mode. The table must
// hold TSC_SIGNAL_COUNT entries; the last two arguments are ignored.
BOOL CAmplifierHandle::GetScaledOutputSignalTable(TSC_SignalInfo* table, UINT, UINT)
{
    if (table == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    static const int kChannel1[] = {0, 1, 2, 3, 12, 13};
    static const int kChannel2[] = {6, 7, 8, 9, 12, 13};

    for (UINT signal = 0; signal < TSC_SIGNAL_COUNT; ++signal)
        table[signal].bAvailable = FALSE;
    BOOL present[CHANNEL_COUNT] = {FALSE, FALSE};
    BOOL aux[CHANNEL_COUNT] = {FALSE, FALSE};
    BOOL ok = TRUE;
    for (UINT channel = 0; channel < CHANNEL_COUNT; ++channel) {
        // All four queries run whatever fails, so the table is filled in even when the result is
        // FALSE.
        ok = IsHeadstagePresent(&present[channel], channel, FALSE) && ok;
        ok = IsHeadstagePresent(&aux[channel], channel, TRUE) && ok;
    }
    if (present[0]) {
        for (int signal : kChannel1)
            table[signal].bAvailable = TRUE;
    }
    if (present[1]) {
        for (int signal : kChannel2)
            table[signal].bAvailable = TRUE;
    }
    if (aux[0])
        table[SIGNAL_AUX1].bAvailable = TRUE;
    if (aux[1])
        table[SIGNAL_AUX2].bAvailable = TRUE;

    UINT mode1 = TSC_MODE_IZERO, mode2 = TSC_MODE_IZERO;
    ok = GetMode(0, &mode1) && ok;
    ok = GetMode(1, &mode2) && ok;
    // Channel 2's high-voltage modes bring its 0.1x signals instead of its current.
    if (present[0] && present[1] && mode2 == TSC_MODE_TEVC) {
        // This mode needs both headstages. With only channel 2's present, signal 9 stays available
        // and 10 and 11 stay off.
        table[SIGNAL_HS2_CURRENT].bAvailable = FALSE;
        table[SIGNAL_HS2_POTENTIAL_X01].bAvailable = TRUE;
        table[SIGNAL_HS2_CURRENT_X01].bAvailable = TRUE;
    }
    if (present[1] && mode2 == TSC_MODE_HVIC) {
        table[SIGNAL_HS2_POTENTIAL_X01].bAvailable = TRUE;
        table[SIGNAL_HS2_CURRENT_X01].bAvailable = TRUE;
    }
    // Must follow the kChannel2 loop, which switches this signal on.
    if (mode2 == TSC_MODE_HVIC)
        table[SIGNAL_HS2_CURRENT].bAvailable = FALSE;
    return ok;
}

BOOL CAmplifierHandle::GetScaledOutputCacheSettings(TSC_ScaledOutputCacheEntry* entry, UINT signal,
                                                    UINT output, UINT mode)
{
    if (entry == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    if (OutputSet(output) == NULL || !CheckModeAndSignal(mode, signal))
        return FALSE;
    // The output indexes m_caches, so it has to pass the check above first. The entry comes from
    // the cache alone, without reading the output's current settings.
    m_caches[output].GetEntry(entry, signal, mode);
    return TRUE;
}

// The factor depends on the signal's group: some are fixed, some are the feedback resistance of
// the channel's headstage, and signal 8 also depends on channel 2's mode.
BOOL CAmplifierHandle::GetSignalScaleFactor(double* scale, UINT signal)
{
    if (scale == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    BOOL present1 = FALSE, present2 = FALSE;
    BOOL ok = IsHeadstagePresent(&present1, 0, FALSE);
    ok = IsHeadstagePresent(&present2, 1, FALSE) && ok;
    // Without a main headstage on either channel the factor is 0, and the mode is not asked.
    if (!present1 && !present2) {
        *scale = 0.0;
        return TRUE;
    }
    UINT mode2 = TSC_MODE_IZERO;
    ok = GetMode(1, &mode2) && ok;
    bool highVoltage = mode2 == TSC_MODE_HVIC || mode2 == TSC_MODE_TEVC;
    if (signal >= TSC_SIGNAL_COUNT) {
        *scale = 0.0;
        return SetError(TSC_ERROR_INVALID_SIGNAL);
    }

    double rf = 0.0;
    switch (signal) {
    case 0: case 1: case 3:
        ok = GetRf(&rf, 0, FALSE) && ok;
        *scale = rf;
        return ok;
    case 2:
        *scale = present1 ? 10.0 : 0.0;
        return TRUE;
    case 6: case 7: case 9:
        ok = GetRf(&rf, 1, FALSE) && ok;
        *scale = rf;
        return ok;
    // For example, with headstage 2 present the factor is 1 in the two high-voltage modes and 10
    // in the others.
    case SIGNAL_HS2_POTENTIAL:
        *scale = present2 ? (highVoltage ? 1.0 : 10.0) : 0.0;
        return TRUE;
    case SIGNAL_HS2_POTENTIAL_X01:
        *scale = present2 ? 0.1 : 0.0;
        return TRUE;
    // A tenth of the factor of signal 9: a resistance of 0.5 gives 0.05.
    case SIGNAL_HS2_CURRENT_X01:
        ok = GetRf(&rf, 1, FALSE) && ok;
        *scale = rf / 10.0;
        return ok;
    case 12:
        *scale = 1.0 / 0.02;
        return TRUE;
    case 13:
        *scale = 10.0;
        return TRUE;
    case SIGNAL_AUX1:
    case SIGNAL_AUX2: {
        UINT channel = signal == SIGNAL_AUX1 ? 0 : 1;
        UINT type = CChannelPropertySet::HEADSTAGE_NONE;
        ok = GetHeadstageType(&type, channel, TRUE);
        if (!ok)
            return FALSE;
        // Types 0 to 3 have a fixed factor; types 4 and 5 scale with their resistance, so 0.5
        // gives 5.
        if (type <= 3) {
            *scale = 10.0;
        } else if (type == 4 || type == 5) {
            ok = GetRf(&rf, channel, TRUE);
            *scale = rf > kEpsilon ? rf * 10.0 : 0.0;
        } else if (type == CChannelPropertySet::HEADSTAGE_NONE) {
            *scale = 0.0;
        } else {
            return SetError(TSC_ERROR_INVALID_HEADSTAGE);
        }
        return ok;
    }
    default:   // 4, 5, 16 and 17: the signal is its own unit
        *scale = 1.0;
        return TRUE;
    }
}

/* ---- Meters ------------------------------------------------------------------------------- */

bool CAmplifierHandle::IsMeterSignalAllowed(UINT signal, UINT mode)
{
    // Only answers the question; SetMeterSignal turns a refusal into the error code.
    if (mode == TSC_MODE_IZERO && CSystemPropertySet::IsResistanceSignal(signal))
        return false;
    // A channel's current cannot be metered while its track drives the holding command.
    if (signal == SIGNAL_HS2_CURRENT || signal == METER_CURRENT_2) {
        // Signal 9 is looked up on channel 0 and signal 19 on channel 1.
        UINT channel = signal == SIGNAL_HS2_CURRENT ? 0 : 1;
        CChannelPropertySet* set = ChannelSet(channel, mode);
        BOOL track = FALSE;
        // The signal is refused only when the track is known to be on: a missing property set or a
        // failed query lets it through.
        if (set != NULL && set->GetTrackEnable(&track, mode) && track)
            return false;
    }
    return true;
}

BOOL CAmplifierHandle::SetMeterSignal(UINT meter, UINT signal, UINT mode)
{
    // Tested first, so a refused signal never reaches the system set.
    if (!IsMeterSignalAllowed(signal, mode))
        return SetError(TSC_ERROR_INVALID_METER);
    return Run(&m_system, &CSystemPropertySet::SetMeterSignal, meter, signal);
}

// Collects presence, resistance and mode of both channels into one state, which the system set
// receives together with the caller's buffer. A failed query does not stop the acquisition, but
// makes the result FALSE.
BOOL CAmplifierHandle::AcquireMeterData(TSC_MeterData* data)
{
    if (data == NULL)
        return SetError(TSC_ERROR_INVALID_PARAMETER);
    TSC_HeadstageState state;
    memset(&state, 0, sizeof(state));
    BOOL ok = TRUE;
    for (UINT channel = 0; channel < CHANNEL_COUNT; ++channel) {
        BOOL present = FALSE;
        ok = IsHeadstagePresent(&present, channel, FALSE) && ok;
        state.bPresent[channel] = present ? 1 : 0;
        // An absent headstage keeps the resistance 0 from the memset above.
        if (present)
            ok = GetRf(&state.dRf[channel], channel, FALSE) && ok;
        UINT mode = TSC_MODE_IZERO;
        ok = GetMode(channel, &mode) && ok;
        state.nMode[channel] = (int)mode;
    }
    // Kept before the acquisition runs: if that succeeds after a failed query, the query's error
    // is put back. If the acquisition fails, its own error stands.
    int code = m_nLastError;
    BOOL acquired = Run(&m_system, &CSystemPropertySet::AcquireMeterData, data, &state);
    if (acquired && !ok)
        SetError(code);
    return ok && acquired;
}
