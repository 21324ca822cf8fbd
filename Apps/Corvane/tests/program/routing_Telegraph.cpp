// The telegraph of Corvane.exe heard by acquisition programs: the reconnect notice at start and
// when a headstage is plugged in, and a subscriber's packet when a mode button is clicked.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "RoutingProgram.h"
#include "Telegraph.h"
#include "TelegraphClientProcess.h"

namespace {

// The simulated amplifier's serial "417A-0001" names the channels by its leading digits.
const int kSerial = 417;

std::vector<ReceivedPacket> WaitForPackets(const CTelegraphClientProcess& client, size_t count)
{
    std::vector<ReceivedPacket> packets;
    CRoutingProgram::WaitUntil([&] { return (packets = client.Received()).size() >= count; }, 20000);
    return packets;
}

// Reconnect notices (wParam, then lParam as recorded) in the order received.
std::vector<std::pair<uint64_t, uint64_t>> Reconnects(const std::vector<ReceivedPacket>& packets)
{
    std::vector<std::pair<uint64_t, uint64_t>> notices;
    for (const ReceivedPacket& packet : packets) {
        if (packet.reconnect)
            notices.push_back({packet.data, packet.sender});
    }
    return notices;
}

void SetPresence(CRoutingProgram& program, const char* bits)
{
    const std::string serial = CRoutingProgram::Serial();
    EXPECT_EQ(0u, program.Runner().Sim("set serial=" + serial + ";status=0x000" + bits).find("OK"));
    EXPECT_EQ(0u, program.Runner().Sim("reply serial=" + serial + ";command=<DO?>;text=0" + bits).find("OK"));
}

TEST(ProgramTelegraph, ReconnectAtStartAndWhenAHeadstageIsPluggedIn)
{
    CRoutingProgram program;
    // A client already running: its top-level window hears the broadcast.
    CTelegraphClientProcess waiting;
    ASSERT_TRUE(waiting.Start(NULL, 1, program.Runner().ProgramFolder()));
    ASSERT_TRUE(program.Start({}));
    const std::vector<std::pair<uint64_t, uint64_t>> expected = {
        {TELEGRAPH_MODEL, MakeTelegraphClientId(kSerial, 1)},
        {TELEGRAPH_MODEL, MakeTelegraphClientId(kSerial, 2)}};
    EXPECT_EQ(expected, Reconnects(WaitForPackets(waiting, 2))) << "at start";

    ASSERT_TRUE(program.WaitForPollTicks(2));
    SetPresence(program, "D");   // channel 2 unplugged
    ASSERT_TRUE(CRoutingProgram::WaitUntil([&] { return !IsWindowVisible(program.Item(1186)); }, 20000));
    waiting.Clear();
    SetPresence(program, "F");
    EXPECT_EQ(expected, Reconnects(WaitForPackets(waiting, 2))) << "channel 2 plugged in";
}

TEST(ProgramTelegraph, ASubscriberHearsTheModeButton)
{
    CRoutingProgram program;
    ASSERT_TRUE(program.Start({}));
    CTelegraphClientProcess client;
    ASSERT_TRUE(client.Start(program.Main(), 1, program.Runner().ProgramFolder()));
    ASSERT_TRUE(client.Act(0, kOpen, MakeTelegraphClientId(kSerial, 1)));
    ASSERT_EQ(1u, client.Received().size()) << "the packet of the subscription";
    client.Clear();

    program.Command(1183);   // DCC on channel 1
    std::vector<ReceivedPacket> packets = WaitForPackets(client, 1);
    ASSERT_EQ(1u, packets.size());
    ASSERT_EQ(sizeof(TelegraphPacket), packets[0].bytes.size());
    TelegraphPacket packet;
    memcpy(&packet, packets[0].bytes.data(), sizeof packet);
    EXPECT_EQ(1, packet.nChannel);
    EXPECT_EQ(2, packet.nMode);
    EXPECT_STREQ("417A-0001", std::string(packet.szSerialNumber, strnlen(packet.szSerialNumber, 16)).c_str());
}

}  // namespace
