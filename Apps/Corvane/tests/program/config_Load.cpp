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
// type for current clamp.
bool SaveConfiguration(const std::string& path, UINT filterType)
{
    int error = 0;
    TSC_HANDLE h = TSC_CreateHandle(TRUE, &error);
    bool ok = h != NULL && TSC_OpenDevice(h, "Demo", TRUE, &error) &&
              TSC_LoadProperties(h, TSC_CONFIG_DEFAULT, "App", FALSE, &error) &&
              TSC_SetScaledOutputLPFType(h, filterType, 0, TSC_MODE_ICLAMP, &error) &&
              TSC_SaveProperties(h, path.c_str(), NULL, TRUE, &error);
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

// Subscribers whose last packet still holds the loaded values get nothing; those that have had
// no packet since they subscribed get one each, on their own channel.
TEST_F(ConfigInProgram, SubscribersHearTheLoadedSettingsWhenTheyDiffer)
{
    const std::string file = m_stub.Folder() + "\\rig.ccf";
    ASSERT_TRUE(SaveConfiguration(file, kButterworth));
    StartProgram();
    const int serial = TelegraphSerialNumber(kSerial);
    const UINT requestId = RegisterWindowMessageA("CorvaneTelegraphRequestMsg");
    const std::string clientFolder = TestBinFolder() + "simamp\\";

    CTelegraphClientProcess current;
    ASSERT_TRUE(current.Start(m_main, 1, clientFolder));
    ASSERT_TRUE(current.Act(0, kOpen, MakeTelegraphClientId(serial, 1)));
    ASSERT_TRUE(DropFiles({file}));
    WaitForTicks(2);  // the drop has been handled
    std::vector<ReceivedPacket> received = current.Received();
    EXPECT_EQ(0, Reconnects(received));
    ASSERT_GE(received.size(), 2u) << "the subscription's packet and the load's";
    current.Clear();

    CTelegraphClientProcess stale;
    ASSERT_TRUE(stale.Start(m_main, 2, clientFolder));
    ASSERT_TRUE(stale.Act(0, kOpen, MakeTelegraphClientId(serial, 1)));
    ASSERT_TRUE(stale.Act(1, kOpen, MakeTelegraphClientId(serial, 2)));
    stale.Clear();
    ASSERT_TRUE(DropFiles({file}));
    ASSERT_TRUE(WaitUntil([&] { return stale.Received().size() >= 2; }));
    WaitForTicks(2);

    EXPECT_TRUE(current.Received().empty()) << "nothing new for an up-to-date subscriber";
    received = stale.Received();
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
    }
}

}  // namespace
