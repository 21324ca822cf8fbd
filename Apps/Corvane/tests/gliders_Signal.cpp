// The scaled-output signal glider: the signals it offers with and without "Advanced Signals",
// its groups, names, gains, writes, and one box for a failing paint.
#include <gtest/gtest.h>

#include <string.h>

#include <set>

#include "app/CorvaneApp.h"
#include "GliderTestSupport.h"
#include "MessageBoxWatcher.h"

namespace {

using K = GliderKind;

class SignalGlider : public GliderTest
{
protected:
    void TearDown() override
    {
        // The switch belongs to the application object and outlives the fixture, so a test that
        // turned it on would otherwise change the lists of the tests after it.
        GetCorvaneApp()->SetAdvancedSignals(FALSE);
        GliderTest::TearDown();
    }
    CScldOutputSignalGlider& Glider() { return m_host->As<CScldOutputSignalGlider>(K::ScldOutputSignal); }
    // The signal numbers the driver offers on output 1.
    std::vector<int> Available()
    {
        // The driver marks availability in the table it is handed, so it gets a copy and the
        // shared TSC_SignalTable stays as it is. The result keeps the table's order, which the
        // comparisons with the glider's list rely on.
        TSC_SignalInfo table[TSC_SIGNAL_COUNT];
        memcpy(table, TSC_SignalTable, sizeof table);
        EXPECT_TRUE(m_controller.GetScaledOutputSignalTable(table, 0, TSC_MODE_ICLAMP));
        std::vector<int> available;
        for (const TSC_SignalInfo& signal : table)
            if (signal.bAvailable)
                available.push_back(signal.nIndex);
        return available;
    }
    // The signal numbers in list order, so an index into the result is also a glider position.
    static std::vector<int> Listed(const CScldOutputSignalGlider& glider)
    {
        std::vector<int> listed;
        for (const TSC_SignalInfo& signal : glider.GetSignals())
            listed.push_back(signal.nIndex);
        return listed;
    }
    // Translates a signal number to its position in the present list. A missing signal is recorded
    // as a failure and 0 is returned, so the calling test goes on with the first position.
    int PosOf(int signal)
    {
        std::vector<int> listed = Listed(Glider());
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i] == signal)
                return (int)i;
        ADD_FAILURE() << "signal " << signal << " not listed";
        return 0;
    }
};

TEST_P(SignalGlider, AdvancedSignalsOfferEveryAvailableOne)
{
    OpenAmplifier();
    OpenHost();
    std::vector<int> available = Available();
    const std::set<int> basic = {2, 3, 8, 9, 10, 11, 14, 15};
    std::vector<int> expected;
    for (int signal : available)
        if (basic.count(signal))
            expected.push_back(signal);
    // A precondition: if every available signal were a basic one, the two lists would be equal and
    // the switch would prove nothing.
    ASSERT_LT(expected.size(), available.size()) << "the set-up must offer advanced signals";

    GetCorvaneApp()->SetAdvancedSignals(FALSE);
    CScldOutputSignalGlider& glider = SetUpGlider<CScldOutputSignalGlider>(K::ScldOutputSignal);
    EXPECT_EQ(Listed(glider), expected);
    EXPECT_EQ(glider.GetMaxPos(), (int)expected.size() - 1);

    // The glider is already set up, so the list is rebuilt explicitly after the switch changes.
    GetCorvaneApp()->SetAdvancedSignals(TRUE);
    TSC_Range range = {};
    EXPECT_TRUE(glider.BuildSignalList(&range));
    EXPECT_EQ(Listed(glider), available);
    EXPECT_EQ(glider.GetMaxPos(), (int)available.size() - 1);
    EXPECT_EQ(range.nDacMin, 0);
    EXPECT_EQ(range.nDacMax, (int)available.size() - 1);
    // The record pairs positions with signal numbers: nDacMin and nDacMax count places in the
    // list, while dMin and dMax are the numbers of the first and last signals, which need not be
    // consecutive.
    EXPECT_EQ(range.dMin, available.front());
    EXPECT_EQ(range.dMax, available.back());
}

// A separator before each change of group, in the list and in the value menu, which has no
// columns and checks the present signal.
TEST_P(SignalGlider, ValueMenuIsGroupedAndChecksThePresentSignal)
{
    OpenAmplifier();
    OpenHost();
    // Set before the glider is set up, so that its first list already holds the advanced signals.
    GetCorvaneApp()->SetAdvancedSignals(TRUE);
    CScldOutputSignalGlider& glider = SetUpGlider<CScldOutputSignalGlider>(K::ScldOutputSignal);
    const auto& signals = glider.GetSignals();
    glider.SetPos(2, FALSE);
    ASSERT_TRUE(glider.BuildValueMenu());
    HMENU menu = glider.GetMenu();
    // Runs ahead of pos by one for each separator passed. If the group first changes at pos 3, the
    // separator is item 3 and the signal is item 4, while its command id is still 3.
    int item = 0;
    for (size_t pos = 0; pos < signals.size(); ++pos) {
        bool newGroup = pos > 0 && signals[pos].nGroup != signals[pos - 1].nGroup;
        EXPECT_EQ(glider.GetSeparators()[pos] != FALSE, newGroup) << pos;
        if (newGroup) {
            EXPECT_TRUE(GetMenuState(menu, item, MF_BYPOSITION) & MF_SEPARATOR) << pos;
            ++item;
        }
        // GetMenuState returns -1 for an item that does not exist; all flags are then set, so a
        // menu that is too short fails the next check.
        UINT state = GetMenuState(menu, item, MF_BYPOSITION);
        EXPECT_FALSE(state & (MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK)) << pos;
        EXPECT_EQ((state & MF_CHECKED) != 0, pos == 2) << pos;
        // The command id is the glider position, so a choice needs no correction for the
        // separators.
        EXPECT_EQ(GetMenuItemID(menu, item), pos);
        ++item;
    }
    EXPECT_EQ(GetMenuItemCount(menu), item);
    EXPECT_GT(item, (int)signals.size()) << "the set-up has more than one group";
}

TEST_P(SignalGlider, WriteSendsTheSignalNumber)
{
    OpenAmplifier();
    OpenHost();
    CScldOutputSignalGlider& glider = SetUpGlider<CScldOutputSignalGlider>(K::ScldOutputSignal);
    // Walks every position, because a position and its signal number generally differ; sending the
    // position itself would select the wrong signal.
    for (int pos = glider.GetMinPos(); pos <= glider.GetMaxPos(); ++pos) {
        glider.SetPos(pos, TRUE);
        UINT signal = 99;
        ASSERT_TRUE(m_controller.GetScaledOutputSignal(&signal, 0, TSC_MODE_ICLAMP));
        EXPECT_EQ((int)signal, glider.GetSignals()[pos].nIndex);
    }
}

// With units, the name is followed by the scale factor times the gain: the output's live gain
// for the present signal, the remembered one for the others.
TEST_P(SignalGlider, GainTextUsesTheLiveGainForThePresentSignal)
{
    OpenAmplifier();
    OpenHost();
    CScldOutputSignalGlider& glider = SetUpGlider<CScldOutputSignalGlider>(K::ScldOutputSignal);
    // The signal is selected first, because the gain set next applies to whichever signal the
    // output carries.
    glider.SetValue(3, TRUE);  // membrane current
    ASSERT_TRUE(m_controller.SetScaledOutputGain(20, 0, TSC_MODE_ICLAMP));
    // Signal 3 is the present one and takes the live gain of 20; signal 2 is not selected and
    // takes the branch with the remembered gain.
    for (int signal : {3, 2}) {
        int pos = PosOf(signal);
        double gain = 0.0;
        if (pos == glider.GetPos()) {
            ASSERT_TRUE(m_controller.GetScaledOutputGain(&gain, 0, TSC_MODE_ICLAMP));
            EXPECT_EQ(gain, 20);
        } else {
            TSC_ScaledOutputCacheEntry entry = {};
            ASSERT_TRUE(m_controller.GetScaledOutputCacheSettings(&entry, signal, 0, TSC_MODE_ICLAMP));
            gain = entry.dGain;
        }
        // The expected text is built from the driver's answers: scale factor times gain is turned
        // into a value and a unit, and FormatGainText adds these to the name already in the
        // string.
        double scale = 0.0;
        ASSERT_TRUE(m_controller.GetSignalScaleFactor(&scale, signal));
        double value = 0.0;
        int units = 0;
        ASSERT_TRUE(m_controller.GetScaleFactorUnits(&value, &units, scale * gain, signal));
        CString expected = glider.GetSignals()[pos].pszName;
        FormatGainText(value, units, TRUE, expected);
        EXPECT_EQ(Text(glider, pos), (const char*)expected) << signal;
    }
}

// An auxiliary input is named by what its headstage measures.
TEST_P(SignalGlider, AuxiliaryInputNamedByItsHeadstage)
{
    if (!Simulated())
        GTEST_SKIP() << "headstages are scripted on the simulated amplifier";
    const struct
    {
        const char* type;
        const char* name;
    } cases[] = {{"4", "Auxiliary 1 Current"}, {"2", "Auxiliary 1 Potential"}};
    for (const auto& c : cases) {
        SimAmplifierSetup setup;
        // This headstage entry is the one behind signal 14, the first auxiliary input; only its
        // type differs between the two cases.
        setup.types[2] = c.type;
        OpenAmplifier(setup);
        OpenHost();
        CScldOutputSignalGlider& glider = SetUpGlider<CScldOutputSignalGlider>(K::ScldOutputSignal);
        CString text;
        glider.FormatValue(PosOf(14), text, FALSE);
        EXPECT_STREQ(text, c.name);
        // Each case needs an amplifier opened with another set-up, so the host with its gliders
        // and then the device are closed before the next pass.
        CloseHost();
        m_controller.CloseDevice();
    }
}

// Without any signal to offer, the list stays as it was.
TEST_P(SignalGlider, EmptyListLeavesTheGliderUnchanged)
{
    if (!Simulated())
        GTEST_SKIP() << "headstages are scripted on the simulated amplifier";
    OpenAmplifier();
    OpenHost();
    CScldOutputSignalGlider& glider = SetUpGlider<CScldOutputSignalGlider>(K::ScldOutputSignal);
    std::vector<int> before = Listed(glider);
    int maxPos = glider.GetMaxPos();
    Sim("reply serial=" + m_serial + ";command=<DO?>;text=00");
    ASSERT_TRUE(m_controller.SetCacheEnable(FALSE));  // the headstages as the amplifier has them
    // Recognisable values rather than zeros, so that a write to the record by the failing call
    // would show.
    TSC_Range range = {1.5, 2.5, 7, 9};
    EXPECT_FALSE(glider.BuildSignalList(&range));
    ASSERT_TRUE(m_controller.SetCacheEnable(TRUE));
    EXPECT_EQ(Listed(glider), before);
    EXPECT_EQ(glider.GetMaxPos(), maxPos);
    EXPECT_EQ(range.nDacMax, 9) << "the record is left alone";
}

// A driver that fails while the glider paints: one box, not one per repaint, and none again
// while the failure lasts.
TEST_P(SignalGlider, FailingPaintShowsOneBox)
{
    if (!Simulated())
        GTEST_SKIP() << "the demo amplifier refuses nothing";
    OpenAmplifier();
    OpenHost();
    CScldOutputSignalGlider& glider = SetUpGlider<CScldOutputSignalGlider>(K::ScldOutputSignal);
    glider.SetValue(14, FALSE);  // auxiliary 1: its name asks the amplifier what is plugged in
    // UpdateWindow paints only a visible window, so the host has to be shown; it is shown without
    // taking the focus.
    m_host->ShowWindow(SW_SHOWNOACTIVATE);
    // With the cache on, the name could be had without asking the amplifier, and the rejections
    // would not reach the paint.
    ASSERT_TRUE(m_controller.SetCacheEnable(FALSE));
    // Far more rejections than the paints can use up, so the failure lasts until RejectNext(0)
    // ends it.
    RejectNext(1000);
    {
        CMessageBoxWatcher watcher;
        for (int i = 0; i < 3; ++i) {
            // UpdateWindow does nothing when no area is invalid, so each pass invalidates first to
            // get a real repaint, three in all.
            glider.Invalidate(FALSE);
            glider.UpdateWindow();
        }
        auto seen = watcher.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text.rfind("TSCAPI:", 0), 0u) << seen[0].text;
    }
    EXPECT_EQ(m_controller.GetLastError(), 0) << "no error is left behind for another caller";
    RejectNext(0);
    // With the rejections off this read succeeds, and it must come before the second failure: the
    // box expected below depends on the texts having been had in between.
    EXPECT_EQ(Text(glider, glider.GetPos()).rfind("Auxiliary 1 ", 0), 0u);

    // Once the texts could be had again, a new failure is shown again.
    RejectNext(1000);
    // A new watcher, so the count covers only the second failure and not the box seen in the scope
    // above.
    CMessageBoxWatcher watcher;
    glider.Invalidate(FALSE);
    glider.UpdateWindow();
    EXPECT_EQ(watcher.Seen().size(), 1u);
    RejectNext(0);
    ASSERT_TRUE(m_controller.SetCacheEnable(TRUE));
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, SignalGlider,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
