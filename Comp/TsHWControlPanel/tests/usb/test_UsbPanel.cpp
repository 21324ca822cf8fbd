// The USB panel end to end: the driver over the substitute TsHIDManager.dll.
#include <set>

#include "PanelTestSupport.h"
#include "PanelUnderTest.h"
#include "UsbPanelSupport.h"

namespace {

// Knob 2 turned by -2, with buttons 0 and 2 down.
const BYTE kTurnAndPress[9] = {0, 0, 0xFE, 0, 0, 0, 0, 0, 0x05};

std::string Counts()
{
    return SimUsb("counts");
}

}  // namespace

class UsbPanel : public PanelTest {
protected:
    std::vector<Received> Events() { return windows.Events(); }
};

TEST_F(UsbPanel, ReportsBecomeFramedMessages)
{
    HANDLE panel = OpenPanel("USBDB0001");
    EXPECT_TRUE(TSHWCP_IsUSB(panel));
    EXPECT_EQ(9, ((const TSHWCP_PanelRecord*)panel)->comNumber);
    HWND knob = windows.Create(), button = windows.Create(), monitor = windows.Create();
    TSHWCP_RegisterToKnob(panel, 2, knob, 0);
    TSHWCP_RegisterToButton(panel, 0, button, 0);
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    // No report is queued, so the reads only time out. Unlike the COM poll, which frames its
    // cycles even when nothing moved, a USB read without a report sends no status.
    PumpFor(300);
    EXPECT_TRUE(windows.Log().empty()) << "no status while the reads time out";

    // Presses button 2. The second report keeps it down, adds button 0 and turns knob 2. The third
    // is too short to hold the button byte, which then reads as zero, so both buttons are released
    // while knob 0 turns by 1.
    const BYTE first[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0x04};
    QueueReport("DB0001", first, sizeof first);
    QueueReport("DB0001", kTurnAndPress, sizeof kTurnAndPress);
    const BYTE shortReport[3] = {0x01, 0, 0};
    QueueReport("DB0001", shortReport, sizeof shortReport);
    // Three reports with a begin and an end each.
    ASSERT_TRUE(PumpUntil([&] { return windows.Log("Status").size() >= 6; }, 3000));
    PumpFor(200);
    auto message = [](HWND w, const char* name, WPARAM wParam, LPARAM lParam) {
        return Received{w, name, wParam, lParam, ""};
    };
    // Within a report the knobs come before the buttons, and the bound window hears an event
    // before the monitor. The full log is compared, so an extra message fails the test too.
    const std::vector<Received> expected = {
        message(monitor, "Status", 1, 0), message(monitor, "Buttons", 2, 1), message(monitor, "Status", 2, 0),
        message(monitor, "Status", 1, 0), message(knob, "Knobs", 2, -2), message(monitor, "Knobs", 2, -2),
        message(button, "Buttons", 0, 1), message(monitor, "Buttons", 0, 1), message(monitor, "Status", 2, 0),
        message(monitor, "Status", 1, 0), message(monitor, "Knobs", 0, 1), message(button, "Buttons", 0, 0),
        message(monitor, "Buttons", 0, 0), message(monitor, "Buttons", 2, 0), message(monitor, "Status", 2, 0),
    };
    EXPECT_EQ(expected, windows.Log());
}

TEST_F(UsbPanel, ReadsFollowEachOtherAtLeast20MsApart)
{
    OpenPanel("USBDB0001");
    // With reports waiting, the reads have no need to wait for input, so the distance between them
    // comes from the driver's own pause.
    for (int i = 0; i < 6; ++i)
        QueueReport("DB0001", kTurnAndPress, sizeof kTurnAndPress);
    ASSERT_TRUE(PumpUntil([] { return SimEvents("read").size() >= 6; }, 3000));
    PumpUntil([] { return SimEvents("read-fail").size() >= 2; }, 3000);
    std::vector<SimEvent> reads = SimEvents("read");
    for (size_t i = 1; i < reads.size(); ++i)
        EXPECT_GE(reads[i].ms - reads[i - 1].ms, 18.0) << i;
    const std::vector<SimEvent> timeouts = SimEvents("read-fail");
    // A read that times out takes 100 ms and the pause follows it, about 120 ms in all; 110 leaves
    // some room for the timer.
    for (size_t i = 1; i < timeouts.size(); ++i)
        EXPECT_GE(timeouts[i].ms - timeouts[i - 1].ms, 110.0) << "a read that timed out waited 100 ms";
    EXPECT_EQ("overlapping=0 closed=0", Counts());
}

TEST_F(UsbPanel, ScanListsUsbPanelsBeforeTheComPorts)
{
    SimUsb("add serial=DB0002;panel=1");
    SimUsb("add serial=AMP1");   // an amplifier: other ids
    char name[32] = "";
    ASSERT_TRUE(TSHWCP_ScanInit());
    ASSERT_TRUE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_STREQ("USBDB0001", name);
    ASSERT_TRUE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_STREQ("USBDB0002", name);
    // The COM ports must stay untouched until the USB panels have all been handed out. The next
    // ScanNext call is the first to send anything to them.
    for (int port = 1; port <= 8; ++port)
        EXPECT_TRUE(SimPorts::PanelCommands(port).empty()) << "COM" << port << " before the USB phase ended";
    ASSERT_TRUE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_STREQ("COM 3", name);
    EXPECT_FALSE(SimPorts::PanelCommands(8).empty());
}

TEST_F(UsbPanel, WithoutAManagerTheScanStartsAtCom8)
{
    // A failing USB manager must not end the scan: the USB phase is passed over and the COM walk
    // runs as usual. Opening a USB name then fails as a missing panel.
    SimUsb("manager error=100");
    char name[32] = "";
    ASSERT_TRUE(TSHWCP_ScanInit());
    ASSERT_TRUE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_STREQ("COM 3", name);
    EXPECT_FALSE(SimPorts::PanelCommands(8).empty());
    int error = 0;
    EXPECT_FALSE(TSHWCP_Open("USBDB0001", NULL, &error));
    EXPECT_EQ(TSHWCP_ERROR_NO_PANEL, error);
}

TEST_F(UsbPanel, OpenFailures)
{
    // A panel that is present but whose open fails, used by the case for DB0000.
    SimUsb("add serial=DB0000;panel=1;openerror=108");
    struct Case {
        const char* name;
        const char* change;
    } const cases[] = {
        {"USBDB0009", ""},
        {"USBDB0001", "set serial=DB0001;in=0"},
        {"USBDB0001", "set serial=DB0001;in=8"},
        {"USBDB0001", "set serial=DB0001;in=64"},
        {"USBDB0000", ""},
        {"USBdb0001", "set serial=DB0001;in=9"},
    };
    for (const Case& c : cases) {
        if (*c.change)
            SimUsb(c.change);
        // The reads looked for below must belong to this case only.
        SimUsb("clearlog");
        int error = 0;
        EXPECT_FALSE(TSHWCP_Open(c.name, NULL, &error)) << c.name << " " << c.change;
        EXPECT_EQ(TSHWCP_ERROR_NO_PANEL, error) << c.name << " " << c.change;
        EXPECT_FALSE(TSHWCP_IsActive(NULL));
        // Longer than one 100 ms read, so a poll left running after the failed open would have
        // logged something.
        PumpFor(150);
        EXPECT_TRUE(SimEvents("read").empty() && SimEvents("read-fail").empty()) << c.name << " " << c.change;
    }
    OpenPanel("USBDB0001");
    EXPECT_TRUE(TSHWCP_IsActive(NULL));
}

TEST_F(UsbPanel, AReadReportingMoreThanNineBytesDecodesNine)
{
    HANDLE panel = OpenPanel("USBDB0001");
    HWND monitor = windows.Create();
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    BYTE longReport[64];
    // Each knob byte is 0x11, a turn of 17, and byte 8 is cleared so that no button changes. The
    // read claims 64 bytes, and anything decoded beyond the ninth would add events other than the
    // eight knob turns.
    memset(longReport, 0x11, sizeof longReport);
    longReport[8] = 0;
    QueueReport("DB0001", longReport, sizeof longReport, 64);
    ASSERT_TRUE(PumpUntil([&] { return windows.Log("Status").size() >= 2; }, 3000));
    PumpFor(100);
    std::set<WPARAM> knobs;
    for (const Received& r : Events()) {
        EXPECT_EQ("Knobs", r.name);
        EXPECT_EQ(0x11, r.lParam);
        // The set ignores repeats, so its size of 8 means that all eight different knobs were
        // reported.
        knobs.insert(r.wParam);
    }
    EXPECT_EQ(8u, knobs.size());
    EXPECT_TRUE(TSHWCP_IsActive(panel));
}

TEST_F(UsbPanel, ScanForFindsThePanelBesideRunningPolls)
{
    EXPECT_TRUE(TSHWCP_ScanFor("USBDB0001"));
    EXPECT_FALSE(TSHWCP_ScanFor("USBDB0002"));
    // Scans first beside a polled COM panel, then beside the polled USB panel itself, where scan
    // and poll meet on the same device.
    for (const char* open : {"COM 3", "USBDB0001"}) {
        HANDLE panel = OpenPanel(open);
        HWND disconnect = windows.Create();
        TSHWCP_RegisterDisconnect(panel, disconnect, 0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(TSHWCP_ScanFor("USBDB0001")) << open;
            PumpFor(50);
        }
        // A loss caused by the last scan would have time to be reported.
        PumpFor(500);
        EXPECT_TRUE(TSHWCP_IsActive(panel)) << open;
        EXPECT_TRUE(windows.Log("Disconnect").empty()) << open;
    }
    EXPECT_EQ("overlapping=0 closed=0", Counts());
}

TEST_F(UsbPanel, AReadErrorLosesThePanel)
{
    HANDLE panel = OpenPanel("USBDB0001");
    HWND knob = windows.Create(), d[2] = {windows.Create(), windows.Create()};
    TSHWCP_RegisterToKnob(panel, 0, knob, 0);
    TSHWCP_RegisterDisconnect(panel, d[0], 0);
    TSHWCP_RegisterDisconnect(panel, d[1], 0);
    PanelUnderTest::Lose();
    ASSERT_TRUE(PumpUntil([&] { return windows.Log("Disconnect").size() >= 2; }, 3000));
    const std::vector<Received> notices = windows.Log("Disconnect");
    EXPECT_EQ(d[0], notices[0].window);
    EXPECT_EQ(d[1], notices[1].window);
    EXPECT_EQ("USBDB0001", notices[0].portName);
    // As with a COM panel, wParam is the address of the record's portName and not a copy of the
    // text.
    EXPECT_EQ((WPARAM)((const TSHWCP_PanelRecord*)panel)->portName, notices[0].wParam);
    EXPECT_FALSE(TSHWCP_IsActive(panel));
    EXPECT_TRUE(PanelUnderTest::Released());

    // Back on the bus and reopened: the knob's binding went with the loss.
    windows.ClearLog();
    SimUsb("set serial=DB0001;disconnect=none");
    OpenPanel("USBDB0001");
    // No monitor was registered in this test, so only a binding that survived the loss could
    // receive this turn.
    PanelUnderTest::Queue({KnobTurn(0, 3)});
    PumpFor(400);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ("overlapping=0 closed=0", Counts());
}

TEST_F(UsbPanel, APanelGoneWhileReadsTimeOutIsFoundByThePresenceCheck)
{
    HANDLE panel = OpenPanel("USBDB0001");
    HWND disconnect = windows.Create();
    TSHWCP_RegisterDisconnect(panel, disconnect, 0);
    // Past the first presence check, the panel still there.
    PumpFor(5600);
    EXPECT_TRUE(windows.Log("Disconnect").empty());
    // The panel vanishes without a read error. A time-out looks the same as a panel that nobody
    // touches, so only the presence check can find the loss.
    SimUsb("set serial=DB0001;gone=1");
    ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Disconnect").empty(); }, 15000));
    EXPECT_FALSE(TSHWCP_IsActive(panel));
    EXPECT_EQ("overlapping=0 closed=0", Counts()) << "over a run of more than 10 s";
}

TEST_F(UsbPanel, CloseDuringAReadClosesTheDeviceAfterIt)
{
    OpenPanel("USBDB0001");
    ASSERT_TRUE(PumpUntil([] { return SimEvents("read-fail").size() >= 2; }, 3000));
    Sleep(30);   // inside the next 100 ms read
    // Close has to wait for the read in progress. The device's close must not be logged before the
    // last time-out, and the poll must have stopped by the time the call returns.
    TSHWCP_Close(NULL, NULL);
    const std::vector<SimEvent> closes = SimEvents("close");
    const std::vector<SimEvent> reads = SimEvents("read-fail");
    ASSERT_EQ(1u, closes.size());
    EXPECT_GE(closes[0].ms, reads.back().ms);
    PumpFor(200);
    // The 200 ms just pumped are longer than a time-out and its pause, so a poll still running
    // would have raised the count.
    EXPECT_EQ(reads.size(), SimEvents("read-fail").size()) << "no read after the close";
    EXPECT_EQ("overlapping=0 closed=0", Counts());
}
