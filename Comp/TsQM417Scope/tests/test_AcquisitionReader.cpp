// The worker thread, the acquisition reader and the sweep reader, on the simulated device.
#include <atomic>
#include <future>
#include <memory>
#include <random>
#include <thread>

#include "AcquisitionReader.h"
#include "TransportTestSupport.h"
#include "RunUnique.h"

namespace {

// One-descriptor or longer rings over their own samples.
struct TestRing {
    // Links the descriptors into a closed ring over one sample array; a single descriptor is its
    // own neighbour on both sides. Counts of 100, 200 and 300 start at samples 0, 100 and 300. The
    // descriptors hold raw pointers into both vectors, so neither may be resized afterwards.
    explicit TestRing(std::vector<DWORD> counts)
    {
        size_t total = 0;
        for (DWORD c : counts)
            total += c;
        // Both vectors get their final size before any address is taken, as a later reallocation
        // would leave the pointers dangling.
        samples.assign(total, 0);
        descriptors.resize(counts.size());
        size_t at = 0;
        for (size_t i = 0; i < counts.size(); ++i) {
            descriptors[i] = ShortBufferDescriptor{counts[i], 0, samples.data() + at, NULL,
                                                   &descriptors[(i + 1) % counts.size()],
                                                   &descriptors[(i + counts.size() - 1) % counts.size()]};
            at += counts[i];
        }
    }
    ShortBufferDescriptor* Ring() { return descriptors.data(); }
    std::vector<short> samples;
    std::vector<ShortBufferDescriptor> descriptors;
};

// Gives each test a reset simulator and drives the readers directly on a device handle, sending
// the vendor requests itself. The usual order is Take, Acquire, StartReader and then Resume, since
// the thread starts paused. Readers are locals of the test body and so are destroyed before the
// registration that supplied their handle.
class Reader : public ::testing::Test {
protected:
    void SetUp() override { Sim("reset"); }
    WDU_DEVICE_HANDLE Take(const std::string& fields)
    {
        Sim("add serial=1;" + fields);
        registration.reset(new KitRegistration);
        EXPECT_TRUE(registration->WaitAttaches(1));
        return registration->events.LastHandle();
    }
    // Settings, arm and, free-running, start.
    void Acquire(WDU_DEVICE_HANDLE device, bool freeRun = true)
    {
        // Divider 95, 1024-sample sweeps and the free-running switch, sent as three WORDs, hence
        // the length of 6 bytes.
        const WORD settings[3] = {95, 1, (WORD)freeRun};
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x40, 0, 0, settings, 6));
        ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 2));
        if (freeRun) {
            ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 0));
        }
    }
    // Attaches the reader to the IN pipe, starts its thread and gives it the ring.
    void StartReader(CAcquisitionReader& reader, WDU_DEVICE_HANDLE device, TestRing& ring, DWORD transfer)
    {
        // Attaching comes first because SetTransferSize fails on a reader without a pipe. The ring
        // and transfer size are set while the new thread is still paused, so no read can begin
        // with half of the setup.
        ASSERT_TRUE(reader.Attach(device, 1));
        ASSERT_TRUE(reader.StartThread(THREAD_PRIORITY_HIGHEST));
        reader.SetRing(ring.Ring(), NULL);
        ASSERT_TRUE(reader.SetTransferSize(transfer));
    }
    // Waits until the reader is paused by itself.
    bool WaitPaused(CAcquisitionReader& reader, int ms = 5000)
    {
        // Polls every 5 ms and gives up after about ms milliseconds, so a reader that does not
        // pause fails the test instead of hanging it.
        for (int waited = 0; waited < ms; waited += 5) {
            if (reader.Thread().GetPauseState() == CWorkerThread::PAUSED)
                return true;
            Sleep(5);
        }
        return false;
    }

    // Holds the registration whose handle the test uses; a further Take replaces it.
    std::unique_ptr<KitRegistration> registration;
};

}  // namespace

TEST_F(Reader, TransferSizesAreWholePackets)
{
    const struct {
        DWORD packet;
        DWORD asked;
        DWORD result;
    } cases[] = {{512, 3072, 3072}, {512, 3000, 2816}, {512, 100, 256}, {64, 100, 96}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        Sim("reset");
        CAcquisitionReader reader;
        ASSERT_TRUE(reader.Attach(Take("ramware=S3.1.5;packet=" + std::to_string(c.packet)), 1));
        EXPECT_TRUE(reader.SetTransferSize(c.asked));
        EXPECT_EQ(c.result, reader.GetTransferSize());
    }
    CAcquisitionReader unattached;
    // Without a pipe there is no packet size to round to, so the call fails and the size stays 0.
    EXPECT_FALSE(unattached.SetTransferSize(3072));
    EXPECT_EQ(0u, unattached.GetTransferSize());
}

TEST(RingPositions, AdvanceAcrossDescriptors)
{
    TestRing one({1024});
    RingPosition position;
    position.Set(one.Ring(), 0);
    // Advancing by the whole length returns to the start of the same descriptor rather than
    // resting one past its end.
    position.Advance(1024);
    EXPECT_EQ(one.Ring(), position.descriptor);
    EXPECT_EQ(0u, position.position);

    TestRing three({100, 200, 300});
    const struct {
        DWORD advance;
        int descriptor;
        DWORD position;
    } cases[] = {{0, 0, 0}, {99, 0, 99}, {100, 1, 0}, {250, 1, 150}, {300, 2, 0}, {599, 2, 299}, {600, 0, 0}, {650, 0, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advance);
        RingPosition stepped, direct;
        stepped.Set(three.Ring(), 0);
        stepped.Advance(c.advance);
        // Set with an offset must land where Set to 0 followed by Advance does.
        direct.Set(three.Ring(), c.advance);
        EXPECT_EQ(&three.descriptors[c.descriptor], stepped.descriptor);
        EXPECT_EQ(c.position, stepped.position);
        EXPECT_EQ(stepped.descriptor, direct.descriptor);
        EXPECT_EQ(stepped.position, direct.position);
    }
}

TEST_F(Reader, AttachPicksThePipeOfTheDirection)
{
    // The OUT pipe is listed first, so simply taking the first pipe would fail the IN case. Bit 7
    // of an endpoint address marks IN, as in 0x86.
    WDU_DEVICE_HANDLE device = Take("ramware=S3.1.5;pipes=out,in");
    CAcquisitionReader in, out;
    ASSERT_TRUE(in.Attach(device, 1));
    EXPECT_EQ(0x86u, in.GetPipe());
    ASSERT_TRUE(out.Attach(device, 0));
    EXPECT_EQ(0x02u, out.GetPipe());

    Sim("reset");
    CAcquisitionReader none;
    // A failed Attach must leave neither a handle nor a pipe behind, only the status that tells
    // why.
    EXPECT_FALSE(none.Attach(Take("ramware=S3.1.5;pipes=none"), 1));
    EXPECT_EQ(0x20000006u, none.GetStatus());
    EXPECT_EQ(NULL, none.GetHandle());
    EXPECT_EQ(CAcquisitionReader::kNoPipe, none.GetPipe());
}

TEST_F(Reader, WorkerThreadStartsPausedTakesItsPriorityAndEndsOnStop)
{
    CWorkerThread idle;   // never ran: these return rather than wait for it
    EXPECT_TRUE(idle.Stop());
    EXPECT_FALSE(idle.Pause());
    EXPECT_FALSE(idle.Resume());

    CSweepReader reader;
    ASSERT_TRUE(reader.Attach(Take("ramware=S3.1.5"), 1));
    ASSERT_TRUE(reader.StartThread(THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ((DWORD)CWorkerThread::PAUSED, reader.Thread().GetPauseState());
    // THREAD_PRIORITY_HIGHEST has the value 2.
    EXPECT_EQ(2, GetThreadPriority(reader.Thread().GetHandle()));
    HANDLE copy = NULL;
    // A second handle keeps the thread object available for waiting, whatever Detach does with the
    // reader's own handle.
    DuplicateHandle(GetCurrentProcess(), reader.Thread().GetHandle(), GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
    reader.Detach();
    // The zero timeout does not wait, so it succeeds only if the thread has already ended.
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(copy, 0)) << "the thread had ended when Detach returned";
    CloseHandle(copy);
    EXPECT_FALSE(reader.Thread().Resume());
}

TEST_F(Reader, ASweepReaderReadsOneBlockPerResumeAndMarksIt)
{
    WDU_DEVICE_HANDLE device = Take("ramware=S3.1.5;pacing=0;buffer=65536");
    Acquire(device);
    CSweepReader reader;
    // The ring is exactly one transfer long, so each round fills it from the start again.
    TestRing block({3072});
    StartReader(reader, device, block, 3072);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(reader.Resume());
        ASSERT_TRUE(WaitPaused(reader));
        EXPECT_TRUE(reader.IsBlockReady());
        // The block sequence and the sample count go on across resumes: after round 3 they are 3
        // and 9216.
        EXPECT_EQ((unsigned long long)round, reader.GetBlockSequence());
        EXPECT_EQ(3072ull * round, reader.GetSampleCount());
        EXPECT_EQ(SimScopeSequenceSample(1, 0), block.samples[0]);
    }
    // One successful transfer per resume shows that the reader does not read ahead while paused.
    EXPECT_EQ(3u, LogLines({"bulk IN", "-> ok"}).size());
    // Arming again without a start leaves the device with nothing to send. Otherwise a new block
    // could set the ready mark again before the check below.
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 1));   // stop and flush: no next block
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 2));
    reader.Resume();
    EXPECT_FALSE(reader.IsBlockReady());   // cleared by the resume
    reader.Detach();
}

TEST_F(Reader, ATimeOutIsRepeatedAndTheBlockArrivesAfterIt)
{
    WDU_DEVICE_HANDLE device = Take("ramware=S3.1.5;pacing=0");
    Acquire(device, false);   // armed; waiting for a trigger
    CSweepReader reader;
    TestRing block({1024});
    StartReader(reader, device, block, 1024);
    ASSERT_TRUE(reader.Resume());
    // The time-out must really have happened before the trigger is sent, or the test would not
    // cover the repeated read.
    ASSERT_TRUE(registration->events.WaitFor([] { return !LogLines({"bulk IN", "-> timeout"}).empty(); }, 5000));
    EXPECT_EQ((DWORD)CWorkerThread::RUNNING, reader.Thread().GetPauseState());
    // A timed-out read adds nothing to the count.
    EXPECT_EQ(0ull, reader.GetSampleCount());
    ASSERT_EQ((DWORD)WD_STATUS_SUCCESS, VendorOut(device, 0x41, 0, 0));   // trigger
    ASSERT_TRUE(WaitPaused(reader));
    EXPECT_EQ(1024ull, reader.GetSampleCount());
    reader.Detach();
}

TEST_F(Reader, AFailureThatWouldRepeatAtOncePausesWithItsStatus)
{
    const struct {
        const char* fault;
        // A transfer of 2 bytes where 2048 were asked for, and a stalled pipe. Each has its own
        // status, which must still be readable after the pause.
        DWORD status;
    } cases[] = {{"kind=short;bytes=2", 0x20000020}, {"kind=stall", 0xC0000004}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Sim("reset");
        WDU_DEVICE_HANDLE device = Take("ramware=S3.1.5;pacing=0");
        Acquire(device);
        Sim(std::string("fault serial=1;request=bulk;") + c.fault);
        CAcquisitionReader reader;   // the base reader pauses too: only its failures stop it
        TestRing ring({1024});
        StartReader(reader, device, ring, 1024);
        ASSERT_TRUE(reader.Resume());
        ASSERT_TRUE(WaitPaused(reader));
        EXPECT_EQ(c.status, reader.GetStatus());
        EXPECT_EQ(0ull, reader.GetSampleCount());
        // One logged transfer means no repeat, in contrast to a time-out, which the reader tries
        // again.
        EXPECT_EQ(1u, LogLines({"bulk IN"}).size());
        reader.Detach();
    }
}

TEST_F(Reader, AnUnplugDuringAWaitingReadPausesWithTheGoneStatus)
{
    WDU_DEVICE_HANDLE device = Take("ramware=S3.1.5");
    // Armed but not triggered, so the read is still waiting for data when the device goes away.
    Acquire(device, false);
    CSweepReader reader;
    TestRing block({1024});
    StartReader(reader, device, block, 1024);
    ASSERT_TRUE(reader.Resume());
    // Gives the thread time to enter the read before the unplug.
    Sleep(100);
    Sim("unplug serial=1");
    ASSERT_TRUE(WaitPaused(reader));
    EXPECT_EQ((DWORD)WD_DEVICE_GONE, reader.GetStatus());
    reader.Detach();
}

TEST_F(Reader, TheLogFileHoldsExactlyTheBytesRead)
{
    WDU_DEVICE_HANDLE device = Take("ramware=S3.1.5;pacing=0;buffer=65536");
    Acquire(device);
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string log = std::string(folder) + "qm417reader" + RunUniqueTag() + ".dat";
    {
        CAcquisitionReader reader;   // reads on until its 16 blocks are in, then waits
        ASSERT_TRUE(reader.Attach(device, 1));
        ASSERT_TRUE(reader.StartThread(THREAD_PRIORITY_HIGHEST));
        // The ring holds two transfers of 2048 samples. The 32768 samples go round it eight times,
        // so only the log still has all of them at the end.
        TestRing ring({4096});
        reader.SetRing(ring.Ring(), log.c_str());
        ASSERT_TRUE(reader.SetTransferSize(2048));
        ASSERT_TRUE(reader.Resume());
        // The count is polled while the thread is reading; the final comparison uses
        // GetSampleCount after the pause.
        ASSERT_TRUE(registration->events.WaitFor([&] { return reader.PeekSampleCount() >= 32768; }, 5000));
        reader.Pause();   // it was running: the log is closed
        // Share mode 0 makes the open fail while another handle has the file open for reading or
        // writing, so success shows that the reader closed its log.
        HANDLE file = CreateFileA(log.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);   // no longer held open
        // The extra element lets surplus bytes show up in got, which would otherwise stop at the
        // expected size.
        std::vector<short> written(32768 + 1);
        DWORD got = 0;
        ReadFile(file, written.data(), (DWORD)written.size() * 2, &got, NULL);
        CloseHandle(file);
        ASSERT_EQ(reader.GetSampleCount() * 2, (unsigned long long)got);
        for (int i = 0; i < 32768; ++i)
            ASSERT_EQ(SimScopeSequenceSample(1, i), written[i]) << i;
        // The reader is detached and leaves scope before the file is deleted.
        reader.Detach();
    }
    DeleteFileA(log.c_str());
}

TEST_F(Reader, WriteSamplesMovesTheRingInPiecesToTheOutPipe)
{
    WDU_DEVICE_HANDLE device = Take("ramware=S3.1.5;pipes=out,in");
    CAcquisitionReader writer;
    ASSERT_TRUE(writer.Attach(device, 0));
    TestRing ring({0x18000});
    // The cast wraps at 65536, so the second piece, which starts at sample 65536, begins with 0,
    // 1, 2, 3 again. In little-endian order that is the 0000 0100 0200 the log lines look for.
    for (size_t i = 0; i < ring.samples.size(); ++i)
        ring.samples[i] = (short)i;
    writer.SetRing(ring.Ring(), NULL);
    // 0x18000 samples are 196608 bytes, sent as 131072 and then 65536. No thread was started, so
    // the write does not depend on the worker.
    ASSERT_TRUE(writer.WriteSamples(0x18000));
    EXPECT_EQ(1u, LogLines({"bulk OUT pipe=0x02 length=131072 data=000001000200", "-> ok"}).size());
    EXPECT_EQ(1u, LogLines({"bulk OUT pipe=0x02 length=65536 data=00000100020003", "-> ok"}).size());
    EXPECT_NE(std::string::npos, Sim("info serial=1").find("out=196608"));
    EXPECT_EQ(0x18000ull, writer.GetSampleCount());
}

namespace {

// A client that checks it never steps while its controller holds it paused.
class CheckedClient : public CWorkerClient {
public:
    void Step() override
    {
        if (held)
            ++stepsWhileHeld;
        ++steps;
        Sleep(0);
    }
    // Starts as true because a started thread is paused until the first Resume.
    std::atomic<bool> held{true};
    std::atomic<int> steps{0};
    std::atomic<int> stepsWhileHeld{0};
};

}  // namespace

TEST(WorkerThreadStress, ThousandsOfPausesAndResumesThenAStopFromAThirdThread)
{
    CheckedClient client;
    CWorkerThread thread;
    ASSERT_TRUE(thread.Start(&client, 0));
    std::atomic<bool> stopped{false};
    std::thread controller([&] {
        // The fixed seed repeats the same pattern of waits in each run, though the thread
        // scheduling still varies.
        std::mt19937 random(417);
        for (int i = 0; i < 3000 && !stopped; ++i) {
            // Cleared before Resume, as a step may run before that call returns, and set only
            // after Pause has returned, when no step may be under way. Any other order would count
            // legitimate steps as errors.
            client.held = false;
            // False means the thread was stopped from outside, which ends the loop.
            if (!thread.Resume())
                break;
            // About one round in four sleeps 0 or 1 ms; in the others Pause follows Resume
            // directly and may meet a thread that is still waking.
            if (random() % 4 == 0)
                Sleep(random() % 2);
            if (!thread.Pause())
                break;
            client.held = true;
        }
    });
    Sleep(1500);
    // Stop may come at any point of the controller's Resume and Pause, and both calls must then
    // return false instead of waiting for a thread that has ended.
    EXPECT_TRUE(thread.Stop());   // from this, a third thread; it ends rather than deadlocks
    stopped = true;
    controller.join();
    EXPECT_GT(client.steps.load(), 0);
    EXPECT_EQ(0, client.stepsWhileHeld.load());
    EXPECT_FALSE(thread.Resume());
    EXPECT_FALSE(thread.Pause());
}

// The scope monitor resumes the reader on its GUI thread every block: that Resume must not wait
// for the reader thread to be given a processor. Here the thread cannot run at all.
TEST(WorkerThreadResume, ReturnsBeforeTheThreadRunsAndTheNextPauseWaitsForIt)
{
    CheckedClient client;
    client.held = false;
    CWorkerThread thread;
    ASSERT_TRUE(thread.Start(&client, 0));
    // SuspendThread returns (DWORD)-1 on failure; without this check the test could pass with a
    // thread that was free to run.
    ASSERT_NE((DWORD)-1, SuspendThread(thread.GetHandle()));
    // Runs on a thread of its own, so a Resume that blocks costs the 5 second limit below instead
    // of hanging the test.
    auto resumed = std::async(std::launch::async, [&] { return thread.Resume(); });
    const bool returned = resumed.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The worker is still suspended, so this state can only have been set by Resume itself.
    EXPECT_EQ((DWORD)CWorkerThread::RUNNING, thread.GetPauseState());
    // Must come before get(), which would otherwise wait forever if Resume does depend on the
    // worker.
    ResumeThread(thread.GetHandle());
    EXPECT_TRUE(returned) << "Resume waited for a thread that could not run";
    EXPECT_TRUE(resumed.get());
    ASSERT_TRUE(thread.Pause());   // waits for the thread to have woken and paused again
    EXPECT_EQ((DWORD)CWorkerThread::PAUSED, thread.GetPauseState());
    EXPECT_GT(client.steps.load(), 0);
    EXPECT_TRUE(thread.Stop());
}
