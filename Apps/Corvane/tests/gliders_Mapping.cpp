// Positions to values and back: nearest table entries with ties to the later one, typed values,
// and the linear map over the driver's device steps.
#include <gtest/gtest.h>

#include <math.h>

#include "GliderTestSupport.h"

namespace {

using K = GliderKind;

class GliderMapping : public GliderTest
{
protected:
    // Types the text into the glider's edit box and commits it.
    void Type(CQMGlider& glider, const char* text)
    {
        // The edit box becomes a child of the host window and carries the glider's own control id,
        // so the search below matches on both the window class and the id; the id alone would also
        // match the glider.
        glider.BeginEdit(0);
        HWND edit = NULL;
        for (HWND child = ::GetWindow(m_host->m_hWnd, GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            char name[16] = "";
            GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, "Edit") == 0 && ::GetDlgCtrlID(child) == glider.GetDlgCtrlID())
                edit = child;
        }
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit, text);
        glider.EndEdit(FALSE, FALSE);
    }
};

TEST_P(GliderMapping, NearestTableEntryAndTiesToTheLater)
{
    OpenAmplifier();
    OpenHost();
    CQMGlider& glider = SetUpGlider(K::TestSignalFreq);
    // Covers midpoints, near misses and values beyond the ends. 55 lies halfway between 50 and 60
    // and goes up to 60, and 3.5 between 2 and 5 goes to 5. 1500 is a tie that takes 2000, while
    // 1499 stays at 1000. 1 and 9999 are clamped to the ends, 2 and 5000.
    const struct
    {
        double value;
        double selected;
    } cases[] = {
        {52, 50}, {55, 60}, {57, 60}, {1, 2}, {3.5, 5}, {9999, 5000}, {1500, 2000}, {1499, 1000},
    };
    for (const auto& c : cases) {
        glider.SetValue(c.value, FALSE);
        EXPECT_EQ(glider.GetValue(), c.selected) << c.value;
    }
}

TEST_P(GliderMapping, TypedSampleRateInKilohertz)
{
    OpenAmplifier();
    OpenHost();
    CQMGlider& glider = SetUpGlider(K::SampleRate);
    // The text is in kilohertz, the glider's values in hertz: "0.65" is 650, halfway between 600
    // and 700, so it becomes 700, and "0.1" is raised to the lowest rate, 600.
    const struct
    {
        const char* typed;
        double rate;
    } cases[] = {{"0.64", 600}, {"0.65", 700}, {"6.1", 6200}, {"29", 30000}, {"0.1", 600}};
    for (const auto& c : cases) {
        Type(glider, c.typed);
        EXPECT_EQ(glider.GetValue(), c.rate) << c.typed;
        // Reading the period back from the controller shows that the commit also wrote the rate,
        // as its reciprocal.
        double period = 0.0;
        ASSERT_TRUE(m_controller.GetSamplePeriod(&period, 0, TSC_MODE_DCC));
        EXPECT_DOUBLE_EQ(period, 1.0 / c.rate) << c.typed;
    }
}

// Both ends of every linear glider land on the driver's device steps and come back.
TEST_P(GliderMapping, LinearEndsMapToTheDeviceSteps)
{
    OpenAmplifier();
    OpenHost();
    int linear = 0;
    for (size_t i = 0; i < m_host->Count(); ++i) {
        CQMGlider& glider = m_host->Glider(i);
        ASSERT_TRUE(glider.SetupRange()) << GliderName(glider.GetKind());
        if (!glider.GetTable().empty())
            continue;
        ++linear;
        SCOPED_TRACE(GliderName(glider.GetKind()));
        double lo = glider.GetLoValue();
        double hi = glider.GetHiValue();
        // Relative to the span, because the gliders' units differ widely in size.
        double tolerance = fabs(hi - lo) * 1e-12;
        EXPECT_NEAR(glider.PosToValue(glider.GetMinPos()), lo, tolerance);
        EXPECT_NEAR(glider.PosToValue(glider.GetMaxPos()), hi, tolerance);
        EXPECT_EQ(glider.ValueToPos(lo), glider.GetMinPos());
        EXPECT_EQ(glider.ValueToPos(hi), glider.GetMaxPos());
        int middle = (glider.GetMinPos() + glider.GetMaxPos()) / 2;
        EXPECT_EQ(glider.ValueToPos(glider.PosToValue(middle)), middle);
    }
    // Guards the skip above: a linear glider that wrongly gained a table would otherwise drop out
    // unnoticed.
    EXPECT_EQ(linear, 14);
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, GliderMapping,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
