#pragma once
// The settings the amplifier has once: reset, the four meters (signal choice, attenuators and the
// meter read-out), the audio monitor, the scope mode, the sync output, the device texts and the
// firmware commands. Besides its properties the set remembers the meter signals of every mode,
// and keeps a hold-off timer that pauses the automatic meter attenuators after a pulse, a buzz or
// an electrode clear.
//
// Every operation reaches its property through the checked path (device-wide channel code 3,
// TSC_MODE_ANY), so a property that fails the test is neither sent nor changed.
#include <functional>

#include "IntervalTimer.h"
#include "PropertySet.h"

// What the meter decoding needs to know of the headstages, taken by the handle just before each
// meter read. Index 0 is channel 1, index 1 channel 2.
struct TSC_HeadstageState
{
    double dRf[2];     // feedback resistance of the main-input headstage; 0 when absent
    int nMode[2];      // current amplifier mode of the channel
    BYTE bPresent[2];  // a headstage is on the channel's main input
};

class CSystemPropertySet : public CPropertySet {
public:
    enum {
        EMPTY_METER_SIGNAL = -1,   // meter-signal memory entry that holds nothing
        FRAME_LENGTH = 16,         // the meter frame: the whole reply report
        TEXT_LENGTH = 16           // the device texts, terminator included
    };
    // Raw meter counts: overload without and with the attenuator, and the attenuator switches.
    enum {
        OVERLOAD_COUNT = 32512,
        ATTENUATED_OVERLOAD_COUNT = 325120,
        ATTENUATOR_ON_COUNT = 32767,
        ATTENUATOR_OFF_COUNT = TSC_METER_ATTEN_RELEASE_LEVEL
    };

    CSystemPropertySet();

    // Copies the device table into the map and empties the meter-signal memory; a duplicate id
    // fails with 9009.
    virtual BOOL Init(CAmplifierDevice* device);

    // The device-wide values and the meter memory from the store, then every setting sent again
    // (ApplySettings). Under the default configuration name the values take their defaults and
    // the memory keeps the meters' current signals.
    BOOL Load(const char* prefix, const char* file) override;
    // The device-wide values and the meter memory into the store; FALSE with 9026 when a value
    // could not be written.
    BOOL Save(const char* prefix, const char* file) override;
    BOOL LoadMeterMemory(const char* prefix, const char* file);
    BOOL SaveMeterMemory(const char* prefix, const char* file);
    // Sends the cached meter signals and attenuators, sync output and scope mode, and reads the
    // device texts, with the cache off; 9009 when a step failed. A meter signal that the rule
    // refuses is replaced by the meter's default, with 9015. Leaves caching on.
    BOOL ApplySettings();

    // Empties the meter-signal memory and resets the amplifier ("<L>").
    BOOL Reset();

    // The signal codes whose value is a resistance: the meter export refuses them in IZERO.
    static bool IsResistanceSignal(UINT signal);
    // Whether a meter may show a signal now, as the meter export judges it; the handle gives
    // the rule, and a load sends only signals it allows.
    typedef std::function<bool(UINT meter, UINT signal)> MeterSignalRule;
    void SetMeterSignalRule(MeterSignalRule rule) { m_meterSignalRule = rule; }

    // Meters 0 to 3; another meter fails with 9015. The codes are the amplifier's own meter
    // signal codes and are not checked against the scaled-output signal list.
    BOOL SetMeterSignal(UINT meter, UINT signal);
    BOOL GetMeterSignal(UINT meter, UINT* signal);
    // Run with the driver trace level at 1 and put it back afterwards.
    BOOL SetMeterAttenuatorEnable(UINT meter, BOOL enable);
    BOOL GetMeterAttenuatorEnable(UINT meter, BOOL* enable);

    // Reads the meter frame and decodes it into the record with the headstage snapshot. A failed
    // read returns its error and leaves the record as it was; once the frame is read the call
    // succeeds, a meter that cannot be decoded reads 0 without overload, and the last error is 0.
    BOOL AcquireMeterData(TSC_MeterData* data, const TSC_HeadstageState* headstages);
    // While the hold-off runs, overloads are judged on the unattenuated limit and no attenuator
    // is switched.
    void StartSwitchingHoldOff(UINT ms) { m_switchingHoldOff.Start(ms); }

    // The meter-signal memory of a channel's two meters in one mode: channel 0 or 1 (else 9012),
    // mode 0 to 5 (else 9013). Restore skips empty entries.
    BOOL SaveMeterSignals(UINT channel, UINT mode);
    BOOL RestoreMeterSignals(UINT channel, UINT mode);
    // The memory entry of a meter in a mode; EMPTY_METER_SIGNAL for a meter or mode out of range.
    int GetRememberedMeterSignal(UINT meter, UINT mode) const;

    BOOL SetSyncOutput(UINT v) { return SetChoiceOf(TSC_PROP_SYNCOUTPUT, v); }
    BOOL GetSyncOutput(UINT* v) { return GetChoiceOf(TSC_PROP_SYNCOUTPUT, v); }
    BOOL SetAutoSyncOutput(UINT v) { return SetChoiceOf(TSC_PROP_SYNCOUTPUT_AUTO, v); }
    BOOL GetAutoSyncOutput(UINT* v) { return GetChoiceOf(TSC_PROP_SYNCOUTPUT_AUTO, v); }

    // The audio gain reaches the amplifier only while audio is on; switching audio off sends
    // gain 0 and keeps the gain.
    BOOL SetAudioEnable(BOOL enable);
    BOOL GetAudioEnable(BOOL* enable);
    BOOL SetAudioGain(UINT v) { return SetChoiceOf(TSC_PROP_AUDIO_GAIN, v); }
    BOOL GetAudioGain(UINT* v) { return GetChoiceOf(TSC_PROP_AUDIO_GAIN, v); }
    BOOL GetAudioGainRange(TSC_Range* range);
    BOOL SetAudioMode(UINT v) { return SetChoiceOf(TSC_PROP_AUDIO_MODE, v); }
    BOOL GetAudioMode(UINT* v) { return GetChoiceOf(TSC_PROP_AUDIO_MODE, v); }
    BOOL SetScopeMode(UINT v) { return SetChoiceOf(TSC_PROP_SCOPE_MODE, v); }
    BOOL GetScopeMode(UINT* v) { return GetChoiceOf(TSC_PROP_SCOPE_MODE, v); }

    // Device texts: size counts the terminator, and a size below 1 fails with 9011 before
    // anything is written or sent. A NULL pointer among two texts is skipped.
    BOOL GetFirmwareVersion(char* low, char* high, int size);
    BOOL GetDeviceName(char* name, int size);
    BOOL GetManufactureDate(char* date, int size);

    // Firmware loading. A control line goes out framed ("<SV:SP...>"), a data line raw ("#...");
    // a line too long for one report fails with 9005 before anything is sent.
    BOOL EraseFirmware();
    BOOL WriteFirmware(const char* control, const char* data);
    BOOL GetFirmwareCRC(char* low, char* high, int size);

private:
    CProperty* Checked(int id) { return FindAvailable(id, TSC_CHANNEL_DEVICE, TSC_MODE_ANY); }
    // The checked property of a meter's group (first id + meter); 9015 for a meter above 3.
    CProperty* MeterProperty(int firstId, UINT meter);
    // 9012 for a channel other than 0 or 1, 9013 for a mode above 5.
    bool CheckChannelAndMode(UINT channel, UINT mode);
    BOOL SetChoiceOf(int id, UINT v);
    BOOL GetChoiceOf(int id, UINT* v);
    // Reads a text property into buf, or skips a NULL buf.
    bool ReadText(int id, char* buf, int size);
    bool SendTemplate(int id);
    // The meter's value and overload flag from the frame; false when the meter reads 0 without
    // overload instead (no headstage, or its signal or attenuator could not be read or set).
    bool DecodeMeter(UINT meter, const BYTE* frame, const TSC_HeadstageState& headstages,
                     double* value, BOOL* overload);
    // Overload judgement and automatic attenuator switching on a raw count; false when an
    // attenuator could not be read or switched.
    bool ControlAttenuator(UINT meter, UINT signal, int count, BOOL* overload);

    CIntervalTimer m_switchingHoldOff;
    int m_meterSignals[TSC_METER_COUNT][TSC_MODE_COUNT];
    MeterSignalRule m_meterSignalRule;
};

// A meter's raw count, mantissa x 10^exponent: a negative exponent divides (truncating toward
// zero), and the result saturates at +-2147483647 instead of wrapping.
int TSC_MeterRawCount(int mantissa, int exponent);
// The volts of a raw count.
double TSC_MeterVolts(int count);
// The meter value of a voltage by the meter's signal code, with the feedback resistance and mode
// of the meter's channel.
double TSC_MeterValue(UINT signal, double v, double rf, int mode);
