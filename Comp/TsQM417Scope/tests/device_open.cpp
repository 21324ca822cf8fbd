// Counting, finding and opening devices through the exports.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "DeviceSounds.h"
#include "DeviceTestSupport.h"

namespace {

// Each test begins with no devices and plugs in the ones it needs.
class Devices : public ::testing::Test {
protected:
    void SetUp() override { Sim("reset"); }
    // A device already running the RAMware, or (ramware=none) one that needs it.
    void Add(int serial, const std::string& fields = "ramware=S3.1.5")
    {
        // Add(1) sends "add serial=1;delay=50;ramware=S3.1.5".
        Sim("add serial=" + std::to_string(serial) + ";" + kQuickRenumeration + ";" + fields);
    }
};

// The least time an open spends looking for a serial that is not there.
const double kOpenWaitMs = 2000;

}  // namespace

TEST_F(Devices, CountsWhatIsPlugged)
{
    EXPECT_EQ(0, QM417S_CountDevices());
    Add(1);
    Add(2, "ramware=none");
    // A device still waiting for its firmware counts too.
    EXPECT_EQ(2, QM417S_CountDevices());
}

TEST_F(Devices, FindingNoDeviceEndsAfterTheCount)
{
    // Starting at -1 shows that the call itself writes 0 on success, unlike the open, which leaves
    // its error argument alone.
    int error = -1;
    QM417S_Info info[2];
    EXPECT_EQ(0, QM417S_FindDevices(info, 2, &error));
    EXPECT_EQ(0, error);
    EXPECT_TRUE(LogLines({"req=0xA0"}).empty());
}

// Run by NoImageIsLoadedWhenNoDeviceIsFound as a child, on a bus of its own (empty).
TEST(ChildRun, DISABLED_FindWithoutDevices)
{
    int error = 0;
    QM417S_Info info;
    EXPECT_EQ(0, QM417S_FindDevices(&info, 1, &error));
}

TEST_F(Devices, NoImageIsLoadedWhenNoDeviceIsFound)
{
    // A child process loads the library afresh, so its trace holds nothing from the tests that ran
    // here before.
    std::string output;
    ASSERT_TRUE(ChildTraceOutput("ChildRun.DISABLED_FindWithoutDevices", &output))
        << "a trace viewer took the lines";
    EXPECT_NE(std::string::npos, output.find("sizeof(QM417S_Info)")) << output;   // the trace was seen
    EXPECT_EQ(std::string::npos, output.find("RAMware")) << output;
}

TEST_F(Devices, FindingLoadsTheFirmwareAndDescribesTheDevice)
{
    Add(417002, "ramware=none");
    int error = -1;
    QM417S_Info info[2] = {};
    // A marker in the record past the only device: it must survive, although max would allow a
    // second record.
    info[1].nSerialNumber = 77;
    ASSERT_EQ(1, QM417S_FindDevices(info, 2, &error));
    EXPECT_EQ(0, error);
    EXPECT_EQ(0x09C0, info[0].wVendorID);
    EXPECT_EQ(0x013B, info[0].wProductID);
    EXPECT_EQ(417002, info[0].nSerialNumber);
    EXPECT_STREQ("S3.1.5", info[0].szFirmware);
    EXPECT_STREQ("Corvane 417A Scope", info[0].szName);   // the product string of the RAMware
    EXPECT_EQ(1000.0, info[0].dMaxSampleRate);
    EXPECT_EQ(100.0, info[0].dMinSampleRate);
    // Both ends count, hence the + 1: 865 rates.
    EXPECT_EQ(959 - 95 + 1, info[0].nSampleRates);
    EXPECT_EQ(1024, info[0].uMaxSamplesPerSweep);
    // The record counts samples, not bytes: at two bytes each, 16384 bytes hold 8192.
    EXPECT_EQ(16384 / 2, info[0].uBufferSamples);
    EXPECT_EQ(77, info[1].nSerialNumber);
    EXPECT_FALSE(LogLines({"req=0xA0"}).empty());
}

TEST_F(Devices, FindingWritesNoMoreThanAsked)
{
    Add(1);
    Add(2);
    QM417S_Info info[2] = {};
    info[1].nSerialNumber = 77;
    int error = -1;
    EXPECT_EQ(1, QM417S_FindDevices(info, 1, &error));
    EXPECT_EQ(0, error);
    // The order in which devices are found is not fixed, so either one may fill the single record.
    EXPECT_TRUE(info[0].nSerialNumber == 1 || info[0].nSerialNumber == 2);
    EXPECT_EQ(77, info[1].nSerialNumber);
}

TEST_F(Devices, OpensByItsSerialOrAnyAndRaisesThePriority)
{
    Add(1);
    Add(2);
    // The holder closes the device at the end of each round and sets the priority back to normal,
    // so the second round proves that its own open raised it.
    for (int serial : {2, -1}) {
        OpenScope scope(serial);
        ASSERT_NE(nullptr, scope.device) << std::hex << scope.error;
        EXPECT_EQ(-12345, scope.error);   // untouched on success
        EXPECT_EQ((DWORD)HIGH_PRIORITY_CLASS, GetPriorityClass(GetCurrentProcess()));
        QM417S_Info info;
        ASSERT_TRUE(scope->GetInfo(&info));
        if (serial != -1) {
            EXPECT_EQ(serial, info.nSerialNumber);
        }
    }
}

TEST_F(Devices, AnAbsentSerialIsNotFoundAfterTheWait)
{
    Add(1);
    // Device 1 is plugged in but must not be taken in place of the serial asked for.
    OpenScope scope(99);
    EXPECT_EQ(nullptr, scope.device);
    EXPECT_EQ(QM417S_ERROR_DEVICE_NOT_FOUND, scope.error);
    EXPECT_GE(scope.elapsedMs, kOpenWaitMs - 20);   // tick-count granularity
}

TEST_F(Devices, ADeviceNeedingFirmwareOpensAfterItsReturn)
{
    Add(5, "ramware=none");
    OpenScope scope(5);
    ASSERT_NE(nullptr, scope.device) << std::hex << scope.error;
    // The download makes the device leave the bus and come back, so the open has to wait for its
    // return instead of using the device it first saw.
    EXPECT_FALSE(LogLines({"5 renumerate"}).empty());
    QM417S_Info info;
    scope->GetInfo(&info);
    EXPECT_STREQ("S3.1.5", info.szFirmware);
}

TEST_F(DeviceSounds, AreQuietWhileACountOrAnOpenRuns)
{
    Sim("reset");
    Sim(std::string("add serial=7;ramware=none;") + kQuickRenumeration);   // it comes and goes
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"open", [] { EXPECT_NE(nullptr, OpenScope(7).device); }},
        {"count", [] { EXPECT_EQ(1, QM417S_CountDevices()); }},
    };
    // The call runs on a second thread so that this one can sample the sounds meanwhile.
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> done(false);
        std::thread caller([&] {
            c.call();
            done = true;
        });
        // Only a mute empties them, and only while the call runs.
        bool quiet = false;
        // One sample with both sounds empty is enough. If the call ends first, done stops the loop
        // and quiet stays false.
        while (!quiet && !done) {
            quiet = Sound(kEvents[0]).empty() && Sound(kEvents[1]).empty();
            Sleep(1);
        }
        // The originals are checked only after the join, because they need to be back only once
        // the call has returned.
        caller.join();
        EXPECT_TRUE(quiet) << "the sounds were not muted while the call ran";
        ExpectOriginals();
    }
}

TEST_F(Devices, ADeviceWithoutItsSamplePipeIsRefusedAndAGoodOneOpensLater)
{
    Add(1, "ramware=S3.1.5;pipes=none");
    {
        // The inner block closes the failed open before the second device is added.
        OpenScope scope;
        EXPECT_EQ(nullptr, scope.device);
        EXPECT_EQ(QM417S_ERROR_NO_PIPE, scope.error);
    }
    // Device 1 stays plugged in, so an open of any device has to end up with number 2 despite the
    // unusable one beside it.
    Add(2);
    OpenScope scope;
    ASSERT_NE(nullptr, scope.device) << std::hex << scope.error;
    QM417S_Info info;
    scope->GetInfo(&info);
    EXPECT_EQ(2, info.nSerialNumber);
}

TEST_F(Devices, AFailedDownloadGivesItsRequestsStatus)
{
    Add(1, "ramware=none");
    // Two requests pass, then the third and the one after it fail, so the retry cannot rescue the
    // download.
    Sim("fault serial=1;request=0xA0;kind=fail;nth=3;count=2");   // a piece and its retry
    OpenScope scope;
    EXPECT_EQ(nullptr, scope.device);
    EXPECT_EQ((int)WD_OPERATION_FAILED, scope.error);
}

TEST_F(Devices, ADeviceThatNeverAnswersTimesOut)
{
    Add(1, "ramware=none");
    // Every download request hangs, so each attempt runs into its time-out. Giving up after one
    // retry keeps the open from repeating that wait for the remaining pieces.
    Sim("fault serial=1;request=0xA0;kind=hang;always=1");
    OpenScope scope;
    EXPECT_EQ(nullptr, scope.device);
    EXPECT_EQ((int)WD_TIME_OUT_EXPIRED, scope.error);
    EXPECT_EQ(2u, LogLines({"req=0xA0", "(fault)"}).size()) << "a piece and its retry, then no more";
}

TEST_F(Devices, AFailedKitRegistrationGivesTheKitsStatus)
{
    Add(1);
    Sim("kit initerror=0x20000003");
    // The count has no error argument: a failed registration shows only as 0, even with a device
    // plugged in.
    EXPECT_EQ(0, QM417S_CountDevices());
    OpenScope scope;
    // Put back before the checks, so the forced failure covers only the count and the open above.
    Sim("kit initerror=0");
    EXPECT_EQ(nullptr, scope.device);
    EXPECT_EQ((int)WD_INSUFFICIENT_RESOURCES, scope.error);
}

TEST_F(Devices, ADeviceWithUnusableFirmwareInformationOpensWithTheInitialFields)
{
    // This buffer size makes the firmware information unusable, yet the open succeeds. The product
    // ID and name are still filled in, while the serial stays -1 and the rates and sweep size stay
    // 0.
    Add(1, "ramware=S3.1.5;buffer=512");
    OpenScope scope;
    ASSERT_NE(nullptr, scope.device) << std::hex << scope.error;
    QM417S_Info info;
    ASSERT_TRUE(scope->GetInfo(&info));
    EXPECT_EQ(0x013B, info.wProductID);
    EXPECT_STREQ("Corvane 417A Scope", info.szName);
    EXPECT_EQ(-1, info.nSerialNumber);
    EXPECT_EQ(0, info.uMaxSamplesPerSweep);
    EXPECT_EQ(0.0, info.dMaxSampleRate);
    QM417S_Protocol p = Protocol(1000, 0, 1024, 1);
    // Without usable firmware information settings are refused, so the device can be described but
    // not set up.
    EXPECT_FALSE(scope->SetProtocol(&p));
    EXPECT_EQ(QM417S_ERROR_READ_FAILED, scope->GetLastError());
}
