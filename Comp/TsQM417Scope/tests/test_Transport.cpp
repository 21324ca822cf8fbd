// The transport on simulated scope devices: counting, names, the link's request policy, bulk
// transfers, bad replies and the watcher's close.
#include <atomic>
#include <memory>
#include <thread>

#include "DeviceSinks.h"
#include "TransportTestSupport.h"

namespace {

// Each test starts from a reset simulator, so devices and faults of an earlier test do not leak
// into it. Take needs the wait for the attach, because the link is attached to the handle which
// that callback delivers.
class Transport : public ::testing::Test {
protected:
    void SetUp() override { Sim("reset"); }

    // Adds a device, takes it with a plain registration and attaches the link to it.
    void Take(const std::string& fields)
    {
        Sim("add serial=417001;" + fields);
        registration.reset(new KitRegistration);
        ASSERT_TRUE(registration->WaitAttaches(1));
        ASSERT_TRUE(link.Attach(registration->events.LastHandle()));
    }

    // Declared before the link, so that the link, which works on a handle from this registration,
    // is destroyed first.
    std::unique_ptr<KitRegistration> registration;
    CScopeUsbLink link;
};

// Initialize returns after its wait for devices, and the counter has been told of them by then.
// The clock covers Initialize alone, and the count is read after the watcher is closed.
UINT CountDevices(double* elapsedMs)
{
    CUsbDeviceWatcher watcher;
    watcher.AddMatch(0x09C0, 0x013B);
    CDeviceCounter counter;
    double start = NowMs();
    EXPECT_TRUE(watcher.Initialize(&counter));
    *elapsedMs = NowMs() - start;
    watcher.Uninitialize();
    return counter.GetCount();
}

}  // namespace

TEST_F(Transport, TheCounterCountsThePresentDevicesAfterOneSleep)
{
    double elapsed = 0;
    EXPECT_EQ(0u, CountDevices(&elapsed));
    Sim("add serial=1;ramware=S3.1.5");
    Sim("add serial=2");
    EXPECT_EQ(2u, CountDevices(&elapsed));
    // Each call overwrites the elapsed time, so this is the time of the second count, and it is
    // checked only from below.
    EXPECT_GE(elapsed, 199.0);
}

namespace {

// Ends the wait at once and counts how often it was asked whether the wait is over.
class AskedSink : public CUsbDeviceSink {
public:
    // Answering TRUE the first time makes the count show whether Initialize entered its wait at
    // all: 0 means no wait, 1 means a single question.
    BOOL IsWaitOver() override
    {
        ++asked;
        return TRUE;
    }
    int asked = 0;
};

}  // namespace

TEST_F(Transport, AFailedRegistrationGivesTheKitsStatusWithoutAWait)
{
    Sim("kit initerror=0x20000003");
    CUsbDeviceWatcher watcher;
    watcher.AddMatch(0x09C0, 0x013B);
    AskedSink failed;
    EXPECT_FALSE(watcher.Initialize(&failed));
    // The status is the very value the simulated kit was told to fail with.
    EXPECT_EQ(0x20000003u, watcher.GetStatus());
    EXPECT_EQ(0, failed.asked) << "no wait without a registration";
    // The error has to be lifted before the second watcher, which shows that the sink is asked
    // when registration works.
    Sim("kit initerror=0");
    CUsbDeviceWatcher working;
    working.AddMatch(0x09C0, 0x013B);
    AskedSink registered;
    EXPECT_TRUE(working.Initialize(&registered));
    working.Uninitialize();
    EXPECT_EQ(1, registered.asked);
}

TEST_F(Transport, NamesComeFromStringDescriptorsElseFromTheRegistry)
{
    Take("ramware=S3.1.5;maker=Maker;product=Scope Product;key=\\Device\\USBPDO-9");
    char name[64];
    EXPECT_TRUE(link.GetProductName(name, sizeof(name)));
    EXPECT_STREQ("Scope Product", name);
    EXPECT_TRUE(link.GetManufacturerName(name, sizeof(name)));
    EXPECT_STREQ("Maker", name);
    EXPECT_STREQ("\\Device\\USBPDO-9", link.GetKeyName());

    Sim("reset");
    // The fixture's registration goes before the new device is added, so that the device attaches
    // to taker. This device has no maker or product strings, only the registry's texts.
    registration.reset();
    CScopeUsbLink bare;
    Sim("add serial=417002;description=Registry Product;manufacturer=Registry Maker");
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    ASSERT_TRUE(bare.Attach(taker.events.LastHandle()));
    EXPECT_TRUE(bare.GetProductName(name, sizeof(name)));
    EXPECT_STREQ("Registry Product", name);
    EXPECT_TRUE(bare.GetManufacturerName(name, sizeof(name)));
    EXPECT_STREQ("Registry Maker", name);
}

// After the stall the link reads the error record with request 0x22 and puts the device's error 7
// into its status. One 0x40 and one 0x22 in the log show that a stall, unlike a failed request, is
// not sent again.
TEST_F(Transport, AStallGivesTheDevicesErrorAndIsNotRetried)
{
    Take("ramware=S3.1.5");
    TraceCapture trace;
    Sim("clearlog");
    Sim("fault serial=417001;request=0x40;kind=stall;error=7");
    const WORD settings[3] = {95, 1, 1};
    EXPECT_FALSE(link.VendorWrite(0x40, 0, 0, 1000, settings, 6));
    EXPECT_EQ(0x3000007u, link.GetStatus());
    EXPECT_EQ(1u, LogLines({"req=0x40"}).size());
    EXPECT_EQ(1u, LogLines({"req=0x22"}).size());
    EXPECT_TRUE(trace.Has("USB2 ERROR: wLastError=7, wDeviceID=0x0001, byVrCode=0x40")) << trace.Text();
    EXPECT_FALSE(trace.Has("Retrying"));
}

// Request 0x22 fails here, so the device's error 7 cannot be learned and the link keeps the status
// of the stall itself.
TEST_F(Transport, AStallWhoseRecordCannotBeReadStaysAStall)
{
    Take("ramware=S3.1.5");
    Sim("fault serial=417001;request=0x40;kind=stall;error=7");
    Sim("fault serial=417001;request=0x22;kind=fail");
    const WORD settings[3] = {95, 1, 1};
    EXPECT_FALSE(link.VendorWrite(0x40, 0, 0, 1000, settings, 6));
    EXPECT_EQ(0xC0000004u, link.GetStatus());
}

TEST_F(Transport, AFailedRequestIsRetriedOnceAfterTenMilliseconds)
{
    Take("ramware=S3.1.5");
    TraceCapture trace;
    Sim("clearlog");
    // A fault without a count hits one request, so the first 0x23 fails and its repeat succeeds;
    // the caller sees only TRUE.
    Sim("fault serial=417001;request=0x23;kind=fail");
    EXPECT_TRUE(link.VendorWrite(0x23, 0, 0, 1000, NULL, 0));
    std::vector<std::string> sent = LogLines({"req=0x23"});
    ASSERT_EQ(2u, sent.size());
    EXPECT_GE(LineMs(sent[1]) - LineMs(sent[0]), 10.0);
    EXPECT_TRUE(trace.Has(">>> VendorWriteRequest(0x23, 0x0000, 0x0000) (0 bytes) FAILED <<<"));
    EXPECT_TRUE(trace.Has(" => Retrying request..."));
    EXPECT_FALSE(trace.Has("### Retry FAILED! ###"));

    // With count=2 the fault hits both the request and its repeat, and the call fails with the
    // kit's status. The check above that no retry failed has to come before this, because the same
    // trace goes on collecting.
    Sim("fault serial=417001;request=0x42;kind=fail;count=2");
    WORD status = 0;
    EXPECT_FALSE(link.VendorRead(0x42, 0, 0, 1000, &status, 2));
    EXPECT_EQ((DWORD)WD_OPERATION_FAILED, link.GetStatus());
    EXPECT_TRUE(trace.Has(">>> VendorReadRequest(0x42, 0x0000, 0x0000) FAILED <<<"));
    EXPECT_TRUE(trace.Has("### Retry FAILED! ###"));
}

TEST_F(Transport, AShortBulkReadFails)
{
    Take("ramware=S3.1.5;pacing=0");
    const WORD settings[3] = {95, 1, 1};
    ASSERT_TRUE(link.VendorWrite(0x40, 0, 0, 1000, settings, 6));
    ASSERT_TRUE(link.VendorWrite(0x41, 0, 2, 1000, NULL, 0));
    ASSERT_TRUE(link.VendorWrite(0x41, 0, 0, 1000, NULL, 0));
    TraceCapture trace;
    Sim("fault serial=417001;request=bulk;kind=short;bytes=2");
    BYTE samples[1024];
    DWORD moved = 0;
    // Two bytes are held back, so 1024 - 2 = 1022 arrive. The call fails but still reports how
    // many bytes it moved.
    EXPECT_FALSE(link.BulkRead(0x86, samples, 1024, &moved));
    EXPECT_EQ(1022u, moved);
    EXPECT_EQ(0x20000020u, link.GetStatus());
    EXPECT_TRUE(trace.Has("*** ERROR: BulkRead - dwTransferred != uBytes (1022 != 1024) ***"));
    // The fault is used up, and a full read works again on the same link without a new setup.
    EXPECT_TRUE(link.BulkRead(0x86, samples, 1024, &moved));
}

TEST_F(Transport, CutRepliesAreBoundedByWhatArrived)
{
    Take("ramware=S3.1.5;product=" + std::string(126, 'x'));   // bLength 254
    Sim("fault serial=417001;request=0x20;kind=cut;bytes=40");
    FW_INFO info;
    EXPECT_FALSE(link.ReadFwInfo(&info));
    EXPECT_TRUE(link.ReadFwInfo(&info));

    // The descriptor claims 2 + 126 * 2 = 254 bytes, but 40 arrive: less the 2 header bytes that
    // is 38, or 19 characters of two bytes each.
    Sim("fault serial=417001;request=6;kind=cut;bytes=40;nth=2");   // the language list first
    char name[64];
    memset(name, 'G', sizeof(name));
    EXPECT_TRUE(link.GetProductName(name, sizeof(name)));
    EXPECT_EQ(std::string(19, 'x'), name);
    // The 19 characters and their terminator fill indexes 0 to 19; the fill letter from 20 on
    // shows that nothing was written past them.
    for (size_t i = 20; i < sizeof(name); ++i)
        ASSERT_EQ('G', name[i]) << i;
}

namespace {

// Holds its attach callback for a while and counts the calls.
class SlowSink : public CUsbDeviceSink {
public:
    // The test reads these members from another thread while the callback runs, hence the atomics.
    // The 300 ms hold leaves time to close the watcher in the middle of the call.
    BOOL OnAttach(WDU_DEVICE_HANDLE, WDU_DEVICE*) override
    {
        ++calls;
        inside = true;
        Sleep(300);
        inside = false;
        return TRUE;
    }
    BOOL IsWaitOver() override { return calls > 0; }
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
};

}  // namespace

TEST_F(Transport, ClosingTheWatcherWaitsForARunningCallbackAndEndsTheCalls)
{
    Sim("add serial=1;ramware=S3.1.5");
    Sim("add serial=2;ramware=S3.1.5");
    CUsbDeviceWatcher watcher;
    watcher.AddMatch(0x09C0, 0x013B);
    SlowSink sink;
    // Initialize runs on a thread of its own, so that this one can wait until a callback is under
    // way and then close the watcher.
    std::thread initializer([&] { watcher.Initialize(&sink); });
    while (!sink.inside)
        Sleep(1);
    watcher.Uninitialize();
    // Had Uninitialize returned during the callback's sleep, the flag would still be set here.
    EXPECT_FALSE(sink.inside);
    initializer.join();
    // Taken after the join, when Initialize has ended too. Unplugging and plugging a device would
    // normally bring another attach, and the 300 ms give a late call time to show up in the count.
    int calls = sink.calls;
    Sim("unplug serial=1");
    Sim("plug serial=1");
    Sleep(300);
    EXPECT_EQ(calls, sink.calls.load());
}
