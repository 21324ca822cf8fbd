// The three property tables and their value lists. Each row reads like the written tables:
// command template, default, limits, device-code range, the six flags in field order
// (T table, C cache, O DAC offset, S scale range, L live, P persist; "-" for a clear flag),
// then the value list and a reply time-out other than 500 ms. A property with one side in use
// lists only that side; the other stays all zero.
#include "PropertyDefs.h"

#include <stddef.h>

// The pulse duration row attaches this list on both sides but leaves its T flag clear, so the list
// offers preset steps while the row still carries a code range of its own, 1 to 65536. Every step
// lies inside the row's limits of 0.000025 to 0.54615, and a new step must too.
const double TSC_DurationSteps[12] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005,
                                      0.01,   0.02,   0.05,   0.1,   0.2,   0.5};
// Holds the same numbers as the pulse list but is a separate array, so one can change without the
// other. The smallest step, 0.0001, is also the minimum of the buzz duration row.
const double TSC_BuzzDurationSteps[12] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005,
                                          0.01,   0.02,   0.05,   0.1,   0.2,   0.5};
// The track speed row has the T flag, with zero limits and a zero code range, so these entries are
// the only numbers it gives for a conversion. Its default, 0.02, is the first entry and has to
// stay in the list.
const double TSC_TrackSpeeds[5] = {0.02, 0.06, 0.2, 0.6, 2};
// The pre-filter factor of the split gain. With only 1 and 10 here, the post-filter list has to
// supply the 2 and 5 steps between.
const double TSC_PreFilterGains[2] = {1, 10};
const double TSC_PostFilterGains[8] = {1, 2, 5, 10, 20, 50, 100, 200};
// Each entry is a product of one pre-filter and one post-filter gain, and each such product is
// listed: 500 is 10 x 50 and 2000 is 10 x 200. Some have two splits, as 20 is 1 x 20 or 10 x 2. A
// new entry needs a matching pair in the other two lists, or it cannot be split exactly.
const double TSC_CombinedGains[11] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
// The position of an entry is the code sent, so inserting, removing or sorting entries changes
// what the device is told. Counting from 0, the entries 2 to 30 take 1 to 15, 100 starts at 19,
// 1000 at 33 and 10000 at 47. The value 100000 stands at both ends, index 0 and index 58, so that
// cutoff alone does not identify one index.
const double TSC_LowpassCutoffs[59] = {
    100000,
    2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
    40, 60, 80,
    100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300,
    400, 600, 800,
    1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2600, 2800, 3000,
    4000, 6000, 8000,
    10000, 12000, 14000, 16000, 18000, 20000, 22000, 24000, 26000, 28000, 30000,
    100000};
// Here too the position is the code. The default of 0 is index 0, and being zero it has no
// reciprocal, which matters to a caller that asks for the list as reciprocals.
const double TSC_HighpassCutoffs[8] = {0, 0.1, 1, 3, 10, 30, 100, 300};

namespace {

// Carries a list and its length as one argument, so that a row cannot pass one without the other.
// It does not own the values: it points at the arrays above, which live as long as the program.
struct ValueList
{
    const double* values;
    int count;
};

// Takes the array by reference so that its length is deduced: List(TSC_PreFilterGains) gives a
// count of 2. The count is the declared size, not the number of values written, so an array with
// too few initializers would pass its trailing zeros on as entries.
template <size_t N>
constexpr ValueList List(const double (&values)[N])
{
    return {values, int(N)};
}

// Tests one fixed position for one letter, so the order of the letters matters: in "-CO-LP"
// position 2 is 'O' and gives true, position 3 is '-' and gives false. A misplaced or lower-case
// letter simply reads as a clear flag. The text needs all six characters, because the length is
// not checked.
constexpr bool Flag(const char* flags, int i, char letter) { return flags[i] == letter; }

// Builds one side of a row from its columns. The list comes before the time-out, so a row that
// changes only the time-out must still pass an empty list, as the buzz switch does with {nullptr,
// 0} and 600. Limits are in the property's own unit and the next two numbers are device codes: a
// holding level of -1 to 1 over -32000 to 32000 makes one code 0.00003125.
constexpr TSC_PropertyClampDef Side(const char* command, double dDefault, double dMin, double dMax,
                                    int nDacMin, int nDacMax, const char* flags,
                                    ValueList list = {nullptr, 0}, int timeoutMs = 500)
{
    // Zeroes the whole record first, so a field not assigned below has a defined value.
    TSC_PropertyClampDef side{};
    // Only the pointer is kept, so the text must outlive the table; the string literals in the
    // rows do.
    side.pszCommand = command;
    // May be null even on a side with the T flag: the loop lag row starts with no list and a count
    // of 0 until one is attached.
    side.pdValues = list.values;
    side.nValues = list.count;
    // Given as a value, not as a device code: the lowpass row has 10000 here, not its index 47.
    side.dDefault = dDefault;
    // Both limits are 0 in rows that state no range. The mode row has a default of 1 with limits 0
    // and 0, so such a pair must not be used to clamp a value.
    side.dMin = dMin;
    side.dMax = dMax;
    // The neutral factor, the same for every row because the tables have no column for it.
    side.dScale = 1;
    // The first code need not be the smaller one: the loop lag row runs from 127 down to 0. Code
    // that uses the pair must not assume an ascending range.
    side.nDacMin = nDacMin;
    side.nDacMax = nDacMax;
    // Set from the letter alone, not from the presence of a list. The pulse and buzz duration rows
    // have a list with this flag clear.
    side.bTable = Flag(flags, 0, 'T');
    // With this clear, as for the automatic mode row, a set is sent even when the value equals the
    // last one.
    side.bCache = Flag(flags, 1, 'C');
    // Not implied by a range that is symmetric about zero: the output zero level spans -32000 to
    // 32000 without it.
    side.bDacOffset = Flag(flags, 2, 'O');
    // Only the bridge level has this flag; its limits are 0 and 0 here beside a code range of 0 to
    // 4095.
    side.bScaleRange = Flag(flags, 3, 'S');
    // This is the starting state, which SetLive can change later. The holding level has a command
    // but starts with the flag clear, so a set is only cached until its switch takes the level
    // live.
    side.bLive = Flag(flags, 4, 'L');
    side.bPersist = Flag(flags, 5, 'P');
    side.nTimeoutMs = timeoutMs;
    return side;
}

// Fills the first place of a row that has only a voltage-clamp side, since the sides are told
// apart by position. It differs from a side built by Side: its scale and time-out are 0, not 1 and
// 500.
constexpr TSC_PropertyClampDef kEmpty{};
// A null command, whereas the bridge lock row has an empty one. A test for "nothing to send" has
// to cover both.
constexpr const char* kNone = nullptr;  // no command on this side

constexpr int kBool = TSC_PROPTYPE_BOOL;
constexpr int kDouble = TSC_PROPTYPE_DOUBLE;
// A choice can still have a list of doubles, as the two filter cutoffs do; then its default is an
// entry of the list and not a choice number.
constexpr int kEnum = TSC_PROPTYPE_ENUM;
constexpr int kAction = TSC_PROPTYPE_ACTION;
constexpr int kText = TSC_PROPTYPE_TEXT;

// Stands in both mask places throughout the device table. In the channel table it fills the place
// of a channel that has no mode bits for the property, such as the second channel of the loop
// rows.
constexpr UINT kSys = TSC_MASK_SYSTEM;
// Used in the first mask place only, with kCh2 always beside it in the second, so each channel is
// tested against its own mask.
constexpr UINT kCh1 = TSC_MASK_CHANNEL1;
constexpr UINT kCh2 = TSC_MASK_CHANNEL2;

}  // namespace

// The id and, from it, the name.
#define PROP(id) id, #id

// A row holds id, name, type, the masks of the first and second channel, then the current-clamp
// and voltage-clamp sides. The masks have one bit per mode: 0x3E for the first channel against 0xE
// for the second drops the two highest modes. With digit 1 and code 16000, "I%0H%1" becomes
// "I1H16000", 8 of the 13 characters a framed command allows. Some ids share a command, such as
// holding and track level, so the device has one setting behind two cached values. Ids must be
// unique, and the row count must match the declared size, or zeroed rows follow.
const TSC_PropertyDef TSC_ChannelPropertyTable[TSC_CHANNEL_PROPERTY_COUNT] = {
    {PROP(TSC_PROP_MODE), kEnum, kCh1, kCh2,
     {Side("M%0C%1", 1, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_HOLDINGDAC_ENBL), kBool, 0x2, 0x2,
     {Side("I%0EH%1", 1, 0, 1, 0, 1, "-C--LP")}},
    {PROP(TSC_PROP_HOLDING_ENBL), kBool, 0x3E, 0xE,
     {Side(kNone, 0, 0, 1, 0, 1, "-C---P"),
      Side(kNone, 0, 0, 1, 0, 1, "-C---P")}},
    {PROP(TSC_PROP_HOLDING_LEVEL), kDouble, 0x3E, 0xE,
     {Side("I%0H%1", 0, -1, 1, -32000, 32000, "-CO--P"),
      Side("V%0H%1", 0, -0.2, 0.2, -32000, 32000, "-CO--P")}},
    {PROP(TSC_PROP_HVIC_DACOFFSET), kDouble, kSys, 0x8,
     {Side("I%0V%1", 0, 0, 0, 0, 0, "-CO---")}},
    {PROP(TSC_PROP_PIPETTE_AUTO), kAction, 0x7, 0x7,
     {Side("I%0OZ", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_PIPETTE_LOCK_ENBL), kBool, 0x7, 0x7,
     {Side(kNone, 0, 0, 0, 0, 0, "-C---P")}},
    {PROP(TSC_PROP_PIPETTE_LEVEL), kDouble, 0x7, 0x7,
     {Side("I%0O%1", 0, -0.25, 0.25, -32000, 32000, "-CO-LP")}},
    {PROP(TSC_PROP_EXTCMD_ENBL), kBool, 0x3E, 0xE,
     {Side("I%0EX%1", 1, 0, 0, 0, 0, "-C--LP"),
      Side("V%0EX%1", 1, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_TESTSIGNAL_ENBL), kBool, 0x3E, 0xE,
     {Side("I%0ET%1", 0, 0, 0, 0, 0, "-C--LP"),
      Side("V%0ET%1", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_TESTSIGNAL_AMP), kDouble, 0x3E, 0xE,
     {Side("I%0TA%1", 1e-9, -10, 10, -32000, 32000, "-CO-LP"),
      Side("V%0TA%1", 0.01, -1, 1, -32000, 32000, "-CO-LP")}},
    {PROP(TSC_PROP_TESTSIGNAL_PERIOD), kDouble, 0x3E, 0xE,
     {Side("I%0TF%1", 0.1, 2.5e-5, 0.5, 3, 60000, "-C--LP"),
      Side("V%0TF%1", 0.1, 2.5e-5, 0.54615, 1, 65536, "-C--LP")}},
    {PROP(TSC_PROP_OSCKILLER_ENBL), kBool, 0x36, 0x6,
     {Side("I%0EF%1", 0, 0, 1, 0, 1, "-C--LP"),
      Side("V%0EF%1", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_OSCKILLER_METHOD), kEnum, 0x36, 0x6,
     {Side("I%0EK%1", 0, 0, 0, 0, 0, "-C--LP"),
      Side("V%0EK%1", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_PULSE_DUR), kDouble, 0x3E, 0xE,
     {Side("I%0TP%1", 0.01, 2.5e-5, 0.54615, 1, 65536, "-C---P", List(TSC_DurationSteps)),
      Side("V%0TP%1", 0.01, 2.5e-5, 0.54615, 1, 65536, "-C---P", List(TSC_DurationSteps))}},
    {PROP(TSC_PROP_PULSE_AMP), kDouble, 0x3E, 0xE,
     {Side("I%0TA%1", 1e-9, -10, 10, -32000, 32000, "-CO--P"),
      Side("V%0TA%1", 0.01, -1, 1, -32000, 32000, "-CO--P")}},
    {PROP(TSC_PROP_BRIDGE_AUTO), kAction, 0xE, 0xE,
     {Side("I%0BZ", 0, 0, 0, 0, 0, "-C--L-")}},
    // An empty template: like "no command", nothing is sent.
    {PROP(TSC_PROP_BRIDGE_LOCK_ENBL), kBool, 0xE, 0xE,
     {Side("", 0, 0, 0, 0, 0, "-C---P")}},
    {PROP(TSC_PROP_BRIDGE_ENBL), kBool, 0xE, 0xE,
     {Side(kNone, 0, 0, 0, 0, 0, "-C---P")}},
    // The range comes from the headstage at run time.
    {PROP(TSC_PROP_BRIDGE_LEVEL), kDouble, 0xE, 0xE,
     {Side("I%0B%1", 0, 0, 0, 0, 4095, "-C-S-P")}},
    {PROP(TSC_PROP_CAPNEUT_ENBL), kBool, 0x7, 0x7,
     {Side(kNone, 1, 0, 0, 0, 0, "-C---P")}},
    {PROP(TSC_PROP_CAPNEUT_LEVEL), kDouble, 0x7, 0x7,
     {Side("I%0N%1", 0, -1, 3.55, 0, 4095, "-C---P")}},
    {PROP(TSC_PROP_BUZZ_ENBL), kBool, 0x6, 0x6,
     {Side("I%0ZE", 0, 0, 1, 0, 1, "-C--LP", {nullptr, 0}, 600)}},
    {PROP(TSC_PROP_BUZZ_DUR), kDouble, 0x6, 0x6,
     {Side("I%0Z%1", 0.0005, 0.0001, 0.8001, 0, 32000, "-C--LP", List(TSC_BuzzDurationSteps))}},
    {PROP(TSC_PROP_TRACK_ENBL), kBool, 0x6, 0x6,
     {Side("I%0ED%1", 0, 0, 1, 0, 1, "-C--LP")}},
    {PROP(TSC_PROP_TRACK_LEVEL), kDouble, 0x6, 0x6,
     {Side("I%0H%1", 0, -1, 1, -32000, 32000, "-CO--P")}},
    {PROP(TSC_PROP_TRACK_SPEED), kDouble, 0x6, 0x6,
     {Side("I%0D%1", 0.02, 0, 0, 0, 0, "TC--LP", List(TSC_TrackSpeeds))}},
    {PROP(TSC_PROP_CLEAR), kAction, 0xE, 0xE,
     {Side("I%0C%1", 0, 0, 2, 0, 2, "----L-")}},
    {PROP(TSC_PROP_AUTO_ENBL), kBool, kCh1, kCh2,
     {Side("M%0AE%1", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_AUTO_MODE), kEnum, kCh1, kCh2,
     {Side("M%0AV%1", 0, 0, 0, 0, 0, "----L-")}},
    {PROP(TSC_PROP_AUTO_POLARITY), kEnum, kCh1, kCh2,
     {Side("M%0AP%1", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_AUTO_SOURCE), kEnum, kCh1, kCh2,
     {Side("M%0AM%1", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_AUTO_THRESHOLD), kDouble, kCh1, kCh2,
     {Side("I%0A%1", 0, -0.2, 0.2, -32000, 32000, "-CO-LP")}},
    {PROP(TSC_PROP_AUTO_ICRETURN), kEnum, kCh1, kCh2,
     {Side("M%0AX%1", 0, 0, 0, 0, 2, "-C--LP")}},
    {PROP(TSC_PROP_AUTO_ICDELAY), kDouble, kCh1, kCh2,
     {Side("M%0AW%1", 0.02, 0.02, 500, 0, 49998, "-C--LP")}},
    {PROP(TSC_PROP_AUTO_VCDELAY), kDouble, kCh1, kCh2,
     {Side("M%0AD%1", 0, 0, 0.5, 0, 250, "-C--LP")}},
    {PROP(TSC_PROP_AUDIO_SIGNAL), kEnum, 0x3F, 0x3F,
     {Side("AM%0", 0, 0, 0, 0, 0, "-C--LP"),
      Side("AM%0", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_SAMPLE_PERIOD), kDouble, 0x14, kSys,
     {Side("I%0F%1", 0.0002, 3.33e-5, 0.002, 17, 1104, "-C--LP")}},
    // The voltage-clamp loop has only a voltage-clamp side.
    {PROP(TSC_PROP_LOOP_GAIN), kDouble, 0x30, kSys,
     {kEmpty, Side("V%0G%1", 1, 0.001, 10, 4, 40950, "-C--LP")}},
    // A listed value whose list the channel set computes from the code range and attaches.
    {PROP(TSC_PROP_LOOP_LAG), kDouble, 0x30, kSys,
     {kEmpty, Side("V%0L%1", 5.4e-6, 0, 0, 127, 0, "TC--LP")}},
    {PROP(TSC_PROP_LOOP_DCRESTORE_ENBL), kBool, 0x30, kSys,
     {kEmpty, Side("V%0ED%1", 0, 0, 0, 0, 1, "-C--LP")}},
    {PROP(TSC_PROP_HEADSTAGE_PRESENT), kText, kCh1, kCh2,
     {Side("DO%0", 0, 0, 0, 0, 0, "-C--L-")}},
    // The digit tells the inputs apart: 0, 1 main inputs; 2, 3 auxiliary inputs.
    {PROP(TSC_PROP_HEADSTAGE_TYPE), kEnum, kCh1, kCh2,
     {Side("DH%0%1", 0, 0, 20, 0, 20, "-C--L-")}},
    {PROP(TSC_PROP_HEADSTAGE_TYPE_AUX), kEnum, kCh1, kCh2,
     {Side("DH%0%1", 0, 0, 20, 0, 20, "-C--L-")}},
    {PROP(TSC_PROP_HEADSTAGE_CUSTOM_ENBL), kBool, kCh1, kCh2,
     {Side(kNone, 0, 0, 0, 0, 0, "-C---P")}},
    {PROP(TSC_PROP_HEADSTAGE_CUSTOM_RF), kDouble, kCh1, kCh2,
     {Side(kNone, 1000000, 0, 0, 0, 0, "-C---P")}},
    {PROP(TSC_PROP_HEADSTAGE_CUSTOM_CI), kDouble, kCh1, kCh2,
     {Side(kNone, 1e-11, 0, 0, 0, 0, "-C---P")}},
};

// Device-wide: addressed with TSC_MODE_ANY, always on the current-clamp side.
const TSC_PropertyDef TSC_DevicePropertyTable[TSC_DEVICE_PROPERTY_COUNT] = {
    {PROP(TSC_PROP_RESET), kAction, kSys, kSys, {Side("L", 0, 0, 0, 0, 0, "-C--L-")}},
    // "DM%0%1": the meter digit, then the signal number.
    {PROP(TSC_PROP_METER_SIGNAL_1), kEnum, kSys, kSys, {Side("DM%0%1", 3, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_METER_SIGNAL_2), kEnum, kSys, kSys, {Side("DM%0%1", 2, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_METER_SIGNAL_3), kEnum, kSys, kSys, {Side("DM%0%1", 14, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_METER_SIGNAL_4), kEnum, kSys, kSys, {Side("DM%0%1", 12, 0, 0, 0, 0, "-C--LP")}},
    // The binary meter frame: never cached.
    {PROP(TSC_PROP_METER_ALL), kText, kSys, kSys, {Side("D", 0, 0, 0, 0, 0, "----L-")}},
    {PROP(TSC_PROP_METER_1), kAction, kSys, kSys, {Side("D0%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_METER_2), kAction, kSys, kSys, {Side("D1%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_METER_3), kAction, kSys, kSys, {Side("D2%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_METER_4), kAction, kSys, kSys, {Side("D3%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_METER_ATTEN_ENBL_1), kBool, kSys, kSys, {Side("DG0%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_METER_ATTEN_ENBL_2), kBool, kSys, kSys, {Side("DG1%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_METER_ATTEN_ENBL_3), kBool, kSys, kSys, {Side("DG2%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_METER_ATTEN_ENBL_4), kBool, kSys, kSys, {Side("DG3%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_FIRMWARE_VERNUM_LOW), kText, kSys, kSys, {Side("SR0%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_FIRMWARE_VERNUM_HI), kText, kSys, kSys, {Side("SR1%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_DEVICE_NAME), kText, kSys, kSys, {Side("S%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_DEVICE_DATE), kText, kSys, kSys, {Side("SF%0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_AUDIO_ENBL), kBool, kSys, kSys, {Side(kNone, 0, 0, 0, 0, 0, "-C---P")}},
    // A choice whose code is its value.
    {PROP(TSC_PROP_AUDIO_GAIN), kEnum, kSys, kSys, {Side("AV%0", 29, 0, 4095, 0, 4095, "-C--LP")}},
    {PROP(TSC_PROP_AUDIO_MODE), kEnum, kSys, kSys, {Side("AT%0", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_SCOPE_MODE), kEnum, kSys, kSys, {Side("M0S%0", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_SYNCOUTPUT), kEnum, kSys, kSys, {Side("SS%0", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_SYNCOUTPUT_AUTO), kEnum, kSys, kSys, {Side(kNone, 1, 0, 0, 0, 0, "-C---P")}},
    {PROP(TSC_PROP_FIRMWARE_ERASE), kAction, kSys, kSys,
     {Side("SV:SZ1:SZ2", 0, 0, 0, 0, 0, "----L-", {nullptr, 0}, 20000)}},
    {PROP(TSC_PROP_FIRMWARE_CTRL), kText, kSys, kSys, {Side("SV:SP%0", 0, 0, 0, 0, 0, "----L-")}},
    // Sent raw, without the angle-bracket framing.
    {PROP(TSC_PROP_FIRMWARE_DATA), kText, kSys, kSys, {Side("#%0", 0, 0, 0, 0, 0, "----L-")}},
    {PROP(TSC_PROP_FIRMWARE_CRC_LOW), kText, kSys, kSys, {Side("SC0", 0, 0, 0, 0, 0, "-C--L-")}},
    {PROP(TSC_PROP_FIRMWARE_CRC_HIGH), kText, kSys, kSys, {Side("SC1", 0, 0, 0, 0, 0, "-C--L-")}},
};

// One scaled output, available in every mode; "%0" is the output digit.
const TSC_PropertyDef TSC_ScaledOutputPropertyTable[TSC_SCALED_OUTPUT_PROPERTY_COUNT] = {
    {PROP(TSC_PROP_SIGNAL), kEnum, 0x3F, 0x3F,
     {Side("O%0M%1", 2, 0, 0, 0, 0, "-C--LP"),
      Side("O%0M%1", 3, 0, 0, 0, 0, "-C--LP")}},
    // Persisted, never sent: split into the pre- and post-filter gains, which are sent.
    {PROP(TSC_PROP_SIGNAL_GAINCOMBINED), kDouble, 0x3F, 0x3F,
     {Side(kNone, 1, 0, 0, 0, 0, "TC---P", List(TSC_CombinedGains)),
      Side(kNone, 1, 0, 0, 0, 0, "TC---P", List(TSC_CombinedGains))}},
    {PROP(TSC_PROP_SIGNAL_GAINPRE), kDouble, 0x3F, 0x3F,
     {Side("O%0P%1", 1, 0, 0, 0, 0, "TC--L-", List(TSC_PreFilterGains)),
      Side("O%0P%1", 1, 0, 0, 0, 0, "TC--L-", List(TSC_PreFilterGains))}},
    {PROP(TSC_PROP_SIGNAL_GAINPOST), kDouble, 0x3F, 0x3F,
     {Side("O%0G%1", 1, 0, 0, 0, 0, "TC--L-", List(TSC_PostFilterGains)),
      Side("O%0G%1", 1, 0, 0, 0, 0, "TC--L-", List(TSC_PostFilterGains))}},
    {PROP(TSC_PROP_SIGNAL_LPFTYPE), kEnum, 0x3F, 0x3F,
     {Side("O%0T%1", 0, 0, 0, 0, 0, "-C--LP"),
      Side("O%0T%1", 0, 0, 0, 0, 0, "-C--LP")}},
    // Choices whose code is the index of the nearest cutoff; the lowpass default is index 47.
    {PROP(TSC_PROP_SIGNAL_LPF), kEnum, 0x3F, 0x3F,
     {Side("O%0F%1", 10000, 0, 0, 0, 0, "TC--LP", List(TSC_LowpassCutoffs)),
      Side("O%0F%1", 10000, 0, 0, 0, 0, "TC--LP", List(TSC_LowpassCutoffs))}},
    {PROP(TSC_PROP_SIGNAL_HPF), kEnum, 0x3F, 0x3F,
     {Side("O%0C%1", 0, 0, 0, 0, 0, "TC--LP", List(TSC_HighpassCutoffs)),
      Side("O%0C%1", 0, 0, 0, 0, 0, "TC--LP", List(TSC_HighpassCutoffs))}},
    {PROP(TSC_PROP_SIGNAL_ZERO_AUTO), kAction, 0x3F, 0x3F,
     {Side("O%0Z", 0, 0, 0, 0, 0, "-C--LP"),
      Side("O%0Z", 0, 0, 0, 0, 0, "-C--LP")}},
    {PROP(TSC_PROP_SIGNAL_ZERO_ENBL), kBool, 0x3F, 0x3F,
     {Side(kNone, 0, 0, 1, 0, 1, "-C---P"),
      Side(kNone, 0, 0, 1, 0, 1, "-C---P")}},
    {PROP(TSC_PROP_SIGNAL_ZERO_LEVEL), kDouble, 0x3F, 0x3F,
     {Side("O%0A%1", 0, -3, 3, -32000, 32000, "-C---P"),
      Side("O%0A%1", 0, -3, 3, -32000, 32000, "-C---P")}},
};
