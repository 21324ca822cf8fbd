// A configuration file loaded into the running program, on its command line or dropped on its
// window: the scaled-output page names the loaded filter type, and acquisition programs that
// subscribed to the telegraph hear the loaded settings as a packet, never a reconnect notice.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "controller/Telegraph.h"
#include "LiveProgram.h"
#include "sheets/ScldOutputPageIds.h"
#include "TelegraphClientProcess.h"
#include "TraceTestSupport.h"
#include "TscApi.h"

namespace {

using ConfigInProgram = LiveProgramTest;

const UINT kBessel = 0;
const UINT kButterworth = 1;

// A file as the driver saves it after the built-in defaults, with channel 1's output filter
// type for current clamp and, when a gain is given, both outputs' gain for current clamp.
bool SaveConfiguration(const std::string& path, UINT filterType, double gain = 0.0)
{
    int error = 0;
    TSC_HANDLE h = TSC_CreateHandle(TRUE, &error);
    bool ok = h != NULL && TSC_OpenDevice(h, "Demo", TRUE, &error) &&
              TSC_LoadProperties(h, TSC_CONFIG_DEFAULT, "App", FALSE, &error) &&
              TSC_SetScaledOutputLPFType(h, filterType, 0, TSC_MODE_ICLAMP, &error);
    for (UINT output = 0; ok && gain != 0.0 && output < 2; ++output)
        ok = TSC_SetScaledOutputGain(h, gain, output, TSC_MODE_ICLAMP, &error) != FALSE;
    ok = ok && TSC_SaveProperties(h, path.c_str(), NULL, TRUE, &error);
    if (h != NULL) {
        TSC_CloseDevice(h, &error);
        TSC_DestroyHandle(h);
    }
    return ok;
}

std::string FilterLabel(HWND main)
{
    for (HWND child : Descendants(main)) {
        if (GetDlgCtrlID(child) == IDC_SO_LOWPASS_LABEL && IsWindowVisible(child)) {
            char text[128] = "";
            GetWindowTextA(child, text, sizeof text);
            return text;
        }
    }
    return "<no label>";
}

TEST_F(ConfigInProgram, TheOutputPageNamesTheLoadedFilterType)
{
    const std::string file = m_stub.Folder() + "\\butterworth.ccf";
    ASSERT_TRUE(SaveConfiguration(file, kButterworth));
    const Settings firstOutput = {{"Active Scaled Output Channel", "0"}};
    {
        SCOPED_TRACE("on the command line");
        StartProgram(firstOutput, "0F", "", "/C\"" + file + "\"");
        EXPECT_EQ("Lowpass Butterworth:", FilterLabel(m_main));
        CloseProgram();
    }
    {
        SCOPED_TRACE("dropped on the window");
        const std::string bessel = m_stub.Folder() + "\\bessel.ccf";
        ASSERT_TRUE(SaveConfiguration(bessel, kBessel));
        StartProgram(firstOutput, "0F", "", "/C\"" + bessel + "\"");
        EXPECT_EQ("Lowpass Bessel:", FilterLabel(m_main));
        ASSERT_TRUE(DropFiles({file}));
        EXPECT_TRUE(WaitUntil([&] { return FilterLabel(m_main) == "Lowpass Butterworth:"; }))
            << FilterLabel(m_main);
    }
}

int Reconnects(const std::vector<ReceivedPacket>& received)
{
    int count = 0;
    for (const ReceivedPacket& packet : received)
        count += packet.reconnect;
    return count;
}

// A load tells each subscriber what it changes in the subscriber's packet, once, on the
// subscriber's own channel and never as a reconnect notice; a load that changes nothing a
// subscriber holds sends it nothing.
TEST_F(ConfigInProgram, SubscribersHearTheLoadedSettingsWhenTheyDiffer)
{
    const std::string file = m_stub.Folder() + "\\rig.ccf";
    const double kGain = 2.0;
    ASSERT_TRUE(SaveConfiguration(file, kButterworth, kGain));
    StartProgram();
    const int serial = TelegraphSerialNumber(kSerial);
    const UINT requestId = RegisterWindowMessageA("CorvaneTelegraphRequestMsg");

    CTelegraphClientProcess client;
    ASSERT_TRUE(client.Start(m_main, 3, TestBinFolder() + "simamp\\"));
    ASSERT_TRUE(client.Act(0, kOpen, MakeTelegraphClientId(serial, 1)));
    ASSERT_TRUE(client.Act(1, kOpen, MakeTelegraphClientId(serial, 2)));
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(2u, received.size()) << "the subscriptions' packets";
    for (const ReceivedPacket& packet : received) {
        TelegraphPacket telegraph;
        ASSERT_EQ(sizeof telegraph, packet.bytes.size());
        memcpy(&telegraph, packet.bytes.data(), sizeof telegraph);
        ASSERT_NE(kGain, telegraph.dGain) << "the file would change nothing";
    }
    client.Clear();

    ASSERT_TRUE(DropFiles({file}));
    WaitForTicks(2);  // the drop has been handled: the poll's timer comes after it
    received = client.Received();
    EXPECT_EQ(0, Reconnects(received));
    ASSERT_EQ(2u, received.size());
    for (int window = 0; window < 2; ++window) {
        const ReceivedPacket& packet = received[window];
        EXPECT_EQ(window, packet.window);
        EXPECT_EQ(requestId, packet.data);
        EXPECT_EQ((uint64_t)(uintptr_t)m_main, packet.sender);
        ASSERT_EQ(sizeof(TelegraphPacket), packet.bytes.size());
        TelegraphPacket telegraph;
        memcpy(&telegraph, packet.bytes.data(), sizeof telegraph);
        EXPECT_EQ(window + 1, telegraph.nChannel);
        EXPECT_EQ(kGain, telegraph.dGain);
    }

    // One more subscriber, which has had the loaded settings only by its open's answer.
    ASSERT_TRUE(client.Act(2, kOpen, MakeTelegraphClientId(serial, 1)));
    client.Clear();
    ASSERT_TRUE(DropFiles({file}));  // what the subscribers hold already
    WaitForTicks(2);                 // the wait that saw the packets above
    EXPECT_TRUE(client.Received().empty()) << "nothing new for up-to-date subscribers";
}

}  // namespace
