// The telegraph server of the controller, heard by a client program in another process. A
// server window of the test routes the four client messages to the controller, as the main
// window does, and is the application's main window meanwhile.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "app/CorvaneApp.h"
#include "ControllerTestSupport.h"
#include "mainwindow/CorvaneDlg.h"
#include "resource.h"
#include "TelegraphClientProcess.h"

namespace {

CQM417Controller* g_server;

UINT Registered(const char* name)
{
    return RegisterWindowMessageA(name);
}

LRESULT CALLBACK ServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_server != nullptr) {
        if (message == Registered("CorvaneTelegraphOpenMsg"))
            g_server->TelegraphOpen((HWND)wParam, (DWORD)lParam);
        else if (message == Registered("CorvaneTelegraphCloseMsg"))
            g_server->TelegraphClose((HWND)wParam, (DWORD)lParam);
        else if (message == Registered("CorvaneTelegraphRequestMsg"))
            g_server->TelegraphRequest((HWND)wParam, (DWORD)lParam);
        else if (message == Registered("CorvaneTelegraphScanMsg"))
            g_server->TelegraphScan((HWND)wParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string FieldText(const char (&field)[TELEGRAPH_TEXT_SIZE])
{
    return std::string(field, strnlen(field, TELEGRAPH_TEXT_SIZE));
}

// The "FileVersion" of the test program, read as any other program would.
std::string OwnFileVersion()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return "";
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data()))
        return "";
    WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&translation, &length) ||
        length < 4)
        return "";
    char key[64];
    snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0],
             translation[1]);
    char* text = nullptr;
    if (!VerQueryValueA(block.data(), key, (void**)&text, &length))
        return "";
    return std::string(text).substr(0, TELEGRAPH_TEXT_SIZE - 1);
}

TelegraphPacket Packet(const ReceivedPacket& received)
{
    TelegraphPacket packet = {};
    EXPECT_EQ(received.bytes.size(), sizeof packet);
    memcpy(&packet, received.bytes.data(), std::min(received.bytes.size(), sizeof packet));
    return packet;
}

}  // namespace

class Telegraph : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ServerProc;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "TelegraphTestServer";
        RegisterClassA(&windowClass);
        m_window = CreateWindowA("TelegraphTestServer", "Telegraph server", WS_OVERLAPPEDWINDOW,
                                 0, 0, 100, 50, NULL, NULL, windowClass.hInstance, NULL);
        ASSERT_NE(m_window, (HWND)NULL);
        m_mainWnd.Attach(m_window);
        m_savedMainWnd = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = &m_mainWnd;
        g_server = &m_server;
    }

    void TearDown() override
    {
        g_server = nullptr;
        m_clients.clear();
        AfxGetApp()->m_pMainWnd = m_savedMainWnd;
        m_mainWnd.Detach();
        DestroyWindow(m_window);
        m_server.CloseDevice();
        ControllerTest::TearDown();
    }

    void Open(const SimAmplifierSetup& setup = SimAmplifierSetup())
    {
        OpenAmplifier(setup, &m_server);
    }

    // A client that did not start ends the test: nothing after it could be judged.
    CTelegraphClientProcess& Client(int nWindows = 1)
    {
        m_clients.emplace_back(new CTelegraphClientProcess);
        ::testing::AssertionResult started = m_clients.back()->Start(m_window, nWindows);
        if (!started)
            throw std::runtime_error(std::string("the telegraph client did not start: ") +
                                     started.message());
        return *m_clients.back();
    }

    DWORD Id(int channelNumber) { return m_server.MakeOwnClientId(channelNumber); }

    // A change the controller is not told of: its subscribers no longer hold the present state.
    void SetModePastTheServer(UINT mode)
    {
        int error = 0;
        ASSERT_TRUE(TSC_SetMode(m_server.GetHandle(), 0, mode, &error)) << error;
    }

    static const UINT kScanId;
    static const UINT kRequestId;

    CQM417Controller m_server;
    HWND m_window = NULL;
    CWnd m_mainWnd;
    CWnd* m_savedMainWnd = nullptr;
    std::vector<std::unique_ptr<CTelegraphClientProcess>> m_clients;
};

const UINT Telegraph::kScanId = RegisterWindowMessageA("CorvaneTelegraphScanMsg");
const UINT Telegraph::kRequestId = RegisterWindowMessageA("CorvaneTelegraphRequestMsg");

INSTANTIATE_TEST_SUITE_P(Amplifiers, Telegraph,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

TEST_P(Telegraph, ScanAnswersBothChannelsByteForByte)
{
    Open();
    for (UINT channel = 0; channel < 2; ++channel) {
        UINT mode = 0;
        ASSERT_TRUE(m_server.GetMode(channel, &mode));
        ASSERT_TRUE(m_server.SetExtCmdEnable(FALSE, channel, mode));
    }
    CTelegraphClientProcess& client = Client();
    for (ClientAction scan : {kScan, kScanBroadcast}) {
        client.Clear();
        ASSERT_TRUE(client.Act(0, scan));
        std::vector<ReceivedPacket> received = client.Received();
        ASSERT_EQ(received.size(), 2u) << scan;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(received[i].data, kScanId);
            EXPECT_EQ(received[i].sender, (uint64_t)(uintptr_t)m_window);
            TelegraphPacket packet = Packet(received[i]);
            EXPECT_EQ(packet.nReserved, 0);
            EXPECT_EQ(packet.nSize, 256);
            EXPECT_EQ(packet.nModel, 417);
            EXPECT_EQ(packet.nChannel, i + 1);
            UINT mode = 99;
            ASSERT_TRUE(m_server.GetMode(i, &mode));
            EXPECT_EQ(packet.nMode, (int)mode);
            EXPECT_EQ(packet.dExtCmdSensit, 0.0);
            EXPECT_EQ(FieldText(packet.szSerialNumber), m_serial);
            EXPECT_EQ(FieldText(packet.szProgramVersion), OwnFileVersion());
            if (!Simulated()) {
                EXPECT_EQ(FieldText(packet.szFirmwareVersion), "Demo");
                EXPECT_EQ(FieldText(packet.szFirmwareVersion2), "Demo");
            }
            for (size_t at = 124; at < 256; ++at)
                ASSERT_EQ(received[i].bytes[at], 0) << "spare byte " << at;
        }
    }
}

TEST_P(Telegraph, OpenSubscribesTheChannelTheIdNames)
{
    Open();
    const int serial = TelegraphSerialNumber(m_serial.c_str());
    struct Case
    {
        LPARAM id;
        int channel;
    };
    const Case cases[] = {
        {(LPARAM)MakeTelegraphClientId(serial, 2), 2},
        {(LPARAM)MakeTelegraphClientId(serial, 1), 1},
        {(LPARAM)MakeTelegraphClientId(serial, 0), 1},
        {(LPARAM)MakeTelegraphClientId(serial, 3), 1},
        // A 64-bit client's lParam: only its low 32 bits are the id.
        {(LPARAM)(MakeTelegraphClientId(serial, 2) | 0xFFFFFFFF00000000ull), 2},
    };
    for (const Case& test : cases) {
        CTelegraphClientProcess& client = Client();
        ASSERT_TRUE(client.Act(0, kOpen, test.id));
        std::vector<ReceivedPacket> received = client.Received();
        ASSERT_EQ(received.size(), 1u) << std::hex << test.id;
        EXPECT_EQ(received[0].data, kRequestId);
        EXPECT_EQ(Packet(received[0]).nChannel, test.channel) << std::hex << test.id;
    }
}

TEST_P(Telegraph, AnotherAmplifiersIdIsRefusedButAScanAnswers)
{
    Open();
    CTelegraphClientProcess& client = Client();
    const LPARAM foreign = (LPARAM)MakeTelegraphClientId(TelegraphSerialNumber(m_serial.c_str()) + 5, 1);
    for (ClientAction action : {kOpen, kRequest, kClose})
        ASSERT_TRUE(client.Act(0, action, foreign));
    EXPECT_TRUE(client.Received().empty());
    ASSERT_TRUE(client.Act(0, kScan));
    EXPECT_EQ(client.Received().size(), 2u);
}

TEST_P(Telegraph, ASubscriberHearsEachChangeOnce)
{
    Open();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    CTelegraphClientProcess& client = Client();
    ASSERT_TRUE(client.Act(0, kOpen, (LPARAM)Id(1)));
    ASSERT_EQ(client.Received().size(), 1u) << "the packet of the subscription";
    client.Clear();
    // Nothing changed since the open's packet: the subscriber holds what these would send.
    m_server.TelegraphChanged(0);
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(client.Received().empty()) << "a copy of what the open sent";

    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_DCC));
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].data, kRequestId);
    EXPECT_EQ(Packet(received[0]).nMode, TSC_MODE_DCC);

    client.Clear();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_DCC));  // changes nothing
    m_server.TelegraphChanged(1);                    // the other channel
    EXPECT_TRUE(client.Received().empty());

    ASSERT_TRUE(client.Act(0, kClose, (LPARAM)Id(1)));
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(client.Received().empty());
}

TEST_P(Telegraph, ExternalCommandSensitivityOnlyWhileEnabled)
{
    Open();
    UINT mode = 0;
    ASSERT_TRUE(m_server.GetMode(0, &mode));
    CTelegraphClientProcess& client = Client();
    for (BOOL enable : {FALSE, TRUE}) {
        ASSERT_TRUE(m_server.SetExtCmdEnable(enable, 0, mode));
        ASSERT_TRUE(client.Act(0, kRequest, (LPARAM)Id(1)));
    }
    double sensitivity = 0.0;
    ASSERT_TRUE(m_server.GetExtCmdSensit(&sensitivity, 0, mode));
    ASSERT_NE(sensitivity, 0.0);
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(Packet(received[0]).dExtCmdSensit, 0.0);
    EXPECT_EQ(Packet(received[1]).dExtCmdSensit, sensitivity);
}

// A change made past the controller reaches the subscribers with the next notice; the one that
// has asked for it meanwhile holds it already.
TEST_P(Telegraph, OnlyTheStaleSubscriberReceives)
{
    Open();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    CTelegraphClientProcess& client = Client(2);
    ASSERT_TRUE(client.Act(0, kOpen, (LPARAM)Id(1)));
    ASSERT_TRUE(client.Act(1, kOpen, (LPARAM)Id(1)));
    SetModePastTheServer(TSC_MODE_DCC);
    ASSERT_TRUE(client.Act(0, kRequest, (LPARAM)Id(1)));
    client.Clear();
    m_server.TelegraphChanged(0);
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].window, 1);
    EXPECT_EQ(Packet(received[0]).nMode, TSC_MODE_DCC);
}

TEST_P(Telegraph, SixteenSubscribersAChannelAndAGoneWindowFreesItsSlot)
{
    Open();
    CTelegraphClientProcess& client = Client(18);
    ASSERT_TRUE(client.Act(0, kOpen, (LPARAM)Id(1)));
    ASSERT_TRUE(client.Act(0, kDestroy));
    m_server.TelegraphChanged(0);  // finds window 0 gone
    client.Clear();
    for (int window = 1; window <= 17; ++window)
        ASSERT_TRUE(client.Act(window, kOpen, (LPARAM)Id(1)));
    ASSERT_TRUE(client.Act(1, kOpen, (LPARAM)Id(1)));  // twice
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(received.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(received[i].window, i + 1);
}

TEST_P(Telegraph, OutputValuesFollowChannelTwoInTevc)
{
    Open();
    ASSERT_TRUE(m_server.SetScaledOutputGain(2.0, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    if (!m_server.SetMode(1, TSC_MODE_TEVC))
        FAIL() << "channel 2 refused TEVC: " << m_server.GetLastError();
    UINT ownMode = 0;
    double ownGain = 0.0;
    double tevcGain = 0.0;
    ASSERT_TRUE(m_server.GetMode(0, &ownMode));
    ASSERT_TRUE(m_server.GetScaledOutputGain(&ownGain, 0, ownMode));
    ASSERT_TRUE(m_server.GetScaledOutputGain(&tevcGain, 0, TSC_MODE_TEVC));
    ASSERT_NE(ownGain, tevcGain) << "the fixture must tell the two modes apart";

    CTelegraphClientProcess& client = Client();
    ASSERT_TRUE(client.Act(0, kRequest, (LPARAM)Id(1)));
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(Packet(received[0]).nMode, (int)ownMode);
    EXPECT_EQ(Packet(received[0]).dGain, tevcGain);
}

TEST_P(Telegraph, ReconnectNamesChannelOneThenTwo)
{
    Open();
    CTelegraphClientProcess& client = Client();
    ASSERT_TRUE(m_server.BroadcastReconnect());
    ASSERT_TRUE(client.Act(0, kSlow, 0));  // after the posted messages
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(received.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(received[i].reconnect);
        EXPECT_EQ(received[i].data, 417u);
        EXPECT_EQ(received[i].sender, (uint64_t)Id(i + 1));
    }
}

// Handles that are no client's window: nothing is sent, and no subscriber's memory of its last
// packet changes (the subscriber does not hold the present state, so the next notice reaches it).
TEST_P(Telegraph, NoClientWindowGetsNothing)
{
    Open();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    CTelegraphClientProcess& client = Client(2);
    ASSERT_TRUE(client.Act(0, kOpen, (LPARAM)Id(1)));
    SetModePastTheServer(TSC_MODE_DCC);
    HWND gone = client.Window(1);
    ASSERT_TRUE(client.Act(1, kDestroy));
    client.Clear();
    const UINT messages[] = {Registered("CorvaneTelegraphOpenMsg"),
                             Registered("CorvaneTelegraphRequestMsg"),
                             Registered("CorvaneTelegraphScanMsg")};
    for (HWND bad : {(HWND)NULL, HWND_BROADCAST, gone})
        for (UINT message : messages)
            SendMessageA(m_window, message, (WPARAM)bad, (LPARAM)Id(1));
    EXPECT_TRUE(client.Received().empty());
    m_server.TelegraphChanged(0);
    std::vector<ReceivedPacket> received = client.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].data, kRequestId);
}

// What only the simulated amplifier can show.
class SimulatedTelegraph : public Telegraph
{
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, SimulatedTelegraph, ::testing::Values(Amplifier::Simulated),
                         AmplifierName);

TEST_P(SimulatedTelegraph, NothingWithoutAHeadstage)
{
    SimAmplifierSetup setup;
    setup.present = "00";
    Open(setup);
    CTelegraphClientProcess& client = Client();
    ASSERT_TRUE(client.Act(0, kScan));
    ASSERT_TRUE(client.Act(0, kOpen, (LPARAM)MakeTelegraphClientId(0, 1)));
    EXPECT_TRUE(client.Received().empty());
    EXPECT_FALSE(m_server.BroadcastReconnect());
}

// Another program asking for channel 2 while only channel 1 has a headstage: whatever failed
// for it is not left for this program's next error box.
TEST_P(SimulatedTelegraph, AChannelWithoutAHeadstageLeavesNoErrorBehind)
{
    SimAmplifierSetup setup;
    setup.present = "01";
    Open(setup);
    CTelegraphClientProcess& client = Client();
    const struct
    {
        const char* name;
        std::function<bool()> act;
    } cases[] = {
        {"open", [&] { return client.Act(0, kOpen, (LPARAM)Id(2)); }},
        {"request", [&] { return client.Act(0, kRequest, (LPARAM)Id(2)); }},
        {"scan", [&] { return client.Act(0, kScan); }},
        {"change told to the subscriber", [&] { m_server.TelegraphChanged(1); return true; }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_server.SetLastError(0));
        ASSERT_TRUE(c.act()) << c.name;
        EXPECT_EQ(0, m_server.GetLastError()) << c.name;
    }
}

TEST_P(SimulatedTelegraph, ASerialAboveTwentyEightBitsMatchesItsOwnIds)
{
    SimAmplifierSetup setup;
    setup.serial = "300000000";
    Open(setup);
    CTelegraphClientProcess& client = Client();
    ASSERT_TRUE(client.Act(0, kOpen, (LPARAM)MakeTelegraphClientId(300000000, 1)));
    EXPECT_EQ(client.Received().size(), 1u);
}

// The scale factor as the packet carries it: a signal without one (channel 2's command potential
// while channel 2 has no headstage) is "not available".
TEST_P(SimulatedTelegraph, ASignalWithoutAScaleFactorHasNoUnits)
{
    SimAmplifierSetup setup;
    setup.present = "01";
    Open(setup);
    UINT mode = 0;
    ASSERT_TRUE(m_server.GetMode(0, &mode));
    struct Case
    {
        UINT signal;
        double scale;
        int units;
    };
    const Case cases[] = {
        {10, 0.0, 8},   // no factor
        {2, 10.0, 0},   // channel 1's membrane potential x10: mV/mV
    };
    CTelegraphClientProcess& client = Client();
    for (const Case& test : cases) {
        ASSERT_TRUE(m_server.SetScaledOutputSignal(test.signal, 0, mode)) << test.signal;
        client.Clear();
        ASSERT_TRUE(client.Act(0, kRequest, (LPARAM)Id(1)));
        std::vector<ReceivedPacket> received = client.Received();
        ASSERT_EQ(received.size(), 1u) << test.signal;
        TelegraphPacket packet = Packet(received[0]);
        EXPECT_EQ(packet.nScaledOutputSignal, (int)test.signal);
        EXPECT_EQ(packet.dScaleFactor, test.scale) << test.signal;
        EXPECT_EQ(packet.nScaleFactorUnits, test.units) << test.signal;
    }
}

// A client that stops pumping holds the server once, for its send time-out, not until it pumps
// again, and misses that packet only; the other 15 subscribers get every packet. Its slot is
// taken by no one else until its window is gone.
TEST_P(Telegraph, AHungSubscriberMissesOnePacketOnly)
{
    Open();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    CTelegraphClientProcess& hung = Client();
    CTelegraphClientProcess& others = Client(16);
    const int kLate = 15;  // the window of the others that subscribes last
    ASSERT_TRUE(hung.Act(0, kOpen, (LPARAM)Id(1)));
    for (int window = 0; window <= kLate; ++window)
        ASSERT_TRUE(others.Act(window, kOpen, (LPARAM)Id(1)));
    auto packetsOf = [](const CTelegraphClientProcess& client, int window) {
        int count = 0;
        for (const ReceivedPacket& packet : client.Received())
            count += packet.window == window;
        return count;
    };
    EXPECT_EQ(0, packetsOf(others, kLate)) << "a 17th subscriber";
    hung.Clear();
    others.Clear();

    ASSERT_TRUE(hung.Act(0, kHang, 120000));  // until released
    DWORD start = GetTickCount();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_DCC));
    EXPECT_GE(GetTickCount() - start, 900u) << "the send time-out";
    EXPECT_FALSE(hung.Resumed()) << "the server waited for the hung client to pump again";
    EXPECT_EQ(others.Received().size(), 15u);

    hung.Release();
    for (int wait = 0; wait < 1000 && !hung.Resumed(); ++wait)
        PumpFor(20);
    ASSERT_TRUE(hung.Resumed());
    ASSERT_TRUE(hung.Act(0, kSlow, 0));  // it pumps again, and the server has heard so
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    std::vector<ReceivedPacket> received = hung.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(Packet(received.back()).nMode, TSC_MODE_ICLAMP);
    EXPECT_EQ(others.Received().size(), 30u);

    ASSERT_TRUE(others.Act(kLate, kOpen, (LPARAM)Id(1)));
    EXPECT_EQ(0, packetsOf(others, kLate)) << "the slot is still held";
    ASSERT_TRUE(hung.Act(0, kDestroy));
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_DCC));  // finds the window gone
    ASSERT_TRUE(others.Act(kLate, kOpen, (LPARAM)Id(1)));
    EXPECT_EQ(1, packetsOf(others, kLate)) << "the freed slot";
}

// A subscriber that stops pumping costs the server one send time-out, not one for every change
// it misses: the changes after it go out before it pumps again. Once it pumps again it takes the
// next change.
TEST_P(Telegraph, AStalledSubscriberCostsOneTimeOutAndTakesPacketsAgainOnceItPumps)
{
    Open();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    CTelegraphClientProcess& stalled = Client();
    CTelegraphClientProcess& other = Client();
    ASSERT_TRUE(stalled.Act(0, kOpen, (LPARAM)Id(1)));
    ASSERT_TRUE(other.Act(0, kOpen, (LPARAM)Id(1)));
    stalled.Clear();
    other.Clear();

    // Six changes while it does not pump for four seconds: a time-out for each would take six.
    ASSERT_TRUE(stalled.Act(0, kHang, 4000));
    const UINT modes[] = {TSC_MODE_DCC, TSC_MODE_ICLAMP};
    for (int change = 0; change < 6; ++change)
        ASSERT_TRUE(m_server.SetMode(0, modes[change % 2]));
    EXPECT_FALSE(stalled.Resumed()) << "the server waited for the stalled client more than once";
    EXPECT_EQ(other.Received().size(), 6u);

    for (int wait = 0; wait < 1000 && !stalled.Resumed(); ++wait)
        PumpFor(20);
    ASSERT_TRUE(stalled.Resumed());
    ASSERT_TRUE(stalled.Act(0, kSlow, 0));  // pumping again
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_DCC));
    // Whether it took the first packet that timed out is not known, so its answer to the probe
    // may bring it the present mode once more before the next change.
    std::vector<ReceivedPacket> received = stalled.Received();
    ASSERT_GE(received.size(), 1u);
    ASSERT_LE(received.size(), 2u);
    EXPECT_EQ(Packet(received.front()).nMode, received.size() == 2 ? TSC_MODE_ICLAMP : TSC_MODE_DCC);
    EXPECT_EQ(Packet(received.back()).nMode, TSC_MODE_DCC);
}

// A subscriber that stalls across changes holds, once it pumps again, the packet of the
// amplifier's present state, with no further change to bring it: what it missed while late is
// not lost.
TEST_P(Telegraph, ALateSubscriberEndsWithTheCurrentStateOnceItPumps)
{
    Open();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_DCC));
    CTelegraphClientProcess& late = Client();
    ASSERT_TRUE(late.Act(0, kOpen, (LPARAM)Id(1)));  // it holds DCC

    ASSERT_TRUE(late.Act(0, kHang, 2000));
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_IZERO));
    for (int wait = 0; wait < 1000 && !late.Resumed(); ++wait)
        PumpFor(20);
    ASSERT_TRUE(late.Resumed());
    ASSERT_TRUE(late.Act(0, kSlow, 0));  // pumping again
    // It is told as soon as the server hears it pumps; three seconds leave room for a loaded
    // machine.
    auto lastMode = [&] {
        std::vector<ReceivedPacket> received = late.Received();
        return received.empty() ? -1 : Packet(received.back()).nMode;
    };
    for (int wait = 0; wait < 150 && lastMode() != TSC_MODE_IZERO; ++wait)
        PumpFor(20);
    UINT mode = 0;
    ASSERT_TRUE(m_server.GetMode(0, &mode));
    EXPECT_EQ(lastMode(), (int)mode);
}

// A subscriber that spends longer in its handler than the server waits takes the packet that
// timed out: across a change and the change back it still ends on the present mode, with no
// further change to bring it, and the copies that cost come to an end.
TEST_P(Telegraph, ASubscriberSlowInItsHandlerEndsOnThePresentModeAcrossAChangeAndBack)
{
    Open();
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));
    CTelegraphClientProcess& slow = Client();
    ASSERT_TRUE(slow.Act(0, kOpen, (LPARAM)Id(1)));  // it holds I-Clamp
    const DWORD kHandlerMs = 2 * CQM417Controller::kTelegraphSendTimeout;
    ASSERT_TRUE(slow.Act(0, kSlow, kHandlerMs));
    slow.Clear();

    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_DCC));     // times out inside the window's handler
    ASSERT_TRUE(m_server.SetMode(0, TSC_MODE_ICLAMP));  // passes the late window by
    auto modes = [&] {
        std::vector<int> taken;
        for (const ReceivedPacket& packet : slow.Received())
            taken.push_back(Packet(packet).nMode);
        return taken;
    };
    for (int wait = 0; wait < 1500 && (modes().size() < 2 || modes().back() != TSC_MODE_ICLAMP); ++wait)
        PumpFor(20);
    std::vector<int> taken = modes();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front(), TSC_MODE_DCC) << "the window took the packet whose send timed out";
    EXPECT_EQ(taken.back(), TSC_MODE_ICLAMP) << "left on a mode the amplifier has left";

    // Every copy would cost the window one handler's time: four handlers' time sees any that
    // keep coming. One copy is the price of not knowing what the window took.
    PumpFor(4 * kHandlerMs);
    taken = modes();
    EXPECT_LE(taken.size(), 3u);
    for (size_t i = 1; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], TSC_MODE_ICLAMP) << i;
}

// The main window hands the client messages to the application's controller, whoever sent them
// and whatever they carry.
class MainWindowTelegraph : public ControllerTest
{
protected:
    void TearDown() override
    {
        m_client.reset();
        AfxGetApp()->m_pMainWnd = m_savedMainWnd;
        m_dlg.reset();
        GetCorvaneApp()->GetController().CloseDevice();
        ControllerTest::TearDown();
    }

    void Open()
    {
        CQM417Controller& controller = GetCorvaneApp()->GetController();
        OpenAmplifier(SimAmplifierSetup(), &controller);
        m_dlg.reset(new CCorvaneDlg(GetCorvaneApp()));
        ASSERT_TRUE(m_dlg->Create(IDD_CORVANE_DIALOG));
        m_savedMainWnd = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = m_dlg.get();
        m_client.reset(new CTelegraphClientProcess);
        ASSERT_TRUE(m_client->Start(m_dlg->m_hWnd, 1));
    }

    std::unique_ptr<CCorvaneDlg> m_dlg;
    std::unique_ptr<CTelegraphClientProcess> m_client;
    CWnd* m_savedMainWnd = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, MainWindowTelegraph,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

TEST_P(MainWindowTelegraph, AnswersClientsAndShrugsOffForeignInput)
{
    Open();
    ASSERT_TRUE(m_client->Act(0, kScanBroadcast));
    std::vector<ReceivedPacket> received = m_client->Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].sender, (uint64_t)(uintptr_t)m_dlg->m_hWnd);

    CQM417Controller& controller = GetCorvaneApp()->GetController();
    const LPARAM id = (LPARAM)controller.MakeOwnClientId(2);
    ASSERT_TRUE(m_client->Act(0, kOpen, id));
    m_client->Clear();
    // Anything at all in the parameters of the four messages.
    const UINT messages[] = {Registered("CorvaneTelegraphOpenMsg"), Registered("CorvaneTelegraphCloseMsg"),
                             Registered("CorvaneTelegraphRequestMsg"), Registered("CorvaneTelegraphScanMsg")};
    const WPARAM windows[] = {0, (WPARAM)HWND_BROADCAST, 1, 0xDEADBEEF, ~(WPARAM)0};
    const LPARAM ids[] = {0, id, -1, (LPARAM)0x8000000000000000ull};
    for (UINT message : messages)
        for (WPARAM window : windows)
            for (LPARAM anyId : ids)
                EXPECT_EQ(SendMessageA(m_dlg->m_hWnd, message, window, anyId), 0);
    EXPECT_TRUE(m_client->Received().empty());

    ASSERT_TRUE(controller.SetMode(1, TSC_MODE_ICLAMP));
    ASSERT_TRUE(controller.SetMode(1, TSC_MODE_IZERO));
    received = m_client->Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(Packet(received.back()).nChannel, 2);
    EXPECT_EQ(Packet(received.back()).nMode, TSC_MODE_IZERO);
}
