#include "Stopwatch.h"

#include <gtest/gtest.h>

namespace {

TEST(Stopwatch, RestartWithElapsedTimeReadsItAtOnce)
{
    const int starts[] = {0, 250, 5000};
    for (int ms : starts) {
        CStopwatch watch;
        watch.Restart(ms);
        LONGLONG elapsed = watch.ElapsedMs();
        EXPECT_GE(elapsed, ms);
        EXPECT_LE(elapsed, ms + 10);
    }
}

TEST(Stopwatch, CountsRealTime)
{
    CStopwatch watch;
    Sleep(50);
    LONGLONG ms = watch.ElapsedMs();
    double seconds = watch.ElapsedSeconds();
    EXPECT_GE(ms, 45);
    EXPECT_LT(ms, 1000);
    // Seconds read after milliseconds: never less, and the same span.
    EXPECT_GE(seconds * 1000.0, (double)ms);
    EXPECT_LT(seconds * 1000.0, (double)ms + 10.0);
}

TEST(Stopwatch, SecondsKeepTheFraction)
{
    CStopwatch watch;
    watch.Restart(1500);
    double seconds = watch.ElapsedSeconds();
    EXPECT_GE(seconds, 1.5);
    EXPECT_LT(seconds, 1.51);
}

}  // namespace
