// The telegraph of Corvane.exe heard by acquisition programs: a scan's answers (none without
// headstages), the reconnect notice at start and when a headstage is pulled out or plugged in,
// and a subscriber's packet when a mode button is clicked.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "controller/Telegraph.h"
#include "RoutingProgram.h"
#include "TelegraphClientProcess.h"
#include "TraceTestSupport.h"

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

// The control program's own "FileVersion", read as any other program reads it.
std::string FileVersionOf(const std::string& path)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    std::vector<char> block(size);
    WORD* translation = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&translation, &length) ||
        length < 4)
        return "<no version>";
    char key[64];
    snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
    char* text = nullptr;
    if (!VerQueryValueA(block.data(), key, (void**)&text, &length))
        return "<no version>";
    return text;
}

std::string Field(const char (&field)[TELEGRAPH_TEXT_SIZE])
{
    return std::string(field, strnlen(field, TELEGRAPH_TEXT_SIZE));
}

// A scan of the demo amplifier, addressed to the program and to every window: the packets of
// channel 1 and 2, byte for byte.
TEST(ProgramTelegraph, AScanOfTheDemoAmplifierAnswersBothChannels)
{
    CProgramRunner program;
    program.WriteSetting("Settings", "Dialbank ID", "(None)");
    program.WriteSetting("Settings", "QM417 Serial Number", "Demo");
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    const std::string version = FileVersionOf(program.ProgramFolder() + "Corvane.exe");
    ASSERT_NE("<no version>", version);
    const UINT scanId = RegisterWindowMessageA("CorvaneTelegraphScanMsg");

    CTelegraphClientProcess client;
    ASSERT_TRUE(client.Start(main, 1, TestBinFolder() + "simamp\\"));
    for (ClientAction scan : {kScan, kScanBroadcast}) {
        client.Clear();
        ASSERT_TRUE(client.Act(0, scan));
        std::vector<ReceivedPacket> packets = client.Received();
        ASSERT_EQ(2u, packets.size()) << scan;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(scanId, packets[i].data);
            EXPECT_EQ((uint64_t)(uintptr_t)main, packets[i].sender);
            ASSERT_EQ(sizeof(TelegraphPacket), packets[i].bytes.size());
            TelegraphPacket packet;
            memcpy(&packet, packets[i].bytes.data(), sizeof packet);
            EXPECT_EQ(0, packet.nReserved);
            EXPECT_EQ(256, packet.nSize);
            EXPECT_EQ(417, packet.nModel);
            EXPECT_EQ(i + 1, packet.nChannel);
            EXPECT_EQ("Demo", Field(packet.szSerialNumber));
            EXPECT_EQ("Demo", Field(packet.szFirmwareVersion));
            EXPECT_EQ("Demo", Field(packet.szFirmwareVersion2));
            EXPECT_EQ(version.substr(0, TELEGRAPH_TEXT_SIZE - 1), Field(packet.szProgramVersion));
            for (size_t at = 124; at < 256; ++at)
                ASSERT_EQ(0, packets[i].bytes[at]) << "spare byte " << at;
        }
    }
    CProgramRunner::Close(main);
    EXPECT_TRUE(program.WaitForExit());
}

TEST(ProgramTelegraph, NoAnswerOnceBothHeadstagesAreUnplugged)
{
    CRoutingProgram program;
    ASSERT_TRUE(program.Start({}));
    CTelegraphClientProcess client;
    ASSERT_TRUE(client.Start(program.Main(), 1, program.Runner().ProgramFolder()));
    ASSERT_TRUE(client.Act(0, kScan));
    ASSERT_EQ(2u, client.Received().size()) << "answered while plugged in";

    ASSERT_TRUE(program.WaitForPollTicks(2));
    SetPresence(program, "0");
    ASSERT_TRUE(CRoutingProgram::WaitUntil([&] { return program.SheetTab(0) < 0; }, 20000))
        << "the poll cycle removes the pages";
    client.Clear();
    for (ClientAction scan : {kScan, kScanBroadcast})
        ASSERT_TRUE(client.Act(0, scan));
    EXPECT_TRUE(client.Received().empty());
}

// One pair at start, and one each time a headstage is pulled out or plugged in (each rebuilds
// the window for its headstages). The pair is posted at the end of a rebuild, after the window
// shows the change, so each is waited for before the next step. The first poll tick after a
// rebuild only learns the headstages: a change is made once two ticks have passed.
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

    const struct
    {
        const char* presence;
        bool shown;   // channel 2's group
        const char* step;
    } steps[] = {{"D", false, "channel 2 unplugged"}, {"F", true, "channel 2 plugged in"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        ASSERT_TRUE(program.WaitForPollTicks(2));
        EXPECT_EQ(expected, Reconnects(waiting.Received())) << "one pair before this step";
        waiting.Clear();
        SetPresence(program, step.presence);
        EXPECT_EQ(expected, Reconnects(WaitForPackets(waiting, 2)));
        ASSERT_TRUE(CRoutingProgram::WaitUntil(
            [&] { return (IsWindowVisible(program.Item(1186)) != FALSE) == step.shown; }, 20000));
    }
    ASSERT_TRUE(program.WaitForPollTicks(2));
    EXPECT_EQ(expected, Reconnects(waiting.Received())) << "one pair for the last step";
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

    client.Clear();
    program.Command(1183);   // DCC again: nothing changes
    ASSERT_TRUE(program.WaitForPollTicks(2));
    EXPECT_TRUE(client.Received().empty()) << "a click that changes nothing";
    ASSERT_TRUE(client.Act(0, kClose, MakeTelegraphClientId(kSerial, 1)));
    program.Command(1182);   // I-Clamp on channel 1
    ASSERT_TRUE(program.WaitForPollTicks(2));
    EXPECT_TRUE(client.Received().empty()) << "closed";
}

// An open subscribes the window to the channel its id names (any number but 2 naming channel 1)
// and answers at once; an id of another amplifier gets nothing, while a scan still answers.
TEST(ProgramTelegraph, AnOpenSubscribesTheChannelItsIdNames)
{
    CRoutingProgram program;
    ASSERT_TRUE(program.Start({}));
    const struct
    {
        DWORD id;
        int channel;   // 0: no answer
    } cases[] = {
        {MakeTelegraphClientId(kSerial, 2), 2},
        {MakeTelegraphClientId(kSerial, 0), 1},
        {MakeTelegraphClientId(kSerial, 3), 1},
        {MakeTelegraphClientId(kSerial + 1, 1), 0},
    };
    CTelegraphClientProcess client;
    ASSERT_TRUE(client.Start(program.Main(), 4, program.Runner().ProgramFolder()));
    for (int window = 0; window < 4; ++window) {
        // Only this window's packets: the windows subscribed before may hear a change meanwhile.
        auto receivedHere = [&] {
            std::vector<ReceivedPacket> here;
            for (const ReceivedPacket& packet : client.Received())
                if (packet.window == window)
                    here.push_back(packet);
            return here;
        };
        client.Clear();
        ASSERT_TRUE(client.Act(window, kOpen, cases[window].id));
        std::vector<ReceivedPacket> packets = receivedHere();
        SCOPED_TRACE(std::to_string(cases[window].id >> 28));
        if (cases[window].channel == 0) {
            EXPECT_TRUE(packets.empty());
            ASSERT_TRUE(client.Act(window, kScan));
            EXPECT_EQ(2u, receivedHere().size()) << "a scan answers";
            continue;
        }
        ASSERT_EQ(1u, packets.size());
        EXPECT_EQ(RegisterWindowMessageA("CorvaneTelegraphRequestMsg"), packets[0].data);
        TelegraphPacket packet;
        ASSERT_EQ(sizeof packet, packets[0].bytes.size());
        memcpy(&packet, packets[0].bytes.data(), sizeof packet);
        EXPECT_EQ(cases[window].channel, packet.nChannel);
    }
}

}  // namespace
