// The controller's operations beyond the forwarded driver functions: headstages, mode families,
// oscillations and the units of scale factors and currents.
#include "controller/QM417Controller.h"

namespace {

bool IsCurrentPassingType(int type)
{
    return type >= HEADSTAGE_PH4_FIRST && type <= HEADSTAGE_PH4_LAST;
}

}  // namespace

// Both channels are queried even if the first query fails, so *pbPresent can be TRUE while the
// return value is FALSE.
BOOL CQM417Controller::IsAnyHeadstagePresent(BOOL* pbPresent, BOOL bAux)
{
    BOOL first = FALSE;
    BOOL second = FALSE;
    BOOL ok = IsHeadstagePresent(&first, 0, bAux);
    ok = IsHeadstagePresent(&second, 1, bAux) && ok;
    *pbPresent = first || second;
    return ok;
}

// Reads the type and compares it with the one remembered for this channel and headstage kind; a
// difference is stored and announced through Changed. *pnType is written for channels 0 and 1 even
// when the driver call fails.
BOOL CQM417Controller::ReadHeadstageType(int* pnType, UINT uChannel, BOOL bAux)
{
    // Stops here because the remembered types are indexed by channel; *pnType stays untouched.
    if (uChannel > 1) {
        UINT ignored = HEADSTAGE_NONE;
        return GetHeadstageType(&ignored, uChannel, bAux);  // the driver's refusal
    }
    int& remembered = bAux ? m_nAuxHeadstageType[uChannel] : m_nHeadstageType[uChannel];
    // A read that writes nothing reports the remembered type, not a change.
    UINT type = (UINT)remembered;
    BOOL ok = GetHeadstageType(&type, uChannel, bAux);
    *pnType = (int)type;
    if ((int)type != remembered) {
        // Stored before Changed is called, so a read made from within that call finds no
        // difference and does not announce it again.
        remembered = (int)type;
        Changed(HINT_HEADSTAGE_TYPE, HINT_CHANNEL_BOTH, HINT_MODE_ALL, (int)uChannel);
    }
    return ok;
}

// Runs read with the driver's cache off. The read goes ahead even if switching off failed, and the
// cache is switched on again whatever read returned; the result is TRUE only if all three steps
// succeeded.
template <typename Read>
BOOL CQM417Controller::ReadFromAmplifier(Read read)
{
    BOOL ok = SetCacheEnable(FALSE);
    ok = read() && ok;
    ok = SetCacheEnable(TRUE) && ok;
    return ok;
}

BOOL CQM417Controller::RefreshHeadstageType(int* pnType, UINT uChannel, BOOL bAux)
{
    // Cleared first, so that an error left by an earlier call is not taken for one of this read.
    m_nLastError = 0;
    return ReadFromAmplifier([&] { return ReadHeadstageType(pnType, uChannel, bAux); });
}

// Category 0 covers the adapter cable, the current-passing types and no headstage at all; category
// 1 is the RB4 range. Other types return FALSE and leave *pnCategory as it was.
BOOL CQM417Controller::GetHeadstageCategory(int* pnCategory, UINT uChannel, BOOL bAux)
{
    UINT type = HEADSTAGE_NONE;
    if (!GetHeadstageType(&type, uChannel, bAux))
        return FALSE;
    if (type == HEADSTAGE_ADAPTER_CABLE || IsCurrentPassingType((int)type) || type == HEADSTAGE_NONE)
        *pnCategory = 0;
    else if (type >= HEADSTAGE_RB4_FIRST && type <= HEADSTAGE_RB4_LAST)
        *pnCategory = 1;
    else
        return FALSE;
    return TRUE;
}

// *puMode goes in as any mode of the wanted family, current clamp or voltage clamp, and comes out
// as the channel's present mode if that is in the same family. On FALSE it keeps the caller's
// value.
BOOL CQM417Controller::GetModeInFamily(UINT uChannel, UINT* puMode)
{
    BOOL currentClamp = IsCurrentClampMode(*puMode);
    if (!currentClamp && !IsVoltageClampMode(*puMode))
        return FALSE;
    UINT mode = 0;
    if (!GetMode(uChannel, &mode))
        return FALSE;
    if (currentClamp ? !IsCurrentClampMode(mode) : !IsVoltageClampMode(mode))
        return FALSE;
    *puMode = mode;
    return TRUE;
}

// Only channel index 1 can be tied to the other one, while its mode is HVIC or TEVC.
BOOL CQM417Controller::IsChannelStandalone(UINT uChannel)
{
    if (uChannel != 1)
        return TRUE;
    UINT mode = 0;
    GetMode(1, &mode);
    return mode != TSC_MODE_HVIC && mode != TSC_MODE_TEVC;
}

BOOL CQM417Controller::HandleOscillation(UINT uChannel, UINT uMode)
{
    // Starting from a value that matches neither method keeps a query that wrote nothing from
    // being taken for method 0, which would switch neutralization off.
    const UINT kUnknownMethod = (UINT)-1;
    UINT method = kUnknownMethod;
    BOOL ok = GetOscKillerMethod(&method, uChannel, uMode);
    if (IsCurrentClampMode(uMode)) {
        if (method == 0) {
            ok = SetCapNeutEnable(FALSE, uChannel, uMode) && ok;
            Notify(HINT_CAPNEUT_KILLED, (int)uChannel, (int)uMode);
        } else if (method == 1) {
            double level = 0.0;
            // The level itself is dropped: listeners are told only the channel and mode.
            ok = ReadFromAmplifier([&] { return GetCapNeutLevel(&level, uChannel, uMode); }) && ok;
            Notify(HINT_CAPNEUT_LEVEL_REREAD, (int)uChannel, (int)uMode);
        }
    } else if (IsVoltageClampMode(uMode)) {
        double gain = 0.0;
        ok = ReadFromAmplifier([&] { return GetLoopGain(&gain, uChannel, uMode); }) && ok;
        Notify(HINT_LOOP_GAIN_REREAD, (int)uChannel, (int)uMode);
    }
    return ok;
}

BOOL CQM417Controller::GetScaleFactorUnits(double* pdScale, int* pnUnits, double dScaleFactor,
                                           UINT uSignal)
{
    // Signals 14 and 15 carry what the auxiliary headstage measures: a current from an RB-4.
    static const bool kCurrentSignal[16] = {true,  true, false, true,  false, false, true, true,
                                            false, true, false, true,  false, false, false, false};
    bool current;
    if (uSignal < 14) {
        current = kCurrentSignal[uSignal];
    } else if (uSignal < 16) {
        int category = 0;
        // If the category cannot be read it stays 0, and the signal is treated as a voltage.
        GetHeadstageCategory(&category, uSignal - 14, TRUE);
        current = category == 1;
    } else if (uSignal < TSC_SIGNAL_COUNT) {
        current = false;
    } else {
        return FALSE;
    }

    // Tested after the signal, so an unknown signal is refused even with a factor of 0.
    if (dScaleFactor == 0.0) {
        *pdScale = 0.0;
        *pnUnits = SCALE_NOT_AVAILABLE;
        return TRUE;
    }
    if (!current) {
        *pdScale = dScaleFactor;
        *pnUnits = SCALE_MV_PER_MV;
        return TRUE;
    }
    // Volts per ampere, shown per the largest current unit that keeps the number at least 0.01.
    struct CurrentUnit
    {
        double threshold;
        double multiplier;
        int units;
    };
    // Ordered from the highest threshold down, since the first match wins. 5e8 V/A misses 1e10,
    // passes 1e7 and becomes 0.5 V/nA; a factor below 10 stays in V/A.
    static const CurrentUnit kUnits[] = {
        {1e10, 1e-12, SCALE_V_PER_PA},
        {1e7, 1e-9, SCALE_V_PER_NA},
        {1e4, 1e-6, SCALE_V_PER_UA},
        {10, 1e-3, SCALE_V_PER_MA},
    };
    *pdScale = dScaleFactor;
    *pnUnits = SCALE_V_PER_A;
    for (const CurrentUnit& unit : kUnits) {
        if (dScaleFactor >= unit.threshold) {
            *pdScale = dScaleFactor * unit.multiplier;
            *pnUnits = unit.units;
            break;
        }
    }
    return TRUE;
}

BOOL CQM417Controller::GetCurrentDisplayFormat(int* pnDigits, int* pnDecimals, SIPrefix* pPrefix,
                                               UINT uChannel)
{
    int type = HEADSTAGE_NONE;
    BOOL ok = ReadHeadstageType(&type, uChannel, FALSE);
    if (IsCurrentPassingType(type)) {
        *pnDigits = 4;
        *pnDecimals = type;  // 1, 2 or 3 decimals in nanoamperes, by the headstage's gain
        *pPrefix = SI_NANO;
        return ok;
    }
    // With no headstage the outputs are left unset though the result may be TRUE, so the caller
    // has to initialize them.
    if (type != HEADSTAGE_ADAPTER_CABLE)
        return type == HEADSTAGE_NONE ? ok : FALSE;

    double ro = 0.0;
    double ci = 0.0;
    BOOL enabled = FALSE;
    ok = GetCustomHeadstageValues(&ro, &ci, &enabled, uChannel) && ok;
    // By the decade of the cable's feedback resistance, lower bound included.
    struct Decade
    {
        double roFrom;
        int decimals;
        const SIPrefix* prefix;
    };
    static const Decade kDecades[] = {
        {1e5, 3, &SI_MICRO}, {1e6, 1, &SI_NANO},  {1e7, 2, &SI_NANO},  {1e8, 3, &SI_PICO},
        {1e9, 1, &SI_PICO},  {1e10, 2, &SI_PICO}, {1e11, 3, &SI_PICO},
    };
    *pnDigits = 4;
    *pnDecimals = 1;
    *pPrefix = SI_PICO;
    // The ranges do not overlap, so at most one row applies: 5e8 ohms falls in the 1e8 row and
    // gives 3 decimals in picoamperes. Below 1e5 or from 1e12 up, the preset single decimal in
    // picoamperes stands.
    for (const Decade& decade : kDecades) {
        if (ro >= decade.roFrom && ro < decade.roFrom * 10) {
            *pnDecimals = decade.decimals;
            *pPrefix = *decade.prefix;
        }
    }
    return ok;
}
