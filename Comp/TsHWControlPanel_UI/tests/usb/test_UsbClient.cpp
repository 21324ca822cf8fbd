// The client class against the simulated USB knob panel, with the serial panels on the COM ports.
#include "DialbankHost.h"
#include "PanelUnderTest.h"
#include "UsbPanelSupport.h"

namespace {

std::string Port(const CDialbankInterface& client)
{
    char name[32];
    client.GetPort(name, sizeof name);
    return name;
}

// The simulator answers in text, here the number of USB managers opened so far. Tests compare two
// readings and do not expect a fixed value.
int ManagersOpened()
{
    return std::stoi(SimUsb("managers"));
}

}  // namespace

using UsbClient = DialbankTest;

TEST_F(UsbClient, OpenOfAnEmptyNameTakesTheUsbPanelBeforeAnyComPort)
{
    int error = 12345;
    ASSERT_TRUE(host.Open(&error, "")) << error;
    EXPECT_EQ(0, error);
    EXPECT_EQ(PanelUnderTest::kName, Port(host));
    // The serial panels are present as well, so an empty command log proves that the scan stopped
    // at the USB panel.
    for (int port = 1; port <= 8; ++port)
        EXPECT_TRUE(SimPorts::PanelCommands(port).empty()) << "COM" << port << " was asked";
    // A negative turn checks that the sign survives the way to the window message.
    PanelUnderTest::Queue({KnobTurn(2, -3)});
    ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Knobs").empty(); }, 3000));
    EXPECT_EQ(Received({window, "Knobs", 2, -3, ""}), windows.Log("Knobs")[0]);
}

TEST_F(UsbClient, AfterCloseAskingIfActiveMakesNoDriver)
{
    int error = 12345;
    ASSERT_TRUE(host.Open(&error, PanelUnderTest::kName)) << error;
    ASSERT_TRUE(host.Close(NULL));
    ASSERT_TRUE(PumpUntil([] { return PanelUnderTest::Released(); }, 3000));
    PumpFor(100);   // the driver object goes with its last reference
    // Read after the old driver has gone, so a rise can only come from the IsActive calls below.
    const int opened = ManagersOpened();
    // Asked twice, so that a driver made on either call would show in the count.
    EXPECT_FALSE(host.IsActive());
    EXPECT_FALSE(host.IsActive());
    EXPECT_EQ(opened, ManagersOpened());
    EXPECT_EQ(PanelUnderTest::kName, Port(host));
}
