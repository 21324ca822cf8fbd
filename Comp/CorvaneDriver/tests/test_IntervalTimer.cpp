#include "IntervalTimer.h"
#include "Stopwatch.h"

#include <gtest/gtest.h>

namespace {

TEST(IntervalTimer, RestartReadsAsIfTimeHadPassed)
{
    CIntervalTimer timer(300);
    timer.Restart(250);
    EXPECT_GE(timer.GetElapsed(), 250u);
    EXPECT_FALSE(timer.IsExpired());
    timer.Restart(300);
    EXPECT_TRUE(timer.IsExpired());

    CIntervalTimer zero(0);
    EXPECT_TRUE(zero.IsExpired());
    zero.Start(0);
    EXPECT_TRUE(zero.IsExpired());
}

TEST(IntervalTimer, WaitsOnlyForWhatIsLeft)
{
    CIntervalTimer timer;
    timer.Start(10);
    timer.Restart(3);   // called 3 ms after the start
    CStopwatch watch;
    timer.WaitUntilElapsed(10);
    // 7 ms are left; the tick count may move by one between the restart and the wait.
    EXPECT_GE(watch.ElapsedSeconds() * 1000, 6.0);

    timer.Restart(12);   // called 12 ms after the start: no wait at all
    CStopwatch none;
    timer.WaitUntilElapsed(10);
    EXPECT_LT(none.ElapsedMs(), 1000);   // an unsigned underflow would sleep for weeks

    timer.Start(10);
    timer.Restart(11);
    CStopwatch interval;
    timer.WaitForInterval();
    EXPECT_LT(interval.ElapsedMs(), 1000);
}

}  // namespace
