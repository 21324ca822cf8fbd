/*
 * Declares the flat C interface through which a program drives the amplifier: error numbers,
 * modes, masks, the records that cross the DLL boundary and the exported functions. A caller makes
 * a handle, finds and opens a device on it, passes that handle to the other calls and destroys it
 * at the end. Settings are addressed by channel, scaled output or meter, and often by amplifier
 * mode as well. Driver and callers are compiled separately, so numbers, record layouts and
 * argument lists have to agree on both sides; the static_asserts stop a C++ build whose layouts
 * differ.
 */
#pragma once
// Interface of CorvaneDriver.dll, the Corvane 417A amplifier driver. This is the one copy of the
// interface: the driver, its tests and the control program all include it.
//
// Every export uses the standard Windows calling convention. A function that works on a handle
// takes the handle first and the error field last; the error field is written only when the call
// fails, and only when it is not NULL. BOOL results are exactly 0 or 1.
#include <windows.h>
#include <stddef.h>

/* ---- Handle ---------------------------------------------------------------------------------- */

// Opaque: made by TSC_CreateHandle, freed by TSC_DestroyHandle.
typedef struct TSC_HandleObject* TSC_HANDLE;

/* ---- Error codes ----------------------------------------------------------------------------- */

enum
{
    // A successful call does not store this value, since the error field is left alone on success.
    // Test the BOOL result, or preset the field to 0 before the call.
    TSC_ERROR_NONE = 0,
    // TSC_CreateHandle reports this for every failure, including a device that could not be made
    // and any exception, so it does not prove that memory ran out.
    TSC_ERROR_OUT_OF_MEMORY = 9001,
    TSC_ERROR_DEVICE_NOT_OPEN = 9002,
    TSC_ERROR_DEVICE_ALREADY_OPEN = 9003,
    TSC_ERROR_DEVICE_ALREADY_CLOSED = 9004,
    TSC_ERROR_BUFFER_OVERFLOW = 9005,
    TSC_ERROR_COMMAND_FAILED = 9006,
    TSC_ERROR_UNKNOWN_DEVICE = 9007,
    TSC_ERROR_PROPERTY_NOT_FOUND = 9008,
    TSC_ERROR_INIT_FAILED = 9009,
    TSC_ERROR_INVALID_HANDLE = 9010,
    TSC_ERROR_INVALID_PARAMETER = 9011,
    TSC_ERROR_INVALID_CHANNEL = 9012,
    TSC_ERROR_INVALID_MODE = 9013,
    TSC_ERROR_INVALID_SIGNAL = 9014,
    TSC_ERROR_INVALID_METER = 9015,
    TSC_ERROR_INVALID_HEADSTAGE = 9016,
    TSC_ERROR_PIPETTE_OFFSET_NOT_APPLICABLE = 9017,
    TSC_ERROR_BRIDGE_NOT_APPLICABLE = 9018,
    TSC_ERROR_PIPETTE_OFFSET_LOCKED = 9019,
    TSC_ERROR_BRIDGE_LOCKED = 9020,
    TSC_ERROR_TRIGGER_FAILED = 9021,
    TSC_ERROR_RB_ON_MAIN_PORT = 9022,
    TSC_ERROR_HOLDING_WITH_TRACK = 9023,
    TSC_ERROR_TRACK_WITH_HOLDING = 9024,
    TSC_ERROR_OUT_OF_RANGE = 9025,
    // Last of the driver's own codes, which run without a gap from 9001. A new one belongs after
    // it and below TSC_ERROR_DEVICE_BASE; renumbering would change the meaning for callers already
    // built.
    TSC_ERROR_INVALID_CONFIG_FILE = 9026,
    // A device error of 5 becomes 9205. The driver's own codes must stay below 9200 so that the
    // two ranges cannot overlap.
    TSC_ERROR_DEVICE_BASE = 9200  // + the device's own error code
};

/* ---- Amplifier modes, property types and availability masks ---------------------------------- */

enum
{
    // The modes count from 0 without a gap, so they can index an array of TSC_MODE_COUNT elements,
    // and each one is also its bit number in the masks below.
    TSC_MODE_IZERO = 0,
    TSC_MODE_ICLAMP = 1,
    TSC_MODE_DCC = 2,
    TSC_MODE_HVIC = 3,
    TSC_MODE_DSEVC = 4,
    TSC_MODE_TEVC = 5,
    // Has the same value as TSC_MODE_COUNT, so an array with one element per real mode has no slot
    // for it, and a test of mode < TSC_MODE_COUNT rejects it.
    TSC_MODE_ANY = 6,   // mode-independent and device-wide properties
    TSC_MODE_COUNT = 6  // the real modes, 0 to 5
};

// The numbering goes from 1 to 3; no type here has the value 2. The values are written out, so an
// entry can be added without moving the others.
enum
{
    TSC_PROPTYPE_BOOL = 0,
    TSC_PROPTYPE_DOUBLE = 1,
    TSC_PROPTYPE_ENUM = 3,
    TSC_PROPTYPE_ACTION = 4,
    TSC_PROPTYPE_TEXT = 5
};

// Bits 0 to 5 of a mode mask are the modes in their numeric order.
enum
{
    // The mask of a real mode is 1 << mode: TSC_MODE_DSEVC is 4, and 1 << 4 is 0x10,
    // TSC_MASK_DSEVC. Masks for several modes are made by OR, for example 0x10 | 0x20 = 0x30 for
    // DSEVC and TEVC.
    TSC_MASK_IZERO = 0x1,
    TSC_MASK_ICLAMP = 0x2,
    TSC_MASK_DCC = 0x4,
    TSC_MASK_HVIC = 0x8,
    TSC_MASK_DSEVC = 0x10,
    TSC_MASK_TEVC = 0x20,
    // The six mode bits together: 0x1 + 0x2 + 0x4 + 0x8 + 0x10 + 0x20 = 0x3F. Mode 6 would be bit
    // 0x40, which lies outside this value, so a bare test of 1 << mode does not match modes 6 and
    // 7; code that matches masks has to treat this one as a special case.
    TSC_MASK_ALL_MODES = 0x3F,  // matches every mode value, 6 and 7 included
    // The channel masks are bits 7 and 8, so with a channel index of 0 or 1 the mask is 0x80 <<
    // index. Bit 6, 0x40, is used by no mask here.
    TSC_MASK_CHANNEL1 = 0x80,   // on channel 1 in every mode
    TSC_MASK_CHANNEL2 = 0x100,  // on channel 2 in every mode
    // Bit 9, apart from the mode and channel bits, so it can be told from them in a combined mask.
    TSC_MASK_SYSTEM = 0x200     // device-wide: matched only by TSC_MODE_ANY
};

/* ---- Constants shared with the control program --------------------------------------------- */

#define TSC_MODEL_NAME "Corvane 417A"         // product text a real amplifier reports
#define TSC_CONFIG_DEFAULT "TSC_CONFIG_DEFAULT" // settings name that loads the built-in defaults
// 32512 * 0.8 is 26009.6, and the conversion to int drops the fraction.
#define TSC_METER_ATTEN_RELEASE_LEVEL 26009   // int(32512 * 0.8): meter attenuator switches off

// Sizes TSC_SignalTable. Raising it without adding a row still compiles, but leaves a zeroed last
// entry with a NULL name and index 0, so the count and the rows have to change together.
#define TSC_SIGNAL_COUNT 18
// Sizes both arrays in TSC_MeterData, so another value moves the fields after them and fails the
// layout checks below.
#define TSC_METER_COUNT 4

/* ---- Records that cross the interface -------------------------------------------------------- */
// Their layout is part of the interface and the same on both targets (TSC_SignalInfo holds a
// pointer and so grows on 64 bits).

typedef struct TSC_Range
{
    // Two doubles and two ints give 8 + 8 + 4 + 4 = 24 bytes with no padding, so this record needs
    // no packing directive.
    double dMin;   // physical limits
    double dMax;
    // The codes are ints even where the limits are fractions. They belong to dMin and dMax in that
    // order.
    int nDacMin;   // device codes of the limits
    int nDacMax;
} TSC_Range;

// Which controls make sense for one channel in one mode (TRUE or FALSE each).
typedef struct TSC_PropertyRules
{
    // The number beside each field is its position; times 4 it is the byte offset. bPipetteLevel,
    // 22, is at byte 88. The 48 fields make 192 bytes, so inserting or removing one shifts every
    // field after it for callers already built.
    BOOL bMode;                 //  0
    BOOL bAutoEnable;           //  1
    BOOL bAutoPolarity;         //  2
    BOOL bAutoSource;           //  3
    BOOL bAutoThreshold;        //  4
    BOOL bAutoICReturn;         //  5
    BOOL bAutoICDelay;          //  6
    BOOL bAutoVCDelay;          //  7
    BOOL bHoldingEnable;        //  8
    BOOL bHoldingLevel;         //  9
    BOOL bExtCmdEnable;         // 10
    BOOL bTestSignalEnable;     // 11
    BOOL bTestSignalAmplitude;  // 12
    BOOL bTestSignalPeriod;     // 13
    BOOL bPulse;                // 14
    BOOL bPulseDuration;        // 15
    BOOL bPulseAmplitude;       // 16
    BOOL bBuzz;                 // 17
    BOOL bBuzzDuration;         // 18
    // Holds its place in the layout: without it bPipetteAuto would move from byte 80 to 76, and so
    // would the fields behind it by the same 4 bytes.
    BOOL bReserved;             // 19, always FALSE
    BOOL bPipetteAuto;          // 20
    BOOL bPipetteLock;          // 21
    BOOL bPipetteLevel;         // 22
    BOOL bOscKillerEnable;      // 23
    BOOL bOscKillerMethod;      // 24
    BOOL bBridgeAuto;           // 25
    BOOL bBridgeLock;           // 26
    BOOL bBridgeEnable;         // 27
    BOOL bBridgeLevel;          // 28
    BOOL bClear;                // 29
    BOOL bCapNeutEnable;        // 30
    BOOL bCapNeutLevel;         // 31
    BOOL bTrackEnable;          // 32
    BOOL bTrackLevel;           // 33
    BOOL bTrackSpeed;           // 34
    BOOL bSignal;               // 35
    BOOL bSignalGain;           // 36
    BOOL bSignalLPF;            // 37
    BOOL bSignalLPFType;        // 38
    BOOL bSignalHPF;            // 39
    BOOL bSignalZeroAuto;       // 40
    BOOL bSignalZeroEnable;     // 41
    BOOL bSignalZeroLevel;      // 42
    BOOL bSamplePeriod;         // 43
    BOOL bLoopGain;             // 44
    BOOL bLoopLag;              // 45
    BOOL bLoopDCRestore;        // 46
    // Last field, at 47 * 4 = 188. A field added after it would change the record size that the
    // checks below demand.
    BOOL bAudioSignal;          // 47
} TSC_PropertyRules;

#pragma pack(push, 4)  // the doubles sit on 4-byte boundaries in these two records

// Filled by one TSC_AcquireMeterData call. The sizes add up to 4 * 8 + 4 * 4 + 9 * 4 = 84 bytes.
// With the usual 8-byte alignment of double the size would be rounded up to 88, which is why the
// record is packed.
typedef struct TSC_MeterData
{
    double dValue[TSC_METER_COUNT];  // in the units of each meter's signal
    // Same index as dValue: bOverload[2] belongs to dValue[2].
    BOOL bOverload[TSC_METER_COUNT];
    // From here on the flags are single fields rather than one per meter, so they are not indexed
    // by a meter number.
    BOOL bPowerFail;
    BOOL bHeadstage1;
    BOOL bHeadstage2;
    BOOL bAuxiliary1;
    BOOL bAuxiliary2;
    BOOL bSwitchedToDSEVC;
    BOOL bSwitchedToTEVC;
    BOOL bOscillation1;
    BOOL bOscillation2;
} TSC_MeterData;

// The settings kept for one signal on one output in one mode, as returned by
// TSC_GetScaledOutputCacheSettings. Packing puts dGain directly behind bInUse at byte 4; with
// 8-byte alignment it would start at 8 and the record would grow from 44 to 48 bytes.
typedef struct TSC_ScaledOutputCacheEntry
{
    // A full 4-byte BOOL, unlike bZeroEnable further down.
    BOOL bInUse;
    double dGain;  // combined gain
    double dLPF;
    double dHPF;
    double dZeroLevel;
    // One byte, not a BOOL. Writing four bytes here would run over the reserved bytes.
    BYTE bZeroEnable;
    // Fills bytes 37 to 39 so that nLPFType starts at 40. The compiler would leave the same gap
    // unasked, but named bytes can be set to zero, whereas the content of unnamed padding is not
    // guaranteed.
    BYTE reserved[3];  // zero in entries the driver fills
    int nLPFType;
} TSC_ScaledOutputCacheEntry;

#pragma pack(pop)

// Values for nGroup in TSC_SignalInfo. In the table signals 0 to 5 belong to headstage 1, 6 to 11
// to headstage 2, 12 and 13 to the command and 14 to 17 to the rest.
enum
{
    TSC_SIGNALGROUP_HEADSTAGE1 = 0,
    TSC_SIGNALGROUP_HEADSTAGE2 = 1,
    TSC_SIGNALGROUP_COMMAND = 2,
    TSC_SIGNALGROUP_OTHER = 3
};

// One row of the signal table. The pointer makes the size depend on the target: 4 + 4 + 4 + 4 = 16
// bytes on 32 bits, and 4 + 4 + 8 + 4 plus 4 of padding = 24 on 64 bits, so a row cannot be copied
// as raw bytes between the two.
typedef struct TSC_SignalInfo
{
    int nGroup;
    // A new signal has to go at the end of the table: a row inserted in the middle would break
    // this equality and renumber the signals behind it.
    int nIndex;  // the signal number, equal to the entry's position
    // In TSC_SignalTable this points to a string literal, so it must be neither freed nor written
    // through.
    const char* pszName;
    BOOL bAvailable;
} TSC_SignalInfo;

#ifdef __cplusplus
// Checked only when a C++ compiler reads the header, as is the table below; C callers get the
// records without either. A failed check means that the record no longer matches what separately
// built programs expect, so the record is to be corrected, not the number.
static_assert(sizeof(TSC_Range) == 24, "TSC_Range layout");
static_assert(offsetof(TSC_Range, nDacMin) == 16, "TSC_Range layout");
static_assert(sizeof(TSC_PropertyRules) == 192, "TSC_PropertyRules layout");
// The offset of the last field catches a size that is right by chance while fields have moved.
static_assert(offsetof(TSC_PropertyRules, bAudioSignal) == 188, "TSC_PropertyRules layout");
static_assert(sizeof(TSC_MeterData) == 84, "TSC_MeterData layout");
// These three offsets mark the end of the doubles at 32, the end of the overload flags at 48 and
// the last flag at 80.
static_assert(offsetof(TSC_MeterData, bOverload) == 32, "TSC_MeterData layout");
static_assert(offsetof(TSC_MeterData, bPowerFail) == 48, "TSC_MeterData layout");
static_assert(offsetof(TSC_MeterData, bOscillation2) == 80, "TSC_MeterData layout");
static_assert(sizeof(TSC_ScaledOutputCacheEntry) == 44, "TSC_ScaledOutputCacheEntry layout");
// Fails if the packing is lost, since dGain would then start at 8.
static_assert(offsetof(TSC_ScaledOutputCacheEntry, dGain) == 4, "TSC_ScaledOutputCacheEntry layout");
static_assert(offsetof(TSC_ScaledOutputCacheEntry, dLPF) == 12, "TSC_ScaledOutputCacheEntry layout");
static_assert(offsetof(TSC_ScaledOutputCacheEntry, dHPF) == 20, "TSC_ScaledOutputCacheEntry layout");
static_assert(offsetof(TSC_ScaledOutputCacheEntry, dZeroLevel) == 28, "TSC_ScaledOutputCacheEntry layout");
static_assert(offsetof(TSC_ScaledOutputCacheEntry, bZeroEnable) == 36, "TSC_ScaledOutputCacheEntry layout");
static_assert(offsetof(TSC_ScaledOutputCacheEntry, nLPFType) == 40, "TSC_ScaledOutputCacheEntry layout");
// Holds on both targets: the two ints before the pointer take 8 bytes, which also satisfies 8-byte
// alignment.
static_assert(offsetof(TSC_SignalInfo, pszName) == 8, "TSC_SignalInfo layout");
#ifdef _WIN64
// The fields end at byte 20; the size is rounded up to 24 so that the pointer stays aligned in
// each element of an array.
static_assert(sizeof(TSC_SignalInfo) == 24, "TSC_SignalInfo layout");
static_assert(offsetof(TSC_SignalInfo, bAvailable) == 16, "TSC_SignalInfo layout");
#else
static_assert(sizeof(TSC_SignalInfo) == 16, "TSC_SignalInfo layout");
static_assert(offsetof(TSC_SignalInfo, bAvailable) == 12, "TSC_SignalInfo layout");
#endif

// The signals a scaled output (and a meter) can carry. The driver's signal-table export rewrites
// bAvailable in the caller's copy according to the headstages present.
inline const TSC_SignalInfo TSC_SignalTable[TSC_SIGNAL_COUNT] = {
    {TSC_SIGNALGROUP_HEADSTAGE1, 0, "Headstage 1, External Current Command", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE1, 1, "Headstage 1, Current Command", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE1, 2, "Headstage 1, Membrane Potential", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE1, 3, "Headstage 1, Membrane Current", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE1, 4, "Headstage 1, DCC Monitor", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE1, 5, "Resting Membrane Potential", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE2, 6, "Headstage 2, External Command Current", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE2, 7, "Headstage 2, Command Current", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE2, 8, "Headstage 2, Membrane Potential", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE2, 9, "Headstage 2, Membrane Current", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE2, 10, "Headstage 2, 0.1x Membrane Potential", TRUE},
    {TSC_SIGNALGROUP_HEADSTAGE2, 11, "Headstage 2, 0.1x Membrane Current", TRUE},
    {TSC_SIGNALGROUP_COMMAND, 12, "External Command Potential", TRUE},
    {TSC_SIGNALGROUP_COMMAND, 13, "Command Potential", TRUE},
    {TSC_SIGNALGROUP_OTHER, 14, "Auxiliary 1", TRUE},
    {TSC_SIGNALGROUP_OTHER, 15, "Auxiliary 2", TRUE},
    {TSC_SIGNALGROUP_OTHER, 16, "10mV DC Test signal ", TRUE},
    {TSC_SIGNALGROUP_OTHER, 17, "Ground ", TRUE},
};
#endif

/* ---- Exports --------------------------------------------------------------------------------- */
// Arguments: uChannel 0 or 1 (channel 1 or 2); uMode 0 to 5; uOutput 0 or 1 (scaled output 1 or
// 2); uMeter 0 to 3; bAux chooses the channel's auxiliary headstage input. A function whose name
// ends in Table writes the number of entries to puEntries when pdTable is NULL, else the entries.

#ifdef __cplusplus
extern "C" {
#endif

// Life cycle
BOOL WINAPI TSC_CheckAPIVersion(const char* pszQueryVersion);
// Returns NULL on failure instead of FALSE. The caller owns the handle and has to release it with
// TSC_DestroyHandle; opening the device is a separate call, TSC_OpenDevice.
TSC_HANDLE WINAPI TSC_CreateHandle(BOOL bDemo, int* pnError);
// Deletes the object behind the handle and reports nothing. The handle must not be used or
// destroyed again afterwards.
void WINAPI TSC_DestroyHandle(TSC_HANDLE h);
// Starts a search that TSC_FindNextDevice continues. Neither call takes a position, so the caller
// has no cursor to keep and passes the same handle to both.
BOOL WINAPI TSC_FindFirstDevice(TSC_HANDLE h, char* pszSerialNum, UINT uBufSize, int* pnError);
BOOL WINAPI TSC_FindNextDevice(TSC_HANDLE h, char* pszSerialNum, UINT uBufSize, int* pnError);
// Takes a serial number in the form the two search calls return it.
BOOL WINAPI TSC_OpenDevice(TSC_HANDLE h, const char* pszSerialNum, BOOL bRefresh, int* pnError);
BOOL WINAPI TSC_CloseDevice(TSC_HANDLE h, int* pnError);
// The exception to the error field rule: it has none, and nErrorNum is an input. A NULL handle
// still writes a text but returns FALSE, and an unknown number leaves just the prefix "TSCAPI: "
// in the buffer and also returns FALSE. A buffer that is NULL or has length 0 is not touched.
BOOL WINAPI TSC_BuildErrorText(TSC_HANDLE h, int nErrorNum, char* sTxtBuf, UINT uMaxLen);

// Headstages
BOOL WINAPI TSC_IsHeadstagePresent(TSC_HANDLE h, BOOL* pbPresent, UINT uChannel, BOOL bAux, int* pnError);
BOOL WINAPI TSC_GetHeadstageType(TSC_HANDLE h, UINT* puType, UINT uChannel, BOOL bAux, int* pnError);
BOOL WINAPI TSC_GetRf(TSC_HANDLE h, double* pdRf, UINT uChannel, BOOL bAux, int* pnError);
BOOL WINAPI TSC_GetCi(TSC_HANDLE h, double* pdCi, UINT uChannel, int* pnError);
// On 32 bits the callee removes the arguments from the stack, so their total is part of the
// contract: here 4 + 8 + 8 + 4 + 4 + 4 = 32 bytes. Changing the type of an argument, say double to
// float, would break callers already built.
BOOL WINAPI TSC_SetCustomHeadstageValues(TSC_HANDLE h, double dRf, double dCi, BOOL bEnable, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetCustomHeadstageValues(TSC_HANDLE h, double* pdRf, double* pdCi, BOOL* pbEnable, UINT uChannel, int* pnError);
BOOL WINAPI TSC_CalibrateHeadstageProperties(TSC_HANDLE h, UINT uChannel, int* pnError);

// Mode
BOOL WINAPI TSC_SetMode(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError);
// The channel comes before the result here, unlike most getters, where the result follows the
// handle.
BOOL WINAPI TSC_GetMode(TSC_HANDLE h, UINT uChannel, UINT* puMode, int* pnError);

// Automatic mode switching (per channel, in every mode)
BOOL WINAPI TSC_SetAutoEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, int* pnError);
BOOL WINAPI TSC_SetAutoPolarity(TSC_HANDLE h, UINT uValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoPolarity(TSC_HANDLE h, UINT* puValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_SetAutoSource(TSC_HANDLE h, UINT uValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoSource(TSC_HANDLE h, UINT* puValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_SetAutoThreshold(TSC_HANDLE h, double dValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoThreshold(TSC_HANDLE h, double* pdValue, UINT uChannel, int* pnError);
// The limits returned here apply to the threshold alone; each delay has its own range call.
BOOL WINAPI TSC_GetAutoThresholdRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, int* pnError);
BOOL WINAPI TSC_SetAutoICReturn(TSC_HANDLE h, UINT uValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoICReturn(TSC_HANDLE h, UINT* puValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_SetAutoICDelay(TSC_HANDLE h, double dValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoICDelay(TSC_HANDLE h, double* pdValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoICDelayRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, int* pnError);
BOOL WINAPI TSC_SetAutoVCDelay(TSC_HANDLE h, double dValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoVCDelay(TSC_HANDLE h, double* pdValue, UINT uChannel, int* pnError);
BOOL WINAPI TSC_GetAutoVCDelayRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, int* pnError);

// Holding and external command
BOOL WINAPI TSC_SetHoldingEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
// From this group on most channel settings also take uMode, so the same channel can be asked about
// each mode separately.
BOOL WINAPI TSC_GetHoldingEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetHoldingLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetHoldingLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetHoldingRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetExtCmdEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetExtCmdEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
// Read only: the interface has no matching setter.
BOOL WINAPI TSC_GetExtCmdSensit(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);

// Test signal and pulse
BOOL WINAPI TSC_SetTestSignalEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTestSignalEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetTestSignalAmplitude(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTestSignalAmplitude(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTestSignalAmplitudeRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
// The test signal flags in TSC_PropertyRules are for enable, amplitude and period; none is named
// after a frequency.
BOOL WINAPI TSC_SetTestSignalFrequency(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTestSignalFrequency(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
// uUnused sits in front of uChannel and has the same type, so channel and mode are the second and
// third UINT. Dropping it would shrink the arguments from 24 to 20 bytes on 32 bits and break
// callers already built.
BOOL WINAPI TSC_GetTestSignalFreqRange(TSC_HANDLE h, TSC_Range* pRange, UINT uUnused, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_Pulse(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetPulseDuration(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetPulseDuration(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
// Call it first with pdTable NULL to get the count, then with an array of at least that many
// doubles. No argument states the array's capacity, so one that is too short cannot be detected
// from the call.
BOOL WINAPI TSC_GetPulseDurationTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetPulseAmplitude(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetPulseAmplitude(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetPulseAmplitudeRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);

// Buzz
BOOL WINAPI TSC_Buzz(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetBuzzDuration(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetBuzzDuration(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetBuzzDurationTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel, UINT uMode, int* pnError);

// Pipette offset and oscillation killer
BOOL WINAPI TSC_AutoPipetteOffset(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetPipetteOffsetLock(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetPipetteOffsetLock(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetPipetteOffset(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetPipetteOffset(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetPipetteOffsetRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetOscKillerEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetOscKillerEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetOscKillerMethod(TSC_HANDLE h, UINT uValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetOscKillerMethod(TSC_HANDLE h, UINT* puValue, UINT uChannel, UINT uMode, int* pnError);

// Bridge balance and electrode clearing
BOOL WINAPI TSC_AutoBridge(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetBridgeEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetBridgeEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetBridgeLock(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetBridgeLock(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetBridgeLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetBridgeLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetBridgeRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
// Takes an on/off flag, unlike TSC_Pulse and TSC_Buzz, which have none, so switching off is a
// second call with bEnable FALSE.
BOOL WINAPI TSC_ClearElectrode(TSC_HANDLE h, BOOL bEnable, UINT uDirection, UINT uChannel, UINT uMode, int* pnError);

// Capacitance neutralisation and track (slow current injection)
BOOL WINAPI TSC_SetCapNeutEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetCapNeutEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetCapNeutLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetCapNeutLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetCapNeutRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetTrackEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTrackEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetTrackLevel(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTrackLevel(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTrackLevelRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetTrackSpeed(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetTrackSpeed(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
// Track speed is described by a table, whereas track level has a range.
BOOL WINAPI TSC_GetTrackSpeedTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel, UINT uMode, int* pnError);

// Sample period and voltage-clamp loop
BOOL WINAPI TSC_SetSamplePeriod(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetSamplePeriod(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetSamplePeriodRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetLoopGain(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetLoopGain(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetLoopGainRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetLoopLag(TSC_HANDLE h, double dValue, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetLoopLag(TSC_HANDLE h, double* pdValue, UINT uChannel, UINT uMode, int* pnError);
// Lag has a table and loop gain a range, so the two cannot share code that limits a value.
BOOL WINAPI TSC_GetLoopLagTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetDCRestoreEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetDCRestoreEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode, int* pnError);

// Audio monitor signal of a channel
BOOL WINAPI TSC_SetAudioSignal(TSC_HANDLE h, UINT uSignal, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetAudioSignal(TSC_HANDLE h, UINT* puSignal, UINT uChannel, UINT uMode, int* pnError);

// Device
BOOL WINAPI TSC_GetSerialNumber(TSC_HANDLE h, char* pszSerialNum, UINT uBufSize, int* pnError);
BOOL WINAPI TSC_IsDeviceOpen(TSC_HANDLE h, BOOL* pbOpen, int* pnError);
BOOL WINAPI TSC_IsDemo(TSC_HANDLE h, BOOL* pbDemo, int* pnError);
BOOL WINAPI TSC_GetCommandCount(TSC_HANDLE h, UINT* puCount, int* pnError);
BOOL WINAPI TSC_GetMeanCommandTime(TSC_HANDLE h, double* pdTime, int* pnError);

// Whole handle
BOOL WINAPI TSC_Reset(TSC_HANDLE h, int* pnError);
// Fills the whole 192-byte record for one channel and mode. No size is passed, so both sides must
// agree on the layout.
BOOL WINAPI TSC_GetPropertyRules(TSC_HANDLE h, TSC_PropertyRules* pRules, UINT uChannel, UINT uMode, int* pnError);
BOOL WINAPI TSC_LoadProperties(TSC_HANDLE h, const char* pszName, const char* pszAppKey, BOOL bFile, int* pnError);
BOOL WINAPI TSC_SaveProperties(TSC_HANDLE h, const char* pszName, const char* pszAppKey, BOOL bFile, int* pnError);
// This switch and the next have no getter, so a caller who wants to restore the former state has
// to remember it.
BOOL WINAPI TSC_SetCacheEnable(TSC_HANDLE h, BOOL bEnable, int* pnError);
BOOL WINAPI TSC_SetHardwareAccessEnable(TSC_HANDLE h, BOOL bEnable, int* pnError);

// Sync output and device information
BOOL WINAPI TSC_SetSyncOutput(TSC_HANDLE h, UINT uValue, int* pnError);
BOOL WINAPI TSC_GetSyncOutput(TSC_HANDLE h, UINT* puValue, int* pnError);
BOOL WINAPI TSC_SetAutoSyncOutput(TSC_HANDLE h, UINT uValue, int* pnError);
BOOL WINAPI TSC_GetAutoSyncOutput(TSC_HANDLE h, UINT* puValue, int* pnError);
// One size serves both buffers, so each of them must have room for uBufSize characters.
BOOL WINAPI TSC_GetFirmwareVersion(TSC_HANDLE h, char* pszLow, char* pszHigh, UINT uBufSize, int* pnError);
BOOL WINAPI TSC_GetDeviceName(TSC_HANDLE h, char* pszDeviceName, UINT uBufSize, int* pnError);
BOOL WINAPI TSC_GetManufactureDate(TSC_HANDLE h, char* pszDate, UINT uBufSize, int* pnError);

// Meters
BOOL WINAPI TSC_SetMeterSignal(TSC_HANDLE h, UINT uMeter, UINT uSignal, UINT uMode, int* pnError);
// Meter calls name the meter first and the result after it, the reverse of the scaled output
// getters.
BOOL WINAPI TSC_GetMeterSignal(TSC_HANDLE h, UINT uMeter, UINT* puSignal, UINT uMode, int* pnError);
BOOL WINAPI TSC_AcquireMeterData(TSC_HANDLE h, TSC_MeterData* pData, int* pnError);
BOOL WINAPI TSC_SetMeterAttenuatorEnable(TSC_HANDLE h, UINT uMeter, BOOL bEnable, int* pnError);
BOOL WINAPI TSC_GetMeterAttenuatorEnable(TSC_HANDLE h, UINT uMeter, BOOL* pbEnable, int* pnError);

// Scaled outputs
BOOL WINAPI TSC_SetScaledOutputSignal(TSC_HANDLE h, UINT uSignal, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputSignal(TSC_HANDLE h, UINT* puSignal, UINT uOutput, UINT uMode, int* pnError);
// Has no puEntries, so the count query described above does not apply: the caller supplies
// TSC_SIGNAL_COUNT elements.
BOOL WINAPI TSC_GetScaledOutputSignalTable(TSC_HANDLE h, TSC_SignalInfo* pTable, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetScaledOutputGain(TSC_HANDLE h, double dGain, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputGain(TSC_HANDLE h, double* pdGain, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputGainTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetScaledOutputLPFType(TSC_HANDLE h, UINT uType, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputLPFType(TSC_HANDLE h, UINT* puType, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetScaledOutputLPF(TSC_HANDLE h, double dLPF, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputLPF(TSC_HANDLE h, double* pdLPF, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputLPFTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetScaledOutputHPF(TSC_HANDLE h, double dHPF, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputHPF(TSC_HANDLE h, double* pdHPF, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputHPFTable(TSC_HANDLE h, double* pdTable, UINT* puEntries, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_AutoScaledOutputZero(TSC_HANDLE h, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetScaledOutputZeroEnable(TSC_HANDLE h, BOOL bEnable, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputZeroEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_SetScaledOutputZeroLevel(TSC_HANDLE h, double dLevel, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputZeroLevel(TSC_HANDLE h, double* pdLevel, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScaledOutputZeroRange(TSC_HANDLE h, TSC_Range* pRange, UINT uOutput, UINT uMode, int* pnError);
// Signal, output and mode together choose the entry, and the three share one type, so the compiler
// does not notice a wrong order.
BOOL WINAPI TSC_GetScaledOutputCacheSettings(TSC_HANDLE h, TSC_ScaledOutputCacheEntry* pEntry, UINT uSignal, UINT uOutput, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetSignalScaleFactor(TSC_HANDLE h, double* pdScale, UINT uSignal, int* pnError);

// Audio monitor and scope mode
BOOL WINAPI TSC_SetAudioEnable(TSC_HANDLE h, BOOL bEnable, int* pnError);
BOOL WINAPI TSC_GetAudioEnable(TSC_HANDLE h, BOOL* pbEnable, int* pnError);
BOOL WINAPI TSC_SetAudioGain(TSC_HANDLE h, UINT uGain, int* pnError);
BOOL WINAPI TSC_GetAudioGain(TSC_HANDLE h, UINT* puGain, int* pnError);
// The gain itself is a UINT, but its limits come back in the common record, where dMin and dMax
// are doubles.
BOOL WINAPI TSC_GetAudioGainRange(TSC_HANDLE h, TSC_Range* pRange, int* pnError);
// uMode is the value to set, not the amplifier mode that the scaled output calls take; the same
// holds for TSC_SetScopeMode.
BOOL WINAPI TSC_SetAudioMode(TSC_HANDLE h, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetAudioMode(TSC_HANDLE h, UINT* puMode, int* pnError);
BOOL WINAPI TSC_SetScopeMode(TSC_HANDLE h, UINT uMode, int* pnError);
BOOL WINAPI TSC_GetScopeMode(TSC_HANDLE h, UINT* puMode, int* pnError);

// Firmware update
BOOL WINAPI TSC_EraseFirmware(TSC_HANDLE h, int* pnError);
// Both strings have the same type, so swapping control and data would compile.
BOOL WINAPI TSC_WriteFirmware(TSC_HANDLE h, const char* pszControl, const char* pszData, int* pnError);
// Low and high parts go to separate buffers that share one size, as in TSC_GetFirmwareVersion.
BOOL WINAPI TSC_GetFirmwareCRC(TSC_HANDLE h, char* pszLow, char* pszHigh, UINT uBufSize, int* pnError);

#ifdef __cplusplus
}
#endif
