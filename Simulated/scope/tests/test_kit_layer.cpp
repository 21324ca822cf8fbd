// The kit's registrations, handles and transfers over the simulated bus.
#include <atomic>
#include <thread>

#include "KitTestSupport.h"

namespace {

// With ramware given the device runs its firmware from the start and answers vendor requests.
const char* kDevice = "add serial=417001;ramware=S3.1.5";

class KitLayer : public ::testing::Test {
protected:
    // The simulated bus belongs to the process and outlives a test, so devices, faults and log
    // lines of the test before must go.
    void SetUp() override { Sim("reset"); }
};

}  // namespace

TEST_F(KitLayer, AttachArrivesOnAKitThreadWithNoFurtherCall)
{
    // Plugged in before anyone registers: the registration must also be told of devices already
    // present.
    Sim(kDevice);
    KitRegistration registration;
    ASSERT_EQ(WD_STATUS_SUCCESS, registration.status);
    ASSERT_TRUE(registration.WaitAttaches(1));
    // A callback run inside WDU_Init would carry this thread's id.
    EXPECT_NE(GetCurrentThreadId(), registration.events.attaches[0].threadId);
    EXPECT_EQ(0x013B, registration.events.attaches[0].productId);
}

TEST_F(KitLayer, MatchEntriesSelectByIdsAndTreatClassZeroAsAny)
{
    Sim(kDevice);
    KitRegistration otherProduct(Take, 0x0139);
    KitRegistration otherClass(Take, 0x013B, 0x03);
    // Registered last, so the two entries that must not match had the first chance at the device.
    KitRegistration anyClass(Take, 0x013B, 0);
    ASSERT_TRUE(anyClass.WaitAttaches(1));
    // An offer that must not come cannot be waited for; the pause gives a wrong one time to show
    // up.
    Sleep(300);
    EXPECT_EQ(0u, otherProduct.events.Attaches());
    EXPECT_EQ(0u, otherClass.events.Attaches());
}

TEST_F(KitLayer, ATakenDeviceIsOfferedToNoOtherRegistration)
{
    Sim(kDevice);
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    // The taker is still registered and holds the device while this one starts.
    KitRegistration second;
    Sleep(300);
    EXPECT_EQ(0u, second.events.Attaches());
}

TEST_F(KitLayer, ARefusedDeviceIsOfferedToTheNextRegistration)
{
    Sim(kDevice);
    KitRegistration refuser(Refuse);
    ASSERT_TRUE(refuser.WaitAttaches(1));
    // The refuser stays registered, so the offer moves on because of its answer and not because it
    // ended. Both handles name the same device, yet each offer has its own.
    KitRegistration second;
    ASSERT_TRUE(second.WaitAttaches(1));
    EXPECT_NE(refuser.events.LastHandle(), second.events.LastHandle());
}

TEST_F(KitLayer, EndingTheTakerReleasesItsDevicesToALaterRegistrationWithNewHandles)
{
    Sim(kDevice);
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    WDU_DEVICE_HANDLE first = taker.events.LastHandle();
    taker.End();
    BYTE info[64];
    // Only failure is required here, not a particular status: the device is still plugged in, but
    // the handle ended with its registration.
    EXPECT_NE((DWORD)WD_STATUS_SUCCESS, VendorIn(first, 0x20, info, 64));
    KitRegistration later;
    ASSERT_TRUE(later.WaitAttaches(1));
    EXPECT_NE(first, later.events.LastHandle());
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(later.events.LastHandle(), 0x20, info, 64));
}

TEST_F(KitLayer, PlugAndUnplugGiveAttachAndDetachToTheTakerOnly)
{
    // Registered before the taker, so each plug is offered here first and reaches the taker only
    // through the refusal.
    KitRegistration refuser(Refuse);
    KitRegistration taker;
    Sim(kDevice);
    ASSERT_TRUE(taker.WaitAttaches(1));
    WDU_DEVICE_HANDLE first = taker.events.LastHandle();
    Sim("unplug serial=417001");
    ASSERT_TRUE(taker.events.WaitFor([&] { return taker.events.detaches.size() == 1; }));
    EXPECT_EQ(first, taker.events.detaches[0]);
    Sim("plug serial=417001");
    ASSERT_TRUE(taker.WaitAttaches(2));
    EXPECT_NE(first, taker.events.LastHandle());
    Sleep(200);
    EXPECT_EQ(2u, refuser.events.Attaches());   // offered each time, first
    // A registration that refused the device never held it, so its unplug is no event for it.
    EXPECT_TRUE(refuser.events.detaches.empty());
}

TEST_F(KitLayer, AfterAnUnplugTheOldHandleFailsAtOnceAndAWaitingReadReturns)
{
    Sim(kDevice);
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    WDU_DEVICE_HANDLE device = taker.events.LastHandle();
    // Armed but never started: the read waits for samples that do not come.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 2));
    std::atomic<bool> unplugging{false};
    std::thread unplugger([&] {
        Sleep(200);
        // Set before the command, so a read that returns with the flag still clear cannot have
        // been ended by the unplug.
        unplugging = true;
        Sim("unplug serial=417001");
    });
    // Without a time-out (0) only the unplug can end these transfers: one that waited would hang.
    std::vector<BYTE> samples(6144);
    DWORD moved = 0;
    DWORD status = WDU_TransferBulk(device, 0x86, TRUE, 0, samples.data(), 6144, &moved, 0);
    EXPECT_TRUE(unplugging) << "the read ended before the unplug";
    unplugger.join();
    EXPECT_EQ((DWORD)WD_DEVICE_GONE, status);
    BYTE info[64];
    // The handle is already dead here, so both calls must fail at once; with time-out 0 nothing
    // else would end them.
    EXPECT_EQ((DWORD)WD_DEVICE_GONE, VendorIn(device, 0x20, info, 64, nullptr, 0));
    EXPECT_EQ((DWORD)WD_DEVICE_GONE, WDU_TransferBulk(device, 0x86, TRUE, 0, samples.data(), 6144, &moved, 0));
}

TEST_F(KitLayer, UninitWaitsForARunningCallbackAndNoneStartsAfterwards)
{
    Sim(kDevice);
    // A second device leaves one more offer pending while the first callback sleeps, which shows
    // whether WDU_Uninit lets it start.
    Sim("add serial=417002;ramware=S3.1.5");
    std::atomic<bool> inside{false};
    KitRegistration slow([&](WDU_DEVICE_HANDLE) {
        inside = true;
        Sleep(300);
        inside = false;
        return TRUE;
    });
    // End must fall into the callback's 300 ms sleep; called earlier, it would have nothing to
    // wait for.
    while (!inside)
        Sleep(1);
    slow.End();
    // inside is cleared at the end of the sleep, so false proves that End did not return in the
    // middle of the callback.
    EXPECT_FALSE(inside);
    // A fresh plug would bring a new offer if the registration were still alive.
    Sim("unplug serial=417001");
    Sim("plug serial=417001");
    Sleep(300);
    std::lock_guard<std::mutex> guard(slow.events.lock);
    EXPECT_EQ(0, slow.events.callbacksRunning);
    EXPECT_EQ(0, slow.events.callbacksAfterEnd);
    EXPECT_EQ(1u, slow.events.attaches.size());   // the second device's offer never started
}

TEST_F(KitLayer, UninitFromInsideACallbackReturns)
{
    Sim(kDevice);
    std::atomic<bool> returned{false};
    // The callback can run before the constructor has returned, when the test has not yet named
    // the handle; it spins until the address is published below.
    std::atomic<WDU_REGISTER_DEVICES_HANDLE*> own{nullptr};
    KitRegistration registration([&](WDU_DEVICE_HANDLE) {
        while (own == nullptr)
            Sleep(1);
        // This runs on the kit's callback thread, so a WDU_Uninit that waited for all running
        // callbacks would wait for itself.
        WDU_Uninit(*own);
        returned = true;
        return TRUE;
    });
    own = &registration.handle;
    registration.WaitAttaches(1);
    // The attach is recorded after the answer has returned, so once the wait succeeds the flag is
    // already set.
    EXPECT_TRUE(returned);
    // The callback has ended this registration already; a null handle keeps the destructor from
    // ending it twice.
    registration.handle = nullptr;
    // The device went back to the bus: a later registration gets it.
    KitRegistration later;
    EXPECT_TRUE(later.WaitAttaches(1));
}

TEST_F(KitLayer, TheSetupPacketReachesTheDeviceDecodedWithItsDataStage)
{
    Sim(kDevice);
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    WDU_DEVICE_HANDLE device = taker.events.LastHandle();
    Sim("clearlog");
    // Three little-endian words: 95, 1 and 0.
    const BYTE payload[6] = {0x5F, 0x00, 0x01, 0x00, 0x00, 0x00};
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x40, 0, 0, payload, 6));
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x23, 0x1234, 0x5678));
    EXPECT_EQ(1u, LogLines({"ctl OUT req=0x40 value=0x0000 index=0x0000 length=6 data=5f0001000000 -> ok"}).size());
    EXPECT_EQ(1u, LogLines({"ctl OUT req=0x23 value=0x1234 index=0x5678 length=0 -> ok"}).size());
    // A request without a data stage is logged without a data field, not with an empty one.
    EXPECT_TRUE(LogLines({"req=0x23", "data="}).empty());
}

TEST_F(KitLayer, AControlReadReportsTheTrueCountWhenTheDeviceSendsLess)
{
    Sim("add serial=417001;ramware=S3.1.5;product=Scope");
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    BYTE buffer[252] = {};
    DWORD moved = 0;
    // Standard request 6 reads a descriptor; 0x0302 asks for type 3, a string, with index 2, the
    // product, in language 0x0409. A reply shorter than the 252 bytes asked for is a success.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS,
              ControlRequest(taker.events.LastHandle(), 0x80, 6, 0x0302, 0x0409, buffer, 252, &moved));
    EXPECT_EQ(12u, moved);   // "Scope": 2 + 2 x 5 bytes
    EXPECT_EQ(12, buffer[0]);
    EXPECT_EQ('S', buffer[2]);
}

TEST_F(KitLayer, ADeviceThatNeverAnswersTimesOutNoSoonerThanTheTimeOut)
{
    Sim(kDevice);
    Sim("fault serial=417001;request=0x42;kind=hang;always=1");
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    BYTE status[2];
    double start = NowMs();
    EXPECT_EQ((DWORD)WD_TIME_OUT_EXPIRED, VendorIn(taker.events.LastHandle(), 0x42, status, 2, nullptr, 300));
    // One millisecond of slack under the 300 ms time-out.
    EXPECT_GE(NowMs() - start, 299.0);
}

TEST_F(KitLayer, AControlTransferCompletesWhileABulkReadWaits)
{
    Sim(kDevice);
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    WDU_DEVICE_HANDLE device = taker.events.LastHandle();
    std::atomic<bool> readDone{false};
    std::thread reader([&] {
        std::vector<BYTE> samples(512);
        DWORD moved = 0;
        // No acquisition was started, so this read has nothing to take and lasts its full 1500 ms.
        WDU_TransferBulk(device, 0x86, TRUE, 0, samples.data(), 512, &moved, 1500);
        readDone = true;
    });
    Sleep(100);
    BYTE info[64];
    DWORD moved = 0;
    // Sent about 100 ms into the read, with a time-out of 1000 ms. If it had to queue behind the
    // read, it would expire at about 1100 ms, before the read ends at 1500 ms.
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(device, 0x20, info, 64, &moved));
    EXPECT_EQ(64u, moved);
    EXPECT_FALSE(readDone);
    reader.join();
}

TEST_F(KitLayer, RegistryPropertiesAreWideTextAndATooSmallBufferGetsTheSize)
{
    // The doubled backslashes are C++ escapes; the command carries single ones.
    Sim("add serial=417001;description=Scope Device;manufacturer=Maker;key=\\Device\\USBPDO-7");
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    WDU_DEVICE_HANDLE device = taker.events.LastHandle();
    const struct {
        DWORD property;
        const wchar_t* text;
    } cases[] = {{0, L"Scope Device"}, {8, L"Maker"}, {11, L"\\Device\\USBPDO-7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        wchar_t buffer[64];
        DWORD size = sizeof(buffer);
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, WDU_GetDeviceRegistryProperty(device, buffer, &size, c.property));
        EXPECT_EQ(std::wstring(c.text), buffer);
        // Sizes count bytes and include the terminator: "Maker" needs (5 + 1) x 2 = 12.
        DWORD needed = (DWORD)((wcslen(c.text) + 1) * sizeof(wchar_t));
        EXPECT_EQ(needed, size);
        wchar_t small[4] = {L'x', L'x', L'x', L'x'};
        // Six bytes, too few for even the shortest text. The call must then report the full size
        // and leave the buffer alone, which the first and last x show.
        size = 3 * sizeof(wchar_t);
        EXPECT_EQ((DWORD)WD_BUFFER_TOO_SMALL, WDU_GetDeviceRegistryProperty(device, small, &size, c.property));
        EXPECT_EQ(needed, size);
        EXPECT_EQ(L'x', small[0]);
        EXPECT_EQ(L'x', small[3]);
    }
}

TEST_F(KitLayer, DeviceInfoDescribesThePipesOfTheActiveInterface)
{
    // The pipes appear in the order given here, so index 0 is OUT and index 1 is IN below.
    Sim("add serial=417001;pipes=out,in;packet=64");
    KitRegistration taker;
    ASSERT_TRUE(taker.WaitAttaches(1));
    WDU_DEVICE* info = nullptr;
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, WDU_GetDeviceInfo(taker.events.LastHandle(), &info));
    EXPECT_EQ(0x09C0, info->Descriptor.idVendor);
    EXPECT_EQ(0, info->Descriptor.iManufacturer);   // no RAMware: no strings
    ASSERT_EQ(2u, info->dwNumPipes);
    EXPECT_EQ((DWORD)WDU_DIR_OUT, info->pPipes[0].direction);
    EXPECT_EQ((DWORD)WDU_DIR_IN, info->pPipes[1].direction);
    EXPECT_EQ(64u, info->pPipes[1].dwMaximumPacketSize);
    EXPECT_EQ((DWORD)PIPE_TYPE_BULK, info->pPipes[1].type);
    // The description came from WDU_GetDeviceInfo and has to be handed back to the kit.
    WDU_PutDeviceInfo(info);
}
