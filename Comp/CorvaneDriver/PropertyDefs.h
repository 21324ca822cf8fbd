#pragma once
// Definitions of every amplifier property: id, name, type, the availability masks of the two
// channels, and one record per clamp side with its command template, limits, device-code range,
// value list, flags and reply time-out. The three tables are constant; each property set copies
// its table into run-time property objects, which then hold the current values.
#include "TscApi.h"

// Property ids. The name of each property is its identifier as text ("TSC_PROP_MODE"); the names
// are the keys of the amplifier sections of settings files.
enum TSC_PropertyId
{
    // Channel properties
    TSC_PROP_MODE = 100,
    TSC_PROP_HOLDINGDAC_ENBL = 101,
    TSC_PROP_HOLDING_ENBL = 102,
    TSC_PROP_HOLDING_LEVEL = 103,
    TSC_PROP_HVIC_DACOFFSET = 104,
    TSC_PROP_EXTCMD_ENBL = 105,
    TSC_PROP_TESTSIGNAL_ENBL = 106,
    TSC_PROP_TESTSIGNAL_AMP = 107,
    TSC_PROP_TESTSIGNAL_PERIOD = 108,
    TSC_PROP_OSCKILLER_ENBL = 109,
    TSC_PROP_OSCKILLER_METHOD = 110,
    TSC_PROP_PULSE_DUR = 111,
    TSC_PROP_PULSE_AMP = 112,
    TSC_PROP_CLEAR = 123,
    TSC_PROP_AUDIO_SIGNAL = 124,
    TSC_PROP_SAMPLE_PERIOD = 125,
    TSC_PROP_PIPETTE_AUTO = 200,
    TSC_PROP_PIPETTE_LOCK_ENBL = 201,
    TSC_PROP_PIPETTE_LEVEL = 202,
    TSC_PROP_BRIDGE_AUTO = 203,
    TSC_PROP_BRIDGE_LOCK_ENBL = 204,
    TSC_PROP_BRIDGE_ENBL = 205,
    TSC_PROP_BRIDGE_LEVEL = 206,
    TSC_PROP_CAPNEUT_ENBL = 207,
    TSC_PROP_CAPNEUT_LEVEL = 208,
    TSC_PROP_BUZZ_ENBL = 209,
    TSC_PROP_BUZZ_DUR = 210,
    TSC_PROP_TRACK_ENBL = 211,
    TSC_PROP_TRACK_LEVEL = 212,
    TSC_PROP_TRACK_SPEED = 213,
    TSC_PROP_LOOP_GAIN = 300,
    TSC_PROP_LOOP_LAG = 301,
    TSC_PROP_LOOP_DCRESTORE_ENBL = 302,
    TSC_PROP_AUTO_ENBL = 400,
    TSC_PROP_AUTO_MODE = 401,
    TSC_PROP_AUTO_POLARITY = 402,
    TSC_PROP_AUTO_SOURCE = 403,
    TSC_PROP_AUTO_THRESHOLD = 404,
    TSC_PROP_AUTO_ICRETURN = 405,
    TSC_PROP_AUTO_ICDELAY = 406,
    TSC_PROP_AUTO_VCDELAY = 407,
    TSC_PROP_HEADSTAGE_PRESENT = 410,
    TSC_PROP_HEADSTAGE_TYPE = 411,
    TSC_PROP_HEADSTAGE_TYPE_AUX = 412,
    TSC_PROP_HEADSTAGE_CUSTOM_ENBL = 413,
    TSC_PROP_HEADSTAGE_CUSTOM_RF = 414,
    TSC_PROP_HEADSTAGE_CUSTOM_CI = 415,

    // Scaled-output properties
    TSC_PROP_SIGNAL = 113,
    TSC_PROP_SIGNAL_GAINCOMBINED = 114,
    TSC_PROP_SIGNAL_GAINPRE = 115,
    TSC_PROP_SIGNAL_GAINPOST = 116,
    TSC_PROP_SIGNAL_LPFTYPE = 117,
    TSC_PROP_SIGNAL_LPF = 118,
    TSC_PROP_SIGNAL_HPF = 119,
    TSC_PROP_SIGNAL_ZERO_AUTO = 120,
    TSC_PROP_SIGNAL_ZERO_ENBL = 121,
    TSC_PROP_SIGNAL_ZERO_LEVEL = 122,

    // Device properties (408 and 409 belong here, although numbered with the channel group)
    TSC_PROP_SYNCOUTPUT = 408,
    TSC_PROP_SYNCOUTPUT_AUTO = 409,
    TSC_PROP_RESET = 500,
    TSC_PROP_METER_SIGNAL_1 = 501,
    TSC_PROP_METER_SIGNAL_2 = 502,
    TSC_PROP_METER_SIGNAL_3 = 503,
    TSC_PROP_METER_SIGNAL_4 = 504,
    TSC_PROP_METER_ALL = 506,
    TSC_PROP_METER_1 = 507,
    TSC_PROP_METER_2 = 508,
    TSC_PROP_METER_3 = 509,
    TSC_PROP_METER_4 = 510,
    TSC_PROP_METER_ATTEN_ENBL_1 = 511,
    TSC_PROP_METER_ATTEN_ENBL_2 = 512,
    TSC_PROP_METER_ATTEN_ENBL_3 = 513,
    TSC_PROP_METER_ATTEN_ENBL_4 = 514,
    TSC_PROP_FIRMWARE_VERNUM_LOW = 515,
    TSC_PROP_FIRMWARE_VERNUM_HI = 516,
    TSC_PROP_DEVICE_NAME = 517,
    TSC_PROP_DEVICE_DATE = 518,
    TSC_PROP_AUDIO_ENBL = 519,
    TSC_PROP_AUDIO_GAIN = 520,
    TSC_PROP_AUDIO_MODE = 521,
    TSC_PROP_SCOPE_MODE = 522,
    TSC_PROP_FIRMWARE_ERASE = 523,
    TSC_PROP_FIRMWARE_CTRL = 524,
    TSC_PROP_FIRMWARE_DATA = 525,
    TSC_PROP_FIRMWARE_CRC_LOW = 526,
    TSC_PROP_FIRMWARE_CRC_HIGH = 527
};

// The channel value under which device-wide properties are addressed.
#define TSC_CHANNEL_DEVICE 3

// Clamp sides of a property record: current clamp (modes 0-3, 6, 7) and voltage clamp (4, 5).
enum
{
    TSC_SIDE_CURRENT_CLAMP = 0,
    TSC_SIDE_VOLTAGE_CLAMP = 1,
    TSC_SIDE_COUNT = 2
};

// The record of one clamp side. A side that the property does not use is all zero.
// In memory only: natural layout, pointer-sized fields on 64 bits.
struct TSC_PropertyClampDef
{
    const char* pszCommand;   // command template ("I%0H%1"); NULL when nothing is sent
    char szText[16];          // cached text of a text property; empty in the tables
    const double* pdValues;   // value list, or NULL
    int nValues;
    double dValue;            // current value; 0 in the tables
    double dDefault;          // used by the built-in configuration
    double dMin;              // physical limits
    double dMax;
    double dScale;            // calibrated scale: 1 in every side in use
    int nDacMin;              // device codes of dMin and dMax
    int nDacMax;
    int nDacOffset;           // calibrated code offset; 0 in the tables
    BYTE bTable;              // the value is an entry of the list; the code is its index
    BYTE bCache;              // the cached value may stand for the device's
    BYTE bDacOffset;          // nDacOffset is added to codes sent, subtracted from codes read
    BYTE bScaleRange;         // dMin and dMax are multiplied by dScale wherever used
    BYTE bLive;               // writes reach the device; clear: the value lives in the driver
    BYTE bPersist;            // saved to and loaded from settings
    int nTimeoutMs;           // reply time-out of one command
};

struct TSC_PropertyDef
{
    int nID;
    const char* pszName;
    int nType;             // TSC_PROPTYPE_*
    UINT uModeMask1;       // availability on channel 1, and for device-wide properties
    UINT uModeMask2;       // availability on channel 2
    TSC_PropertyClampDef clamp[TSC_SIDE_COUNT];
};

// Value lists, shared by the sides that point to them.
extern const double TSC_DurationSteps[12];       // pulse duration
extern const double TSC_BuzzDurationSteps[12];   // buzz duration: the same values, its own list
extern const double TSC_TrackSpeeds[5];
extern const double TSC_PreFilterGains[2];
extern const double TSC_PostFilterGains[8];
extern const double TSC_CombinedGains[11];
extern const double TSC_LowpassCutoffs[59];      // begins and ends with 100000
extern const double TSC_HighpassCutoffs[8];

#define TSC_CHANNEL_PROPERTY_COUNT 47
#define TSC_DEVICE_PROPERTY_COUNT 29
#define TSC_SCALED_OUTPUT_PROPERTY_COUNT 10

extern const TSC_PropertyDef TSC_ChannelPropertyTable[TSC_CHANNEL_PROPERTY_COUNT];
extern const TSC_PropertyDef TSC_DevicePropertyTable[TSC_DEVICE_PROPERTY_COUNT];
extern const TSC_PropertyDef TSC_ScaledOutputPropertyTable[TSC_SCALED_OUTPUT_PROPERTY_COUNT];
