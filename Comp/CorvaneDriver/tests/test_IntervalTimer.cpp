#include "IntervalTimer.h"
#include "Stopwatch.h"

#include <gtest/gtest.h>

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

TEST(IntervalTimerOnTheSystemClock, WaitsAtLeastWhatIsLeft)
{
    CIntervalTimer timer;
    timer.Start(30);
    CStopwatch watch;
    timer.WaitForInterval();
    // The tick count moves in steps of several milliseconds: allow one step.
    EXPECT_GE(watch.ElapsedSeconds() * 1000, 14.0);
}

}  // namespace
