// Exports of a channel's settings in one mode. Channel 2's voltage-clamp values live in channel 1's
// set; the handle routes them there.
#include "ExportCall.h"
#include "TscApi.h"

/* ---- Holding and external command ----------------------------------------------------------- */

BOOL WINAPI TSC_SetHoldingEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    // TSC_Call runs the member it is given with the arguments in this order, so they must match
    // the operation: flag, channel, mode. TSC_BoolIn first turns a caller's 5 or -1 into 1, so the
    // operation sees only 0 or 1.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetHoldingEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

// The handle is checked before the pointer: a bad handle together with a NULL pbEnable reports
// 9010, not 9011. On failure *pbEnable keeps its old content, so the return value must be tested
// before the flag is read.
BOOL WINAPI TSC_GetHoldingEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    // The TSC_BoolOut temporary owns the flag that the operation fills. It lives until this full
    // expression ends, so the pointer to it stays valid while TSC_Call runs the operation and then
    // copies the flag out.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetHoldingEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

// The level goes to the operation unchanged; TSC_Call neither clamps nor checks it. If the
// operation refuses it, the caller gets FALSE and the handle's last error.
BOOL WINAPI TSC_SetHoldingLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetHoldingLevel, dValue, uChannel, uMode);
}

// Unlike a BOOL result, pdValue is handed straight to the operation, with no local copy and no
// NULL test in TSC_Call. What it holds after a failed call therefore depends on the operation.
BOOL WINAPI TSC_GetHoldingLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetHoldingLevel, pdValue, uChannel, uMode);
}

// The operation fills the caller's struct directly. The range is asked for one channel in one
// mode, so a range read for one pair should not be reused for another.
BOOL WINAPI TSC_GetHoldingRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetHoldingRange, pRange, uChannel, uMode);
}

// Nothing is remembered here between calls. To read back what was set, TSC_GetExtCmdEnable must be
// given the same channel and mode.
BOOL WINAPI TSC_SetExtCmdEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetExtCmdEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetExtCmdEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                int* pnError)
{
    // Deliver normalises on the way out as TSC_BoolIn does on the way in: if the operation left 4
    // in the local flag, the caller would still receive 1.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetExtCmdEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetExtCmdSensit(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    // The argument is a bare double pointer, so the generic HasRoom accepts it and the generic
    // Deliver does nothing; the operation alone produces the result.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetExtCmdSensit, pdValue, uChannel, uMode);
}

/* ---- Test signal and pulse ------------------------------------------------------------------ */

BOOL WINAPI TSC_SetTestSignalEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode,
                                    int* pnError)
{
    // Enable, amplitude and frequency are separate operations. A caller that changes all three can
    // have the first succeed and a later one fail, and nothing here rolls the earlier ones back.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetTestSignalEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetTestSignalEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                    int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTestSignalEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

// TSC_GetTestSignalAmplitudeRange, called with the same channel and mode, gives the matching
// limits. This export does not consult them itself.
BOOL WINAPI TSC_SetTestSignalAmplitude(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                       int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetTestSignalAmplitude, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetTestSignalAmplitude(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                       int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTestSignalAmplitude,
                    pdValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetTestSignalAmplitudeRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel,
                                            UINT uMode, int* pnError)
{
    // The struct pointer comes first and the selectors last, as in the other range queries.
    // Channel and mode are both UINT, so swapping them would compile and ask about the wrong
    // settings.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTestSignalAmplitudeRange,
                    pRange, uChannel, uMode);
}

BOOL WINAPI TSC_SetTestSignalFrequency(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                       int* pnError)
{
    // Setting the frequency passes no amplitude or enable state along, so a caller that depends on
    // those must set them with their own calls.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetTestSignalFrequency, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetTestSignalFrequency(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                       int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTestSignalFrequency,
                    pdValue, uChannel, uMode);
}

// uUnused is passed on in its place because the operation takes it too. Three UINTs follow the
// range, so exchanging uUnused and uChannel would still build but select the wrong channel.
BOOL WINAPI TSC_GetTestSignalFreqRange(TSC_HANDLE h, TSC_Range* pRange, UINT uUnused, UINT uChannel,
                                       UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTestSignalFreqRange,
                    pRange, uUnused, uChannel, uMode);
}

// An action, not a setting: the operation gets only the channel and mode. Duration and amplitude
// have their own setters, so they are not given here, and the return value is the only direct
// result.
BOOL WINAPI TSC_Pulse(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::Pulse, uChannel, uMode);
}

// The companion query for durations is a table of values, while the pulse amplitude has a
// TSC_Range. A caller offering choices to a user needs a list here and limits there.
BOOL WINAPI TSC_SetPulseDuration(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetPulseDuration, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetPulseDuration(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPulseDuration, pdValue, uChannel, uMode);
}

// Both pointers pass through as they are. TSC_Call judges neither the size of the array nor a
// NULL; its 9011 check covers only wrapped BOOL pointers and text sizes.
BOOL WINAPI TSC_GetPulseDurationTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel,
                                      UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPulseDurationTable,
                    pdTable, puEntries, uChannel, uMode);
}

BOOL WINAPI TSC_SetPulseAmplitude(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                  int* pnError)
{
    // The double is passed by reference inside TSC_Call and converted to the operation's own
    // parameter type only at the call, so this line states no type that could drift from the
    // operation's.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetPulseAmplitude, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetPulseAmplitude(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                  int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPulseAmplitude, pdValue, uChannel, uMode);
}

// Pulse and test signal each have an amplitude range of their own, so one must not be used to
// limit the other.
BOOL WINAPI TSC_GetPulseAmplitudeRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                                       int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPulseAmplitudeRange, pRange, uChannel, uMode);
}

/* ---- Buzz ----------------------------------------------------------------------------------- */

BOOL WINAPI TSC_Buzz(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError)
{
    // An exception thrown by the operation leaves by the same way as an ordinary failure: TSC_Call
    // catches it, stores the out-of-memory error in the handle, and the caller sees FALSE.
    return TSC_Call(h, pnError, &CAmplifierHandle::Buzz, uChannel, uMode);
}

// Buzz and pulse durations go to different operations. Changing one through its export does not
// pass a value to the other.
BOOL WINAPI TSC_SetBuzzDuration(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetBuzzDuration, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetBuzzDuration(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetBuzzDuration, pdValue, uChannel, uMode);
}

// The order is table, count, channel, mode. Exchanging puEntries and uChannel would not compile,
// but exchanging uChannel and uMode would, so check that pair by eye.
BOOL WINAPI TSC_GetBuzzDurationTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel,
                                     UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetBuzzDurationTable,
                    pdTable, puEntries, uChannel, uMode);
}

/* ---- Pipette offset and oscillation killer -------------------------------------------------- */

BOOL WINAPI TSC_AutoPipetteOffset(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError)
{
    // There is no out-parameter for an offset. A caller that wants the value after the automatic
    // step has to ask with TSC_GetPipetteOffset for the same channel and mode.
    return TSC_Call(h, pnError, &CAmplifierHandle::AutoPipetteOffset, uChannel, uMode);
}

// The lock is a flag of its own, apart from the offset value. TSC_SetPipetteOffset does not look
// at it here, so any effect of the lock is decided behind the handle.
BOOL WINAPI TSC_SetPipetteOffsetLock(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode,
                                     int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetPipetteOffsetLock,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetPipetteOffsetLock(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                     int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPipetteOffsetLock,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

BOOL WINAPI TSC_SetPipetteOffset(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    // Sign and size of the offset are kept as given; a negative dValue is passed on like any
    // other.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetPipetteOffset, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetPipetteOffset(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPipetteOffset, pdValue, uChannel, uMode);
}

// These limits belong to the value used by TSC_SetPipetteOffset. The lock flag has none, since any
// non-zero BOOL simply counts as 1.
BOOL WINAPI TSC_GetPipetteOffsetRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                                      int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPipetteOffsetRange, pRange, uChannel, uMode);
}

BOOL WINAPI TSC_SetOscKillerEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetOscKillerEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetOscKillerEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetOscKillerEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

// uValue selects a method and is no flag, so it is not wrapped: TSC_BoolIn would turn a 2 into 1
// and choose a different method.
BOOL WINAPI TSC_SetOscKillerMethod(TSC_HANDLE h, UINT uValue, UINT uChannel, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetOscKillerMethod, uValue, uChannel, uMode);
}

// puValue goes to the operation directly, for the same reason that the setter passes its number
// plain: the BOOL wrapper delivers only 0 or 1 and could not carry a 2 back.
BOOL WINAPI TSC_GetOscKillerMethod(TSC_HANDLE h, UINT* puValue, UINT uChannel, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetOscKillerMethod, puValue, uChannel, uMode);
}

/* ---- Bridge balance and electrode clearing -------------------------------------------------- */

BOOL WINAPI TSC_AutoBridge(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError)
{
    // Like the automatic pipette offset, this reports only success or failure. The resulting
    // bridge level, if wanted, is read with TSC_GetBridgeLevel.
    return TSC_Call(h, pnError, &CAmplifierHandle::AutoBridge, uChannel, uMode);
}

BOOL WINAPI TSC_SetBridgeEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetBridgeEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetBridgeEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetBridgeEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

BOOL WINAPI TSC_SetBridgeLock(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError)
{
    // The member pointer is all that separates this body from TSC_SetBridgeEnable. Both operations
    // take flag, channel and mode, so a wrong name would compile and silently change the other
    // setting.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetBridgeLock,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetBridgeLock(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetBridgeLock,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

// The level is set without touching the enable or lock flags here; each of the three travels in
// its own call.
BOOL WINAPI TSC_SetBridgeLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetBridgeLevel, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetBridgeLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                               int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetBridgeLevel, pdValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetBridgeRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                               int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetBridgeRange, pRange, uChannel, uMode);
}

// uDirection is passed on even when bEnable is 0, as TSC_Call never makes one argument depend on
// another. It stands between the flag and the channel, and a swap with either UINT neighbour would
// still compile.
BOOL WINAPI TSC_ClearElectrode(TSC_HANDLE h, BOOL bEnable, UINT uDirection, UINT uChannel,
                               UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::ClearElectrode,
                    TSC_BoolIn(bEnable), uDirection, uChannel, uMode);
}

/* ---- Capacitance neutralisation and track (slow current injection) -------------------------- */

BOOL WINAPI TSC_SetCapNeutEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    // Only the flag is sent. A caller that wants a known level when neutralisation starts has to
    // set it with TSC_SetCapNeutLevel as a separate step.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetCapNeutEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetCapNeutEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetCapNeutEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

BOOL WINAPI TSC_SetCapNeutLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetCapNeutLevel, dValue, uChannel, uMode);
}

// The value is the operation's answer, unscaled; no unit conversion takes place in this layer, in
// either direction.
BOOL WINAPI TSC_GetCapNeutLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetCapNeutLevel, pdValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetCapNeutRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetCapNeutRange, pRange, uChannel, uMode);
}

// Track has three settings, the flag, the level and the speed, each with its own pair of calls and
// its own possible failure.
BOOL WINAPI TSC_SetTrackEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetTrackEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetTrackEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                               int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTrackEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

BOOL WINAPI TSC_SetTrackLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetTrackLevel, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetTrackLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                              int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTrackLevel, pdValue, uChannel, uMode);
}

// The level has a continuous range while the speed has a table, so the two queries are not
// interchangeable even though both describe track settings.
BOOL WINAPI TSC_GetTrackLevelRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTrackLevelRange, pRange, uChannel, uMode);
}

BOOL WINAPI TSC_SetTrackSpeed(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetTrackSpeed, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetTrackSpeed(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                              int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTrackSpeed, pdValue, uChannel, uMode);
}

// puEntries is the only link between caller and operation about the table's length. TSC_Call does
// not read or write it, so its meaning must be kept the same on both sides.
BOOL WINAPI TSC_GetTrackSpeedTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel,
                                   UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetTrackSpeedTable,
                    pdTable, puEntries, uChannel, uMode);
}

/* ---- Sample period and voltage-clamp loop --------------------------------------------------- */

BOOL WINAPI TSC_SetSamplePeriod(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    // The period is addressed by channel and mode like the other settings here, even though
    // nothing in the signature shows whether settings influence each other.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetSamplePeriod, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetSamplePeriod(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode,
                                int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetSamplePeriod, pdValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetSamplePeriodRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                                     int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetSamplePeriodRange, pRange, uChannel, uMode);
}

// Nothing here tests that uMode is voltage clamp. The mode is passed on for the loop settings as
// for the others, and accepting or refusing it is left to the operation.
BOOL WINAPI TSC_SetLoopGain(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetLoopGain, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetLoopGain(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetLoopGain, pdValue, uChannel, uMode);
}

// The gain is described by a range and the lag by a table, so callers need different code to
// validate the two loop settings.
BOOL WINAPI TSC_GetLoopGainRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetLoopGainRange, pRange, uChannel, uMode);
}

BOOL WINAPI TSC_SetLoopLag(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetLoopLag, dValue, uChannel, uMode);
}

BOOL WINAPI TSC_GetLoopLag(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetLoopLag, pdValue, uChannel, uMode);
}

// Same argument layout as the pulse, buzz and track-speed tables, which lets a caller use one
// helper for all four.
BOOL WINAPI TSC_GetLoopLagTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel,
                                UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetLoopLagTable,
                    pdTable, puEntries, uChannel, uMode);
}

BOOL WINAPI TSC_SetDCRestoreEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode,
                                   int* pnError)
{
    // The flag is reduced to 0 or 1 before it reaches the operation, so an operation that stores
    // or compares it need not allow for other true values.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetDCRestoreEnable,
                    TSC_BoolIn(bEnable), uChannel, uMode);
}

BOOL WINAPI TSC_GetDCRestoreEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetDCRestoreEnable,
                    TSC_BoolOut(pbEnable), uChannel, uMode);
}

/* ---- Audio monitor signal of the channel ---------------------------------------------------- */

BOOL WINAPI TSC_SetAudioSignal(TSC_HANDLE h, UINT uSignal, UINT uChannel, UINT uMode, int* pnError)
{
    // The signal is chosen per channel and mode, while the audio switch, gain and audio mode take
    // neither. Three UINTs stand in a row here, so their order, signal, channel, mode, is not
    // guarded by the compiler.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAudioSignal, uSignal, uChannel, uMode);
}

// puSignal receives a signal number rather than a flag and is passed on plain. Read it only after
// a TRUE return.
BOOL WINAPI TSC_GetAudioSignal(TSC_HANDLE h, UINT* puSignal, UINT uChannel, UINT uMode,
                               int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAudioSignal, puSignal, uChannel, uMode);
}
