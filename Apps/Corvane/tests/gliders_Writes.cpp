// What the parameter gliders send: each its own property's command when its position changes,
// nothing when it reads; the sample period, the loop gain over Rf, a clamped refresh, and a
// write the amplifier refuses.
#include <gtest/gtest.h>

#include <math.h>

#include <string>

#include "controls/ParameterGliderTables.h"
#include "GliderTestSupport.h"
#include "MessageBoxWatcher.h"

namespace {

using K = GliderKind;

class GliderWrites : public GliderTest
{
protected:
    // A position other than the present one.
    static int OtherPos(const CQMGlider& glider)
    {
        return glider.GetPos() != glider.GetMinPos() ? glider.GetMinPos() : glider.GetMinPos() + 1;
    }
};

// The command of each class on channel 1 (digit 0), as the driver frames it; NULL for the
// values the driver keeps without sending them at once. The scaled-output gain goes out as its
// pre- and post-filter parts.
const struct
{
    K kind;
    const char* command;
} kCommands[] = {
    {K::ICHolding, NULL},          {K::VCHolding, NULL},          {K::TestSignalFreq, "<I0TF"},
    {K::ICTestSignalAmp, "<I0TA"}, {K::VCTestSignalAmp, "<V0TA"}, {K::ICPipetteOffset, "<I0O"},
    {K::ICPulseAmplitude, NULL},   {K::VCPulseAmplitude, NULL},   {K::PulseDuration, NULL},
    {K::ICBuzzDuration, "<I0Z"},   {K::ICCapNeut, "<I0N"},        {K::ICTrackLevel, NULL},
    {K::ICTrackSpeed, "<I0D"},     {K::ICBridgeBalance, NULL},    {K::ScldOutputSignal, "<O0M"},
    {K::ScldOutputGain, "<O0"},    {K::ScldOutputLPF, "<O0F"},    {K::ScldOutputHPF, "<O0C"},
    {K::ScldOutputZero, NULL},     {K::AutoThreshold, "<I0A"},    {K::AutoVCDelay, "<M0AD"},
    {K::AutoICDelay, "<M0AW"},     {K::SampleRate, "<I0F"},       {K::VCLoopGain, "<V0G"},
    {K::VCLoopLag, "<V0L"},
};
static_assert(sizeof kCommands / sizeof kCommands[0] == (size_t)K::Count, "every class");

// A new position goes to the amplifier as the glider's own command; reading it back sets the
// glider and sends nothing.
TEST_P(GliderWrites, EachClassSendsItsOwnCommandAndReadsWithoutWriting)
{
    OpenAmplifier();
    OpenHost();
    for (const auto& c : kCommands) {
        CQMGlider& glider = SetUpGlider(c.kind);
        SCOPED_TRACE(GliderName(c.kind));
        int target = OtherPos(glider);
        if (Simulated())
            ClearSimLog();
        glider.SetPos(target, TRUE);
        ASSERT_EQ(glider.GetPos(), target);
        if (Simulated()) {
            std::vector<std::string> writes = SimWrites();
            EXPECT_EQ(writes.empty(), c.command == NULL);
            for (const std::string& write : writes)
                EXPECT_EQ(write.rfind(c.command, 0), 0u) << write;
            ClearSimLog();
        }
        glider.SetPos(target == glider.GetMinPos() ? glider.GetMaxPos() : glider.GetMinPos(), FALSE);
        glider.ReadValue();
        EXPECT_EQ(glider.GetPos(), target);
        if (Simulated()) {
            EXPECT_TRUE(SimWrites().empty());
        }
    }
}

TEST_P(GliderWrites, SampleRateGoesOutAsItsPeriod)
{
    OpenAmplifier();
    OpenHost();
    CQMGlider& glider = SetUpGlider(K::SampleRate);
    glider.SetValue(1000, TRUE);
    double period = 0.0;
    ASSERT_TRUE(m_controller.GetSamplePeriod(&period, 0, TSC_MODE_DCC));
    EXPECT_DOUBLE_EQ(period, 0.001);
    ASSERT_TRUE(m_controller.SetSamplePeriod(1.0 / 20000, 0, TSC_MODE_DCC));
    glider.ReadValue();
    EXPECT_EQ(glider.GetValue(), 20000);
}

// TEVC sends the table's gain; dSEVC shows gain / Rf and sends the shown value times Rf, and a
// read there puts the nearest entry back into the amplifier.
TEST_P(GliderWrites, LoopGainOverRf)
{
    OpenAmplifier();
    OpenHost({{K::VCLoopGain, 0, TSC_MODE_DSEVC}, {K::VCLoopGain, 1, TSC_MODE_TEVC}});
    CVCLoopGainGlider& dsevc = dynamic_cast<CVCLoopGainGlider&>(m_host->Glider(0));
    CVCLoopGainGlider& tevc = dynamic_cast<CVCLoopGainGlider&>(m_host->Glider(1));
    ASSERT_TRUE(dsevc.SetupRange());
    ASSERT_TRUE(tevc.SetupRange());
    double rf = 0.0;
    ASSERT_TRUE(m_controller.GetRf(&rf, 0, FALSE));
    EXPECT_EQ(dsevc.GetRf(), rf);

    double gain = 0.0;
    tevc.SetPos(20, TRUE);
    ASSERT_TRUE(m_controller.GetLoopGain(&gain, 1, TSC_MODE_TEVC));
    EXPECT_EQ(gain, TevcLoopGains()[20]);

    dsevc.SetPos(30, TRUE);
    ASSERT_TRUE(m_controller.GetLoopGain(&gain, 0, TSC_MODE_DSEVC));
    EXPECT_DOUBLE_EQ(gain, DsevcLoopGains()[30]);
    EXPECT_DOUBLE_EQ(dsevc.GetValue(), DsevcLoopGains()[30] / rf);

    // 57 lies between the entries 55 and 60: the amplifier is given 55.
    ASSERT_TRUE(m_controller.SetLoopGain(57, 0, TSC_MODE_DSEVC));
    if (Simulated())
        ClearSimLog();
    dsevc.ReadValue();
    EXPECT_DOUBLE_EQ(dsevc.GetValue() * rf, 55);
    ASSERT_TRUE(m_controller.GetLoopGain(&gain, 0, TSC_MODE_DSEVC));
    EXPECT_DOUBLE_EQ(gain, 55);
    if (Simulated()) {
        EXPECT_EQ(SimWrites().size(), 1u);
    }
}

// A refresh after the range shrank under the position sends the clamped value.
TEST_P(GliderWrites, RefreshAfterANarrowerRangeWritesTheClampedValue)
{
    OpenAmplifier();
    OpenHost();
    CQMGlider& glider = SetUpGlider(K::AutoThreshold);
    glider.SetPos(glider.GetMaxPos(), TRUE);
    int narrower = glider.GetMaxPos() / 2;
    double narrowerValue = glider.PosToValue(narrower);
    glider.SetHiValue(narrowerValue);
    glider.SetMaxPos(narrower);
    if (Simulated())
        ClearSimLog();
    glider.Refresh();
    EXPECT_EQ(glider.GetPos(), narrower);
    double level = 0.0;
    ASSERT_TRUE(m_controller.GetAutoThreshold(&level, 0));
    EXPECT_DOUBLE_EQ(level, narrowerValue);
    if (Simulated()) {
        EXPECT_EQ(SimWrites().size(), 1u);
    }
}

// A write answered "?": the driver's text in a box, then the glider shows again what the
// amplifier holds, and nothing more is sent.
TEST_P(GliderWrites, RefusedWriteShowsTheErrorAndTheAmplifiersValueAgain)
{
    if (!Simulated())
        GTEST_SKIP() << "the demo amplifier refuses nothing";
    OpenAmplifier();
    OpenHost();
    CQMGlider& glider = SetUpGlider(K::VCTestSignalAmp);
    int held = glider.GetPos();
    ClearSimLog();
    RejectNext(3);
    {
        CMessageBoxWatcher watcher;
        glider.SetPos(held + 100, TRUE);
        auto seen = watcher.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text.rfind("TSCAPI:", 0), 0u) << seen[0].text;
    }
    RejectNext(0);
    EXPECT_EQ(glider.GetPos(), held);
    double level = 1.0;
    ASSERT_TRUE(m_controller.GetTestSignalAmplitude(&level, 0, TSC_MODE_DSEVC));
    EXPECT_EQ(glider.ValueToPos(level), held);
    std::vector<std::string> writes = SimWrites();
    ASSERT_FALSE(writes.empty());
    for (const std::string& write : writes)
        EXPECT_EQ(write.rfind("<V0TA", 0), 0u) << write << ": only the refused write and its tries";
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, GliderWrites,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
