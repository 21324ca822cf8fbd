#include "IntervalTimer.h"
#include "Stopwatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A clock the tests move: waiting moves it by the time waited.
DWORD g_now = 0;
std::vector<DWORD> g_sleeps;

const CIntervalTimer::Clock kTestClock = {
    [] { return g_now; },
    [](DWORD ms) {
        g_sleeps.push_back(ms);
        g_now += ms;
    },
};

class IntervalTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = 0xFFFFFF00u;   // the tick count wraps within the tests
        g_sleeps.clear();
    }
};

TEST_F(IntervalTimer, RestartReadsAsIfTimeHadPassed)
{
    CIntervalTimer timer(300, kTestClock);
    timer.Restart(250);
    EXPECT_EQ(250u, timer.GetElapsed());
    EXPECT_FALSE(timer.IsExpired());
    g_now += 49;
    EXPECT_FALSE(timer.IsExpired());
    g_now += 1;
    EXPECT_TRUE(timer.IsExpired());
    timer.Restart(300);
    EXPECT_TRUE(timer.IsExpired());

    CIntervalTimer zero(0, kTestClock);
    EXPECT_TRUE(zero.IsExpired());
    zero.Start(0);
    EXPECT_TRUE(zero.IsExpired());
}

TEST_F(IntervalTimer, WaitsOnlyForWhatIsLeft)
{
    CIntervalTimer timer(0, kTestClock);
    timer.Start(10);
    timer.Restart(3);   // called 3 ms after the start
    timer.WaitUntilElapsed(10);
    EXPECT_EQ(std::vector<DWORD>{7}, g_sleeps);

    // Past the time, or exactly at it: no wait at all (an unsigned underflow would sleep for
    // weeks).
    g_sleeps.clear();
    timer.Restart(12);
    timer.WaitUntilElapsed(10);
    timer.Start(10);
    g_now += 10;
    timer.WaitForInterval();
    EXPECT_TRUE(g_sleeps.empty());

    timer.Start(10);
    g_now += 4;
    timer.WaitForInterval();
    EXPECT_EQ(std::vector<DWORD>{6}, g_sleeps);
}

// The system's tick count: it moves in steps of 16 ms behind the time that passes, and a sleep
// moves the time by what it asked.
DWORD g_time = 0;
const DWORD kTickStep = 16;
const CIntervalTimer::Clock kSteppedClock = {
    [] { return g_time - g_time % kTickStep; },
    [](DWORD ms) { g_time += ms; },
};

TEST_F(IntervalTimer, ExpiredAfterTheWaitWhereverTheTickStepsFall)
{
    // The timer starts at every point of a tick step, and the wait begins 0 to 2 steps later.
    for (DWORD phase = 0; phase < kTickStep; ++phase) {
        for (DWORD delay : {DWORD(0), DWORD(1), kTickStep - phase, kTickStep, 2 * kTickStep + 3}) {
            SCOPED_TRACE("start " + std::to_string(phase) + " ms into a step, wait after " +
                         std::to_string(delay) + " ms");
            g_time = 0xFFFFFF00u + phase;   // across the wrap of the tick count
            CIntervalTimer timer(0, kSteppedClock);
            timer.Start(30);
            const DWORD started = g_time;
            g_time += delay;
            timer.WaitForInterval();
            EXPECT_TRUE(timer.IsExpired());
            // What the timer may not see of the first step is all it can cut off the interval.
            EXPECT_GE(g_time - started, 30 - phase);
        }
    }
}

TEST(IntervalTimerOnTheSystemClock, WaitsAtLeastWhatIsLeft)
{
    CIntervalTimer timer;
    timer.Start(30);
    CStopwatch watch;
    timer.WaitForInterval();
    // The tick count moves in steps of several milliseconds: allow one step.
    EXPECT_GE(watch.ElapsedSeconds() * 1000, 14.0);
    EXPECT_TRUE(timer.IsExpired());
}

}  // namespace
