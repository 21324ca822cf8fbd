// Meters, unit windows, the Ro display and the megohm label; the ohm sign in each control that
// draws it.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlsHost.h"
#include "ControllerTestSupport.h"

namespace {

// Checks number displays through what they show: formatted text, label and units strings, paint
// counts and pixels of real child windows. The fixture opens an amplifier, builds a host window on
// its controller, and links two meters to separate label and units windows. Meter tests mostly
// push state one way: choose a signal, let the controller read a meter record, call Update on the
// meter, then look at the windows. The Ro display, megohm label and plain number are given a
// format and value directly. The closing ohm sign test stands outside the fixture and needs no
// amplifier.
class NumberWindows : public ControllerTest
{
protected:
    // The amplifier is opened first because the host is built on its controller. The two Init
    // flags turn on the label part and the units part, so each meter gets one window for each, and
    // the meter itself is linked last, once both are set up.
    void Open()
    {
        OpenAmplifier();
        m_host.reset(new CControlsHost(&m_controller));
        ASSERT_TRUE(m_host->Open());
        m_host->m_meterLabel.Init(TRUE, FALSE);
        m_host->m_meterUnits.Init(FALSE, TRUE);
        m_host->m_meter2Label.Init(TRUE, FALSE);
        m_host->m_meter2Units.Init(FALSE, TRUE);
        m_host->m_meter.Init(&m_host->m_meterLabel, &m_host->m_meterUnits);
        m_host->m_meter2.Init(&m_host->m_meter2Label, &m_host->m_meter2Units);
    }
    // The host holds a pointer to the controller, so it is destroyed before the base fixture
    // cleans up. This also runs after a test that skipped before Open, when m_host is still null
    // and the reset does nothing.
    void TearDown() override
    {
        m_host.reset();
        ControllerTest::TearDown();
    }
    std::unique_ptr<CControlsHost> m_host;
};

TEST_P(NumberWindows, MeterTextsBySignal)
{
    Open();
    // Each row gives a raw value in base units and the number expected beside the chosen prefix:
    // -0.0654 V in millivolts is -65.4, and 2.5e9 ohms in giga is 2.500. The two resistance rows
    // show that prefix and decimals follow the size of the value, not just the signal.
    const struct
    {
        UINT signal;
        double value;
        const char* text;
        const char* label;
        int prefix;
        int units;
        UINT decimals;
    } cases[] = {
        {3, -0.0654, "-65.4", "V", 'm', UNITS_VOLT, 1},
        {9, 2.5e9, "2.500", "R", 'G', UNITS_OHM, 3},
        {9, 25e6, "25.0", "R", 'M', UNITS_OHM, 1},
        // Channel 1's headstage is a PH-4 x1 (type 2): nanoamperes with 2 decimals.
        {2, 1.2344e-9, "1.23", "I", 'n', UNITS_AMPERE, 2},
    };
    CMeterWnd& meter = m_host->m_meter;
    for (const auto& c : cases) {
        NumberFormat format;
        meter.GetFormat(&format);
        const char* label = nullptr;
        ASSERT_TRUE(meter.FormatForSignal(&format, &label, c.signal, c.value));
        // The test fixes these three flags itself, so the expected text does not depend on what
        // FormatForSignal left in them. With zeros kept, 2.5 at three decimals reads "2.500" and
        // 25 at one decimal reads "25.0".
        format.bFixedDecimals = FALSE;
        format.bZeroPad = FALSE;
        format.bKeepZeros = TRUE;
        meter.SetFormatAndRedraw(format);
        meter.SetValue(c.value);
        CString text;
        meter.FormatNumber(text);
        EXPECT_STREQ((const char*)text, c.text) << c.value;
        EXPECT_STREQ(label, c.label);
        EXPECT_EQ(format.uMaxDecimals, c.decimals) << c.value;
        // Prefix and units are read back from the linked units window rather than from the format,
        // which proves that they reached the window the user sees.
        EXPECT_EQ(m_host->m_meterUnits.GetPrefix().nSymbol, c.prefix) << c.value;
        EXPECT_EQ(m_host->m_meterUnits.GetUnits(), c.units) << c.value;
    }
}

TEST_P(NumberWindows, MeterUpdateTakesTheRecordAndLabel)
{
    Open();
    ASSERT_TRUE(m_controller.SetMeterSignal(0, 3, 0, TSC_MODE_ICLAMP));
    TSC_MeterData data;
    ASSERT_TRUE(m_controller.AcquireMeterData(&data));
    // Update gets no argument: it has to find the record that the controller has just acquired.
    // Both sides come from that one read, so the doubles can be compared exactly.
    m_host->m_meter.Update();
    EXPECT_EQ(m_host->m_meter.GetValue(), data.dValue[0]);
    EXPECT_STREQ((const char*)m_host->m_meterLabel.GetLabel(), "V");
    NumberFormat format;
    m_host->m_meter.GetFormat(&format);
    EXPECT_EQ(format.fixedPrefix.nSymbol, 'm');
}

// The poll updates every meter each tick: a window is drawn again only when what it shows
// changed, so an idle tick paints nothing.
TEST_P(NumberWindows, MeterUpdateDrawsOnlyWhatChanged)
{
    Open();
    ASSERT_TRUE(m_controller.SetMeterSignal(0, 3, 0, TSC_MODE_ICLAMP));
    TSC_MeterData data;
    ASSERT_TRUE(m_controller.AcquireMeterData(&data));
    CWnd* windows[] = {&m_host->m_meter, &m_host->m_meterLabel, &m_host->m_meterUnits};
    // With a null rectangle and no erase, GetUpdateRect only reports whether an update region
    // exists. It leaves the region in place, so asking does not change what is painted later.
    auto pending = [&](CWnd* window) { return ::GetUpdateRect(window->m_hWnd, NULL, FALSE) != FALSE; };
    m_host->m_meter.Update();
    for (CWnd* window : windows)
        ::UpdateWindow(window->m_hWnd);   // paints now what is pending
    const int meterPaints = m_host->m_meter.GetPaintCount();
    // Guards the comparison below: if the counter never moved, zero would equal zero and the test
    // would prove nothing.
    ASSERT_GT(meterPaints, 0);

    m_host->m_meter.Update();   // the same record again
    for (CWnd* window : windows)
        EXPECT_FALSE(pending(window)) << window->GetDlgCtrlID();
    ::UpdateWindow(m_host->m_meter.m_hWnd);
    EXPECT_EQ(meterPaints, m_host->m_meter.GetPaintCount());

    // The resistance signal: other label, unit and text.
    ASSERT_TRUE(m_controller.SetMeterSignal(0, 9, 0, TSC_MODE_ICLAMP));
    // No new record is acquired here, so the changed signal alone must invalidate the label and
    // units. The meter's own window is not tested for a pending paint, since a visible meter draws
    // changed text within Update.
    m_host->m_meter.Update();
    EXPECT_TRUE(pending(&m_host->m_meterLabel));
    EXPECT_TRUE(pending(&m_host->m_meterUnits));
    for (CWnd* window : windows)
        ::UpdateWindow(window->m_hWnd);
    EXPECT_STREQ((const char*)m_host->m_meterLabel.GetLabel(), "R");
}

// A meter whose text changed is drawn by the update itself, with no paint message, and shows
// what a paint of the whole window shows; a hidden meter is painted once it is shown.
TEST_P(NumberWindows, ChangedMeterIsDrawnAtOnceAsAPaintDrawsIt)
{
    if (!Simulated())
        GTEST_SKIP() << "the meter values are set on the simulated amplifier";
    Open();
    CMeterWnd& meter = m_host->m_meter;
    ASSERT_TRUE(m_controller.SetMeterSignal(0, 3, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(meter.IsWindowVisible());
    // Puts a new value in the amplifier and has the controller read it, but leaves the meter
    // alone. That keeps the reading apart from the Update whose drawing is being counted.
    auto readValue = [&](const char* value) {
        Sim("set serial=" + m_serial + ";m0=" + value + ";e0=0");
        TSC_MeterData data = {};
        ASSERT_TRUE(m_controller.AcquireMeterData(&data));
    };
    readValue("100");
    meter.Update();
    PumpQuiet(*m_host);
    // Taken after the queue has run dry, so leftover paints from opening the window cannot be
    // counted as the work of the next Update.
    const int paints = meter.GetPaintCount();
    CString before;
    meter.FormatNumber(before);

    readValue("2000");
    meter.Update();
    CString after;
    meter.FormatNumber(after);
    ASSERT_STRNE((const char*)before, (const char*)after);
    // No messages are pumped between Update and this check, so the one extra paint can only have
    // happened inside the call.
    EXPECT_EQ(paints + 1, meter.GetPaintCount());
    EXPECT_FALSE(::GetUpdateRect(meter.m_hWnd, NULL, FALSE)) << "left to a paint message";
    // The pixels must be copied before the forced redraw below, which paints the whole window over
    // them and serves as the reference picture.
    const std::vector<COLORREF> drawn = ClientPixels(meter.m_hWnd);
    EXPECT_GT(CountPixels(meter.m_hWnd, RGB(0, 0, 255)), 0) << "no text drawn";
    ::RedrawWindow(meter.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(paints + 2, meter.GetPaintCount());
    EXPECT_TRUE(drawn == ClientPixels(meter.m_hWnd)) << "the update drew other pixels than a paint";

    meter.ShowWindow(SW_HIDE);
    // The value changes while the window is hidden, so the count must stay at paints + 2. Showing
    // the window and updating it then adds exactly one paint, giving paints + 3.
    readValue("100");
    meter.Update();
    EXPECT_EQ(paints + 2, meter.GetPaintCount());
    meter.ShowWindow(SW_SHOW);
    ::UpdateWindow(meter.m_hWnd);
    EXPECT_EQ(paints + 3, meter.GetPaintCount());
}

TEST_P(NumberWindows, TotalResistanceSwitchesTheMeterSignal)
{
    if (!Simulated())
        GTEST_SKIP() << "the commands are read from the simulated amplifier's log";
    Open();
    ClearSimLog();
    m_host->m_meter.SetTotalResistance(TRUE);
    EXPECT_TRUE(m_host->m_meter.IsTotalResistance());
    m_host->m_meter.SetTotalResistance(FALSE);
    EXPECT_FALSE(m_host->m_meter.IsTotalResistance());
    // The log is copied before the SetMode calls below, so it holds just the two signal switches:
    // 9, the resistance signal, for TRUE and 3, the voltage signal, for FALSE.
    std::vector<std::string> writes = SimWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NE(writes[0].find("9"), std::string::npos) << writes[0];
    EXPECT_NE(writes[1].find("3"), std::string::npos) << writes[1];
    ASSERT_TRUE(m_controller.SetMode(1, TSC_MODE_TEVC));
    // Visibility is checked after this call, not straight after SetMode. In TEVC the second meter
    // disappears together with its label and units; the same call in ICLAMP brings it back.
    m_host->m_meter2.SetTotalResistance(FALSE);
    EXPECT_FALSE(m_host->m_meter2.IsWindowVisible());
    EXPECT_FALSE(m_host->m_meter2Label.IsWindowVisible());
    EXPECT_FALSE(m_host->m_meter2Units.IsWindowVisible());
    ASSERT_TRUE(m_controller.SetMode(1, TSC_MODE_ICLAMP));
    m_host->m_meter2.SetTotalResistance(FALSE);
    EXPECT_TRUE(m_host->m_meter2.IsWindowVisible());
}

NumberFormat RoFormat()
{
    NumberFormat format;
    // Zeroing leaves every flag off, so trailing zeros are dropped: with the fixed mega prefix
    // 10e6 gives "10 M", not "10.00 M", and 100e3 gives "0.1 M".
    memset(&format, 0, sizeof format);
    format.lfNumber = NumberFont("MS Sans Serif", 80, 400);
    format.lfUnits = NumberFont("Symbol", 100, 400);
    format.nSigDigits = 3;
    format.uMaxDecimals = 2;
    format.nUnits = UNITS_OHM;
    format.fixedPrefix = SI_MEGA;
    return format;
}

// A meter past its range reads "OVLD" in red, and its number in blue again once back in range.
TEST_P(NumberWindows, OverloadReadsOvldInRed)
{
    if (!Simulated())
        GTEST_SKIP() << "the overload is made by the simulated amplifier";
    Open();
    CMeterWnd& meter = m_host->m_meter;
    ASSERT_TRUE(m_controller.SetMeterSignal(0, 3, 0, TSC_MODE_ICLAMP));
    auto readWith = [&](const char* fields) {
        Sim("set serial=" + m_serial + ";" + fields);
        TSC_MeterData data = {};
        // The first read past the range switches the meter's attenuator on; the next one is over.
        for (int read = 0; read < 3; ++read)
            m_controller.AcquireMeterData(&data);
        meter.Update();
        PumpQuiet(*m_host);
        // Returning the flag of the last read lets the caller assert that the overload really was
        // made, or really ended, before it judges the text and colours.
        return data.bOverload[0] != FALSE;
    };
    ASSERT_TRUE(readWith("m0=1;e0=6"));
    CString text;
    meter.FormatNumber(text);
    EXPECT_STREQ((const char*)text, "OVLD");
    EXPECT_GT(CountPixels(meter, RGB(255, 0, 0)), 0);
    // Red and blue are each checked for presence and absence, so a number left under the "OVLD"
    // text would be noticed, and the reverse after recovery.
    EXPECT_EQ(CountPixels(meter, RGB(0, 0, 255)), 0);

    ASSERT_FALSE(readWith("m0=100;e0=0"));
    meter.FormatNumber(text);
    EXPECT_STRNE((const char*)text, "OVLD");
    EXPECT_GT(CountPixels(meter, RGB(0, 0, 255)), 0);
    EXPECT_EQ(CountPixels(meter, RGB(255, 0, 0)), 0);
}

TEST_P(NumberWindows, RoTextsAndNoStalePixels)
{
    Open();
    CRfWnd& rf = m_host->m_rf;
    rf.SetFormat(RoFormat());
    const struct
    {
        double ohms;
        const char* text;
    } cases[] = {{10e6, "10 M"}, {100e3, "0.1 M"}};
    for (const auto& c : cases) {
        rf.SetValue(c.ohms);
        CString text;
        rf.FormatNumber(text);
        EXPECT_STREQ((const char*)text, c.text);
    }
    // A long text, then a short one: the window keeps nothing of the long text; the text's
    // leftmost pixel moves right.
    rf.SetValue(123e6);
    PumpQuiet(*m_host);
    int longLeft = LeftmostOtherThan(rf, GetSysColor(COLOR_BTNFACE));
    rf.SetValue(1e6);
    PumpQuiet(*m_host);
    int shortLeft = LeftmostOtherThan(rf, GetSysColor(COLOR_BTNFACE));
    // Only the long text needs this check for a window with nothing drawn: a negative shortLeft
    // would fail the comparison that follows.
    ASSERT_GE(longLeft, 0);
    EXPECT_GT(shortLeft, longLeft + 5) << "pixels of the longer text were left";

    CMOhmsWnd& mohms = m_host->m_mohms;
    mohms.SetFormat(RoFormat());
    // The label shows its prefix and no number, so zero, a value far below a megohm and one far
    // above must all read the same.
    for (double value : {0.0, 5e3, 7e9}) {
        mohms.SetValue(value);
        CString text;
        mohms.FormatNumber(text);
        EXPECT_STREQ((const char*)text, "M");
    }
}

TEST_P(NumberWindows, DisabledNumberDrawsGrey)
{
    Open();
    NumberFormat format = RoFormat();
    format.nUnits = UNITS_VOLT;
    m_host->m_number.SetFormat(format);
    m_host->m_number.SetValue(1.5);
    PumpQuiet(*m_host);
    EXPECT_GT(CountPixels(m_host->m_number, RGB(0, 0, 0)), 0);
    // The test does not invalidate the window itself, so the change to grey has to come from the
    // control's reaction to being disabled.
    m_host->m_number.EnableWindow(FALSE);
    PumpQuiet(*m_host);
    EXPECT_GT(CountPixels(m_host->m_number, GetSysColor(COLOR_GRAYTEXT)), 0);
    EXPECT_EQ(CountPixels(m_host->m_number, RGB(0, 0, 0)), 0);
}

// Each control that draws the ohm sign draws its unit font's omega, not the font's missing-glyph
// box: Wine's symbol font has no glyph for the narrow "W" that is the omega of a symbol face.
TEST(OhmSign, EachControlDrawsItsUnitFontsOmega)
{
    // Built with a null controller: the controls below are given their formats, units and
    // positions directly, and no meter is asked to update from a record.
    CControlsHost host(nullptr);
    ASSERT_TRUE(host.Open());
    const COLORREF black = RGB(0, 0, 0), blue = RGB(0, 0, 255);
    const NumberFormat ro = RoFormat();
    GliderFormat ohmGlider = TestGliderFormat();
    ohmGlider.nUnits = UNITS_OHM;
    // Each row holds a function that prepares one control and returns its window, plus the font
    // and colour in which the omega is expected. The functions capture host and formats by
    // reference and run in the loop below, while those locals still exist.
    const struct
    {
        const char* place;
        std::function<HWND()> show;
        LOGFONTA unitFont;  // as the control makes its font
        COLORREF colour;
    } cases[] = {
        {"Ro display",
         [&] {
             host.m_rf.SetFormat(ro);
             host.m_rf.SetValue(10e6);
             return host.m_rf.m_hWnd;
         },
         ro.lfUnits, black},
        {"megohm label",
         [&] {
             host.m_mohms.SetFormat(ro);
             host.m_mohms.Invalidate();
             return host.m_mohms.m_hWnd;
         },
         ro.lfUnits, black},
        {"meter unit",
         [&] {
             host.m_meterUnits.Init(FALSE, TRUE);
             host.m_meterUnits.SetUnits(SI_MEGA, UNITS_OHM, FALSE);
             return host.m_meterUnits.m_hWnd;
         },
         NumberFont("Symbol", 140, 300), black},
        {"meter label and unit",
         [&] {
             host.m_labelAndUnits.Init(TRUE, TRUE);
             host.m_labelAndUnits.SetLabel("R");
             host.m_labelAndUnits.SetUnits(SI_MEGA, UNITS_OHM, FALSE);
             return host.m_labelAndUnits.m_hWnd;
         },
         NumberFont("Symbol", 140, 300), black},
        {"glider",
         [&] {
             host.m_gliderOhm.Init(-100, 100, -100, 100, &ohmGlider, NULL);
             host.m_gliderOhm.SetPos(10, FALSE);
             ::SetFocus(host.GetDlgItem(IDC_OTHER)->m_hWnd);  // blue, without the focus
             host.m_gliderOhm.Invalidate();
             return host.m_gliderOhm.m_hWnd;
         },
         NumberFont("Symbol", 100, FW_DONTCARE), blue},
    };
    for (const auto& c : cases) {
        HWND window = c.show();
        // Painting has to finish before the pixels are examined, so the queue is drained after
        // each control is prepared.
        PumpQuiet(host);
        EXPECT_TRUE(DrawsOmega(window, c.unitFont, c.colour)) << c.place;
    }
}

// Five of the fixture's tests run on both amplifiers; the three that set values or read the
// command log skip the demo one.
INSTANTIATE_TEST_SUITE_P(Amplifiers, NumberWindows,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
