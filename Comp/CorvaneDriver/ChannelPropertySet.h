#pragma once
// The properties of one headstage channel (index 0 = channel 1, 1 = channel 2) and the amplifier
// logic on top of the engine: the mode and its per-channel index, headstage detection with the
// feedback resistance and input capacitance that follow from it, the ranges derived from them,
// the high-voltage current clamp of channel 2, the pairs of an enable and a level, the actions
// (pulse, buzz, automatic pipette offset and bridge balance, electrode clear), the voltage-clamp
// loop, the calibration read-out and the re-sending of every setting after a load.
//
// Every operation reaches its properties through the checked path: a property the channel does
// not offer in the mode is refused with 9012 or 9013 before anything is sent. Operations taking
// a mode select the clamp side with it; the ones without use TSC_MODE_ANY.
#include "PropertySet.h"
#include "ValueArray.h"

class CChannelPropertySet : public CPropertySet {
public:
    // Headstage types (values of TSC_PROP_HEADSTAGE_TYPE and _AUX).
    enum {
        HEADSTAGE_CUSTOM = 0,    // Rf and Ci from the custom properties
        HEADSTAGE_TYPE_COUNT = 6,  // 0 to 5 are headstages; 4 and 5 belong on the auxiliary input
        HEADSTAGE_NONE = 20
    };
    // Loop gain is cut to this at the top of its range.
    static constexpr double kMaxLoopGain = 10000.0;

    CChannelPropertySet();

    // Copies the channel table into the map and builds the rules; a duplicate id fails with
    // 9009, a channel other than 0 or 1 with 9012.
    virtual BOOL Init(CAmplifierDevice* device, int channel);
    int GetChannel() const { return m_nChannel; }

    // Mode
    BOOL SetMode(UINT mode);
    BOOL GetMode(UINT* mode);
    // The per-channel mode index the amplifier knows (M0C3 is DSEVC on channel 1); 9013 for a
    // mode the channel does not run or an index above 3, 9012 for a channel other than 0 or 1.
    bool ModeToIndex(UINT mode, UINT* index);
    bool IndexToMode(UINT index, UINT* mode);

    // Headstages. A clear presence bit reads as HEADSTAGE_NONE; a refused type is cached and
    // returned as HEADSTAGE_NONE.
    BOOL IsHeadstagePresent(BOOL* present, BOOL bAux);
    BOOL GetHeadstageType(UINT* type, BOOL bAux);
    BOOL GetRf(double* rf, BOOL bAux);
    BOOL GetCi(double* ci);
    BOOL SetCustomHeadstageValues(double rf, double ci, BOOL bEnable);
    BOOL GetCustomHeadstageValues(double* rf, double* ci, BOOL* bEnable);
    // Re-reads the DAC offsets and scale factors of every calibrated property side.
    BOOL ReadCalibration();
    // Derives the current, bridge and capacitance ranges from the headstage. factor is that of
    // the current ranges outside the high-voltage clamp; channel 2 in HVIC always uses 10.
    BOOL UpdateRanges(double factor);

    // Automatic mode switching
    BOOL SetAutoEnable(BOOL b);
    BOOL GetAutoEnable(BOOL* b) { return GetBoolOf(TSC_PROP_AUTO_ENBL, b, TSC_MODE_ANY); }
    BOOL SetAutoPolarity(UINT v) { return SetChoiceOf(TSC_PROP_AUTO_POLARITY, v, TSC_MODE_ANY); }
    BOOL GetAutoPolarity(UINT* v) { return GetChoiceOf(TSC_PROP_AUTO_POLARITY, v, TSC_MODE_ANY); }
    BOOL SetAutoSource(UINT v) { return SetChoiceOf(TSC_PROP_AUTO_SOURCE, v, TSC_MODE_ANY); }
    BOOL GetAutoSource(UINT* v) { return GetChoiceOf(TSC_PROP_AUTO_SOURCE, v, TSC_MODE_ANY); }
    BOOL SetAutoThreshold(double v) { return SetDoubleOf(TSC_PROP_AUTO_THRESHOLD, v, TSC_MODE_ANY); }
    BOOL GetAutoThreshold(double* v) { return GetDoubleOf(TSC_PROP_AUTO_THRESHOLD, v, TSC_MODE_ANY); }
    BOOL GetAutoThresholdRange(TSC_Range* r) { return GetRangeOf(TSC_PROP_AUTO_THRESHOLD, r, TSC_MODE_ANY); }
    BOOL SetAutoICReturn(UINT v) { return SetChoiceOf(TSC_PROP_AUTO_ICRETURN, v, TSC_MODE_ANY); }
    BOOL GetAutoICReturn(UINT* v) { return GetChoiceOf(TSC_PROP_AUTO_ICRETURN, v, TSC_MODE_ANY); }
    BOOL SetAutoICDelay(double v) { return SetDoubleOf(TSC_PROP_AUTO_ICDELAY, v, TSC_MODE_ANY); }
    BOOL GetAutoICDelay(double* v) { return GetDoubleOf(TSC_PROP_AUTO_ICDELAY, v, TSC_MODE_ANY); }
    BOOL GetAutoICDelayRange(TSC_Range* r) { return GetRangeOf(TSC_PROP_AUTO_ICDELAY, r, TSC_MODE_ANY); }
    BOOL SetAutoVCDelay(double v) { return SetDoubleOf(TSC_PROP_AUTO_VCDELAY, v, TSC_MODE_ANY); }
    BOOL GetAutoVCDelay(double* v) { return GetDoubleOf(TSC_PROP_AUTO_VCDELAY, v, TSC_MODE_ANY); }
    BOOL GetAutoVCDelayRange(TSC_Range* r) { return GetRangeOf(TSC_PROP_AUTO_VCDELAY, r, TSC_MODE_ANY); }

    // Holding and external command. The level reaches the amplifier only while holding is on.
    BOOL SetHoldingEnable(BOOL b, UINT mode);
    BOOL GetHoldingEnable(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_HOLDING_ENBL, b, mode); }
    BOOL SetHoldingLevel(double v, UINT mode) { return SetDoubleOf(TSC_PROP_HOLDING_LEVEL, v, mode); }
    BOOL GetHoldingLevel(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_HOLDING_LEVEL, v, mode); }
    BOOL GetHoldingRange(TSC_Range* r, UINT mode) { return GetRangeOf(TSC_PROP_HOLDING_LEVEL, r, mode); }
    BOOL SetExtCmdEnable(BOOL b, UINT mode) { return SetBoolOf(TSC_PROP_EXTCMD_ENBL, b, mode); }
    BOOL GetExtCmdEnable(BOOL* b, UINT mode);
    BOOL GetExtCmdSensit(double* sensitivity, UINT mode);

    // Test signal and pulse
    BOOL SetTestSignalEnable(BOOL b, UINT mode) { return SetBoolOf(TSC_PROP_TESTSIGNAL_ENBL, b, mode); }
    BOOL GetTestSignalEnable(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_TESTSIGNAL_ENBL, b, mode); }
    BOOL SetTestSignalAmplitude(double v, UINT mode) { return SetDoubleOf(TSC_PROP_TESTSIGNAL_AMP, v, mode); }
    BOOL GetTestSignalAmplitude(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_TESTSIGNAL_AMP, v, mode); }
    BOOL GetTestSignalAmplitudeRange(TSC_Range* r, UINT mode) { return GetRangeOf(TSC_PROP_TESTSIGNAL_AMP, r, mode); }
    // The amplifier takes the period: frequencies and periods not above the epsilon fail with 9025.
    BOOL SetTestSignalFrequency(double f, UINT mode);
    BOOL GetTestSignalFrequency(double* f, UINT mode);
    // dMin is the highest frequency, dMax the lowest.
    BOOL GetTestSignalFreqRange(TSC_Range* r, UINT unused, UINT mode);
    // Gives one pulse and blocks the caller for its duration.
    BOOL Pulse(UINT mode);
    BOOL SetPulseDuration(double v, UINT mode) { return SetDoubleOf(TSC_PROP_PULSE_DUR, v, mode); }
    BOOL GetPulseDuration(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_PULSE_DUR, v, mode); }
    BOOL GetPulseDurationTable(double* list, UINT* count, UINT mode) { return GetTableOf(TSC_PROP_PULSE_DUR, list, count, mode); }
    BOOL SetPulseAmplitude(double v, UINT mode) { return SetDoubleOf(TSC_PROP_PULSE_AMP, v, mode); }
    BOOL GetPulseAmplitude(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_PULSE_AMP, v, mode); }
    BOOL GetPulseAmplitudeRange(TSC_Range* r, UINT mode) { return GetRangeOf(TSC_PROP_PULSE_AMP, r, mode); }

    // Buzz
    BOOL Buzz(UINT mode);
    BOOL SetBuzzDuration(double v, UINT mode) { return SetDoubleOf(TSC_PROP_BUZZ_DUR, v, mode); }
    BOOL GetBuzzDuration(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_BUZZ_DUR, v, mode); }
    BOOL GetBuzzDurationTable(double* list, UINT* count, UINT mode) { return GetTableOf(TSC_PROP_BUZZ_DUR, list, count, mode); }

    // Pipette offset and oscillation killer
    BOOL AutoPipetteOffset(UINT mode);
    BOOL SetPipetteOffsetLock(BOOL b, UINT mode) { return SetBoolOf(TSC_PROP_PIPETTE_LOCK_ENBL, b, mode); }
    BOOL GetPipetteOffsetLock(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_PIPETTE_LOCK_ENBL, b, mode); }
    BOOL SetPipetteOffset(double v, UINT mode) { return SetDoubleOf(TSC_PROP_PIPETTE_LEVEL, v, mode); }
    BOOL GetPipetteOffset(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_PIPETTE_LEVEL, v, mode); }
    BOOL GetPipetteOffsetRange(TSC_Range* r, UINT mode) { return GetRangeOf(TSC_PROP_PIPETTE_LEVEL, r, mode); }
    BOOL SetOscKillerEnable(BOOL b, UINT mode) { return SetBoolOf(TSC_PROP_OSCKILLER_ENBL, b, mode); }
    BOOL GetOscKillerEnable(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_OSCKILLER_ENBL, b, mode); }
    BOOL SetOscKillerMethod(UINT v, UINT mode) { return SetChoiceOf(TSC_PROP_OSCKILLER_METHOD, v, mode); }
    BOOL GetOscKillerMethod(UINT* v, UINT mode) { return GetChoiceOf(TSC_PROP_OSCKILLER_METHOD, v, mode); }

    // Bridge balance and electrode clearing
    BOOL AutoBridge(UINT mode);
    BOOL SetBridgeEnable(BOOL b, UINT mode);
    BOOL GetBridgeEnable(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_BRIDGE_ENBL, b, mode); }
    BOOL SetBridgeLock(BOOL b, UINT mode) { return SetBoolOf(TSC_PROP_BRIDGE_LOCK_ENBL, b, mode); }
    BOOL GetBridgeLock(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_BRIDGE_LOCK_ENBL, b, mode); }
    BOOL SetBridgeLevel(double v, UINT mode) { return SetDoubleOf(TSC_PROP_BRIDGE_LEVEL, v, mode); }
    BOOL GetBridgeLevel(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_BRIDGE_LEVEL, v, mode); }
    BOOL GetBridgeRange(TSC_Range* r, UINT mode) { return GetRangeOf(TSC_PROP_BRIDGE_LEVEL, r, mode); }
    BOOL ClearElectrode(BOOL bEnable, UINT direction, UINT mode);

    // Capacitance neutralisation and track (slow current injection), which drives the holding
    // command and so excludes holding in the current-clamp modes.
    BOOL SetCapNeutEnable(BOOL b, UINT mode);
    BOOL GetCapNeutEnable(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_CAPNEUT_ENBL, b, mode); }
    BOOL SetCapNeutLevel(double v, UINT mode) { return SetDoubleOf(TSC_PROP_CAPNEUT_LEVEL, v, mode); }
    BOOL GetCapNeutLevel(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_CAPNEUT_LEVEL, v, mode); }
    BOOL GetCapNeutRange(TSC_Range* r, UINT mode) { return GetRangeOf(TSC_PROP_CAPNEUT_LEVEL, r, mode); }
    BOOL SetTrackEnable(BOOL b, UINT mode);
    BOOL GetTrackEnable(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_TRACK_ENBL, b, mode); }
    // Channel 2's track runs the other way: its level is negated on the way in and out.
    BOOL SetTrackLevel(double v, UINT mode);
    BOOL GetTrackLevel(double* v, UINT mode);
    BOOL GetTrackLevelRange(TSC_Range* r, UINT mode) { return GetRangeOf(TSC_PROP_TRACK_LEVEL, r, mode); }
    BOOL SetTrackSpeed(double v, UINT mode) { return SetDoubleOf(TSC_PROP_TRACK_SPEED, v, mode); }
    BOOL GetTrackSpeed(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_TRACK_SPEED, v, mode); }
    BOOL GetTrackSpeedTable(double* list, UINT* count, UINT mode) { return GetTableOf(TSC_PROP_TRACK_SPEED, list, count, mode); }

    // Sample period: channel 1 only (9012 on channel 2).
    BOOL SetSamplePeriod(double v, UINT mode);
    BOOL GetSamplePeriod(double* v, UINT mode);
    BOOL GetSamplePeriodRange(TSC_Range* r, UINT mode);

    // Voltage-clamp loop of channel 1 (DSEVC and TEVC). The amplifier takes factor / gain.
    BOOL GetLoopGainFactor(double* factor, UINT mode);
    BOOL SetLoopGain(double g, UINT mode);
    BOOL GetLoopGain(double* g, UINT mode);
    BOOL GetLoopGainRange(TSC_Range* r, UINT mode);
    BOOL SetLoopLag(double v, UINT mode) { return SetDoubleOf(TSC_PROP_LOOP_LAG, v, mode); }
    BOOL GetLoopLag(double* v, UINT mode) { return GetDoubleOf(TSC_PROP_LOOP_LAG, v, mode); }
    // The lag time constants by falling code: NULL list gives only the count.
    BOOL GetLoopLagTable(double* list, UINT* count, UINT mode);
    BOOL SetDCRestoreEnable(BOOL b, UINT mode) { return SetBoolOf(TSC_PROP_LOOP_DCRESTORE_ENBL, b, mode); }
    BOOL GetDCRestoreEnable(BOOL* b, UINT mode) { return GetBoolOf(TSC_PROP_LOOP_DCRESTORE_ENBL, b, mode); }

    // Audio monitor signal: its command carries the value alone ("AM%0"), no channel digit.
    BOOL SetAudioSignal(UINT v, UINT mode);
    BOOL GetAudioSignal(UINT* v, UINT mode);

    // Channel 2's switch into and out of the high-voltage current clamp, after a mode change.
    BOOL OnModeChanged(UINT mode);
    // Sends every cached setting to the amplifier (after a load), with the cache off.
    BOOL ApplySettings();
    // The channel's persistent values from the settings store, then sent (ApplySettings).
    BOOL Load(const char* prefix, const char* file) override;
    // Writes them only while a headstage is on the main input; without one nothing is written.
    BOOL Save(const char* prefix, const char* file) override;

private:
    // The checked lookup of this channel.
    CProperty* Checked(int id, UINT mode) { return FindAvailable(id, m_nChannel, mode); }
    // Whether the channel offers the property in the mode, leaving the last error alone.
    bool Offers(int id, UINT mode);
    // The cached on/off value of a property's side, without any check or transaction.
    bool CachedBool(int id, UINT mode);
    bool InHighVoltageClamp() const;
    // Sends the holding command again from whichever owns it: track when on, else holding.
    bool ResendHoldingCommand(UINT mode);

    BOOL SetDoubleOf(int id, double v, UINT mode);
    BOOL GetDoubleOf(int id, double* out, UINT mode);
    BOOL SetChoiceOf(int id, UINT v, UINT mode);
    BOOL GetChoiceOf(int id, UINT* out, UINT mode);
    BOOL SetBoolOf(int id, BOOL v, UINT mode);
    BOOL GetBoolOf(int id, BOOL* out, UINT mode);
    BOOL GetRangeOf(int id, TSC_Range* out, UINT mode);
    BOOL GetTableOf(int id, double* list, UINT* count, UINT mode);
    // Caches the switch, then sends the level (on) or 0 (off); the level stays live as the switch.
    BOOL SetEnableWithLevel(int enableId, int levelId, BOOL b, UINT mode);
    static DWORD PulseMilliseconds(CProperty* duration);
    // Headstage type of the main or auxiliary input, written also when it is refused.
    BOOL ReadHeadstageType(UINT* type, bool aux);
    double CustomValue(int id);
    // New limits for the current-clamp side of a property; its device codes stay.
    BOOL StoreRange(int id, double min, double max);
    BOOL ApplyClampSide(UINT mode);
    BOOL ApplyCurrentClampExtras();
    BOOL ApplyLoop();
    BOOL BuildLoopLagTable();

    int m_nChannel = 0;
    CValueArray m_loopLagTable;
    int m_nHvicLastMode = TSC_MODE_IZERO;
    int m_nSavedHoldingOffset = 0;
};
