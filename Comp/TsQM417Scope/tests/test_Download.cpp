// The RAMware download and the opening of devices: what goes over the wire, the link's states,
// the collector's waits and the mended faults.
#include <memory>

#include "DeviceSinks.h"
#include "TransportTestSupport.h"

namespace {

// Starts each test with an empty simulator and the compiled image loaded. A download makes the
// device leave and attach again under a new handle, so the tests open a link, wait for the next
// attach through the registration, and open once more.
class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sim("reset");
        LoadCompiledImage(image);
    }
    // Adds a device and returns the handle a plain registration took.
    WDU_DEVICE_HANDLE Take(const std::string& fields)
    {
        Sim("add " + fields);
        registration.reset(new KitRegistration);
        EXPECT_TRUE(registration->WaitAttaches(1));
        return registration->events.LastHandle();
    }
    // Waits for the device's next attach after a download.
    WDU_DEVICE_HANDLE Returned(size_t attaches)
    {
        // The number counts all attaches since the registration was made: 2 means the first
        // arrival plus one return.
        EXPECT_TRUE(registration->WaitAttaches(attaches));
        return registration->events.LastHandle();
    }

    CRamwareImage image;
    std::unique_ptr<KitRegistration> registration;
};

}  // namespace

TEST_F(Download, ABlockGoesInPiecesOf64BetweenHoldingAndRunningTheCpu)
{
    CRamwareImage small;
    // Two separate blocks; the 100 bytes at 0x1000 must go as 64 bytes there and 36 at 0x1040.
    ASSERT_TRUE(small.Parse(HexText({{0x0000, std::vector<BYTE>(1000, 0x11)}, {0x1000, std::vector<BYTE>(100, 0x22)}}).c_str()));
    CScopeUsbLink link;
    ASSERT_TRUE(link.Attach(Take("serial=1")));
    // Removes the traffic of attaching, so that the first and last 0xA0 requests are those of the
    // download.
    Sim("clearlog");
    ASSERT_TRUE(small.Download(link));
    std::vector<std::string> loads = LogLines({"req=0xA0"});
    ASSERT_GE(loads.size(), 4u);
    // Writing 1 to 0xE600 holds the CPU and writing 0 lets it run. They must enclose all pieces,
    // or the CPU would run code that is only partly loaded.
    EXPECT_NE(std::string::npos, loads.front().find("value=0xE600 index=0x0000 length=1 data=01"));
    EXPECT_NE(std::string::npos, loads.back().find("value=0xE600 index=0x0000 length=1 data=00"));
    EXPECT_EQ(1u, LogLines({"req=0xA0 value=0x1000", "length=64"}).size());
    EXPECT_EQ(1u, LogLines({"req=0xA0 value=0x1040", "length=36"}).size());
    EXPECT_TRUE(LogLines({"req=0xA8"}).empty());   // the device named no manufacturer
    EXPECT_TRUE(LogLines({"protocol-error"}).empty());
}

TEST_F(Download, ADeviceThatNamedAManufacturerGetsTheRenumerateRequest)
{
    CScopeUsbLink link;
    ASSERT_TRUE(link.Attach(Take("serial=1;ramware=R3.1.5")));
    BOOL needed = FALSE;
    ASSERT_TRUE(image.NeedsDownload(link, &needed));
    EXPECT_TRUE(needed);
    ASSERT_TRUE(image.Download(link));
    EXPECT_EQ(1u, LogLines({"req=0xA8", "-> ok"}).size());
}

TEST_F(Download, WhetherADeviceNeedsTheImage)
{
    const struct {
        const char* fields;
        bool needed;
    } cases[] = {
        {"", true}, {"ramware=S3.1.5", false}, {"ramware=R3.1.5", true},
        {"ramware=S3.1.4", true}, {"ramware=S3.1.6", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Sim("reset");
        CScopeUsbLink link;
        ASSERT_TRUE(link.Attach(Take(std::string("serial=1;") + c.fields)));
        // Preset to the wrong answer, so a call that succeeds without writing the result fails the
        // test.
        BOOL needed = !c.needed;
        ASSERT_TRUE(image.NeedsDownload(link, &needed));
        EXPECT_EQ(c.needed, needed != FALSE);
    }
    CRamwareImage unversioned;
    // An image of zeros carries no version to compare with, so even a device at S1.0.0 keeps what
    // it has.
    ASSERT_TRUE(unversioned.Parse(HexText({{0, std::vector<BYTE>(1024, 0)}}).c_str()));
    Sim("reset");
    CScopeUsbLink link;
    ASSERT_TRUE(link.Attach(Take("serial=1;ramware=S1.0.0")));
    BOOL needed = TRUE;
    ASSERT_TRUE(unversioned.NeedsDownload(link, &needed));
    EXPECT_FALSE(needed);
}

TEST_F(Download, AFailedPieceLeavesTheCpuHeldAndALaterAttachDownloadsAgain)
{
    CScopeUsbLink link;
    WDU_DEVICE_HANDLE device = Take("serial=1");
    // The first 0xA0 request holds the CPU, so the third one is a piece of the image. After two
    // failures the fault is used up and the next Open can load the device.
    Sim("fault serial=1;request=0xA0;kind=fail;nth=3;count=2");   // the piece and its retry
    EXPECT_FALSE(link.Open(device, &image));
    EXPECT_EQ((DWORD)WD_OPERATION_FAILED, link.GetStatus());
    EXPECT_EQ((int)WD_OPERATION_FAILED, image.GetStatus());
    EXPECT_NE(LINK_READY, link.GetState());
    EXPECT_NE(LINK_RENUMERATING, link.GetState());
    // No write that releases the CPU may follow a failed piece; the device stays held until a
    // complete download.
    EXPECT_TRUE(LogLines({"value=0xE600", "data=00"}).empty());
    EXPECT_NE(std::string::npos, Sim("info serial=1").find("cpu=held"));

    // Open returns false here as well, although the download worked: the handle is given up and
    // the device has yet to return. Only the state tells this from a failure.
    EXPECT_FALSE(link.Open(device, &image));
    EXPECT_EQ(LINK_RENUMERATING, link.GetState());
    ASSERT_TRUE(link.Open(Returned(2), &image));
    EXPECT_EQ(LINK_READY, link.GetState());
}

TEST_F(Download, OpenDownloadsThenTheReturningDeviceIsReadyWithItsInterfaceSet)
{
    CScopeUsbLink link;
    WDU_DEVICE_HANDLE device = Take("serial=1;key=\\Device\\USBPDO-A");
    EXPECT_FALSE(link.Open(device, &image));
    EXPECT_EQ(LINK_RENUMERATING, link.GetState());
    // The old handle is dropped with the download; the returning device brings a new one.
    EXPECT_EQ(NULL, link.GetHandle());
    WDU_DEVICE_HANDLE back = Returned(2);
    ASSERT_TRUE(link.Open(back, &image));
    EXPECT_EQ(LINK_READY, link.GetState());
    // Exactly one line for both opens: the interface is set on the returning device and not before
    // the download.
    EXPECT_EQ(1u, LogLines({"setinterface 0,0 -> ok"}).size());
    char name[64];
    EXPECT_TRUE(link.GetProductName(name, sizeof(name)));
    EXPECT_STREQ("Corvane 417A Scope", name);
}

TEST_F(Download, AnotherDeviceArrivingWhileOneReEnumeratesIsDownloadedToo)
{
    Sim("add serial=1;key=\\Device\\USBPDO-A");
    Sim("add serial=2;key=\\Device\\USBPDO-B");
    registration.reset(new KitRegistration);
    ASSERT_TRUE(registration->WaitAttaches(2));
    WDU_DEVICE_HANDLE a = registration->events.attaches[0].handle;
    WDU_DEVICE_HANDLE b = registration->events.attaches[1].handle;
    CScopeUsbLink link;
    EXPECT_FALSE(link.Open(a, &image));
    EXPECT_EQ(LINK_RENUMERATING, link.GetState());
    // Uses the same link that still waits for A, so its state must not be taken as an answer about
    // B.
    EXPECT_FALSE(link.Open(b, &image));   // B has no RAMware: it is loaded, not taken as ready
    EXPECT_EQ(2u, LogLines({"cpu-run"}).size());
    // Two first arrivals plus two returns. The returns may come in either order, so each is opened
    // on a link of its own.
    ASSERT_TRUE(registration->WaitAttaches(4));
    for (size_t i = 2; i < 4; ++i) {
        CScopeUsbLink returned;
        EXPECT_TRUE(returned.Open(registration->events.attaches[i].handle, &image));
        EXPECT_EQ(LINK_READY, returned.GetState());
    }
}

TEST_F(Download, OpenFailsWhenTheDeviceCannotTellItsFirmware)
{
    CScopeUsbLink link;
    WDU_DEVICE_HANDLE device = Take("serial=1;ramware=S3.1.5");
    // The device already runs S3.1.5 and would need no download. With its answer failing each
    // time, Open must report the failure and not assume either case.
    Sim("fault serial=1;request=0x20;kind=fail;always=1");
    EXPECT_FALSE(link.Open(device, &image));
    EXPECT_EQ((DWORD)WD_OPERATION_FAILED, link.GetStatus());
    EXPECT_NE(LINK_READY, link.GetState());
}

namespace {

// What one collection gave: its duration, the links the collector kept, and how many of those were
// ready.
struct CollectorRun {
    double elapsedMs = 0;
    size_t links = 0;
    size_t ready = 0;
};

CollectorRun Collect(UINT expected, CRamwareImage& image, UINT perDeviceMs = 2000)
{
    CUsbDeviceWatcher watcher;
    watcher.AddMatch(0x09C0, 0x013B);
    CDeviceCollector collector(expected, &image, perDeviceMs);
    CollectorRun run;
    double start = NowMs();
    // Initialize returns only when the collector has finished waiting, so the time around it is
    // the length of the collection.
    EXPECT_TRUE(watcher.Initialize(&collector));
    run.elapsedMs = NowMs() - start;
    watcher.Uninitialize();
    run.links = collector.GetLinkCount();
    for (size_t i = 0; i < run.links; ++i)
        run.ready += collector.GetLink(i).GetState() == LINK_READY;
    return run;
}

}  // namespace

TEST_F(Download, TheCollectorEndsSoonAfterTheLastExpectedDeviceIsReady)
{
    Sim("add serial=1;delay=300");
    Sim("add serial=2;ramware=S3.1.5");
    // Waits far longer than any test runs: only the last device being ready ends the collection.
    const UINT kDaysMs = 1000000000;
    // The limit is more than 11 days per device, so a collector that waited it out could not pass.
    // Serial 1 needs a download, while serial 2 is ready on arrival.
    CollectorRun run = Collect(2, image, kDaysMs);
    EXPECT_EQ(2u, run.links);
    EXPECT_EQ(2u, run.ready);
    EXPECT_GE(run.elapsedMs, 400.0);    // the re-enumeration, then 100 ms
    std::vector<std::string> attaches = LogLines({"1 attach"});
    // Serial 1 attaches twice, before and after its download.
    ASSERT_EQ(2u, attaches.size());
}

TEST_F(Download, ADeviceWhoseDownloadFailsIsNotCollected)
{
    Sim("add serial=1");
    Sim("fault serial=1;request=0xA0;kind=fail;always=1");
    CollectorRun run = Collect(1, image);
    EXPECT_EQ(0u, run.ready);
    // The device does not become ready, so the collector waits out the default of 2000 ms for its
    // one expected device.
    EXPECT_GE(run.elapsedMs, 2000.0);
}
