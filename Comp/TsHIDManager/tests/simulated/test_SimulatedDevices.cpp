// The library against simulated devices: pipe-served devices reported by the test-only hid.dll
// and setupapi.dll beside this program. Each test publishes its own devices.
#include <gtest/gtest.h>

#include <string.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "GuardedAlloc.h"
#include "HIDDevice.h"
#include "HIDManager.h"
#include "HidTestSupport.h"
#include "SimHidDevice.h"
#include "RunUnique.h"

namespace {

const USHORT kVendor = 0x09C0;
const USHORT kProduct = 0x0390;
const USHORT kReportLength = 17;   // id byte and a 16-byte payload, both ways
const int kPayload = kReportLength - 1;
const unsigned kWaitMs = 5000;     // for reports that are on their way

SimHidDeviceInfo Device(const std::string& name, const std::string& serial, USHORT product = kProduct)
{
    SimHidDeviceInfo info;
    info.name = name + "_" + RunUniqueTag();
    info.vendorId = kVendor;
    info.productId = product;
    info.inputReportLength = kReportLength;
    info.outputReportLength = kReportLength;
    info.serial = serial;
    info.product = "Simulated amp";
    info.manufacturer = "Simulated";
    return info;
}

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    return std::vector<BYTE>(values.begin(), values.end());
}

class HidSimulatedDevices : public ::testing::Test
{
protected:
    // Serves the devices and publishes them, in this order, as the present HID interfaces.
    void Plug(const std::vector<SimHidDeviceInfo>& devices)
    {
        for (const SimHidDeviceInfo& info : devices)
            m_devices.emplace_back(new CSimHidDevice(info));
        SimHid_PublishTable(devices);
    }
    CSimHidDevice& Sim(size_t index) { return *m_devices[index]; }

    // Plugs one device, finds it and opens it.
    TSHID_HIDDevice* OpenOne(const SimHidDeviceInfo& info)
    {
        Plug({info});
        m_manager = OpenHidManager();
        if (!m_manager)
            return nullptr;
        m_manager->SetDeviceIds(kVendor, kProduct);
        char serial[32];
        if (!m_manager->FindNextDevice(serial, sizeof serial))
            return nullptr;
        m_opened = OpenHidDevice(m_manager.get());
        return m_opened.device.get();
    }

    void TearDown() override
    {
        m_opened.device.reset();
        m_manager.reset();
        m_devices.clear();
        SimHid_PublishTable({});
    }

    // Declared first, ended last: the library's handles close before the pipes they reach.
    std::vector<std::unique_ptr<CSimHidDevice>> m_devices;
    HidManagerPtr m_manager;
    OpenedHidDevice m_opened;
};

TEST_F(HidSimulatedDevices, TheTestOnlyHidLibrariesAreTheOnesLoaded)
{
    ASSERT_NE(nullptr, OpenOne(Device("substitutes", "S1")));
    char exe[MAX_PATH], hid[MAX_PATH], setupapi[MAX_PATH];
    GetModuleFileNameA(NULL, exe, sizeof exe);
    GetModuleFileNameA(GetModuleHandleA("hid.dll"), hid, sizeof hid);
    GetModuleFileNameA(GetModuleHandleA("setupapi.dll"), setupapi, sizeof setupapi);
    const std::string folder = std::string(exe).substr(0, std::string(exe).find_last_of('\\') + 1);
    EXPECT_STRCASEEQ((folder + "hid.dll").c_str(), hid);
    EXPECT_STRCASEEQ((folder + "setupapi.dll").c_str(), setupapi);
}

TEST_F(HidSimulatedDevices, DevicesWithTheSameIdsAreFoundInTurnAndTheLastFoundIsOpened)
{
    Plug({Device("first", "A-0001"), Device("other", "X-0000", 0x1102), Device("second", "B-0002")});
    HidManagerPtr manager = OpenHidManager();
    ASSERT_TRUE(manager);
    manager->SetDeviceIds(kVendor, kProduct);
    char serial[32];
    ASSERT_TRUE(manager->FindNextDevice(serial, sizeof serial));
    EXPECT_STREQ("A-0001", serial);
    ASSERT_TRUE(manager->FindNextDevice(serial, sizeof serial));
    EXPECT_STREQ("B-0002", serial);
    EXPECT_FALSE(manager->FindNextDevice(serial, sizeof serial));
    EXPECT_EQ(TSHID_ERROR_DEVICE_NOT_FOUND, manager->GetLastError());

    OpenedHidDevice opened = OpenHidDevice(manager.get());
    ASSERT_TRUE(opened.device);
    EXPECT_EQ(unsigned(kPayload), opened.inputPayload);
    EXPECT_EQ(unsigned(kPayload), opened.outputPayload);
    char text[16];
    ASSERT_TRUE(opened.device->GetString(TSHID_STRING_SERIAL_NUMBER, text, sizeof text));
    EXPECT_STREQ("B-0002", text);
    // Its reports reach the second device, not the first.
    ASSERT_TRUE(opened.device->Write("hello", 5));
    std::vector<BYTE> report;
    EXPECT_TRUE(Sim(2).ReceiveOutputReport(report));
    EXPECT_FALSE(Sim(0).ReceiveOutputReport(report));
}

TEST_F(HidSimulatedDevices, InterfacesThatCannotBeOpenedWhollyArePassedOver)
{
    // An interface whose path cannot be read, and one whose read handle cannot be opened, come
    // before the amplifier: the search passes over both and finds it, every time.
    SimHidDeviceInfo unreadable = Device("unreadable", "U-0001");
    unreadable.detailUnreadable = true;
    SimHidDeviceInfo oneHandle = Device("onehandle", "H-0001");
    oneHandle.singleHandle = true;
    Plug({unreadable, oneHandle, Device("good", "G-0001")});
    HidManagerPtr manager = OpenHidManager();
    ASSERT_TRUE(manager);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager->SetDeviceIds(kVendor, kProduct);
        char serial[32];
        ASSERT_TRUE(manager->FindNextDevice(serial, sizeof serial));
        EXPECT_STREQ("G-0001", serial);
        EXPECT_FALSE(manager->FindNextDevice(serial, sizeof serial));
        EXPECT_EQ(TSHID_ERROR_DEVICE_NOT_FOUND, manager->GetLastError());
    }
    // The one found reads.
    manager->SetDeviceIds(kVendor, kProduct);
    char serial[32];
    ASSERT_TRUE(manager->FindNextDevice(serial, sizeof serial));
    OpenedHidDevice opened = OpenHidDevice(manager.get());
    ASSERT_TRUE(opened.device);
    ASSERT_TRUE(Sim(2).SendInputReport(Bytes({0, 7})));
    char buffer[kPayload];
    ASSERT_EQ(kPayload, opened.device->Read(buffer, sizeof buffer, kWaitMs));
    EXPECT_EQ(7, buffer[0]);
}

TEST_F(HidSimulatedDevices, SerialStringsComeBackCutToTheCallersSize)
{
    const std::string twenty = "ABCDEFGHIJ0123456789";
    struct Case
    {
        std::string serial;
        int size;
        const char* expected;
    } cases[] = {
        {"", 32, "Unknown"},                      // the device has no serial number
        {twenty, 16, "ABCDEFGHIJ01234"},
        {twenty, 32, "ABCDEFGHIJ0123456789"},
        {"S7", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial + " in " + std::to_string(c.size));
        Plug({Device("serial", c.serial)});
        HidManagerPtr manager = OpenHidManager();
        manager->SetDeviceIds(kVendor, kProduct);
        char serial[40];
        memset(serial, '#', sizeof serial);
        ASSERT_TRUE(manager->FindNextDevice(serial, c.size));
        EXPECT_STREQ(c.expected, serial);
        EXPECT_EQ('#', serial[c.size]);   // nothing written past the caller's size
        manager.reset();
        m_devices.clear();
    }
}

TEST_F(HidSimulatedDevices, DeviceStringsOfUpToFifteenCharactersAreRead)
{
    SimHidDeviceInfo info = Device("strings", "S1");
    info.product = "Fifteen chars!!";
    info.manufacturer = "Sixteen chars!!!";
    TSHID_HIDDevice* device = OpenOne(info);
    ASSERT_NE(nullptr, device);
    char text[32];
    ASSERT_TRUE(device->GetString(TSHID_STRING_PRODUCT, text, sizeof text));
    EXPECT_STREQ("Fifteen chars!!", text);
    ASSERT_TRUE(device->GetString(TSHID_STRING_PRODUCT, text, 8));
    EXPECT_STREQ("Fifteen", text);
    EXPECT_FALSE(device->GetString(TSHID_STRING_MANUFACTURER, text, sizeof text));
    EXPECT_EQ(TSHID_ERROR_UNKNOWN, device->GetLastError());
}

TEST_F(HidSimulatedDevices, AReportWithAnotherIdIsDroppedAndTheNextOneReturned)
{
    TSHID_HIDDevice* device = OpenOne(Device("ids", "S1"));
    ASSERT_NE(nullptr, device);
    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({1, 0xAA, 0xAA, 0xAA})));
    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 'o', 'k'})));
    char buffer[kPayload];
    ASSERT_EQ(kPayload, device->Read(buffer, sizeof buffer, kWaitMs));
    EXPECT_EQ(0, memcmp("ok\0\0", buffer, 4));
    EXPECT_EQ(TSHID_ERROR_READ, device->GetLastError());   // left by the dropped report
}

TEST_F(HidSimulatedDevices, OutputReportsCarryIdZeroThePayloadAndZeros)
{
    TSHID_HIDDevice* device = OpenOne(Device("writes", "S1"));
    ASSERT_NE(nullptr, device);
    const char longPayload[] = "0123456789ABCDEFGHIJ";   // 20 characters: cut to 16
    struct Case
    {
        const char* payload;
        int length;
        std::vector<BYTE> expected;   // padded with zeros to the report length
    } cases[] = {
        {longPayload, 16, Bytes({0, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'})},
        {"xy", 2, Bytes({0, 'x', 'y'})},   // nothing of the longer report before it
        {longPayload, 20, Bytes({0, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'})},
        {longPayload, 0, Bytes({0})},
        {longPayload, -5, Bytes({0})},
        {nullptr, 4, Bytes({0})},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.length);
        c.expected.resize(kReportLength, 0);
        ASSERT_TRUE(device->Write(c.payload, c.length));
        std::vector<BYTE> report;
        ASSERT_TRUE(Sim(0).ReceiveOutputReport(report));
        EXPECT_EQ(c.expected, report);
    }
}

TEST_F(HidSimulatedDevices, NoReportIsWrittenPastItsBuffer)
{
    // The library's classes as compiled into this program: their buffers carry guard bytes.
    Plug({Device("guards", "S1")});
    const long overrunsBefore = OverrunBlocks();
    {
        CHIDManager manager;
        manager.SetDeviceIds(kVendor, kProduct);
        char serial[32];
        ASSERT_TRUE(manager.FindNextDevice(serial, sizeof serial));
        CHIDDevice device;
        ASSERT_TRUE(manager.AttachDevice(&device, NULL, NULL));
        // A few bytes too many: inside the guard bytes, where an overrun is seen, not fatal.
        char longPayload[kPayload + 8];
        memset(longPayload, 'p', sizeof longPayload);
        EXPECT_TRUE(device.Write(longPayload, sizeof longPayload));
        ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 1, 2})));
        char buffer[64];
        EXPECT_EQ(kPayload, device.Read(buffer, sizeof buffer, kWaitMs));
    }   // the buffers are freed and checked here
    EXPECT_EQ(overrunsBefore, OverrunBlocks());
}

TEST_F(HidSimulatedDevices, ReadCopiesNoMoreThanTheCallersSize)
{
    TSHID_HIDDevice* device = OpenOne(Device("sizes", "S1"));
    ASSERT_NE(nullptr, device);
    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})));
    char buffer[16];
    memset(buffer, 0xEE, sizeof buffer);
    ASSERT_EQ(8, device->Read(buffer, 8, kWaitMs));
    EXPECT_EQ(0, memcmp("\1\2\3\4\5\6\7\10", buffer, 8));
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(char(0xEE), buffer[i]) << "guard byte " << i;

    // No buffer, or no room, is a read error.
    EXPECT_EQ(-1, device->Read(nullptr, 16, 0));
    EXPECT_EQ(TSHID_ERROR_READ, device->GetLastError());
    EXPECT_EQ(-1, device->Read(buffer, 0, 0));
    EXPECT_EQ(TSHID_ERROR_READ, device->GetLastError());
}

TEST_F(HidSimulatedDevices, ATimeOutOfZeroStillTakesAReportThatIsThere)
{
    TSHID_HIDDevice* device = OpenOne(Device("zero", "S1"));
    ASSERT_NE(nullptr, device);
    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 5})));
    char buffer[kPayload];
    EXPECT_EQ(kPayload, device->Read(buffer, sizeof buffer, 0));
    EXPECT_EQ(5, buffer[0]);
}

TEST_F(HidSimulatedDevices, StartReadTellsWhetherTheReadCompletedAtOnce)
{
    TSHID_HIDDevice* device = OpenOne(Device("start", "S1"));
    ASSERT_NE(nullptr, device);
    // Nothing waiting: the read stays pending. Issued again while pending, it is still sound.
    bool completed = true;
    ASSERT_TRUE(device->StartRead(&completed));
    EXPECT_FALSE(completed);
    ASSERT_TRUE(device->StartRead(&completed));
    EXPECT_FALSE(completed);

    // The first report fills the pending read; the second waits in the device until the next
    // read, which then completes at once (the first report is given up).
    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 1})));
    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 2})));
    ASSERT_TRUE(device->StartRead(&completed));
    EXPECT_TRUE(completed);
    char buffer[kPayload];
    ASSERT_EQ(kPayload, device->Read(buffer, sizeof buffer, kWaitMs));
    EXPECT_EQ(2, buffer[0]);
}

TEST_F(HidSimulatedDevices, AfterATimeOutTheNextReportArrivesWhole)
{
    TSHID_HIDDevice* device = OpenOne(Device("timeout", "S1"));
    ASSERT_NE(nullptr, device);
    char buffer[kPayload];
    std::vector<BYTE> full(kReportLength, 0x11);
    full[0] = 0;
    ASSERT_TRUE(Sim(0).SendInputReport(full));
    ASSERT_EQ(kPayload, device->Read(buffer, sizeof buffer, kWaitMs));
    EXPECT_EQ(0, device->Read(buffer, sizeof buffer, 0));
    EXPECT_EQ(TSHID_ERROR_READ_TIMEOUT, device->GetLastError());

    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 0x22, 0x22})));
    memset(buffer, 0x33, sizeof buffer);
    ASSERT_EQ(kPayload, device->Read(buffer, sizeof buffer, kWaitMs));
    std::vector<char> expected(kPayload, 0);
    expected[0] = expected[1] = 0x22;
    EXPECT_EQ(expected, std::vector<char>(buffer, buffer + kPayload));
}

TEST_F(HidSimulatedDevices, AnUnpluggedDeviceTimesOutOnceThenFailsToRead)
{
    TSHID_HIDDevice* device = OpenOne(Device("unplug", "S1"));
    ASSERT_NE(nullptr, device);
    // The read armed by the open is pending when the device goes.
    ASSERT_TRUE(Sim(0).DisconnectClient());
    char buffer[kPayload];
    EXPECT_EQ(0, device->Read(buffer, sizeof buffer, 20));
    EXPECT_EQ(TSHID_ERROR_READ_TIMEOUT, device->GetLastError());
    // A pipe reports the loss as 233, not as the device-gone status 1167: a read error here.
    EXPECT_EQ(-1, device->Read(buffer, sizeof buffer, 20));
    EXPECT_EQ(TSHID_ERROR_READ, device->GetLastError());
    // A write after a read error is a write error.
    EXPECT_FALSE(device->Write("x", 1));
    EXPECT_EQ(TSHID_ERROR_WRITE, device->GetLastError());
}

TEST_F(HidSimulatedDevices, AFailedWriteAfterAGoodReadMeansTheDeviceHasGone)
{
    TSHID_HIDDevice* device = OpenOne(Device("gone", "S1"));
    ASSERT_NE(nullptr, device);
    ASSERT_TRUE(Sim(0).SendInputReport(Bytes({0, 1})));
    char buffer[kPayload];
    ASSERT_EQ(kPayload, device->Read(buffer, sizeof buffer, kWaitMs));
    ASSERT_TRUE(Sim(0).DisconnectClient());
    EXPECT_FALSE(device->Write("x", 1));
    EXPECT_EQ(TSHID_ERROR_DISCONNECTED, device->GetLastError());
}

// A reply is never taken for the answer to a command it does not answer: reports that came
// before a write are given up, and so is the answer to a command that timed out, which the next
// write waits for. The test plays the amplifier: it takes each command and answers when the case
// says so.
class LateReplies : public HidSimulatedDevices
{
protected:
    static const unsigned kTimeoutMs = 30;   // a reply that misses this is late
    // The device here waits this long for an owed answer: in these tests every late answer comes.
    static const DWORD kSettleMs = 60000;
    // How long a command may take to reach the amplifier once written; also how long a held
    // command is watched for (the same wait sees it when it comes).
    static const DWORD kCommandWaitMs = 1000;

    void SetUp() override
    {
        Plug({Device("late", "LATE1")});
        m_manager = OpenHidManager();
        ASSERT_TRUE(m_manager);
        m_manager->SetDeviceIds(kVendor, kProduct);
        char serial[32];
        ASSERT_TRUE(m_manager->FindNextDevice(serial, sizeof serial));
        m_own.reset(new CHIDDevice(kSettleMs));
        ASSERT_TRUE(m_manager->AttachDevice(m_own.get(), nullptr, nullptr));
        m_device = m_own.get();
    }
    void TearDown() override
    {
        m_own.reset();
        HidSimulatedDevices::TearDown();
    }

    // The command as the amplifier received it.
    std::string Command(const std::string& text)
    {
        EXPECT_TRUE(m_device->Write(text.c_str(), (int)text.size()));
        std::string command;
        EXPECT_TRUE(Received(command, 0));
        return command;
    }
    // The next command the amplifier receives within the wait.
    bool Received(std::string& command, DWORD waitMs)
    {
        const DWORD start = GetTickCount();
        std::vector<BYTE> report;
        while (!Sim(0).ReceiveOutputReport(report)) {
            if (GetTickCount() - start >= waitMs)
                return false;
            Sleep(1);
        }
        command = report.size() > 1 ? std::string((const char*)&report[1]) : std::string();
        return true;
    }
    void Reply(const std::string& text)
    {
        std::vector<BYTE> report(1, 0);
        report.insert(report.end(), text.begin(), text.end());
        ASSERT_TRUE(Sim(0).SendInputReport(report));
    }
    // The reply the library hands to the caller; empty after a time-out.
    std::string Answer(unsigned timeoutMs = kWaitMs)
    {
        char buffer[kPayload + 1] = {};
        int n = m_device->Read(buffer, kPayload, timeoutMs);
        return n > 0 ? std::string(buffer) : std::string();
    }

    std::unique_ptr<CHIDDevice> m_own;
    TSHID_HIDDevice* m_device = nullptr;
};

TEST_F(LateReplies, AReplyAfterTheTimeOutIsNotTheAnswerToTheNextCommand)
{
    EXPECT_EQ("I0O?", Command("I0O?"));
    EXPECT_EQ("", Answer(kTimeoutMs));
    EXPECT_EQ(TSHID_ERROR_READ_TIMEOUT, m_device->GetLastError());
    Reply("-120");   // the late answer to I0O?

    EXPECT_EQ("DH0?", Command("DH0?"));
    Reply("2");
    EXPECT_EQ("2", Answer());
}

TEST_F(LateReplies, OneLateReplyDoesNotShiftTheRepliesThatFollow)
{
    // The amplifier answers the first command only once the next one is on its way: the next
    // command is held until that answer has come and been given up, and gets its own.
    EXPECT_EQ("I0O?", Command("I0O?"));
    EXPECT_EQ("", Answer(kTimeoutMs));
    // The caller's exchange runs on one thread of its own (a read is the thread's that armed it).
    std::future<std::string> answer = std::async(std::launch::async, [this] {
        return m_device->Write("DH0?", 4) ? Answer() : std::string("write failed");
    });
    std::string command;
    EXPECT_FALSE(Received(command, kCommandWaitMs)) << command << " went out while an answer was owed";
    Reply("-120");   // the late answer to I0O?
    if (command.empty())
        ASSERT_TRUE(Received(command, kWaitMs));
    EXPECT_EQ("DH0?", command);
    Reply("2");
    EXPECT_EQ("2", answer.get());
    for (int i = 0; i < 5; ++i) {
        const std::string text = "DM" + std::to_string(i) + "?";
        SCOPED_TRACE(text);
        EXPECT_EQ(text, Command(text));
        Reply(std::to_string(10 + i));
        EXPECT_EQ(std::to_string(10 + i), Answer());
    }
}

TEST_F(LateReplies, AReportArrivingWhileNoCommandIsOutIsNeverAnAnswer)
{
    EXPECT_EQ("S?", Command("S?"));
    Reply("417A");
    EXPECT_EQ("417A", Answer());
    Reply("stray");   // taken by the read that stays armed after a reply
    Sleep(20);
    EXPECT_EQ("SF?", Command("SF?"));
    Reply("2026");
    EXPECT_EQ("2026", Answer());
}

// The library as the system builds it: an answer that never comes holds the next command for
// the settle time, no longer, and the commands after it get their own answers.
class LostReplies : public LateReplies
{
protected:
    void SetUp() override { ASSERT_NE(nullptr, m_device = OpenOne(Device("lost", "LOST1"))); }
};

TEST_F(LostReplies, ALostAnswerHoldsTheNextCommandForTheSettleTime)
{
    const DWORD start = GetTickCount();
    EXPECT_EQ("I0O?", Command("I0O?"));
    EXPECT_EQ("", Answer(kTimeoutMs));   // never answered
    EXPECT_EQ("DH0?", Command("DH0?"));
    EXPECT_GE(GetTickCount() - start, kTimeoutMs + CHIDDevice::kReplySettleMs);
    Reply("2");
    EXPECT_EQ("2", Answer());
    EXPECT_EQ("DH1?", Command("DH1?"));
    Reply("3");
    EXPECT_EQ("3", Answer());
}

} // namespace
