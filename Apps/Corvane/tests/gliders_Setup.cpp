// Every parameter glider class on the channel and mode it is constructed with: its positions
// and values from the driver's range or table (or its own), and its display format.
#include <gtest/gtest.h>

#include <math.h>

#include <functional>

#include "GliderTestSupport.h"

namespace {

using K = GliderKind;
using RangeCall = std::function<BOOL(CQM417Controller&, TSC_Range*, UINT, UINT)>;
using TableCall = std::function<BOOL(CQM417Controller&, double*, UINT*, UINT, UINT)>;

// These macros wrap a controller getter in a captureless lambda, so that getters of one shape fit
// one std::function type and the test can call them all alike.
#define RANGE(getter) [](CQM417Controller& c, TSC_Range* r, UINT ch, UINT m) { return c.getter(r, ch, m); }
// For getters that take a channel but no mode; the lambda still accepts the mode and ignores it,
// which keeps the call the same for every row.
#define CHANNEL_RANGE(getter) [](CQM417Controller& c, TSC_Range* r, UINT ch, UINT) { return c.getter(r, ch); }
#define TABLE(getter) [](CQM417Controller& c, double* t, UINT* n, UINT ch, UINT m) { return c.getter(t, n, ch, m); }

// The driver's source of each class's positions.
const struct
{
    // Each row fills either the range or the table and leaves the other nullptr, an empty
    // std::function that tests as false. The kinds without a row are the three with tables of
    // their own (TestSignalFreq, SampleRate, VCLoopGain) and ScldOutputSignal, which builds a
    // signal list.
    K kind;
    RangeCall range;
    TableCall table;
} kSources[] = {
    {K::ICHolding, RANGE(GetHoldingRange), nullptr},
    {K::VCHolding, RANGE(GetHoldingRange), nullptr},
    {K::ICTestSignalAmp, RANGE(GetTestSignalAmplitudeRange), nullptr},
    {K::VCTestSignalAmp, RANGE(GetTestSignalAmplitudeRange), nullptr},
    {K::ICPipetteOffset, RANGE(GetPipetteOffsetRange), nullptr},
    {K::ICPulseAmplitude, RANGE(GetPulseAmplitudeRange), nullptr},
    {K::VCPulseAmplitude, RANGE(GetPulseAmplitudeRange), nullptr},
    {K::PulseDuration, nullptr, TABLE(GetPulseDurationTable)},
    {K::ICBuzzDuration, nullptr, TABLE(GetBuzzDurationTable)},
    {K::ICCapNeut, RANGE(GetCapNeutRange), nullptr},
    {K::ICTrackLevel, RANGE(GetTrackLevelRange), nullptr},
    {K::ICTrackSpeed, nullptr, TABLE(GetTrackSpeedTable)},
    {K::ICBridgeBalance, RANGE(GetBridgeRange), nullptr},
    {K::ScldOutputGain, nullptr, TABLE(GetScaledOutputGainTable)},
    {K::ScldOutputLPF, nullptr, TABLE(GetScaledOutputLPFTable)},
    {K::ScldOutputHPF, nullptr, TABLE(GetScaledOutputHPFTable)},
    {K::ScldOutputZero, RANGE(GetScaledOutputZeroRange), nullptr},
    {K::AutoThreshold, CHANNEL_RANGE(GetAutoThresholdRange), nullptr},
    {K::AutoVCDelay, CHANNEL_RANGE(GetAutoVCDelayRange), nullptr},
    {K::AutoICDelay, CHANNEL_RANGE(GetAutoICDelayRange), nullptr},
    {K::VCLoopLag, nullptr, TABLE(GetLoopLagTable)},
};

// Asks twice: the call with a NULL buffer yields the number of entries, the second fills a vector
// of that size. The checks are EXPECT because ASSERT needs a function that returns void; if the
// count stays 0 the result is an empty table.
std::vector<double> DriverTable(CQM417Controller& controller, const TableCall& call, const CQMGlider& glider)
{
    UINT count = 0;
    EXPECT_TRUE(call(controller, NULL, &count, glider.GetChannel(), glider.GetMode()));
    std::vector<double> table(count);
    EXPECT_TRUE(call(controller, table.data(), &count, glider.GetChannel(), glider.GetMode()));
    return table;
}

// Adds nothing to GliderTest; it exists to give these tests a suite name of their own, which the
// instantiation at the end refers to.
class GliderSetup : public GliderTest
{
};

TEST_P(GliderSetup, RangeGlidersTakeTheDriversStepsAndTableGlidersItsEntries)
{
    OpenAmplifier();
    OpenHost();
    for (const auto& source : kSources) {
        CQMGlider& glider = SetUpGlider(source.kind);
        SCOPED_TRACE(GliderName(source.kind));
        EXPECT_TRUE(glider.IsSetUp());
        EXPECT_TRUE(glider.IsWindowEnabled());
        // An empty function is false here, so rows without a range getter fall through to the
        // table checks.
        if (source.range) {
            TSC_Range range = {};
            ASSERT_TRUE(source.range(m_controller, &range, glider.GetChannel(), glider.GetMode()));
            // An empty table marks a linear glider. Its positions are the device steps themselves,
            // so the minimum may be negative, and the bounds must equal the driver's exactly.
            EXPECT_TRUE(glider.GetTable().empty());
            EXPECT_EQ(glider.GetMinPos(), range.nDacMin);
            EXPECT_EQ(glider.GetMaxPos(), range.nDacMax);
            EXPECT_EQ(glider.GetLoValue(), range.dMin);
            EXPECT_EQ(glider.GetHiValue(), range.dMax);
            continue;
        }
        std::vector<double> table = DriverTable(m_controller, source.table, glider);
        // The lowpass glider leaves out the driver's first cutoff.
        if (source.kind == K::ScldOutputLPF)
            table.erase(table.begin());
        ASSERT_FALSE(table.empty());
        EXPECT_EQ(glider.GetTable(), table);
        // A table glider's positions are indices into its table: n entries give positions 0 to n -
        // 1, and the end values are the first and last entries.
        EXPECT_EQ(glider.GetMinPos(), 0);
        EXPECT_EQ(glider.GetMaxPos(), (int)table.size() - 1);
        EXPECT_EQ(glider.GetLoValue(), table.front());
        EXPECT_EQ(glider.GetHiValue(), table.back());
    }
}

TEST_P(GliderSetup, OwnTablesHaveTheirCountsAndEnds)
{
    OpenAmplifier();
    // The order matters: the index field of the cases below refers to this list. VCLoopGain
    // appears twice because its table depends on the mode.
    OpenHost({{K::TestSignalFreq, 0, TSC_MODE_ICLAMP},
              {K::SampleRate, 1, TSC_MODE_TEVC},  // serves channel 0 in DCC all the same
              {K::VCLoopGain, 0, TSC_MODE_DSEVC},
              {K::VCLoopGain, 1, TSC_MODE_TEVC}});
    // Read before the cases are built, since the expected ends of the dSEVC table are divided by
    // it; an Rf of 0 would make them infinite.
    double rf = 0.0;
    ASSERT_TRUE(m_controller.GetRf(&rf, 0, FALSE));
    ASSERT_GT(rf, 0.0);
    const struct
    {
        // The ends are compared exactly, so the order of the divisions counts: 3 / 10.0 / rf is
        // 0.3 divided by Rf, and regrouping it could change the last bit. The 10.0 also keeps 3 /
        // 10 from being an integer division that gives 0.
        size_t index;
        size_t count;
        double first;
        double last;
    } cases[] = {
        {0, 12, 2, 5000},
        {1, 84, 600, 30000},
        {2, 82, 3 / 10.0 / rf, 3000 / rf},
        {3, 94, 20, 50000},
    };
    for (const auto& c : cases) {
        CQMGlider& glider = m_host->Glider(c.index);
        SCOPED_TRACE(GliderName(glider.GetKind()) + " " + std::to_string(glider.GetMode()));
        EXPECT_TRUE(glider.SetupRange());
        ASSERT_EQ(glider.GetTable().size(), c.count);
        EXPECT_EQ(glider.GetTable().front(), c.first);
        EXPECT_EQ(glider.GetTable().back(), c.last);
        EXPECT_EQ(glider.GetMaxPos(), (int)c.count - 1);
    }
    // The second glider was constructed for channel 1 in TEVC, yet must report the channel and
    // mode it really serves.
    EXPECT_EQ(m_host->Glider(1).GetChannel(), 0);
    EXPECT_EQ(m_host->Glider(1).GetMode(), TSC_MODE_DCC);
}

// Steps in units: the positions per unit of the range, times the unit step, medium and coarse
// multiples of it; the voltage-clamp holding glider steps 1 mV, 10 mV and 100 mV.
TEST_P(GliderSetup, StepsGivenInUnitsComeFromTheRange)
{
    OpenAmplifier();
    OpenHost();
    const struct
    {
        // Medium and coarse are multiples of the fine step, not of the unit. For VCHolding, 64000
        // positions over 0.4 V are 160000 per volt, so 1 mV is a fine step of 160 positions, a
        // medium step of 1600 and a coarse step of 16000.
        K kind;
        double unit;  // 0: positions
        double medium;
        double coarse;
    } cases[] = {
        {K::ICHolding, 0, 10, 100},         {K::VCHolding, 1e-3, 10, 100},
        {K::VCTestSignalAmp, 1e-3, 5, 25},  {K::ICPipetteOffset, 2e-5, 10, 100},
        {K::VCPulseAmplitude, 1e-3, 5, 25}, {K::ICCapNeut, 0, 2, 5},
        {K::ICTrackLevel, 1e-3, 5, 20},     {K::ICBridgeBalance, 0, 35, 100},
        {K::ScldOutputZero, 1e-4, 10, 100}, {K::AutoThreshold, 1e-3, 10, 100},
        {K::AutoVCDelay, 0, 10, 100},       {K::VCLoopLag, 0, 5, 20},
    };
    for (const auto& c : cases) {
        CQMGlider& glider = SetUpGlider(c.kind);
        SCOPED_TRACE(GliderName(c.kind));
        const GliderFormat& format = glider.GetFormat();
        // With a unit of 0 the fine step is a single position, whatever the range; ICBridgeBalance
        // then steps 1, 35 and 100 positions.
        double fine = 1.0;
        if (c.unit != 0.0) {
            // The conversion to double comes before the subtraction, so a wide range cannot
            // overflow an int, and both spans are taken as magnitudes, so the step is positive
            // even if a range runs downwards.
            double perUnit = fabs((double)glider.GetMaxPos() - glider.GetMinPos()) /
                             fabs(glider.GetHiValue() - glider.GetLoValue());
            fine = perUnit * c.unit;
        }
        EXPECT_DOUBLE_EQ(format.dFineStep, fine);
        EXPECT_DOUBLE_EQ(format.dMediumStep, fine * c.medium);
        EXPECT_DOUBLE_EQ(format.dCoarseStep, fine * c.coarse);
    }
    // One millivolt of holding potential: 64000 positions over +-200 mV.
    EXPECT_DOUBLE_EQ(m_host->Glider(K::VCHolding).GetFormat().dFineStep, 64000 / 0.4 * 1e-3);
}

// The format fields of each class, over the headstages of the default set-up (channel 1: a
// PH-4 x1, type 2).
TEST_P(GliderSetup, FormatsFollowTheirRows)
{
    OpenAmplifier();
    OpenHost();
    // 0xB5 does not fit a signed char, so where char is signed this holds a negative value; the
    // prefix check below has to undo that.
    const char M = (char)0xB5;  // micro
    const struct
    {
        // One row for each class. The fields that are alike for all of them (width, zero padding,
        // reciprocal) have no column here and are checked as constants in the loop.
        K kind;
        int pixels;
        int digits;
        UINT decimals;
        BOOL fixedDecimals;
        BOOL keepZeros;
        int units;
        BOOL fixedPrefix;
        char prefix;  // the symbol of the fixed prefix record
        int column;   // 0: editable, else the value menu's column length
        BOOL inverted;
    } cases[] = {
        {K::ICHolding, 5, 4, 2, FALSE, TRUE, UNITS_AMPERE, TRUE, 'n', 0, FALSE},
        {K::VCHolding, 5, 4, 0, TRUE, TRUE, UNITS_VOLT, TRUE, 'm', 0, FALSE},
        {K::TestSignalFreq, 30, 4, 0, TRUE, TRUE, UNITS_HERTZ, FALSE, 0, 3, FALSE},
        {K::ICTestSignalAmp, 5, 4, 2, FALSE, TRUE, UNITS_AMPERE, TRUE, 'n', 0, FALSE},
        {K::VCTestSignalAmp, 5, 4, 0, TRUE, TRUE, UNITS_VOLT, TRUE, 'm', 0, FALSE},
        {K::ICPipetteOffset, 5, 4, 2, TRUE, TRUE, UNITS_VOLT, TRUE, 'm', 0, FALSE},
        {K::ICPulseAmplitude, 5, 4, 2, FALSE, TRUE, UNITS_AMPERE, TRUE, 'n', 0, FALSE},
        {K::VCPulseAmplitude, 5, 4, 0, TRUE, TRUE, UNITS_VOLT, TRUE, 'm', 0, FALSE},
        {K::PulseDuration, 30, 3, 0, TRUE, TRUE, UNITS_SECOND, FALSE, M, 6, FALSE},
        {K::ICBuzzDuration, 30, 3, 0, TRUE, TRUE, UNITS_SECOND, FALSE, M, 7, FALSE},
        {K::ICCapNeut, 5, 4, 2, TRUE, TRUE, UNITS_FARAD, FALSE, 'p', 0, FALSE},
        {K::ICTrackLevel, 5, 4, 0, TRUE, TRUE, UNITS_VOLT, TRUE, 'm', 0, FALSE},
        {K::ICTrackSpeed, 30, 3, 0, TRUE, FALSE, UNITS_SECOND, FALSE, 0, 2, FALSE},
        {K::ICBridgeBalance, 5, 4, 2, FALSE, TRUE, UNITS_OHM, TRUE, 'M', 0, FALSE},
        {K::ScldOutputSignal, 30, 0, 0, FALSE, FALSE, UNITS_NONE, TRUE, 0, -1, TRUE},
        {K::ScldOutputGain, 5, 4, 0, TRUE, TRUE, UNITS_NONE, TRUE, 0, 3, FALSE},
        {K::ScldOutputLPF, 18, 2, 1, FALSE, FALSE, UNITS_HERTZ, FALSE, 0, 9, FALSE},
        {K::ScldOutputHPF, 30, 3, 1, TRUE, FALSE, UNITS_HERTZ, TRUE, 0, 4, FALSE},
        {K::ScldOutputZero, 5, 4, 1, TRUE, TRUE, UNITS_VOLT, TRUE, 'm', 0, FALSE},
        {K::AutoThreshold, 5, 4, 0, TRUE, TRUE, UNITS_VOLT, TRUE, 'm', 0, FALSE},
        {K::AutoVCDelay, 5, 3, 0, TRUE, TRUE, UNITS_SECOND, TRUE, 'm', 0, FALSE},
        {K::AutoICDelay, 5, 3, 2, FALSE, FALSE, UNITS_SECOND, FALSE, 'm', 0, FALSE},
        {K::SampleRate, 5, 3, 2, TRUE, FALSE, UNITS_HERTZ, TRUE, 'k', 0, FALSE},
        {K::VCLoopGain, 5, 8, 2, TRUE, TRUE, UNITS_NONE, TRUE, M, 0, FALSE},
        {K::VCLoopLag, 5, 2, 4, FALSE, TRUE, UNITS_SECOND, TRUE, 'm', 0, TRUE},
    };
    // A new kind stops the build until it has a row here. Only the number of rows is compared, so
    // a kind listed twice in place of another would still compile.
    static_assert(sizeof cases / sizeof cases[0] == (size_t)K::Count, "every class");
    for (const auto& c : cases) {
        const GliderFormat& f = SetUpGlider(c.kind).GetFormat();
        SCOPED_TRACE(GliderName(c.kind));
        EXPECT_EQ(f.nPixelsPerStep, c.pixels);
        EXPECT_EQ(f.nSigDigits, c.digits);
        EXPECT_EQ(f.uMaxDecimals, c.decimals);
        EXPECT_EQ(f.nWidth, 0);
        EXPECT_EQ(f.bFixedDecimals, c.fixedDecimals);
        EXPECT_FALSE(f.bZeroPad);
        EXPECT_EQ(f.bKeepZeros, c.keepZeros);
        EXPECT_EQ(f.nUnits, c.units);
        EXPECT_EQ(f.bFixedPrefix, c.fixedPrefix);
        // Going through unsigned char gives 181 for the micro sign; a direct conversion from a
        // signed char would give -75 and never match. A row without a prefix symbol expects 0.
        EXPECT_EQ(f.fixedPrefix.nSymbol, (int)(unsigned char)c.prefix);
        EXPECT_FALSE(f.bReciprocal);
        EXPECT_EQ(f.bInverted, c.inverted);
        // A glider is either typed into or picked from a value menu, never both, and the one
        // column field decides which.
        EXPECT_EQ(f.bEditable, c.column == 0);
        EXPECT_EQ(f.bValueMenu, c.column != 0);
        // An editable glider has no menu and expects -1. The signal glider's row gives -1 itself:
        // it has a menu, but one without columns. Other menus expect their own length, such as 3
        // for ScldOutputGain.
        EXPECT_EQ(f.nMenuColumn, c.column == 0 ? -1 : c.column);
    }
}

// Runs every test of the suite once per amplifier, with AmplifierName supplying the suffix of the
// test name; TEST_P bodies do not run without an instantiation.
INSTANTIATE_TEST_SUITE_P(Amplifiers, GliderSetup,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
