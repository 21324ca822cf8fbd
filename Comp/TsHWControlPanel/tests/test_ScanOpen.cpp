// Finding panels on the COM ports and opening one.
#include <string.h>

#include "PanelTestSupport.h"

namespace {

// When each port first saw the identify command, or -1.
double FirstIdentify(int port)
{
    for (const SimPorts::Command& c : SimPorts::PanelCommands(port)) {
        if (c.text == "AT9S")
            return c.ms;
    }
    return -1;
}

}  // namespace

using Scan = PanelTest;

// The scan goes only as far as the next panel on each ScanNext call. The times of the identify
// commands show how far it has come.
TEST_F(Scan, WalksCom8DownToCom1)
{
    char name[32] = "untouched";
    ASSERT_TRUE(TSHWCP_ScanInit());
    ASSERT_TRUE(TSHWCP_ScanOk());
    ASSERT_TRUE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_STREQ("COM 3", name);
    // FirstIdentify also returns -1 for a port that was never asked, so the strict comparison
    // fails for a skipped port as well as for a wrong order.
    double previous = -1;
    for (int port = 8; port >= 3; --port) {
        const double at = FirstIdentify(port);
        EXPECT_GT(at, previous) << "COM" << port << " identified out of order";
        previous = at;
    }
    EXPECT_EQ(-1, FirstIdentify(2)) << "the scan went on past the panel";

    // Ports 2 and 1 are still to come, so the scan is not over. It ends when a ScanNext call runs
    // out of ports, and that call leaves the caller's buffer alone.
    EXPECT_TRUE(TSHWCP_ScanOk());
    strcpy(name, "untouched");
    EXPECT_FALSE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_STREQ("untouched", name);
    EXPECT_GT(FirstIdentify(2), previous);
    EXPECT_GT(FirstIdentify(1), FirstIdentify(2));
    EXPECT_FALSE(TSHWCP_ScanOk());
    EXPECT_EQ(-1, FirstIdentify(kSecondPanelPort)) << "the scan never offers COM 9 and above";
}

TEST_F(Scan, EndsAfterAPanelOnCom1)
{
    // Moves the only panel in the scanned range to the last port of the walk.
    SimPorts::Control("COM3 role silent\nCOM4 role silent\nCOM1 role panel\n");
    char name[32] = "";
    ASSERT_TRUE(TSHWCP_ScanInit());
    ASSERT_TRUE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_STREQ("COM 1", name);
    // Still TRUE although no port is left: the end is noticed only by the ScanNext call that finds
    // nothing. A caller must therefore check the result of ScanNext and not rely on ScanOk alone.
    EXPECT_TRUE(TSHWCP_ScanOk());
    EXPECT_FALSE(TSHWCP_ScanNext(name, sizeof name));
    EXPECT_FALSE(TSHWCP_ScanOk());
}

// The size includes the terminator: 4 leaves room for "COM", and 1 for the empty string. With zero
// or a negative size nothing is written, so the guard text survives. The panel counts as found in
// each case.
TEST_F(Scan, CopiesTheNameIntoTheRoomGiven)
{
    struct Case {
        int size;
        const char* expected;
    } const cases[] = {{4, "COM"}, {1, ""}, {0, "guard"}, {-5, "guard"}};
    // Quick answers that are no panel's, so that each scan reaches COM 3 soon.
    SimPorts::Control("COM8 role wrong\nCOM7 role wrong\nCOM6 role wrong\nCOM5 role wrong\n");
    for (const Case& c : cases) {
        char name[8] = "guard";
        ASSERT_TRUE(TSHWCP_ScanInit());
        EXPECT_TRUE(TSHWCP_ScanNext(name, c.size)) << c.size;
        EXPECT_STREQ(c.expected, name) << c.size;
    }
    // A null buffer is accepted too; the result still tells that a panel was found.
    ASSERT_TRUE(TSHWCP_ScanInit());
    EXPECT_TRUE(TSHWCP_ScanNext(NULL, 32));
}

// The name may be written with or without the space. A port above 8 can be asked for by name,
// although the walk never offers it. An existing port with no panel and a port that does not exist
// give the same FALSE.
TEST_F(Scan, ScanForAnswersForOnePort)
{
    struct Case {
        const char* name;
        BOOL found;
    } const cases[] = {
        {"COM 3", TRUE}, {"COM12", TRUE}, {"COM 4", FALSE}, {"COM 5", FALSE},
        {"COM 14", FALSE}, {"COM 40", FALSE}, {"USBDB0001", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, TSHWCP_ScanFor(c.name)) << c.name;
    EXPECT_FALSE(TSHWCP_ScanFor(NULL));
    EXPECT_EQ("free", SimPorts::Holding(kPanelPort)) << "the scan closes what it opened";
}

using Open = PanelTest;

TEST_F(Open, Com12PollsButtonsAndKnobsEvery100Ms)
{
    HANDLE panel = OpenPanel("COM 12");
    EXPECT_TRUE(TSHWCP_IsActive(panel));
    EXPECT_TRUE(TSHWCP_IsRS232(panel));
    EXPECT_FALSE(TSHWCP_IsUSB(panel));
    const TSHWCP_PanelRecord* record = (const TSHWCP_PanelRecord*)panel;
    EXPECT_EQ(12, record->comNumber);
    EXPECT_STREQ("COM 12", record->portName);

    ASSERT_TRUE(PumpUntil([] { return SimPorts::PanelCommands(kSecondPanelPort).size() >= 12; }, 5000));
    std::vector<SimPorts::Command> commands = SimPorts::PanelCommands(kSecondPanelPort);
    // Opening sends the identify command and AT9Q once. After that the poll repeats the pair of
    // AT9B and AT9K, buttons first.
    const char* const start[] = {"AT9S", "AT9Q", "AT9B", "AT9K"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(start[i], commands[i].text) << i;
    // Stops before a last AT9B whose AT9K has not been logged yet.
    for (size_t i = 4; i + 1 < commands.size(); i += 2) {
        EXPECT_EQ("AT9B", commands[i].text) << i;
        EXPECT_EQ("AT9K", commands[i + 1].text) << i;
        // Cycles start at commands 2, 4, 6 and so on, so i - 2 is the start of the cycle before.
        // The gap between the first two cycles is not measured. The limit of 90 ms leaves some
        // room below the nominal 100.
        if (i >= 6) {
            EXPECT_GE(commands[i].ms - commands[i - 2].ms, 90.0) << "cycle at command " << i;
        }
    }
    EXPECT_TRUE(SimPorts::PanelCommands(kPanelPort).empty());
}

TEST_F(Open, DropsWhatThePanelHeldBefore)
{
    HANDLE panel = NULL;
    TSHWCP_Open("COM 14", &panel, NULL);   // makes the driver, so that a monitor can be set first
    HWND monitor = windows.Create();
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    // Queued before the port is opened, so these stand for changes made while nobody was
    // listening.
    SimPorts::Control("COM3 queue B B0111\\r>\nCOM3 queue K K11    +4\\r>\n");
    EXPECT_EQ(panel, OpenPanel("COM 3"));
    // With one monitor, four statuses are two complete cycles, enough for held replies to have
    // come through.
    ASSERT_TRUE(PumpUntil([&] { return windows.Log("Status").size() >= 4; }, 3000));
    EXPECT_TRUE(windows.Log("Buttons").empty());
    EXPECT_TRUE(windows.Log("Knobs").empty());
    DestroyWindow(monitor);
}

// A port that exists but has no panel gives NO_PANEL, and a missing port gives NO_PORT. A name
// that is not a COM name, the empty one included, also ends as NO_PANEL.
TEST_F(Open, Failures)
{
    struct Case {
        const char* name;
        int error;
        int port;   // whose holding is checked after the failure, or 0
    } const cases[] = {
        {"COM 4", TSHWCP_ERROR_NO_PANEL, kWrongDevicePort},
        {"COM 5", TSHWCP_ERROR_NO_PANEL, 5},
        {"COM 14", TSHWCP_ERROR_NO_PORT, 0},
        {"COM 40", TSHWCP_ERROR_NO_PORT, 0},
        {"USBDB0001", TSHWCP_ERROR_NO_PANEL, 0},
        {"", TSHWCP_ERROR_NO_PANEL, 0},
    };
    for (const Case& c : cases) {
        HANDLE panel = NULL;
        // A value that matches none of the expected codes, so the check shows that Open wrote the
        // error.
        int error = 12345;
        EXPECT_FALSE(TSHWCP_Open(c.name, &panel, &error)) << c.name;
        EXPECT_EQ(c.error, error) << c.name;
        EXPECT_TRUE(panel != NULL) << c.name << ": the handle is written whenever the driver exists";
        EXPECT_FALSE(TSHWCP_IsActive(panel)) << c.name;
        if (c.port != 0) {
            EXPECT_EQ("free", SimPorts::Holding(c.port)) << c.name << ": the port is released";
        }
    }
}

TEST_F(Open, ReopeningMovesThePanel)
{
    HANDLE panel = OpenPanel("COM 3");
    // Opening while another port is open needs no Close first: the handle stays the same, the old
    // port is released and the record shows the new number.
    EXPECT_EQ(panel, OpenPanel("COM12"));
    EXPECT_EQ(12, ((const TSHWCP_PanelRecord*)panel)->comNumber);
    EXPECT_EQ("free", SimPorts::Holding(kPanelPort));
    EXPECT_EQ("held", SimPorts::Holding(kSecondPanelPort));
    TSHWCP_Close(panel, NULL);
    EXPECT_EQ("free", SimPorts::Holding(kSecondPanelPort));
}

TEST_F(Open, CutsLongNamesAndTakesNullPointers)
{
    const char* longName = "COM 3 on the bench by the rig, left of the scope";
    HANDLE panel = OpenPanel(longName);
    const TSHWCP_PanelRecord* record = (const TSHWCP_PanelRecord*)panel;
    // portName keeps the first 31 characters. The port number is still read from the start of the
    // name, whatever text follows the 3.
    EXPECT_EQ(std::string(longName, 31), record->portName);
    EXPECT_EQ(3, record->comNumber);

    EXPECT_FALSE(TSHWCP_Open(NULL, NULL, NULL));
    EXPECT_TRUE(TSHWCP_Open("COM 3", NULL, NULL));
    // Close takes a null handle and still ends the driver. From here on, panel is a handle from
    // before the close, which the calls below must cope with.
    EXPECT_TRUE(TSHWCP_Close(NULL, NULL));
    EXPECT_TRUE(TSHWCP_Close(NULL, NULL)) << "without a driver";
    EXPECT_TRUE(TSHWCP_RegisterMonitor(panel, NULL, 0)) << "a dead handle";
    EXPECT_TRUE(TSHWCP_RegisterToKnob(NULL, 0, NULL, 0));
    EXPECT_TRUE(TSHWCP_Idle(NULL, NULL));
    EXPECT_EQ(1, TSHWCP_Initialize());
}
