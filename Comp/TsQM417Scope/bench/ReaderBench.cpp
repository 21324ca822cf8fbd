// Reader benchmark on the simulated scope device at its top rate (divider 95 of a 48000 kHz
// clock: 1000 kHz, 2 MB/s). Not a test: it prints figures.
//
//   qm417_reader_bench [blocks]      (default 2000 blocks of 3072 samples, about 6 s)
//
// Run 1: an acquisition reader streams the blocks into a ring that holds the whole run, with the
// device in its streaming mode (a reader that falls behind loses samples in the device's FIFO),
// and every sample is checked afterwards. Run 2: the same with the device's pacing off, for the
// headroom. Run 3: a sweep reader, one block per resume, resumed as soon as a block is marked.
// Run 4: the driver's exports, as the scope monitor reads (ExportsBench.cpp).
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "AcquisitionReader.h"
#include "BufferRing.h"
#include "ExportsBench.h"
#include "ScopeProtocol.h"
#include "SimScopeControl.h"
#include "Stopwatch.h"

namespace {

const DWORD kBlock = 3072;
const double kTopRateBytesPerSecond = 2.0e6;
WDU_DEVICE_HANDLE g_device = NULL;

BOOL KITAPI TakeDevice(WDU_DEVICE_HANDLE device, WDU_DEVICE*, PVOID)
{
    g_device = device;
    return TRUE;
}

bool Vendor(BYTE request, WORD index, const void* data = NULL, WORD size = 0)
{
    BYTE setup[8] = {0x40, request, 0, 0, LOBYTE(index), HIBYTE(index), LOBYTE(size), HIBYTE(size)};
    DWORD moved = 0;
    return WDU_TransferDefaultPipe(g_device, FALSE, 0, (PVOID)data, size, &moved, setup, 1000) == 0;
}

void StartDevice(WORD divider)
{
    const WORD settings[3] = {divider, 1, 1};
    Vendor(VR_SETTINGS, 0, settings, 6);
    Vendor(VR_ACQUISITION, ACQ_ARM);
    Vendor(VR_ACQUISITION, ACQ_START);
}

double ThreadSeconds(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    GetThreadTimes(thread, &created, &exited, &kernel, &user);
    ULARGE_INTEGER k = {{kernel.dwLowDateTime, kernel.dwHighDateTime}};
    ULARGE_INTEGER u = {{user.dwLowDateTime, user.dwHighDateTime}};
    return (k.QuadPart + u.QuadPart) / 1.0e7;
}

// A figure of the simulated device's info, 0 when it has none.
double SimFigure(const char* key)
{
    std::string info = SimScope("info serial=1");
    size_t at = info.find(std::string(" ") + key + "=");
    return at == std::string::npos ? 0 : atof(info.c_str() + at + strlen(key) + 2);
}

struct StreamResult {
    double seconds = 0;
    double cpu = 0;
    unsigned long long samples = 0;
    unsigned badBlocks = 0;
    unsigned long long lost = 0;
    unsigned long long overflows = 0;   // reads that found samples lost in the device's FIFO
    double longestGapMs = 0;            // the longest time with no read posted
};

StreamResult Stream(unsigned blocks, bool pacing)
{
    SimScope(std::string("set serial=1;streaming=1;buffer=16384;pacing=") + (pacing ? "1" : "0"));
    CShortBufferRing ring;
    ring.Build(blocks + 256, kBlock);   // room for what arrives before the pause
    CAcquisitionReader reader;
    reader.Attach(g_device, CAcquisitionReader::DIRECTION_IN);
    reader.StartThread(THREAD_PRIORITY_HIGHEST);
    reader.SetRing(ring.GetDescriptors(), NULL);
    reader.SetTransferSize(kBlock);
    const double lostBefore = SimFigure("lost"), overflowsBefore = SimFigure("overflows");
    reader.Resume();   // waiting for data before the device starts
    StartDevice(95);
    CStopwatch clock;
    const unsigned long long wanted = (unsigned long long)blocks * kBlock;
    while (reader.PeekSampleCount() < wanted)
        Sleep(1);
    StreamResult result;
    result.seconds = clock.ElapsedSeconds();
    reader.Pause();
    result.cpu = ThreadSeconds(reader.Thread().GetHandle());
    result.samples = reader.GetSampleCount();
    result.lost = (unsigned long long)(SimFigure("lost") - lostBefore);
    result.overflows = (unsigned long long)(SimFigure("overflows") - overflowsBefore);
    result.longestGapMs = SimFigure("gap");
    Vendor(VR_ACQUISITION, ACQ_STOP);
    reader.Detach();
    // A block is whole when each sample follows the one before it in the stream.
    const short* samples = ring.GetSamples();
    for (size_t k = 1; k < (size_t)blocks * kBlock; ++k) {
        unsigned index = SimScopeSampleIndex(samples[k]), before = SimScopeSampleIndex(samples[k - 1]);
        unsigned block = SimScopeSampleBlock(samples[k]), blockBefore = SimScopeSampleBlock(samples[k - 1]);
        bool next = index == ((before + 1) & 0xFF) && (block == blockBefore || (index == 0 && block == ((blockBefore + 1) & 0x3F)));
        if (!next) {
            ++result.badBlocks;
            k += kBlock - k % kBlock;   // counted once per block
        }
    }
    return result;
}

double SweepBlocksPerSecond(WORD divider, double seconds)
{
    SimScope("set serial=1;streaming=0;pacing=1;buffer=16384");
    CShortBufferRing block;
    block.Build(1, kBlock);
    CSweepReader reader;
    reader.Attach(g_device, CAcquisitionReader::DIRECTION_IN);
    reader.StartThread(THREAD_PRIORITY_HIGHEST);
    reader.SetRing(block.GetDescriptors(), NULL);
    reader.SetTransferSize(kBlock);
    StartDevice(divider);
    CStopwatch clock;
    unsigned blocks = 0;
    reader.Resume();
    while (clock.ElapsedSeconds() < seconds) {
        if (!reader.IsBlockReady()) {
            Sleep(0);
            continue;
        }
        ++blocks;
        reader.Pause();
        Vendor(VR_ACQUISITION, ACQ_ARM);   // a fresh block, as the device object re-arms
        reader.Resume();
    }
    double elapsed = clock.ElapsedSeconds();
    Vendor(VR_ACQUISITION, ACQ_STOP);
    reader.Detach();
    return blocks / elapsed;
}

}  // namespace

int main(int argc, char** argv)
{
    unsigned blocks = argc > 1 ? (unsigned)atoi(argv[1]) : 2000;
    bool ok = false;
    SimScope("reset", &ok);
    if (!ok) {
        printf("the simulated TsUsbKit.dll is not loaded\n");
        return 1;
    }
    SimScope("add serial=1;ramware=S3.1.5");
    WDU_MATCH_TABLE match = {0x09C0, 0x013B};
    WDU_EVENT_TABLE events = {TakeDevice, NULL, NULL, NULL};
    WDU_REGISTER_DEVICES_HANDLE registration = NULL;
    WDU_Init(&registration, &match, 1, &events, WD_ACKNOWLEDGE);
    for (int i = 0; i < 500 && g_device == NULL; ++i)
        Sleep(10);
    if (g_device == NULL) {
        printf("no device attached\n");
        return 1;
    }

    StreamResult top = Stream(blocks, true);
    double mbps = top.samples * 2 / top.seconds / 1e6;
    printf("top rate 1000 kHz: %u blocks, %llu samples in %.3f s: %.3f MB/s\n", blocks, top.samples, top.seconds, mbps);
    fflush(stdout);
    printf("  reader thread CPU: %.3f s = %.1f %% of one core\n", top.cpu, 100.0 * top.cpu / top.seconds);
    fflush(stdout);
    printf("  blocks lost: %llu (torn blocks %u, device FIFO overflow %llu samples)\n",
           top.badBlocks + (top.lost + kBlock - 1) / kBlock, top.badBlocks, top.lost);
    printf("  longest gap between two reads: %.1f ms (the FIFO holds %.1f ms); FIFO overflows: %llu of %u blocks\n",
           top.longestGapMs, 16384 / kTopRateBytesPerSecond * 1000, top.overflows, blocks);

    StreamResult unpaced = Stream(blocks, false);
    double freeRate = unpaced.samples * 2 / unpaced.seconds;
    printf("pacing off: %.3f MB/s, headroom factor %.1f\n", freeRate / 1e6, freeRate / kTopRateBytesPerSecond);
    fflush(stdout);

    printf("sweep reader, one block per resume: %.1f blocks/s at 1000 kHz, %.1f blocks/s at 100 kHz\n",
           SweepBlocksPerSecond(95, 2.0), SweepBlocksPerSecond(959, 2.0));
    WDU_Uninit(registration);   // the exports' run opens the device itself
    RunExportsBench(blocks);
    return 0;
}
