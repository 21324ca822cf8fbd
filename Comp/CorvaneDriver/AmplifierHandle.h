#pragma once
// The object behind a TSC_HANDLE: one amplifier. It owns the device and the seven objects that
// model the amplifier's two channels: the channel sets, the scaled-output sets with their
// per-mode caches, and the system set. Each export has one operation here; most pick the object
// by the routing rules, call its operation and take over its error code (Propagate), a few
// combine objects or refuse what the state of another object forbids.
//
// Routing: channel 2 in DSEVC or TEVC is served by channel 1's set (its voltage-clamp values live
// there); the mode change, the audio signal and the scaled outputs are never redirected.
// Selectors are checked before anything is indexed: a channel or output other than 0 or 1 fails
// with 9012, a cache mode above 5 with 9013 and a signal above 17 with 9014.
#include <memory>

#include "AmplifierDevice.h"
#include "ChannelPropertySet.h"
#include "ScaledOutputCache.h"
#include "ScaledOutputPropertySet.h"
#include "SystemPropertySet.h"
#include "TscApi.h"

// The type TSC_HANDLE points to: the handle object converts to and from it without a cast.
struct TSC_HandleObject
{
};

class CAmplifierHandle : public TSC_HandleObject
{
public:
    enum { CHANNEL_COUNT = 2, OUTPUT_COUNT = 2 };

    // Takes the device over and initialises the sets on it; the device starts closed.
    explicit CAmplifierHandle(CAmplifierDevice* device);
    ~CAmplifierHandle();
    CAmplifierHandle(const CAmplifierHandle&) = delete;
    CAmplifierHandle& operator=(const CAmplifierHandle&) = delete;

    static CAmplifierHandle* FromHandle(TSC_HANDLE h) { return static_cast<CAmplifierHandle*>(h); }
    TSC_HANDLE ToHandle() { return this; }

    // Stores the code as the last error; TRUE only for TSC_ERROR_NONE.
    BOOL SetError(int code);
    int GetLastError() const { return m_nLastError; }
    // The text of an error code (the device's for codes from TSC_ERROR_DEVICE_BASE up); NULL
    // when there is none.
    const char* GetErrorText(int code) const;

    /* ---- Device ---- */
    BOOL FindFirstDevice(char* serial, UINT size);
    BOOL FindNextDevice(char* serial, UINT size);
    // Opens the amplifier; with refresh, re-reads the headstages and the calibration.
    BOOL Open(const char* serial, BOOL bRefresh);
    BOOL Close();
    BOOL IsDeviceOpen(BOOL* open);
    BOOL IsDemo(BOOL* demo);
    BOOL GetSerialNumber(char* serial, UINT size);
    BOOL GetCommandCount(UINT* count);
    BOOL GetMeanCommandTime(double* ms);

    /* ---- Whole handle ---- */
    BOOL SetCacheEnable(BOOL on) { return ForEachSet(&CPropertySet::SetCacheEnable, on != FALSE); }
    BOOL SetHardwareAccessEnable(BOOL on)
    {
        return ForEachSet(&CPropertySet::SetHardwareAccessEnable, on != FALSE);
    }
    BOOL Reset() { return Run(&m_system, &CSystemPropertySet::Reset); }
    BOOL GetPropertyRules(TSC_PropertyRules* rules, UINT channel, UINT mode);
    // Settings in a configuration file (bFile: name is its path) or in the registry store
    // (appKey below the registry root, name the prefix of every section).
    BOOL LoadProperties(const char* name, const char* appKey, BOOL bFile);
    BOOL SaveProperties(const char* name, const char* appKey, BOOL bFile);

    /* ---- Headstages (never redirected) ---- */
    BOOL IsHeadstagePresent(BOOL* present, UINT channel, BOOL bAux)
    {
        return Run(Headstage(channel), &CChannelPropertySet::IsHeadstagePresent, present, bAux);
    }
    BOOL GetHeadstageType(UINT* type, UINT channel, BOOL bAux)
    {
        return Run(Headstage(channel), &CChannelPropertySet::GetHeadstageType, type, bAux);
    }
    BOOL GetRf(double* rf, UINT channel, BOOL bAux)
    {
        return Run(Headstage(channel), &CChannelPropertySet::GetRf, rf, bAux);
    }
    BOOL GetCi(double* ci, UINT channel) { return Run(Headstage(channel), &CChannelPropertySet::GetCi, ci); }
    BOOL SetCustomHeadstageValues(double rf, double ci, BOOL enable, UINT channel)
    {
        return Run(Headstage(channel), &CChannelPropertySet::SetCustomHeadstageValues, rf, ci, enable);
    }
    BOOL GetCustomHeadstageValues(double* rf, double* ci, BOOL* enable, UINT channel)
    {
        return Run(Headstage(channel), &CChannelPropertySet::GetCustomHeadstageValues, rf, ci, enable);
    }
    // Recomputes the headstage-dependent ranges from Rf and Ci.
    BOOL CalibrateHeadstageProperties(UINT channel)
    {
        return Run(Headstage(channel), &CChannelPropertySet::UpdateRanges, 1.0);
    }

    /* ---- Mode ---- */
    // Meter signals and scaled-output settings follow the mode; TEVC first puts channel 1 into
    // IZERO.
    BOOL SetMode(UINT channel, UINT mode);
    BOOL GetMode(UINT channel, UINT* mode)
    {
        return Run(Headstage(channel), &CChannelPropertySet::GetMode, mode);
    }

    /* ---- Automatic mode switching (channel-wide) ---- */
    BOOL SetAutoEnable(BOOL b, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::SetAutoEnable, b); }
    BOOL GetAutoEnable(BOOL* b, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoEnable, b); }
    BOOL SetAutoPolarity(UINT v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::SetAutoPolarity, v); }
    BOOL GetAutoPolarity(UINT* v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoPolarity, v); }
    BOOL SetAutoSource(UINT v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::SetAutoSource, v); }
    BOOL GetAutoSource(UINT* v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoSource, v); }
    BOOL SetAutoThreshold(double v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::SetAutoThreshold, v); }
    BOOL GetAutoThreshold(double* v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoThreshold, v); }
    BOOL GetAutoThresholdRange(TSC_Range* r, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoThresholdRange, r); }
    BOOL SetAutoICReturn(UINT v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::SetAutoICReturn, v); }
    BOOL GetAutoICReturn(UINT* v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoICReturn, v); }
    BOOL SetAutoICDelay(double v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::SetAutoICDelay, v); }
    BOOL GetAutoICDelay(double* v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoICDelay, v); }
    BOOL GetAutoICDelayRange(TSC_Range* r, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoICDelayRange, r); }
    BOOL SetAutoVCDelay(double v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::SetAutoVCDelay, v); }
    BOOL GetAutoVCDelay(double* v, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoVCDelay, v); }
    BOOL GetAutoVCDelayRange(TSC_Range* r, UINT ch) { return Run(Headstage(ch), &CChannelPropertySet::GetAutoVCDelayRange, r); }

    /* ---- Per-mode channel settings (routed by channel and mode) ---- */
    BOOL SetHoldingEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetHoldingEnable, b); }
    BOOL GetHoldingEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetHoldingEnable, b); }
    BOOL SetHoldingLevel(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetHoldingLevel, v); }
    BOOL GetHoldingLevel(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetHoldingLevel, v); }
    BOOL GetHoldingRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetHoldingRange, r); }
    BOOL SetExtCmdEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetExtCmdEnable, b); }
    BOOL GetExtCmdEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetExtCmdEnable, b); }
    BOOL GetExtCmdSensit(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetExtCmdSensit, v); }

    BOOL SetTestSignalEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetTestSignalEnable, b); }
    BOOL GetTestSignalEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTestSignalEnable, b); }
    BOOL SetTestSignalAmplitude(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetTestSignalAmplitude, v); }
    BOOL GetTestSignalAmplitude(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTestSignalAmplitude, v); }
    BOOL GetTestSignalAmplitudeRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTestSignalAmplitudeRange, r); }
    BOOL SetTestSignalFrequency(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetTestSignalFrequency, v); }
    BOOL GetTestSignalFrequency(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTestSignalFrequency, v); }
    BOOL GetTestSignalFreqRange(TSC_Range* r, UINT unused, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTestSignalFreqRange, r, unused); }
    BOOL SetPulseDuration(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetPulseDuration, v); }
    BOOL GetPulseDuration(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetPulseDuration, v); }
    BOOL GetPulseDurationTable(double* list, UINT* count, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetPulseDurationTable, list, count); }
    BOOL SetPulseAmplitude(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetPulseAmplitude, v); }
    BOOL GetPulseAmplitude(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetPulseAmplitude, v); }
    BOOL GetPulseAmplitudeRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetPulseAmplitudeRange, r); }
    BOOL SetBuzzDuration(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetBuzzDuration, v); }
    BOOL GetBuzzDuration(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetBuzzDuration, v); }
    BOOL GetBuzzDurationTable(double* list, UINT* count, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetBuzzDurationTable, list, count); }

    BOOL SetPipetteOffsetLock(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetPipetteOffsetLock, b); }
    BOOL GetPipetteOffsetLock(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetPipetteOffsetLock, b); }
    BOOL GetPipetteOffset(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetPipetteOffset, v); }
    BOOL GetPipetteOffsetRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetPipetteOffsetRange, r); }
    BOOL SetOscKillerEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetOscKillerEnable, b); }
    BOOL GetOscKillerEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetOscKillerEnable, b); }
    BOOL SetOscKillerMethod(UINT v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetOscKillerMethod, v); }
    BOOL GetOscKillerMethod(UINT* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetOscKillerMethod, v); }

    BOOL SetBridgeEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetBridgeEnable, b); }
    BOOL GetBridgeEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetBridgeEnable, b); }
    BOOL SetBridgeLock(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetBridgeLock, b); }
    BOOL GetBridgeLock(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetBridgeLock, b); }
    BOOL GetBridgeLevel(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetBridgeLevel, v); }
    BOOL GetBridgeRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetBridgeRange, r); }

    BOOL SetCapNeutEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetCapNeutEnable, b); }
    BOOL GetCapNeutEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetCapNeutEnable, b); }
    BOOL SetCapNeutLevel(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetCapNeutLevel, v); }
    BOOL GetCapNeutLevel(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetCapNeutLevel, v); }
    BOOL GetCapNeutRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetCapNeutRange, r); }
    BOOL SetTrackEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetTrackEnable, b); }
    BOOL GetTrackEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTrackEnable, b); }
    BOOL SetTrackLevel(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetTrackLevel, v); }
    BOOL GetTrackLevel(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTrackLevel, v); }
    BOOL GetTrackLevelRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTrackLevelRange, r); }
    BOOL SetTrackSpeed(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetTrackSpeed, v); }
    BOOL GetTrackSpeed(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTrackSpeed, v); }
    BOOL GetTrackSpeedTable(double* list, UINT* count, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetTrackSpeedTable, list, count); }

    BOOL SetSamplePeriod(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetSamplePeriod, v); }
    BOOL GetSamplePeriod(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetSamplePeriod, v); }
    BOOL GetSamplePeriodRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetSamplePeriodRange, r); }
    BOOL SetLoopGain(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetLoopGain, v); }
    BOOL GetLoopGain(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetLoopGain, v); }
    BOOL GetLoopGainRange(TSC_Range* r, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetLoopGainRange, r); }
    BOOL SetLoopLag(double v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetLoopLag, v); }
    BOOL GetLoopLag(double* v, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetLoopLag, v); }
    BOOL GetLoopLagTable(double* list, UINT* count, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetLoopLagTable, list, count); }
    BOOL SetDCRestoreEnable(BOOL b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::SetDCRestoreEnable, b); }
    BOOL GetDCRestoreEnable(BOOL* b, UINT ch, UINT mode) { return OnChannel(ch, mode, &CChannelPropertySet::GetDCRestoreEnable, b); }

    // The audio signal belongs to the channel of the index whatever its mode.
    BOOL SetAudioSignal(UINT v, UINT ch, UINT mode) { return Run(Headstage(ch), &CChannelPropertySet::SetAudioSignal, v, mode); }
    BOOL GetAudioSignal(UINT* v, UINT ch, UINT mode) { return Run(Headstage(ch), &CChannelPropertySet::GetAudioSignal, v, mode); }

    /* ---- Actions: the attenuator hold-off first, for pulse, buzz and clear ---- */
    BOOL Pulse(UINT ch, UINT mode);
    BOOL Buzz(UINT ch, UINT mode);
    BOOL ClearElectrode(BOOL enable, UINT direction, UINT ch, UINT mode);
    // Refused in HVIC while a scaled output shows signal 10 (9017 and 9018).
    BOOL AutoPipetteOffset(UINT ch, UINT mode);
    BOOL SetPipetteOffset(double v, UINT ch, UINT mode);
    BOOL AutoBridge(UINT ch, UINT mode);
    BOOL SetBridgeLevel(double v, UINT ch, UINT mode);

    /* ---- Scaled outputs ---- */
    // Remembers the old signal's settings and brings back those of the new one.
    BOOL SetScaledOutputSignal(UINT signal, UINT output, UINT mode);
    BOOL GetScaledOutputSignal(UINT* signal, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetSignal, signal); }
    // Writes the available flags of the caller's 18 entries; output and mode are not used.
    BOOL GetScaledOutputSignalTable(TSC_SignalInfo* table, UINT output, UINT mode);
    BOOL SetScaledOutputGain(double v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::SetGain, v); }
    BOOL GetScaledOutputGain(double* v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetGain, v); }
    BOOL GetScaledOutputGainTable(double* list, UINT* count, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetGainTable, list, count); }
    BOOL SetScaledOutputLPFType(UINT v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::SetLPFType, v); }
    BOOL GetScaledOutputLPFType(UINT* v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetLPFType, v); }
    BOOL SetScaledOutputLPF(double v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::SetLPF, v); }
    BOOL GetScaledOutputLPF(double* v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetLPF, v); }
    BOOL GetScaledOutputLPFTable(double* list, UINT* count, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetLPFTable, list, count); }
    BOOL SetScaledOutputHPF(double v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::SetHPF, v); }
    BOOL GetScaledOutputHPF(double* v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetHPF, v); }
    BOOL GetScaledOutputHPFTable(double* list, UINT* count, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetHPFTable, list, count); }
    BOOL AutoScaledOutputZero(UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::AutoZero); }
    BOOL SetScaledOutputZeroEnable(BOOL b, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::SetZeroEnable, b); }
    BOOL GetScaledOutputZeroEnable(BOOL* b, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetZeroEnable, b); }
    BOOL SetScaledOutputZeroLevel(double v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::SetZeroLevel, v); }
    BOOL GetScaledOutputZeroLevel(double* v, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetZeroLevel, v); }
    BOOL GetScaledOutputZeroRange(TSC_Range* r, UINT out, UINT mode) { return OnOutput(out, mode, &CScaledOutputPropertySet::GetZeroRange, r); }
    // The settings the output's cache remembers for (mode, signal).
    BOOL GetScaledOutputCacheSettings(TSC_ScaledOutputCacheEntry* entry, UINT signal, UINT output,
                                      UINT mode);
    // Volts per unit of a scaled-output signal; 0.0 without any headstage.
    BOOL GetSignalScaleFactor(double* scale, UINT signal);

    /* ---- System: sync output, device information, audio, scope mode, firmware ---- */
    BOOL SetSyncOutput(UINT v) { return Run(&m_system, &CSystemPropertySet::SetSyncOutput, v); }
    BOOL GetSyncOutput(UINT* v) { return Run(&m_system, &CSystemPropertySet::GetSyncOutput, v); }
    BOOL SetAutoSyncOutput(UINT v) { return Run(&m_system, &CSystemPropertySet::SetAutoSyncOutput, v); }
    BOOL GetAutoSyncOutput(UINT* v) { return Run(&m_system, &CSystemPropertySet::GetAutoSyncOutput, v); }
    BOOL GetFirmwareVersion(char* low, char* high, UINT size) { return Run(&m_system, &CSystemPropertySet::GetFirmwareVersion, low, high, size); }
    BOOL GetDeviceName(char* name, UINT size) { return Run(&m_system, &CSystemPropertySet::GetDeviceName, name, size); }
    BOOL GetManufactureDate(char* date, UINT size) { return Run(&m_system, &CSystemPropertySet::GetManufactureDate, date, size); }
    BOOL SetAudioEnable(BOOL b) { return Run(&m_system, &CSystemPropertySet::SetAudioEnable, b); }
    BOOL GetAudioEnable(BOOL* b) { return Run(&m_system, &CSystemPropertySet::GetAudioEnable, b); }
    BOOL SetAudioGain(UINT v) { return Run(&m_system, &CSystemPropertySet::SetAudioGain, v); }
    BOOL GetAudioGain(UINT* v) { return Run(&m_system, &CSystemPropertySet::GetAudioGain, v); }
    BOOL GetAudioGainRange(TSC_Range* r) { return Run(&m_system, &CSystemPropertySet::GetAudioGainRange, r); }
    BOOL SetAudioMode(UINT v) { return Run(&m_system, &CSystemPropertySet::SetAudioMode, v); }
    BOOL GetAudioMode(UINT* v) { return Run(&m_system, &CSystemPropertySet::GetAudioMode, v); }
    BOOL SetScopeMode(UINT v) { return Run(&m_system, &CSystemPropertySet::SetScopeMode, v); }
    BOOL GetScopeMode(UINT* v) { return Run(&m_system, &CSystemPropertySet::GetScopeMode, v); }
    BOOL EraseFirmware() { return Run(&m_system, &CSystemPropertySet::EraseFirmware); }
    BOOL WriteFirmware(const char* control, const char* data) { return Run(&m_system, &CSystemPropertySet::WriteFirmware, control, data); }
    BOOL GetFirmwareCRC(char* low, char* high, UINT size) { return Run(&m_system, &CSystemPropertySet::GetFirmwareCRC, low, high, size); }

    /* ---- Meters ---- */
    // Resistance signals are refused in IZERO, and a channel's current signal while its track
    // runs (9015).
    BOOL SetMeterSignal(UINT meter, UINT signal, UINT mode);
    BOOL GetMeterSignal(UINT meter, UINT* signal, UINT /*mode*/) { return Run(&m_system, &CSystemPropertySet::GetMeterSignal, meter, signal); }
    BOOL AcquireMeterData(TSC_MeterData* data);
    BOOL SetMeterAttenuatorEnable(UINT meter, BOOL b) { return Run(&m_system, &CSystemPropertySet::SetMeterAttenuatorEnable, meter, b); }
    BOOL GetMeterAttenuatorEnable(UINT meter, BOOL* b) { return Run(&m_system, &CSystemPropertySet::GetMeterAttenuatorEnable, meter, b); }

private:
    // The result of a step on an object: TRUE stays TRUE; FALSE stays FALSE and brings the
    // object's code (a failure that left none reads as a failed command).
    BOOL Propagate(BOOL result, CPropertySet& source);

    // Runs one operation of an object, from a clean error, and takes its result over. A NULL
    // object (a refused selector) fails with the code already set.
    template <class Set, class R, class... Params, class... Args>
    BOOL Run(Set* set, R (Set::*operation)(Params...), Args... args)
    {
        if (set == NULL)
            return FALSE;
        set->SetError(TSC_ERROR_NONE);
        return Propagate((set->*operation)(args...) ? TRUE : FALSE, *set);
    }
    // The channel set of (channel, mode) with the operation's mode as its last argument.
    template <class R, class... Params, class... Args>
    BOOL OnChannel(UINT channel, UINT mode, R (CChannelPropertySet::*operation)(Params...), Args... args)
    {
        return Run(ChannelSet(channel, mode), operation, args..., mode);
    }
    template <class R, class... Params, class... Args>
    BOOL OnOutput(UINT output, UINT mode, R (CScaledOutputPropertySet::*operation)(Params...), Args... args)
    {
        return Run(OutputSet(output), operation, args..., mode);
    }
    // A cache works through its output's set: its failure carries that set's code.
    template <class R, class... Params, class... Args>
    BOOL OnCache(UINT output, R (CScaledOutputCache::*operation)(Params...), Args... args)
    {
        CScaledOutputPropertySet& set = m_outputs[output];
        set.SetError(TSC_ERROR_NONE);
        return Propagate((m_caches[output].*operation)(args...) ? TRUE : FALSE, set);
    }
    // The switch on the system set, then channel 1 and output 1, then channel 2 and output 2.
    BOOL ForEachSet(BOOL (CPropertySet::*operation)(bool), bool on);

    // Selectors: NULL with 9012 for a channel or output other than 0 or 1.
    CChannelPropertySet* ChannelSet(UINT channel, UINT mode);   // redirected
    CChannelPropertySet* Headstage(UINT channel);               // the set of the index
    CScaledOutputPropertySet* OutputSet(UINT output);
    // FALSE with 9013 for a mode above 5 or 9014 for a signal above 17: the caches index by both.
    BOOL CheckModeAndSignal(UINT mode, UINT signal);
    // The meter export's rule: no resistance in IZERO, and no channel's current while that
    // channel's track is on in the mode.
    bool IsMeterSignalAllowed(UINT signal, UINT mode);

    bool IsPresent(UINT channel, bool aux);
    // Runs call unless the channel set of (channel, mode) is in HVIC while a scaled output shows
    // channel 2's 0.1x membrane potential, which fails with the refusal (9017 or 9018).
    template <class Call>
    BOOL Guarded(UINT channel, UINT mode, int refusal, Call call);
    BOOL RunAction(UINT channel, UINT mode, BOOL (CChannelPropertySet::*action)(UINT));
    BOOL StoreSettings(const char* name, const char* appKey, BOOL bFile, bool load);

    std::unique_ptr<CAmplifierDevice> m_pDevice;
    CChannelPropertySet m_channels[CHANNEL_COUNT];
    CScaledOutputPropertySet m_outputs[OUTPUT_COUNT];
    CScaledOutputCache m_caches[OUTPUT_COUNT];
    CSystemPropertySet m_system;
    int m_nLastError = TSC_ERROR_NONE;
};

// The device of a new handle: the demo amplifier, or the USB transport; NULL when it cannot be
// made.
CAmplifierDevice* TSC_CreateDevice(BOOL bDemo);
