// Acquisition through the exports: whole sweeps in order, and failures of the device while it
// runs, none of which may hang the caller or lose the sweeps already read.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "SweepOrder.h"

namespace {

const double kRequestMs = 1000;
// A call left blocked never returns: the run's own time-out reports it, so these tests bound no
// time from above.

class Acquisition : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sim("reset");
        Sim(std::string("add serial=1;ramware=S3.1.5;") + kQuickRenumeration);
        readersBefore = ReaderThreads();
        scope.reset(new OpenScope);
        ASSERT_NE(nullptr, scope->device) << std::hex << scope->error;
        device = scope->device;
    }
    void TearDown() override { scope.reset(); }

    void Begin(double rate = 1000, UINT flags = 0)
    {
        QM417S_Protocol p = Protocol(rate, flags, 1024, 3);
        ASSERT_TRUE(device->SetProtocol(&p)) << std::hex << device->GetLastError();
        ASSERT_TRUE(device->Start()) << std::hex << device->GetLastError();
    }
    // Reads until a call fails with a code; the sweeps read before it, or -1 when none failed
    // within the limit.
    int SweepsUntilFailure(int limitMs = 10000)
    {
        short sweep[1024];
        int sweeps = 0;
        for (double end = NowMs() + limitMs; NowMs() < end; Sleep(1)) {
            if (device->ReadSweep(sweep, 1024))
                ++sweeps;
            else if (device->GetLastError() != 0)
                return sweeps;
        }
        return -1;
    }

    int readersBefore = 0;
    std::unique_ptr<OpenScope> scope;
    QM417S_Device* device = nullptr;
};

}  // namespace

TEST_F(Acquisition, EverySweepIsWholeAndInOrderAtAnEightMillisecondPace)
{
    for (double rate : {100.0, 1000.0}) {
        Begin(rate);
        CSweepOrder order(3);
        short sweep[1024];
        for (double start = NowMs(); NowMs() - start < 2000; Sleep(8)) {
            if (device->ReadSweep(sweep, 1024))
                order.Add(sweep, 1024);
            else
                ASSERT_EQ(0, device->GetLastError()) << rate;
        }
        ASSERT_TRUE(device->Stop());
        EXPECT_GE(order.sweeps, 12u) << rate;
        EXPECT_TRUE(order.AllInOrder()) << rate << " kHz: torn " << order.torn << ", repeated " << order.repeated
                                        << ", stale " << order.stale << ", incomplete " << order.incomplete;
    }
}

TEST_F(Acquisition, AnUnplugAfterAWholeBlockKeepsItsSweeps)
{
    Sim("unplug serial=1;afterbytes=6144");   // the first block of 3 x 1024 samples
    Begin();
    short sweep[1024];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(NextSweep(device, sweep, 1024)) << i << std::hex << " " << device->GetLastError();
    EXPECT_EQ(0, SweepsUntilFailure());
    EXPECT_NE(0, device->GetLastError());
    EXPECT_TRUE(Eventually([&] { return ReaderThreads() == readersBefore; }));   // the detach ended it

    QM417S_Protocol p = Protocol(1000, 0, 1024, 3);
    EXPECT_FALSE(device->SetProtocol(&p));
    EXPECT_NE(0, device->GetLastError());
    scope->Close();
}

TEST_F(Acquisition, UnplugsAtRandomMomentsNeverHang)
{
    std::mt19937 random(45);
    for (int round = 0; round < 20; ++round) {
        QM417S_Protocol p = Protocol(1000, 0, 1024, 3);
        ASSERT_TRUE(Eventually([&] { return device->SetProtocol(&p); }, 10000)) << round;
        ASSERT_TRUE(device->Start()) << round;
        Sim("unplug serial=1;after=" + std::to_string(random() % 60));
        ASSERT_GE(SweepsUntilFailure(), 0) << round;
        device->Stop();
        Sim("plug serial=1");
    }
    scope->Close();
    EXPECT_EQ(readersBefore, ReaderThreads());
}

TEST_F(Acquisition, ADeviceTakenAgainRunsTheProtocolInEffect)
{
    QM417S_Protocol asked = Protocol(250, 0, 512, 1);
    ASSERT_TRUE(device->SetProtocol(&asked)) << std::hex << device->GetLastError();
    QM417S_Protocol before = {};
    device->GetProtocol(&before);
    // Replugged, the device comes back with its power-on settings and gets its firmware again.
    Sim("unplug serial=1");
    Sim("plug serial=1");
    ASSERT_TRUE(Eventually([&] { return device->Start(); }, 10000)) << std::hex << device->GetLastError();
    QM417S_Protocol after = {};
    device->GetProtocol(&after);
    EXPECT_EQ(0, memcmp(&before, &after, sizeof(before)));
    const std::string info = Sim("info serial=1");
    EXPECT_NE(std::string::npos, info.find("divider=383 longsweep=0 freerun=1")) << info;
    short sweep[512];
    EXPECT_TRUE(NextSweep(device, sweep, 512)) << std::hex << device->GetLastError();
}

TEST_F(Acquisition, AReplugBetweenTwoReadsEndsTheAcquisitionWithAFailedRead)
{
    Begin();
    short sweep[1024];
    ASSERT_TRUE(NextSweep(device, sweep, 1024));
    // No read while the device is away: the next one sees a device taken again that nobody started.
    Sim("unplug serial=1");
    ASSERT_TRUE(Eventually([&] { return ReaderThreads() == readersBefore; }));
    Sim("plug serial=1");
    ASSERT_TRUE(Eventually([&] { return ReaderThreads() == readersBefore + 1; }, 10000));
    EXPECT_GE(SweepsUntilFailure(), 0) << "the acquisition stalled";
    EXPECT_EQ(QM417S_ERROR_READ_FAILED, device->GetLastError());
    EXPECT_FALSE(device->IsRunning());
    ASSERT_TRUE(device->Start()) << std::hex << device->GetLastError();   // and it can start again
    EXPECT_TRUE(NextSweep(device, sweep, 1024)) << std::hex << device->GetLastError();
}

TEST_F(Acquisition, AStartWithoutSettingsRunsTheProtocolReported)
{
    ASSERT_TRUE(device->Start()) << std::hex << device->GetLastError();
    QM417S_Protocol reported = {};
    device->GetProtocol(&reported);
    EXPECT_EQ(250.0, reported.dSampleRate);
    EXPECT_EQ(1024u, reported.uSamplesPerSweep);
    const std::string info = Sim("info serial=1");
    EXPECT_NE(std::string::npos, info.find("divider=383 longsweep=1 freerun=1")) << info;
    short sweep[1024];
    EXPECT_TRUE(NextSweep(device, sweep, 1024)) << std::hex << device->GetLastError();
}

TEST_F(Acquisition, AShortTransferEndsTheAcquisitionAfterTheEarlierSweeps)
{
    Sim("fault serial=1;request=bulk;kind=short;nth=2");
    Begin();
    EXPECT_EQ(3, SweepsUntilFailure());
    EXPECT_EQ((int)WD_SHORT_TRANSFER, device->GetLastError());
    EXPECT_FALSE(device->IsRunning());
}

TEST_F(Acquisition, AFailingStatusRequestIsAFailedRead)
{
    for (const char* fault : {"kind=stall;error=7", "kind=fail;count=2"}) {
        Begin();
        Sim(std::string("fault serial=1;request=0x42;") + fault);
        EXPECT_GE(SweepsUntilFailure(), 0) << fault;
        EXPECT_NE(0, device->GetLastError()) << fault;
        Sim("clearfaults serial=1");
    }
}

TEST_F(Acquisition, AFailedStatusRequestAmidFlowingBlocksIsReportedOnceTheBlockInHandIsGiven)
{
    for (const char* fault : {"kind=fail;count=2", "kind=stall;error=7"}) {
        Begin();
        short sweep[1024];
        ASSERT_TRUE(NextSweep(device, sweep, 1024)) << fault;
        // The status request of the next read fails (with its retry) while blocks keep coming:
        // the sweeps left of the block that is there may still be given, then the failure is
        // reported; no later block is handed out.
        Sim(std::string("fault serial=1;request=0x42;") + fault);
        int sweeps = 0;
        for (double end = NowMs() + 10000; NowMs() < end; Sleep(8)) {
            if (device->ReadSweep(sweep, 1024))
                ++sweeps;
            else if (device->GetLastError() != 0)
                break;
            ASSERT_LE(sweeps, 3) << fault << ": the failure went unreported";
        }
        EXPECT_EQ(QM417S_ERROR_READ_FAILED, device->GetLastError()) << fault;
        EXPECT_FALSE(device->IsRunning()) << fault;
        Sim("clearfaults serial=1");
    }
}

TEST_F(Acquisition, ADeviceThatStopsAnsweringFailsTheReadWithoutHanging)
{
    Begin();
    for (const char* request : {"0x42", "0x41", "bulk"})
        Sim(std::string("fault serial=1;kind=hang;always=1;request=") + request);
    double start = NowMs();
    EXPECT_GE(SweepsUntilFailure(60000), 0);
    // The status request and its retry, then Stop: the reader's transfer and the first request
    // with its retry.
    EXPECT_GE(NowMs() - start, kRequestMs);   // it waited for a request's time-out
    EXPECT_NE(0, device->GetLastError());
    scope->Close();
    EXPECT_EQ(readersBefore, ReaderThreads());   // Close ended the blocked reader
}

TEST(AcquisitionRounds, LeaveNoThreadBehind)
{
    Sim("reset");
    Sim(std::string("add serial=1;ramware=S3.1.5;") + kQuickRenumeration);
    const int before = ProcessThreads();
    for (int round = 0; round < 5; ++round) {
        OpenScope scope;
        ASSERT_NE(nullptr, scope.device) << std::hex << scope.error;
        QM417S_Protocol p = Protocol(1000, 0, 1024, 3);
        ASSERT_TRUE(scope->SetProtocol(&p));
        ASSERT_TRUE(scope->Start());
        short sweep[1024];
        ASSERT_TRUE(NextSweep(scope.device, sweep, 1024));
        ASSERT_TRUE(scope->Stop());
    }
    EXPECT_TRUE(Eventually([&] { return ProcessThreads() <= before; })) << ProcessThreads() << " > " << before;
}
