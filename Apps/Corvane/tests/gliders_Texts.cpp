// What the parameter gliders show: the filter ends by name, the loop gain's units, the level
// and bridge formats by headstage, and the sensitivity kept per channel and control.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include "GliderTestSupport.h"
#include "Profile.h"

namespace {

using K = GliderKind;

class GliderTexts : public GliderTest
{
};

TEST_P(GliderTexts, FilterEndsReadBypassAndDC)
{
    OpenAmplifier();
    OpenHost();
    CQMGlider& lowpass = SetUpGlider(K::ScldOutputLPF);
    CQMGlider& highpass = SetUpGlider(K::ScldOutputHPF);
    EXPECT_EQ(Text(lowpass, lowpass.GetMaxPos()), "Bypass");
    EXPECT_EQ(Text(highpass, highpass.GetMinPos()), "DC");
    // The other ends are numbers with their units.
    EXPECT_EQ(Text(lowpass, 0), "2 Hz");
    EXPECT_EQ(Text(highpass, 1), "0.1 Hz");
}

TEST_P(GliderTexts, LoopGainIsAConductanceInDsevcAndAPlainNumberInTevc)
{
    OpenAmplifier();
    OpenHost({{K::VCLoopGain, 0, TSC_MODE_DSEVC}, {K::VCLoopGain, 1, TSC_MODE_TEVC}});
    CQMGlider& dsevc = m_host->Glider(0);
    CQMGlider& tevc = m_host->Glider(1);
    ASSERT_TRUE(dsevc.SetupRange());
    ASSERT_TRUE(tevc.SetupRange());
    for (int pos : {0, 40, dsevc.GetMaxPos()}) {
        std::string text = Text(dsevc, pos);
        ASSERT_GT(text.size(), 6u);
        EXPECT_EQ(text.substr(text.size() - 6), " nA/mV") << text;
        // micro-siemens: nA per mV
        EXPECT_NEAR(atof(text.c_str()), dsevc.PosToValue(pos) / 1e-6, 0.01) << text;
    }
    EXPECT_EQ(Text(tevc, 0), "20");
    EXPECT_EQ(Text(tevc, tevc.GetMaxPos()), "50000");
}

// Currents in the headstage's format, resistances in the bridge's, whatever the headstage.
TEST_P(GliderTexts, LevelAndBridgeFormatsFollowTheHeadstage)
{
    if (!Simulated())
        GTEST_SKIP() << "headstages are scripted on the simulated amplifier";
    const struct
    {
        const char* type;  // of channel 1's main input
        double ro;         // an adapter cable's resistance
        UINT levelDecimals;
        char levelPrefix;
        UINT bridgeDecimals;
        char bridgePrefix;
    } cases[] = {
        {"2", 0, 2, 'n', 2, 'M'},      // PH-4 x1
        {"1", 0, 1, 'n', 3, 'M'},      // PH-4 x10
        {"0", 5e8, 3, 'p', 1, 'M'},    // adapter cable, 500 MOhm
        {"0", 5e9, 1, 'p', 3, 'G'},    // adapter cable, 5 GOhm
        {"0", 5e4, 1, 'p', 3, 'M'},    // adapter cable below the listed decades
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("type ") + c.type + " Ro " + std::to_string(c.ro));
        SimAmplifierSetup setup;
        setup.types[0] = c.type;
        OpenAmplifier(setup);
        if (c.ro != 0.0) {
            ASSERT_TRUE(m_controller.SetCustomHeadstageValues(c.ro, 1e-11, TRUE, 0));
        }
        OpenHost();
        const GliderFormat& level = SetUpGlider(K::ICHolding).GetFormat();
        EXPECT_EQ(level.nSigDigits, 4);
        EXPECT_EQ(level.uMaxDecimals, c.levelDecimals);
        EXPECT_EQ(level.fixedPrefix.nSymbol, c.levelPrefix);
        const GliderFormat& bridge = SetUpGlider(K::ICBridgeBalance).GetFormat();
        EXPECT_EQ(bridge.uMaxDecimals, c.bridgeDecimals);
        EXPECT_EQ(bridge.fixedPrefix.nSymbol, c.bridgePrefix);
        CloseHost();
        m_controller.CloseDevice();
    }
}

// No headstage: currents still show in nano with one decimal, and resistances in mega without
// decimals; never a prefix that multiplies by 0.
TEST_P(GliderTexts, NoHeadstageGivesUsableFormats)
{
    if (!Simulated())
        GTEST_SKIP() << "headstages are scripted on the simulated amplifier";
    SimAmplifierSetup setup;
    setup.present = "0E";  // channel 1's main input empty
    OpenAmplifier(setup);
    OpenHost();
    const GliderFormat& level = m_host->Glider(K::ICHolding).GetFormat();
    m_host->Glider(K::ICHolding).SetupRange();
    EXPECT_EQ(level.nSigDigits, 4);
    EXPECT_EQ(level.uMaxDecimals, 1u);
    EXPECT_EQ(level.fixedPrefix.dMultiplier, 1e-9);
    m_host->Glider(K::ICBridgeBalance).SetupRange();
    const GliderFormat& bridge = m_host->Glider(K::ICBridgeBalance).GetFormat();
    EXPECT_EQ(bridge.uMaxDecimals, 0u);
    EXPECT_EQ(bridge.fixedPrefix.dMultiplier, 1e6);
}

// "x5 Coarse" outlives the page: stored under the glider's channel and control id, and taken
// again by the next glider of that control.
TEST_P(GliderTexts, SensitivityIsKeptPerChannelAndControl)
{
    OpenAmplifier();
    std::vector<GliderItem> items = {{K::VCHolding, 1, TSC_MODE_TEVC}};
    CQMGlider& glider = OpenHost(items).Glider(0);
    ASSERT_TRUE(glider.SetupRange());
    EXPECT_EQ(glider.GetSensitivity(), 0);
    ASSERT_TRUE(glider.BuildSensitivityMenu());
    glider.SendMessage(WM_COMMAND, 3, 0);  // "x5 Coarse"
    ASSERT_EQ(glider.GetSensitivity(), 2);
    CloseHost();

    std::string section = "Software\\" + m_root + "\\Corvane 417A Commander\\GldrSensitivity\\Channel2";
    char stored[16] = "";
    DWORD size = sizeof stored;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, section.c_str(), "CtrlID_1101", RRF_RT_REG_SZ, NULL,
                           stored, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(stored, "2");

    CQMGlider& again = OpenHost(items).Glider(0);
    ASSERT_TRUE(again.SetupRange());
    EXPECT_EQ(again.GetSensitivity(), 2);
    CloseHost();

    // A value no menu offers steps as x1.
    ASSERT_TRUE(TSU_WriteProfileInt("GldrSensitivity\\Channel2", "CtrlID_1101", 7, "Corvane 417A Commander"));
    CQMGlider& odd = OpenHost(items).Glider(0);
    ASSERT_TRUE(odd.SetupRange());
    EXPECT_EQ(odd.GetSensitivity(), 7);
    EXPECT_EQ(odd.GetSensitivityFactor(), 1);
    odd.SetPos(0, FALSE);
    odd.Step(1, FALSE, FALSE);
    EXPECT_EQ(odd.GetPos(), (int)floor(odd.GetFormat().dFineStep + 0.5));
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, GliderTexts,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
