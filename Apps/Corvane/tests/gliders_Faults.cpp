// Gliders without a range to work on: an empty value table, a refused range read, a loop gain
// without a usable Rf. Each is disabled, reads "NA" and sends nothing until a range is had.
#include <gtest/gtest.h>

#include <math.h>

#include "GliderTestSupport.h"
#include "MessageBoxWatcher.h"

namespace {

using K = GliderKind;

// A table glider whose table has no entries.
class CEmptyTableGlider : public CQMGlider
{
public:
    explicit CEmptyTableGlider(CQM417Controller* pController)
        : CQMGlider(pController, 0, TSC_MODE_ICLAMP, GliderKind::TestSignalFreq)
    {
    }
};

class GliderFaults : public GliderTest
{
protected:
    // Keys, wheel, Home and End, a set value and a set position: every way a glider writes.
    static void TryEveryWrite(CQMGlider& glider)
    {
        glider.SendMessage(WM_KEYDOWN, VK_UP, 1);
        glider.SendMessage(WM_KEYDOWN, VK_END, 1);
        glider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        glider.Step(3, FALSE, TRUE);
        glider.SetValue(1.0, TRUE);
        glider.SetPos(glider.GetMaxPos(), TRUE);
        glider.Refresh();
    }
    void ExpectUnusable(CQMGlider& glider)
    {
        EXPECT_TRUE(glider.IsSetUp());
        EXPECT_FALSE(glider.IsUsable());
        EXPECT_FALSE(glider.IsWindowEnabled());
        EXPECT_EQ(Text(glider, glider.GetPos()), "NA");
    }
};

TEST_P(GliderFaults, EmptyTableNeverWrites)
{
    OpenAmplifier();
    OpenHost({{K::VCHolding, 0, TSC_MODE_DSEVC}});
    CEmptyTableGlider glider(&m_controller);
    ASSERT_TRUE(glider.SubclassDlgItem(IDC_PARAMETER_GLIDER + 1, m_host.get()));
    double before = 0.0;
    ASSERT_TRUE(m_controller.GetTestSignalFrequency(&before, 0, TSC_MODE_ICLAMP));
    EXPECT_FALSE(glider.SetupRange());
    ExpectUnusable(glider);
    if (Simulated())
        ClearSimLog();
    TryEveryWrite(glider);
    double after = 0.0;
    ASSERT_TRUE(m_controller.GetTestSignalFrequency(&after, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(after, before);
    if (Simulated()) {
        EXPECT_TRUE(SimWrites().empty());
    }
    glider.UnsubclassWindow();
}

// A range the driver refuses (here for a channel it does not have): reported, the glider maps
// to finite values and writes nothing; a later range read that succeeds makes it usable.
TEST_P(GliderFaults, RefusedRangeReadDisablesUntilARangeIsHad)
{
    OpenAmplifier();
    OpenHost({{K::ICHolding, 2, TSC_MODE_ICLAMP}});
    CQMGlider& glider = m_host->Glider(0);
    {
        CMessageBoxWatcher watcher;
        EXPECT_FALSE(glider.SetupRange());
        auto seen = watcher.Seen();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].text, "TSCAPI: Invalid channel");
    }
    ExpectUnusable(glider);
    // The zeroed range: dMin and the lowest step, never a division by zero.
    EXPECT_EQ(glider.PosToValue(5), 0.0);
    EXPECT_EQ(glider.ValueToPos(1e-9), 0);
    EXPECT_EQ(glider.GetFormat().dFineStep, 1.0);
    {
        CMessageBoxWatcher watcher;
        if (Simulated())
            ClearSimLog();
        TryEveryWrite(glider);
        EXPECT_TRUE(watcher.Seen().empty()) << "no write was tried";
        if (Simulated()) {
            EXPECT_TRUE(SimWrites().empty());
        }
    }

    glider.SetChannel(0, FALSE);
    EXPECT_TRUE(glider.SetupRange());
    EXPECT_TRUE(glider.IsUsable());
    EXPECT_TRUE(glider.IsWindowEnabled());
    glider.SetPos(1000, TRUE);
    double level = 0.0;
    ASSERT_TRUE(m_controller.GetHoldingLevel(&level, 0, TSC_MODE_ICLAMP));
    EXPECT_DOUBLE_EQ(level, glider.PosToValue(1000));
}

// Pages enable their controls wholesale: a glider without a range stays disabled, and takes the
// page's choice once it has one.
TEST_P(GliderFaults, PageCannotEnableAGliderWithoutRange)
{
    OpenAmplifier();
    OpenHost({{K::ICHolding, 2, TSC_MODE_ICLAMP}, {K::ICHolding, 0, TSC_MODE_ICLAMP}});
    CQMGlider& broken = m_host->Glider(0);
    CQMGlider& sound = m_host->Glider(1);
    {
        CMessageBoxWatcher watcher;
        broken.SetupRange();
    }
    ASSERT_TRUE(sound.SetupRange());
    for (BOOL enable : {FALSE, TRUE}) {
        ::EnableWindow(broken.m_hWnd, enable);
        ::EnableWindow(sound.m_hWnd, enable);
        EXPECT_FALSE(broken.IsWindowEnabled());
        EXPECT_EQ(sound.IsWindowEnabled(), enable);
    }
    ::EnableWindow(sound.m_hWnd, FALSE);
    ASSERT_TRUE(sound.SetupRange());
    EXPECT_FALSE(sound.IsWindowEnabled()) << "a new range keeps the page's choice";

    broken.SetChannel(0, FALSE);
    ASSERT_TRUE(broken.SetupRange());
    EXPECT_TRUE(broken.IsWindowEnabled()) << "the page last enabled it";
}

// dSEVC shows gain / Rf: without an Rf above 0 the table would be infinite.
TEST_P(GliderFaults, LoopGainWithoutRfIsDisabled)
{
    if (!Simulated())
        GTEST_SKIP() << "headstages are scripted on the simulated amplifier";
    SimAmplifierSetup setup;
    setup.types[0] = "0";  // an adapter cable
    OpenAmplifier(setup);
    ASSERT_TRUE(m_controller.SetCustomHeadstageValues(0.0, 1e-11, TRUE, 0));
    double rf = 1.0;
    m_controller.GetRf(&rf, 0, FALSE);
    ASSERT_EQ(rf, 0.0);
    double gainBefore = 0.0;
    ASSERT_TRUE(m_controller.GetLoopGain(&gainBefore, 0, TSC_MODE_DSEVC));

    OpenHost({{K::VCLoopGain, 0, TSC_MODE_DSEVC}});
    CQMGlider& glider = m_host->Glider(0);
    EXPECT_FALSE(glider.SetupRange());
    ExpectUnusable(glider);
    ClearSimLog();
    TryEveryWrite(glider);
    EXPECT_TRUE(SimWrites().empty());
    double gain = 0.0;
    ASSERT_TRUE(m_controller.GetLoopGain(&gain, 0, TSC_MODE_DSEVC));
    EXPECT_EQ(gain, gainBefore);
    EXPECT_TRUE(isfinite(gain));
}

// Rf refused by the amplifier: reported, and the same as no Rf.
TEST_P(GliderFaults, LoopGainWithRefusedRfIsDisabledUntilRfIsRead)
{
    if (!Simulated())
        GTEST_SKIP() << "the demo amplifier refuses nothing";
    OpenAmplifier();
    OpenHost({{K::VCLoopGain, 0, TSC_MODE_DSEVC}});
    CVCLoopGainGlider& glider = dynamic_cast<CVCLoopGainGlider&>(m_host->Glider(0));
    ASSERT_TRUE(m_controller.SetCacheEnable(FALSE));  // Rf follows the headstage the amplifier reports
    RejectNext(1000);
    {
        CMessageBoxWatcher watcher;
        EXPECT_FALSE(glider.SetupRange());
        auto seen = watcher.Seen();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].text.rfind("TSCAPI:", 0), 0u) << seen[0].text;
    }
    RejectNext(0);
    ASSERT_TRUE(m_controller.SetCacheEnable(TRUE));
    EXPECT_EQ(glider.GetRf(), 0.0);
    ExpectUnusable(glider);
    ClearSimLog();
    TryEveryWrite(glider);
    EXPECT_TRUE(SimWrites().empty());

    EXPECT_TRUE(glider.SetupRange());
    EXPECT_GT(glider.GetRf(), 0.0);
    EXPECT_TRUE(glider.IsWindowEnabled());
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, GliderFaults,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
