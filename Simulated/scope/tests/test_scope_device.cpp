// The simulated scope acquisition device through raw kit calls, with its log as evidence.
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <thread>

#include "KitTestSupport.h"

namespace {

// Endpoint 6 with bit 7 set, which marks the IN direction in a USB endpoint address.
const WORD kInPipe = 0x86;

// Each test describes its device in Open, which plugs it in first and registers afterwards. The
// returned handle lives only as long as the registration held here, and an unplug or
// re-enumeration replaces it with the one in the next attach.
class ScopeDevice : public ::testing::Test {
protected:
    void SetUp() override { Sim("reset"); }

    // Adds a device with these fields and takes it.
    WDU_DEVICE_HANDLE Open(const std::string& fields)
    {
        // Later fields are simply appended; with an empty string the device has no RAMware and
        // waits for a download.
        Sim("add serial=417001;" + fields);
        // The new registration is built before the old one is destroyed. On a second Open in one
        // test the old one can therefore take the added device first; its end then releases the
        // device to the new one.
        registration.reset(new KitRegistration);
        EXPECT_TRUE(registration->WaitAttaches(1));
        return registration->events.LastHandle();
    }
    KitEvents& Events() { return registration->events; }

    std::unique_ptr<KitRegistration> registration;
};

// A RAM image: a jump-to-self, the version block and the string table.
std::vector<BYTE> RamImage(const char* maker, const char* product)
{
    // The table starts at 0x200, which leaves 0x100 bytes for the strings and their end mark.
    // "Maker" and "Scope Product" use 4 + 12 + 28 = 44 of them.
    std::vector<BYTE> ram(0x300, 0);
    ram[0] = 0x80;
    ram[1] = 0xFE;
    // The version is stored back to front: 5, 1, 3, 'S' is S3.1.5.
    const BYTE version[] = {'V', 'E', 'R', '.', 5, 1, 3, 'S', 0, 0, 0x17, 0x04};
    memcpy(&ram[SIMSCOPE_VERSION_BLOCK], version, sizeof(version));
    size_t at = SIMSCOPE_STRING_TABLE;
    // Descriptor 0: length 4, type 3 and the one language 0x0409, low byte first.
    const BYTE languages[] = {4, 3, 0x09, 0x04};
    memcpy(&ram[at], languages, 4);
    at += 4;
    for (const char* text : {maker, product}) {
        // Two header bytes and two for each character: "Maker" gives 12. The length must fit one
        // byte, so a text may have 126 characters at most.
        ram[at++] = (BYTE)(2 + 2 * strlen(text));
        ram[at++] = 3;
        for (const char* c = text; *c; ++c) {
            ram[at++] = (BYTE)*c;
            // A zero high byte turns an ASCII character into UTF-16LE; other characters would come
            // out wrong.
            ram[at++] = 0;
        }
    }
    // The vector began as zeros, so the byte after the last string already ends the table.
    return ram;
}

// hold is 1 to stop the CPU and 0 to let it run. Releasing it after a load makes the device read
// its RAM and re-enumerate, which ends the current handle.
DWORD CpuControl(WDU_DEVICE_HANDLE device, BYTE hold)
{
    return VendorOut(device, 0xA0, SIMSCOPE_CPUCS, 0, &hold, 1);
}

// The default piece is the largest that the device takes without logging a protocol error. A
// failed ASSERT leaves only this helper, so the caller goes on after it.
void WriteRam(WDU_DEVICE_HANDLE device, const std::vector<BYTE>& ram, size_t piece = 64)
{
    for (size_t at = 0; at < ram.size(); at += piece) {
        // The last piece is whatever remains: an image of 0x300 bytes makes 12 full pieces, one of
        // 100 bytes would make 64 and 36.
        WORD length = (WORD)std::min(piece, ram.size() - at);
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0xA0, (WORD)at, 0, &ram[at], length));
    }
}

std::string HexOf(const std::vector<BYTE>& bytes)
{
    // Two digits and the terminator that snprintf adds.
    char text[3];
    std::string hex;
    for (BYTE b : bytes) {
        snprintf(text, sizeof(text), "%02x", b);
        hex += text;
    }
    return hex;
}

std::wstring KeyName(WDU_DEVICE_HANDLE device)
{
    wchar_t name[128] = {};
    DWORD size = sizeof(name);
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, WDU_GetDeviceRegistryProperty(device, name, &size, 11));
    return name;
}

// Reads a string descriptor and keeps the low byte of each UTF-16 unit, which is enough for ASCII
// texts. Every failure, not only a stall, comes back as "<stall>".
std::string StringOf(WDU_DEVICE_HANDLE device, int index)
{
    BYTE buffer[252] = {};
    DWORD moved = 0;
    if (ControlRequest(device, 0x80, 6, (WORD)(0x0300 + index), 0x0409, buffer, 252, &moved) != WD_STATUS_SUCCESS)
        return "<stall>";
    std::string text;
    // Starts after the length and type bytes and follows the count received, not the length byte;
    // an odd last byte is dropped.
    for (DWORD i = 2; i + 1 < moved; i += 2)
        text += (char)buffer[i];
    return text;
}

// Settings, arm and (free-running) start.
void StartAcquisition(WDU_DEVICE_HANDLE device, WORD divider, bool freeRun = true)
{
    // The third word selects free running. The order matters: settings first, then index 2 of
    // request 0x41 arms, then index 0 starts. Without free running the device stays armed, and the
    // test sends index 0 itself as a trigger.
    const WORD settings[3] = {divider, 1, (WORD)freeRun};
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x40, 0, 0, settings, 6));
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 2));
    if (freeRun) {
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 0));
    }
}

// The size of samples sets the request, two bytes for each sample. The vector is not shortened
// after a short or failed read, so its tail then keeps the old values; moved gives the bytes that
// came.
DWORD ReadSamples(WDU_DEVICE_HANDLE device, std::vector<short>& samples, DWORD* moved = nullptr,
                  DWORD timeoutMs = 5000)
{
    DWORD transferred = 0;
    DWORD status = WDU_TransferBulk(device, kInPipe, TRUE, 0, samples.data(), (DWORD)(samples.size() * 2),
                                    &transferred, timeoutMs);
    if (moved != nullptr)
        *moved = transferred;
    return status;
}

// The block number every sample of a sequence block tells, or -1 when they disagree or an
// index is out of place.
int BlockOf(const std::vector<short>& samples)
{
    // Reads the first sample unchecked, so samples must not be empty. A sample carries only 6 bits
    // of its block number, so the result is 0 to 63 and wraps.
    unsigned block = SimScopeSampleBlock(samples[0]);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The index has only 8 bits in a sample, so it is compared modulo 256: sample 300 must
        // tell 44.
        if (SimScopeSampleBlock(samples[i]) != block || SimScopeSampleIndex(samples[i]) != (i & 0xFF))
            return -1;
    }
    return (int)block;
}

}  // namespace

TEST_F(ScopeDevice, WithoutRamwareItStallsAndARawDownloadBringsItBack)
{
    WDU_DEVICE_HANDLE device = Open("delay=300");
    BYTE info[64];
    EXPECT_EQ((DWORD)WD_USBD_STATUS_STALL_PID, VendorIn(device, 0x20, info, 64));
    EXPECT_EQ("<stall>", StringOf(device, 1));
    // Kept to show that the re-enumerated device still has the same key under its new handle.
    std::wstring key = KeyName(device);

    std::vector<BYTE> ram = RamImage("Maker", "Scope Product");
    // The CPU has to be held before the first RAM write; a write while it runs is logged as a
    // protocol error, and the end of this test requires that there is none.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, CpuControl(device, 1));
    WriteRam(device, ram);
    // Taken before the release, so the time to the second attach covers the whole delay of 300 ms.
    double released = NowMs();
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, CpuControl(device, 0));
    ASSERT_TRUE(registration->WaitAttaches(2));
    WDU_DEVICE_HANDLE renewed = Events().LastHandle();
    EXPECT_NE(device, renewed);
    EXPECT_GE(Events().attaches[1].atMs - released, 299.0);
    // The descriptor names a maker string only because the downloaded image brought a string
    // table.
    EXPECT_EQ(1, Events().attaches[1].iManufacturer);
    EXPECT_EQ(1u, Events().detaches.size());
    EXPECT_EQ(key, KeyName(renewed));

    DWORD moved = 0;
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(renewed, 0x20, info, 64, &moved));
    EXPECT_EQ(64u, moved);
    const BYTE version[4] = {5, 1, 3, 'S'};
    EXPECT_EQ(0, memcmp(info, version, 4));
    EXPECT_EQ("Maker", StringOf(renewed, 1));
    EXPECT_EQ("Scope Product", StringOf(renewed, 2));
    EXPECT_EQ(HexOf(ram), Sim("ram serial=417001;address=0;length=" + std::to_string(ram.size())));
    EXPECT_TRUE(LogLines({"protocol-error"}).empty());
}

TEST_F(ScopeDevice, LoadProtocolErrorsAreLogged)
{
    WDU_DEVICE_HANDLE device = Open("");
    std::vector<BYTE> piece(65, 0x11);
    // The transfer itself succeeds; only the log tells that the CPU was not held.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0xA0, 0x0400, 0, piece.data(), 16));
    EXPECT_EQ(1u, LogLines({"protocol-error", "while the CPU runs"}).size());
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, CpuControl(device, 1));
    // One byte over the limit of 64, again accepted by the transfer and reported in the log alone.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0xA0, 0x0400, 0, piece.data(), 65));
    EXPECT_EQ(1u, LogLines({"protocol-error", "65 bytes, over 64"}).size());
}

TEST_F(ScopeDevice, AStalledRequestLeavesTheDevicesErrorRecord)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;deviceid=0x2A");
    Sim("fault serial=417001;request=0x40;kind=stall;error=7");
    const WORD settings[3] = {95, 1, 1};
    EXPECT_EQ(0xC0000004u, VendorOut(device, 0x40, 0, 0, settings, 6));
    BYTE record[8] = {};
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(device, 0x22, record, 8));
    // The record holds little-endian words: the error code at byte 0 and the device id at byte 2.
    // Byte 4 is the request that failed.
    EXPECT_EQ(7, record[0] | record[1] << 8);
    EXPECT_EQ(0x2A, record[2] | record[3] << 8);
    EXPECT_EQ(0x40, record[4]);
    EXPECT_EQ(1u, LogLines({"req=0x40", "-> stall (fault)"}).size());
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x40, 0, 0, settings, 6));   // once only
}

TEST_F(ScopeDevice, SamplesComeAtTheSampleRateInConsecutiveBlocks)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5");
    // The rate goes with divider + 1: 96 gives 1000 kHz and 960 a tenth of that.
    StartAcquisition(device, 959);   // 100 kHz
    std::vector<short> samples(3072);
    double start = NowMs();
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
    // The acquisition began shortly before start was taken; the bound of 30.0 leaves 0.72 ms for
    // that.
    EXPECT_GE(NowMs() - start, 30.0);   // 30.72 ms of signal
    int first = BlockOf(samples);
    ASSERT_GE(first, 0);
    for (int next = 1; next <= 3; ++next) {
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 2));   // re-arm: a fresh block
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
        // The masking follows the wrap of the 6-bit block number: after a first block 62, the
        // third re-arm gives 65 & 63 = 1.
        EXPECT_EQ((first + next) & 0x3F, BlockOf(samples));
    }
}

TEST_F(ScopeDevice, WithoutPacingTenSecondsOfSignalComeAtOnce)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pacing=0;buffer=2000000");
    // 1000000 samples at 100 kHz are ten seconds of signal, and at two bytes each they just fill
    // the buffer of 2000000 bytes.
    StartAcquisition(device, 959);
    std::vector<short> samples(1000000);
    DWORD moved = 0;
    // The shortest time-out there is: paced, this read would wait ten seconds for its samples and
    // time out; unpaced, they are all there and the time-out never comes into play.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples, &moved, 1));
    EXPECT_EQ(2000000u, moved);
    EXPECT_GE(BlockOf(samples), 0);
}

TEST_F(ScopeDevice, EachTriggerStartsOneBlockThatOneReadTakes)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pacing=0;buffer=4096");
    // Armed without free running, so samples come only after a trigger.
    StartAcquisition(device, 95, false);
    std::vector<short> samples(1024);
    EXPECT_EQ((DWORD)WD_TIME_OUT_EXPIRED, ReadSamples(device, samples, nullptr, 100));   // armed, no trigger
    for (int trigger = 1; trigger <= 2; ++trigger) {
        // Index 0, which starts a free-running acquisition, is one trigger here.
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 0));
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
        // Blocks count from 1 after arming, so the n-th trigger gives block n: nothing was
        // produced before the first one.
        EXPECT_EQ(SimScopeSequenceSample(trigger, 0), samples[0]);
        // The buffer holds room for more, but the block was that one transfer.
        EXPECT_EQ((DWORD)WD_TIME_OUT_EXPIRED, ReadSamples(device, samples, nullptr, 100)) << trigger;
    }
    // The log confirms one block for each trigger; the reads that timed out started none.
    EXPECT_EQ(2u, LogLines({"req=0x41", "trigger block="}).size());
}

TEST_F(ScopeDevice, StreamingLosesAndCountsWhatOverflowsItsFifoWhileNoReadIsPosted)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;streaming=1;buffer=8192");
    StartAcquisition(device, 95);   // 1000 kHz: the 4096-sample FIFO overflows within 5 ms
    std::vector<short> samples(1024);
    // The first read empties the FIFO once, so the loss counted below comes from the pause.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
    Sleep(50);   // the host stops reading: at least 50000 samples come, 4096 fit
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
    std::string info = Sim("info serial=417001");
    size_t at = info.find("lost=");
    ASSERT_NE(std::string::npos, at) << info;
    // 50000 samples come in 50 ms; 4096 may wait in the FIFO and 1024 may go into a read, so at
    // least 44880 are lost.
    EXPECT_GE(strtoull(info.c_str() + at + 5, nullptr, 10), 50000ull - 4096 - 1024) << info;
    EXPECT_NE(std::string::npos, info.find(" overflows=1 ")) << info;   // one read found samples lost
    at = info.find(" gap=");
    ASSERT_NE(std::string::npos, at) << info;
    EXPECT_GE(atof(info.c_str() + at + 5), 50.0) << info;   // no read was posted while the host slept
}

TEST_F(ScopeDevice, AStreamingReadWaitingForItsSamplesTakesThemAsTheyComeAndLosesNone)
{
    // A host controller empties the FIFO into a posted read, so a read eight FIFOs long, posted
    // before the samples come, gets all of them however late its thread wakes.
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;streaming=1;buffer=8192");
    // The steps of StartAcquisition are written out because the read has to be posted between arm
    // and start.
    const WORD settings[3] = {95, 1, 1};   // 1000 kHz: the 4096-sample FIFO fills in 4 ms
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x40, 0, 0, settings, 6));
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 2));
    std::vector<short> samples(8 * 4096);
    // A plain variable is enough: the reader thread writes it, and it is read only after the join.
    DWORD status = 0;
    std::thread reader([&] { status = ReadSamples(device, samples); });
    Sleep(100);   // the read is waiting before the acquisition starts
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 0));
    reader.join();
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, status);
    // One block number and unbroken indexes over all 32768 samples show that none is missing
    // inside the read.
    EXPECT_GE(BlockOf(samples), 0);
    std::string info = Sim("info serial=417001");
    EXPECT_NE(std::string::npos, info.find("lost=0 ")) << info;
}

TEST_F(ScopeDevice, FpgaBlocksSetTheLoadedFlagUnlessToldToFail)
{
    for (int fails = 0; fails <= 1; ++fails) {
        SCOPED_TRACE(fails);
        // The second round needs a fresh device with the same serial and other fields.
        Sim("reset");
        WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;fpgafails=" + std::to_string(fails));
        std::vector<BYTE> block(4096, 0x5A);
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x21, 0, 0, block.data(), 4096));
        // The value numbers the pieces from 0, and the last one may be short.
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x21, 1, 0, block.data(), 100));
        BYTE info[64];
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(device, 0x20, info, 64));
        // Bit 2 of byte 8 is the flag for a loaded FPGA. The byte count at 16 grows in both
        // rounds, 4096 + 100 = 4196, so only the flag tells success from failure.
        EXPECT_EQ(fails ? 0 : 4, info[8] & 4);
        EXPECT_EQ(4196, info[16] | info[17] << 8);
    }
}

TEST_F(ScopeDevice, TheOutPipeIsListedFirstAndItsDataLogged)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pipes=out,in");
    BYTE data[4] = {1, 2, 3, 4};
    DWORD moved = 0;
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, WDU_TransferBulk(device, 0x02, FALSE, 0, data, 4, &moved, 1000));
    EXPECT_EQ(4u, moved);
    EXPECT_EQ(1u, LogLines({"bulk OUT pipe=0x02 length=4 data=01020304 -> ok"}).size());
}

TEST_F(ScopeDevice, ADeviceWithoutAnInPipeRefusesBulkReads)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pipes=none");
    std::vector<short> samples(256);
    // The status says that the pipe is missing, so a caller can tell this from a device that
    // merely sends nothing.
    EXPECT_EQ((DWORD)WD_PIPE_NOT_FOUND, ReadSamples(device, samples));
}

// --- Injected faults, each shown once through raw calls --------------------------------------

TEST_F(ScopeDevice, FaultFailOnceThenAlways)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5");
    BYTE info[64];
    Sim("fault serial=417001;request=0x20;kind=fail");
    EXPECT_EQ((DWORD)WD_OPERATION_FAILED, VendorIn(device, 0x20, info, 64));
    // A fault without count or always applies once and is then used up.
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(device, 0x20, info, 64));
    Sim("fault serial=417001;request=0x20;kind=fail;always=1");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((DWORD)WD_OPERATION_FAILED, VendorIn(device, 0x20, info, 64));
    // One from the single fault and three from the lasting one; the success between them is not
    // marked.
    EXPECT_EQ(4u, LogLines({"req=0x20", "-> fail (fault)"}).size());
}

TEST_F(ScopeDevice, FaultHangingBulkReadWaitsOutItsTimeOut)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pacing=0");
    // Unpaced samples are ready at once, so only the fault can explain a time-out.
    StartAcquisition(device, 95);
    Sim("fault serial=417001;request=bulk;kind=hang");
    std::vector<short> samples(256);
    double start = NowMs();
    EXPECT_EQ((DWORD)WD_TIME_OUT_EXPIRED, ReadSamples(device, samples, nullptr, 250));
    EXPECT_GE(NowMs() - start, 249.0);
    EXPECT_EQ(1u, LogLines({"bulk IN", "-> timeout (fault)"}).size());
}

TEST_F(ScopeDevice, FaultShortBulkTransferSucceedsWithFewerBytes)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pacing=0");
    StartAcquisition(device, 95);
    Sim("fault serial=417001;request=bulk;kind=short;bytes=2");
    std::vector<short> samples(512);
    DWORD moved = 0;
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples, &moved));
    // 512 samples are 1024 bytes, less the two that the fault holds back. The status is still
    // success, so only the count shows the loss.
    EXPECT_EQ(1022u, moved);
    EXPECT_EQ(1u, LogLines({"bulk IN", "-> ok sent=1022 (fault)"}).size());
}

TEST_F(ScopeDevice, FaultUnplugAfterATimeAndPlugBackWithTheRamLost)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5");
    // Taken before the command, because after= counts from the command on.
    double start = NowMs();
    Sim("unplug serial=417001;after=200");
    ASSERT_TRUE(Events().WaitFor([&] { return Events().detaches.size() == 1; }));
    EXPECT_GE(NowMs() - start, 199.0);
    EXPECT_EQ(device, Events().detaches[0]);
    Sim("plug serial=417001");
    ASSERT_TRUE(registration->WaitAttaches(2));
    // The RAM is empty after the plug, so the device comes back without strings and stalls the
    // vendor request below.
    EXPECT_EQ(0, Events().attaches[1].iManufacturer);
    BYTE info[64];
    EXPECT_EQ((DWORD)WD_USBD_STATUS_STALL_PID, VendorIn(Events().LastHandle(), 0x20, info, 64));
    EXPECT_EQ(1u, LogLines({"detach unplugged after its time"}).size());
}

// A script of several unplugs: replugged=1 takes the device plugged again since the command.
TEST_F(ScopeDevice, FaultUnplugAfterATimeTakesAReplugWhenAsked)
{
    Open("ramware=S3.1.5");
    // The delayed unplug is scheduled first; the plain unplug and plug then pass within its 200
    // ms. Without replugged=1 it would skip the renewed device.
    Sim("unplug serial=417001;after=200;replugged=1");
    Sim("unplug serial=417001");
    Sim("plug serial=417001");
    ASSERT_TRUE(registration->WaitAttaches(2));
    ASSERT_TRUE(Events().WaitFor([&] { return Events().detaches.size() == 2; }));
    // The second detach carries the handle of the second attach, so it was the plugged-again
    // device that went.
    EXPECT_EQ(Events().LastHandle(), Events().detaches[1]);
    EXPECT_EQ(1u, LogLines({"detach unplugged after its time"}).size());
}

TEST_F(ScopeDevice, FaultUnplugAfterSomeBulkBytes)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pacing=0");
    StartAcquisition(device, 95);
    // Two reads of 1024 samples take exactly these 4096 bytes; the third finds the device gone.
    Sim("unplug serial=417001;afterbytes=4096");
    std::vector<short> samples(1024);
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
    EXPECT_EQ((DWORD)WD_DEVICE_GONE, ReadSamples(device, samples));
    EXPECT_EQ(1u, LogLines({"detach unplugged after its bulk bytes"}).size());
}

TEST_F(ScopeDevice, FaultTheNthFirmwarePieceFails)
{
    WDU_DEVICE_HANDLE device = Open("");
    // Each 0xA0 request counts, the CPU hold included, so the third match is the second RAM piece.
    Sim("fault serial=417001;request=0xA0;kind=fail;nth=3");
    std::vector<BYTE> piece(64, 0);
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, CpuControl(device, 1));                              // 1st
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0xA0, 0, 0, piece.data(), 64));     // 2nd
    EXPECT_EQ((DWORD)WD_OPERATION_FAILED, VendorOut(device, 0xA0, 64, 0, piece.data(), 64));  // 3rd
    // The fault is used up, so the same piece goes through when it is sent again.
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0xA0, 64, 0, piece.data(), 64));
    EXPECT_EQ(1u, LogLines({"req=0xA0 value=0x0040", "-> fail (fault)"}).size());
}

TEST_F(ScopeDevice, FaultCutRepliesSendFewerBytesThanTheyAnnounce)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;product=Scope Product");
    Sim("fault serial=417001;request=0x20;kind=cut;bytes=40");
    // The request field covers standard requests too: 6 is the descriptor read.
    Sim("fault serial=417001;request=6;kind=cut;bytes=4");
    BYTE buffer[252] = {};
    DWORD moved = 0;
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(device, 0x20, buffer, 64, &moved));
    EXPECT_EQ(40u, moved);
    EXPECT_EQ((DWORD)WD_STATUS_SUCCESS, ControlRequest(device, 0x80, 6, 0x0302, 0x0409, buffer, 252, &moved));
    EXPECT_EQ(4u, moved);
    // The length byte still announces 2 + 2 x 13 = 28 bytes although only 4 came, so a reader has
    // to go by the count moved.
    EXPECT_EQ(28, buffer[0]);   // bLength of "Scope Product"
    EXPECT_EQ(2u, LogLines({"(fault)"}).size());
}

TEST_F(ScopeDevice, FaultRawFirmwareInformationFields)
{
    // The fields contradict each other, a zero clock and a minimum above the maximum; the device
    // reports them as they are given.
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;clock=0;mindiv=1000;maxdiv=95;buffer=8192");
    BYTE info[64];
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorIn(device, 0x20, info, 64));
    // The information holds little-endian words: buffer bytes at 32, clock at 36, smallest divider
    // at 38 and largest at 40.
    EXPECT_EQ(0, info[36] | info[37] << 8);
    EXPECT_EQ(1000, info[38] | info[39] << 8);
    EXPECT_EQ(95, info[40] | info[41] << 8);
    EXPECT_EQ(8192, info[32] | info[33] << 8);
    EXPECT_EQ(417001u, *(DWORD*)(info + 4));
}

TEST_F(ScopeDevice, FaultASampleOutsideFourteenBits)
{
    WDU_DEVICE_HANDLE device = Open("ramware=S3.1.5;pacing=0");
    StartAcquisition(device, 95);
    Sim("fault serial=417001;request=bulk;kind=badsample;index=5");
    std::vector<short> samples(512);
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, ReadSamples(device, samples));
    EXPECT_EQ(0x7FFF, samples[5]);
    // The sample before the bad one still lies in the 14-bit range of -8192 to 8191, so the fault
    // hit the chosen index alone.
    EXPECT_GE(samples[4], -8192);
    EXPECT_LE(samples[4], 8191);
}

TEST_F(ScopeDevice, FaultAPowerStateEventReachesTheTaker)
{
    Open("ramware=S3.1.5");
    Sim("power serial=417001;state=4");
    // The event arrives on a kit thread, so the test has to wait for it before it reads the state.
    ASSERT_TRUE(Events().WaitFor([&] { return Events().powerStates.size() == 1; }));
    EXPECT_EQ(4u, Events().powerStates[0]);
    EXPECT_EQ(1u, LogLines({"power state=4"}).size());
}
