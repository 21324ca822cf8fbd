#include "Stopwatch.h"

#include <gtest/gtest.h>

namespace {

// Upper limits come from an outer stopwatch started before and read after the one under test,
// so a busy machine cannot break them.

TEST(Stopwatch, RestartWithElapsedTimeReadsItAtOnce)
{
    const int starts[] = {0, 250, 5000};
    for (int ms : starts) {
        CStopwatch outer;
        CStopwatch watch;
        watch.Restart(ms);
        LONGLONG elapsed = watch.ElapsedMs();
        EXPECT_GE(elapsed, ms);
        EXPECT_LE(elapsed, ms + outer.ElapsedMs() + 1);   // + 1: both round down
    }
}

TEST(Stopwatch, CountsRealTime)
{
    CStopwatch watch;
    CStopwatch inner;
    Sleep(50);
    LONGLONG innerMs = inner.ElapsedMs();
    LONGLONG ms = watch.ElapsedMs();
    double seconds = watch.ElapsedSeconds();
    LONGLONG after = watch.ElapsedMs();
    EXPECT_GE(innerMs, 45);
    EXPECT_GE(ms, innerMs);
    // Seconds read between two readings in milliseconds: the same span.
    EXPECT_GE(seconds * 1000.0, (double)ms);
    EXPECT_LE(seconds * 1000.0, (double)after + 1.0);
}

TEST(Stopwatch, SecondsKeepTheFraction)
{
    CStopwatch watch;
    watch.Restart(1500);
    double seconds = watch.ElapsedSeconds();
    LONGLONG after = watch.ElapsedMs();
    EXPECT_GE(seconds, 1.5);
    EXPECT_LE(seconds * 1000.0, (double)after + 1.0);
}

}  // namespace
