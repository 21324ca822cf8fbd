/*
 * Holds what sets one parameter glider apart from another: the controller calls that read and
 * write its parameter, its display format, and the value tables that are not read from the
 * controller. A glider looks up its binding and format row by its GliderKind, which is used
 * directly as an index into both tables. The value tables are built from runs of evenly spaced
 * whole numbers, on first use, and then shared by reference.
 */
#include "controls/ParameterGliderTables.h"

#include "controller/QM417Controller.h"

namespace {

// Setter and getter of a parameter per channel and mode, or per channel only.
#define MODE_CALLS(set, get)                                                                    \
    [](CQM417Controller& c, double v, UINT ch, UINT m) { return c.set(v, ch, m); },             \
        [](CQM417Controller& c, double* v, UINT ch, UINT m) { return c.get(v, ch, m); }
// These lambdas accept a mode and ignore it, so that calls per channel fit the same function
// pointers as calls per mode. Like MODE_CALLS, the macro fills two members of a row, setter first.
#define CHANNEL_CALLS(set, get)                                                                 \
    [](CQM417Controller& c, double v, UINT ch, UINT) { return c.set(v, ch); },                  \
        [](CQM417Controller& c, double* v, UINT ch, UINT) { return c.get(v, ch); }
// The range and table macros each fill the last two members of a row, the range reader and the
// table reader. A range leaves the table reader null.
#define MODE_RANGE(getter)                                                                      \
    [](CQM417Controller& c, TSC_Range* r, UINT ch, UINT m) { return c.getter(r, ch, m); }, nullptr
#define CHANNEL_RANGE(getter)                                                                   \
    [](CQM417Controller& c, TSC_Range* r, UINT ch, UINT) { return c.getter(r, ch); }, nullptr
// The reverse of the range macros: no range reader, and a reader that fills an array of values and
// its count.
#define DRIVER_TABLE(getter)                                                                    \
    nullptr, [](CQM417Controller& c, double* t, UINT* n, UINT ch, UINT m) { return c.getter(t, n, ch, m); }
// Neither reader: the values come from elsewhere, as with the loop gain glider, which fills its
// table from DsevcLoopGains or TevcLoopGains.
#define OWN_TABLE nullptr, nullptr

using K = GliderKind;

// The rows have to stand in the order of GliderKind, because BindingOf goes by position and does
// not look at the kind written in the row. Kinds such as ICHolding and VCHolding share the same
// calls; the mode passed to them tells the two apart. ScldOutputSignal has neither setter nor
// getter, so code that works through a binding has to allow for null members.
const GliderBinding kBindings[] = {
    {K::ICHolding, MODE_CALLS(SetHoldingLevel, GetHoldingLevel), MODE_RANGE(GetHoldingRange)},
    {K::VCHolding, MODE_CALLS(SetHoldingLevel, GetHoldingLevel), MODE_RANGE(GetHoldingRange)},
    {K::TestSignalFreq, MODE_CALLS(SetTestSignalFrequency, GetTestSignalFrequency), OWN_TABLE},
    {K::ICTestSignalAmp, MODE_CALLS(SetTestSignalAmplitude, GetTestSignalAmplitude),
     MODE_RANGE(GetTestSignalAmplitudeRange)},
    {K::VCTestSignalAmp, MODE_CALLS(SetTestSignalAmplitude, GetTestSignalAmplitude),
     MODE_RANGE(GetTestSignalAmplitudeRange)},
    {K::ICPipetteOffset, MODE_CALLS(SetPipetteOffset, GetPipetteOffset),
     MODE_RANGE(GetPipetteOffsetRange)},
    {K::ICPulseAmplitude, MODE_CALLS(SetPulseAmplitude, GetPulseAmplitude),
     MODE_RANGE(GetPulseAmplitudeRange)},
    {K::VCPulseAmplitude, MODE_CALLS(SetPulseAmplitude, GetPulseAmplitude),
     MODE_RANGE(GetPulseAmplitudeRange)},
    {K::PulseDuration, MODE_CALLS(SetPulseDuration, GetPulseDuration),
     DRIVER_TABLE(GetPulseDurationTable)},
    {K::ICBuzzDuration, MODE_CALLS(SetBuzzDuration, GetBuzzDuration),
     DRIVER_TABLE(GetBuzzDurationTable)},
    {K::ICCapNeut, MODE_CALLS(SetCapNeutLevel, GetCapNeutLevel), MODE_RANGE(GetCapNeutRange)},
    {K::ICTrackLevel, MODE_CALLS(SetTrackLevel, GetTrackLevel), MODE_RANGE(GetTrackLevelRange)},
    {K::ICTrackSpeed, MODE_CALLS(SetTrackSpeed, GetTrackSpeed), DRIVER_TABLE(GetTrackSpeedTable)},
    {K::ICBridgeBalance, MODE_CALLS(SetBridgeLevel, GetBridgeLevel), MODE_RANGE(GetBridgeRange)},
    {K::ScldOutputSignal, nullptr, nullptr, OWN_TABLE},  // signal numbers: its own calls
    {K::ScldOutputGain, MODE_CALLS(SetScaledOutputGain, GetScaledOutputGain),
     DRIVER_TABLE(GetScaledOutputGainTable)},
    {K::ScldOutputLPF, MODE_CALLS(SetScaledOutputLPF, GetScaledOutputLPF),
     DRIVER_TABLE(GetScaledOutputLPFTable)},
    {K::ScldOutputHPF, MODE_CALLS(SetScaledOutputHPF, GetScaledOutputHPF),
     DRIVER_TABLE(GetScaledOutputHPFTable)},
    {K::ScldOutputZero, MODE_CALLS(SetScaledOutputZeroLevel, GetScaledOutputZeroLevel),
     MODE_RANGE(GetScaledOutputZeroRange)},
    {K::AutoThreshold, CHANNEL_CALLS(SetAutoThreshold, GetAutoThreshold),
     CHANNEL_RANGE(GetAutoThresholdRange)},
    {K::AutoVCDelay, CHANNEL_CALLS(SetAutoVCDelay, GetAutoVCDelay),
     CHANNEL_RANGE(GetAutoVCDelayRange)},
    {K::AutoICDelay, CHANNEL_CALLS(SetAutoICDelay, GetAutoICDelay),
     CHANNEL_RANGE(GetAutoICDelayRange)},
    {K::SampleRate, MODE_CALLS(SetSamplePeriod, GetSamplePeriod), OWN_TABLE},
    {K::VCLoopGain, MODE_CALLS(SetLoopGain, GetLoopGain), OWN_TABLE},
    {K::VCLoopLag, MODE_CALLS(SetLoopLag, GetLoopLag), DRIVER_TABLE(GetLoopLagTable)},
};

#undef MODE_CALLS
#undef CHANNEL_CALLS
#undef MODE_RANGE
#undef CHANNEL_RANGE
#undef DRIVER_TABLE
#undef OWN_TABLE

// This catches a missing or an extra row, but not two rows in the wrong order, which would give
// each glider the other's calls.
static_assert(sizeof kBindings / sizeof kBindings[0] == (size_t)GliderKind::Count,
              "one binding per glider class");

// The unit steps in the format rows are in volts. The pipette offset's 0.02 * kMilliVolt is 20
// microvolts, or 0.02 at the milli prefix, which is why that row has two decimals; the 0.1 of the
// scaled output zero needs one.
const double kMilliVolt = 1e-3;
const BOOL Y = TRUE;
const BOOL N = FALSE;

// Read once, after the prefix constants of the number texts exist.
const GliderFormatRow* FormatRows()
{
    using P = PrefixRule;
    // kind, pixels, fine, medium, coarse, unit step, digits, decimals, fixed decimals, keep zeros,
    // units, prefix rule and record, input, inverted
    static const GliderFormatRow rows[] = {
        {K::ICHolding, 5, 1, 10, 100, 0, 4, 0, N, Y, UNITS_AMPERE, P::Level, SI_NANO, kEditable, N},
        {K::VCHolding, 5, 1, 10, 100, kMilliVolt, 4, 0, Y, Y, UNITS_VOLT, P::Fixed, SI_MILLI, kEditable, N},
        {K::TestSignalFreq, 30, 1, 1, 1, 0, 4, 0, Y, Y, UNITS_HERTZ, P::Automatic, SI_NONE, 3, N},
        {K::ICTestSignalAmp, 5, 1, 10, 100, 0, 4, 0, N, Y, UNITS_AMPERE, P::Level, SI_NANO, kEditable, N},
        {K::VCTestSignalAmp, 5, 1, 5, 25, kMilliVolt, 4, 0, Y, Y, UNITS_VOLT, P::Fixed, SI_MILLI, kEditable, N},
        {K::ICPipetteOffset, 5, 1, 10, 100, 0.02 * kMilliVolt, 4, 2, Y, Y, UNITS_VOLT, P::Fixed, SI_MILLI, kEditable, N},
        {K::ICPulseAmplitude, 5, 1, 10, 100, 0, 4, 0, N, Y, UNITS_AMPERE, P::Level, SI_NANO, kEditable, N},
        {K::VCPulseAmplitude, 5, 1, 5, 25, kMilliVolt, 4, 0, Y, Y, UNITS_VOLT, P::Fixed, SI_MILLI, kEditable, N},
        {K::PulseDuration, 30, 1, 1, 1, 0, 3, 0, Y, Y, UNITS_SECOND, P::Automatic, SI_MICRO, 6, N},
        {K::ICBuzzDuration, 30, 1, 1, 1, 0, 3, 0, Y, Y, UNITS_SECOND, P::Automatic, SI_MICRO, 7, N},
        {K::ICCapNeut, 5, 1, 2, 5, 0, 4, 2, Y, Y, UNITS_FARAD, P::Automatic, SI_PICO, kEditable, N},
        {K::ICTrackLevel, 5, 1, 5, 20, kMilliVolt, 4, 0, Y, Y, UNITS_VOLT, P::Fixed, SI_MILLI, kEditable, N},
        {K::ICTrackSpeed, 30, 1, 1, 1, 0, 3, 0, Y, N, UNITS_SECOND, P::Automatic, SI_NONE, 2, N},
        {K::ICBridgeBalance, 5, 1, 35, 100, 0, 4, 0, N, Y, UNITS_OHM, P::Bridge, SI_MEGA, kEditable, N},
        {K::ScldOutputSignal, 30, 1, 1, 1, 0, 0, 0, N, N, UNITS_NONE, P::Fixed, SI_NONE, -1, Y},
        {K::ScldOutputGain, 5, 1, 1, 1, 0, 4, 0, Y, Y, UNITS_NONE, P::Fixed, SI_NONE, 3, N},
        {K::ScldOutputLPF, 18, 1, 1, 1, 0, 2, 1, N, N, UNITS_HERTZ, P::Automatic, SI_NONE, 9, N},
        {K::ScldOutputHPF, 30, 1, 1, 1, 0, 3, 1, Y, N, UNITS_HERTZ, P::Fixed, SI_NONE, 4, N},
        {K::ScldOutputZero, 5, 1, 10, 100, 0.1 * kMilliVolt, 4, 1, Y, Y, UNITS_VOLT, P::Fixed, SI_MILLI, kEditable, N},
        {K::AutoThreshold, 5, 1, 10, 100, kMilliVolt, 4, 0, Y, Y, UNITS_VOLT, P::Fixed, SI_MILLI, kEditable, N},
        {K::AutoVCDelay, 5, 1, 10, 100, 0, 3, 0, Y, Y, UNITS_SECOND, P::Fixed, SI_MILLI, kEditable, N},
        {K::AutoICDelay, 5, 1, 10, 100, 0, 3, 2, N, N, UNITS_SECOND, P::Automatic, SI_MILLI, kEditable, N},
        {K::SampleRate, 5, 1, 10, 100, 0, 3, 2, Y, N, UNITS_HERTZ, P::Fixed, SI_KILO, kEditable, N},
        // dSEVC: micro and the level decimals, set by the glider itself
        {K::VCLoopGain, 5, 1, 10, 100, 0, 8, 0, Y, Y, UNITS_NONE, P::Fixed, SI_NONE, kEditable, N},
        {K::VCLoopLag, 5, 1, 5, 20, 0, 2, 4, N, Y, UNITS_SECOND, P::Fixed, SI_MILLI, kEditable, Y},
    };
    // As with the bindings, only the number of rows is checked. Their order has to follow
    // GliderKind too, so a new kind needs a row at the same place in both tables.
    static_assert(sizeof rows / sizeof rows[0] == (size_t)GliderKind::Count,
                  "one format per glider class");
    return rows;
}

// Lets a table be written as a braced list of runs. The list's array lives until the call ends,
// which is long enough because the values are copied into the vector.
std::vector<double> MakeTable(std::initializer_list<ValueRun> runs)
{
    return BuildValueTable(runs.begin(), runs.size());
}

}  // namespace

// The kind has to be a real one: Count is one past the last row. The reference stays good for the
// life of the program.
const GliderBinding& BindingOf(GliderKind kind)
{
    return kBindings[(int)kind];
}

// The same rule as for BindingOf. The first call builds the rows, so it should not come from the
// initialiser of a global, which may run before the prefix constants are set.
const GliderFormatRow& FormatRowOf(GliderKind kind)
{
    return FormatRows()[(int)kind];
}

// Joins the runs in the order given, with no sorting and no removal of duplicates, so the caller
// has to list them ascending and without overlap. No runs give an empty table.
std::vector<double> BuildValueTable(const ValueRun* runs, size_t count)
{
    std::vector<double> table;
    // Both ends of a run are included, provided the steps land on the last value. Counting in
    // whole numbers and dividing at the end keeps rounding errors from adding up: {3, 10, 1, 10}
    // gives 0.3, 0.4 and so on to exactly 1.0. The step has to be positive, or the loop would not
    // end.
    for (size_t i = 0; i < count; ++i)
        for (int value = runs[i].first; value <= runs[i].last; value += runs[i].step)
            table.push_back((double)value / runs[i].divisor);
    return table;
}

const std::vector<double>& TestFrequencies()
{
    // Listed one by one because the steps are uneven: 60 stands between 50 and 100, outside the
    // 1-2-5 pattern of the rest.
    static const std::vector<double> table = {2, 5, 10, 20, 50, 60, 100, 200, 500, 1000, 2000, 5000};
    return table;
}

const std::vector<double>& SampleRates()
{
    // Each run starts one of its own steps after the end of the run before, so 6000 is followed by
    // 6200 and no value appears twice. The runs give 55, 10, 4, 10 and 5 values, 84 in all.
    static const std::vector<double> table = MakeTable({
        {600, 6000, 100, 1},
        {6200, 8000, 200, 1},
        {8500, 10000, 500, 1},
        {11000, 20000, 1000, 1},
        {22000, 30000, 2000, 1},
    });
    return table;
}

namespace {

// From 110 to 3000: the runs both loop-gain tables share.
const ValueRun kSharedGainRuns[] = {
    {110, 200, 10, 1}, {220, 300, 20, 1}, {350, 1000, 50, 1}, {1100, 2000, 100, 1}, {2200, 3000, 200, 1},
};

// Puts the shared runs between the two lists. The result ascends only if the values below end
// under 110 and those above start over 3000; either list may be empty.
std::vector<double> GainTable(std::initializer_list<ValueRun> below, std::initializer_list<ValueRun> above)
{
    std::vector<double> table = MakeTable(below);
    std::vector<double> shared = BuildValueTable(kSharedGainRuns, sizeof kSharedGainRuns / sizeof kSharedGainRuns[0]);
    std::vector<double> rest = MakeTable(above);
    table.insert(table.end(), shared.begin(), shared.end());
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

}  // namespace

// Plain gains from 0.3 to 3000, 82 values, with nothing above the shared runs. They are not yet
// divided by Rf: the glider does that in a table of its own, since Rf differs between headstages.
// With an Rf of 10 megohms a gain of 100 becomes 10 microsiemens.
const std::vector<double>& DsevcLoopGains()
{
    static const std::vector<double> table =
        GainTable({{3, 10, 1, 10}, {2, 10, 1, 1}, {12, 20, 2, 1}, {25, 100, 5, 1}}, {});
    return table;
}

// Gains from 20 to 50000, 94 values, which the glider uses without scaling. Callers share this one
// vector, so a glider that wants to change values has to work on a copy.
const std::vector<double>& TevcLoopGains()
{
    static const std::vector<double> table = GainTable(
        {{20, 100, 5, 1}},
        {{3500, 10000, 500, 1}, {11000, 20000, 1000, 1}, {22000, 30000, 2000, 1}, {35000, 50000, 5000, 1}});
    return table;
}
