// The library's general worker threads and event object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KernelEvent.h"
#include "WorkerThread.h"
#include "RunUnique.h"

namespace {

TEST(HidKernelEvent, AutomaticAndManualResetAndANameCutToSixtyThreeCharacters)
{
    CKernelEvent automatic;
    ASSERT_TRUE(automatic.Create(FALSE));
    EXPECT_EQ(WAIT_TIMEOUT, automatic.Wait(0));
    automatic.Set();
    EXPECT_EQ(WAIT_OBJECT_0, automatic.Wait(0));
    EXPECT_EQ(WAIT_TIMEOUT, automatic.Wait(0));   // taken by the first wait

    // The fixed parts alone make 15 + 60 = 75 characters, so the name exceeds 63 whatever the tag.
    // The filler comes last, so a tag of up to 48 characters survives the cut.
    const std::string name = "TsHidTestEvent_" + RunUniqueTag() + std::string(60, 'x');
    CKernelEvent manual;
    ASSERT_TRUE(manual.Create(TRUE, name.c_str()));
    manual.Set();
    EXPECT_EQ(WAIT_OBJECT_0, manual.Wait(0));
    EXPECT_EQ(WAIT_OBJECT_0, manual.Wait(0));     // stays set until reset
    manual.Reset();
    EXPECT_EQ(WAIT_TIMEOUT, manual.Wait(0));

    // OpenEventA never creates an event, so it succeeds only if Create used the shortened name.
    // This must precede Close, because a named event disappears with its last handle.
    HANDLE byCutName = OpenEventA(SYNCHRONIZE, FALSE, name.substr(0, CKernelEvent::kMaxNameLength).c_str());
    EXPECT_NE(nullptr, byCutName);
    if (byCutName != NULL)
        CloseHandle(byCutName);

    manual.Close();
    EXPECT_EQ(WAIT_FAILED, manual.Wait(0));
}

// Counts its steps; from step `stepsBeforeSignal` on it signals, and keeps stepping until stopped.
class CountingThread : public CWorkerThread
{
public:
    explicit CountingThread(int stepsBeforeSignal) : m_stepsBeforeSignal(stepsBeforeSignal) { m_reached.Create(TRUE); }
    // Stops here rather than in the base class, since m_reached and the Step override are gone by
    // the time a base destructor runs.
    ~CountingThread() override { Stop(); }
    // Written by the worker without a lock, so the test reads it only after Stop has succeeded.
    int steps = 0;
    CKernelEvent m_reached;

protected:
    bool Step() override
    {
        if (++steps >= m_stepsBeforeSignal)
            m_reached.Set();
        // Paces the loop at about 1 ms a step, yet returns at once when a stop is requested. The
        // result is ignored: ending the loop is left to the base class.
        WaitForSingleObject(StopEvent(), 1);
        return true;
    }

private:
    int m_stepsBeforeSignal;
};

TEST(HidWorkerThread, RepeatsItsStepUntilStoppedAndCanRunAgain)
{
    CountingThread thread(3);
    ASSERT_TRUE(thread.Start(THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_FALSE(thread.Start());   // one thread at a time
    ASSERT_EQ(WAIT_OBJECT_0, thread.m_reached.Wait(10000));
    EXPECT_TRUE(thread.Stop());
    EXPECT_FALSE(thread.IsRunning());
    const int stepsAtStop = thread.steps;
    EXPECT_GE(stepsAtStop, 3);

    // A stopped thread starts again.
    thread.m_reached.Reset();
    // The count is not cleared, so the first step of this run is already past 3 and signals.
    // Without the reset above, the wait below would be met by the first run's signal.
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(WAIT_OBJECT_0, thread.m_reached.Wait(10000));
    EXPECT_TRUE(thread.Stop(10000));
}

TEST(HidWorkerThread, AThreadThatDoesNotStopCanBeKilled)
{
    // Step never returns, so the thread gets no chance to notice a stop request.
    class Stuck : public CWorkerThread
    {
    public:
        CKernelEvent entered;
        Stuck() { entered.Create(TRUE); }

    protected:
        bool Step() override
        {
            entered.Set();
            Sleep(INFINITE);
            return false;
        }
    } thread;
    ASSERT_TRUE(thread.Start());
    // Makes sure the thread is inside Step, so that Stop(0) meets a stuck thread and not one that
    // has yet to begin.
    ASSERT_EQ(WAIT_OBJECT_0, thread.entered.Wait(10000));
    EXPECT_FALSE(thread.Stop(0));
    thread.Kill();
    EXPECT_FALSE(thread.IsRunning());
}

// Records the calls it gets; its steps end the thread after `stepLimit` steps.
class RecordingClient : public CThreadClient
{
public:
    RecordingClient(bool startUpResult, int stepLimit) : m_startUp(startUpResult), m_stepLimit(stepLimit)
    {
        shutDown.Create(TRUE);
    }
    // Has no lock; the tests compare it only once Stop has returned true.
    std::vector<std::string> calls;
    CKernelEvent shutDown;

    const char* GetName() override { return "recorder"; }
    bool StartUp() override
    {
        calls.push_back("start-up");
        return m_startUp;
    }
    void ShutDown() override
    {
        calls.push_back("shut-down");
        shutDown.Set();
    }
    void Pause() override { calls.push_back("pause"); }
    void Resume() override { calls.push_back("resume"); }
    bool Step() override
    {
        calls.push_back("step");
        // Counts all recorded calls, not just steps. With a limit of 2, start-up and the first
        // step make 2, so stepping goes on; the second step makes 3 and ends it. An earlier pause
        // would use up one step.
        return static_cast<int>(calls.size()) <= m_stepLimit;
    }

private:
    bool m_startUp;
    int m_stepLimit;
};

TEST(HidClientThread, StartsStepsAndShutsItsClientDown)
{
    RecordingClient client(true, 2);
    CClientThread thread(&client);
    EXPECT_STREQ("recorder", thread.GetName());
    ASSERT_TRUE(thread.Start());
    // Waiting before Stop lets the thread end by itself; an earlier stop could cut off the second
    // step.
    ASSERT_EQ(WAIT_OBJECT_0, client.shutDown.Wait(10000));   // the second step ends the thread
    ASSERT_TRUE(thread.Stop(10000));
    EXPECT_EQ((std::vector<std::string>{"start-up", "step", "step", "shut-down"}), client.calls);
}

TEST(HidClientThread, AFailedStartUpRunsNoStep)
{
    // The limit of 100 leaves the failed start-up as the only reason for no steps. ShutDown is
    // still called, so a client must cope with it after StartUp returned false.
    RecordingClient client(false, 100);
    CClientThread thread(&client);
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(WAIT_OBJECT_0, client.shutDown.Wait(10000));
    ASSERT_TRUE(thread.Stop(10000));
    EXPECT_EQ((std::vector<std::string>{"start-up", "shut-down"}), client.calls);
}

TEST(HidClientThread, APausedThreadStopsWithoutAnotherStep)
{
    RecordingClient client(true, 100);
    CClientThread thread(&client);
    thread.Pause();   // paused before the first step
    ASSERT_TRUE(thread.Start());
    // Stop has to end the thread while it is still paused: no resume is recorded, and start-up is
    // still paired with shut-down.
    ASSERT_TRUE(thread.Stop(10000));
    EXPECT_EQ((std::vector<std::string>{"pause", "start-up", "shut-down"}), client.calls);
}

} // namespace
