#include "PeriodicTimer.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// A message-only window that counts the WM_TIMER ticks per id and, when asked, hands each tick
// back to its timer the way an owner does at the end of its handler.
class TickWindow {
public:
    TickWindow()
    {
        static ATOM atom = RegisterTickClass();
        hwnd = CreateWindowExA(0, MAKEINTATOM(atom), "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                               GetModuleHandleA(NULL), this);
    }
    ~TickWindow()
    {
        if (hwnd != NULL)
            DestroyWindow(hwnd);
    }

    HWND hwnd;
    std::map<WPARAM, int> ticks;
    CPeriodicTimer* clearAfterTick = NULL;

    int Ticks(WPARAM id) const
    {
        auto it = ticks.find(id);
        return it == ticks.end() ? 0 : it->second;
    }
    int AllTicks() const
    {
        int n = 0;
        for (const auto& t : ticks)
            n += t.second;
        return n;
    }

    // Handles what is queued now, without waiting.
    void Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    // Runs the message loop for about ms milliseconds, or until done() holds.
    template <typename Done>
    void PumpUntil(LONGLONG ms, Done done)
    {
        CStopwatch watch;
        for (;;) {
            Drain();
            if (done())
                return;
            LONGLONG left = ms - watch.ElapsedMs();
            if (left <= 0)
                return;
            MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)left, QS_ALLINPUT);
        }
    }
    void Pump(LONGLONG ms)
    {
        PumpUntil(ms, [] { return false; });
    }

private:
    static ATOM RegisterTickClass()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "FileClassesTickWindow";
        return RegisterClassA(&wc);
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                              (LONG_PTR)((CREATESTRUCTA*)lParam)->lpCreateParams);
        TickWindow* self = (TickWindow*)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
        if (message == WM_TIMER && self != NULL) {
            ++self->ticks[wParam];
            if (self->clearAfterTick != NULL)
                self->clearAfterTick->ClearPosted();
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};

UINT Clamp(UINT value, const TIMECAPS& caps)
{
    return std::min(std::max(value, caps.wPeriodMin), caps.wPeriodMax);
}

TEST(PeriodicTimer, ChoosesTheKindOfTimer)
{
    TIMECAPS caps;
    ASSERT_EQ((MMRESULT)TIMERR_NOERROR, timeGetDevCaps(&caps, sizeof caps));
    struct Case {
        UINT periodMs;
        BOOL askMultimedia;
        BOOL multimedia;
    };
    const Case cases[] = {
        {8, TRUE, TRUE},   {110, TRUE, TRUE}, {111, TRUE, FALSE}, {200, TRUE, FALSE},
        {8, FALSE, FALSE}, {1, TRUE, TRUE},   {0, TRUE, TRUE},
    };
    TickWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.periodMs << " ms, multimedia asked " << c.askMultimedia);
        CPeriodicTimer timer;
        ASSERT_TRUE(timer.Start(window.hwnd, 5, c.periodMs, c.askMultimedia));
        EXPECT_TRUE(timer.IsRunning());
        EXPECT_EQ(c.multimedia, timer.IsMultimedia());
        if (c.multimedia) {
            UINT period = Clamp(c.periodMs, caps);
            EXPECT_EQ(period, timer.GetPeriod());
            EXPECT_EQ(Clamp(period / 2, caps), timer.GetResolution());
        } else {
            EXPECT_EQ(c.periodMs, timer.GetPeriod());
        }
        timer.Stop();
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_FALSE(timer.IsMultimedia());
    }
    window.Drain();
}

TEST(PeriodicTimer, EightMillisecondsGetHalfAsResolution)
{
    TIMECAPS caps;
    ASSERT_EQ((MMRESULT)TIMERR_NOERROR, timeGetDevCaps(&caps, sizeof caps));
    if (caps.wPeriodMin > 4)
        GTEST_SKIP() << "timer device minimum " << caps.wPeriodMin;
    TickWindow window;
    CPeriodicTimer timer;
    ASSERT_TRUE(timer.Start(window.hwnd, 1, 8, TRUE));
    EXPECT_TRUE(timer.IsMultimedia());
    EXPECT_EQ(8u, timer.GetPeriod());
    EXPECT_EQ(4u, timer.GetResolution());
}

TEST(PeriodicTimer, TicksArriveWithTheId)
{
    const BOOL kinds[] = {TRUE, FALSE};
    for (BOOL multimedia : kinds) {
        SCOPED_TRACE(multimedia ? "multimedia" : "window timer");
        TickWindow window;
        CPeriodicTimer timer;
        window.clearAfterTick = &timer;
        ASSERT_TRUE(timer.Start(window.hwnd, 42, 20, multimedia));
        CStopwatch watch;
        window.Pump(400);   // about 20 periods
        timer.Stop();
        EXPECT_GE(window.Ticks(42), 8);
        // No more than one tick a period, however long the pump took.
        EXPECT_LE(window.Ticks(42), watch.ElapsedMs() / 20 + 1);
        EXPECT_EQ(window.Ticks(42), window.AllTicks());
    }
}

TEST(PeriodicTimer, OneTickWaitsUntilTheOwnerClearsIt)
{
    const UINT period = 50;
    TickWindow window;
    CPeriodicTimer timer;
    ASSERT_TRUE(timer.Start(window.hwnd, 3, period, TRUE));
    ASSERT_TRUE(timer.IsMultimedia());

    LARGE_INTEGER started;
    QueryPerformanceCounter(&started);
    window.Pump(6 * period);
    EXPECT_EQ(1, window.Ticks(3));   // the later periods were dropped, not queued
    EXPECT_TRUE(timer.IsTickPosted());
    // ... and counted.
    window.PumpUntil(10000, [&] { return timer.GetDroppedTicks() >= 2; });
    EXPECT_GE(timer.GetDroppedTicks(), 2);
    EXPECT_EQ(1, window.Ticks(3));
    // A dropped tick is no post: the post time stays the waiting tick's.
    const LONGLONG firstPost = timer.GetLastPostTime();
    EXPECT_GE(firstPost, started.QuadPart);
    const LONG droppedThen = timer.GetDroppedTicks();
    window.PumpUntil(10000, [&] { return timer.GetDroppedTicks() > droppedThen; });
    EXPECT_EQ(firstPost, timer.GetLastPostTime());

    timer.ClearPosted();
    window.PumpUntil(10000, [&] { return window.Ticks(3) == 2; });
    EXPECT_EQ(2, window.Ticks(3));
    EXPECT_GT(timer.GetLastPostTime(), firstPost);

    window.Pump(3 * period);
    EXPECT_EQ(2, window.Ticks(3));

    // A new start counts anew.
    ASSERT_TRUE(timer.Start(window.hwnd, 3, 10000, TRUE));
    EXPECT_EQ(0, timer.GetDroppedTicks());
}

TEST(PeriodicTimer, StartOnARunningTimerStopsItFirst)
{
    struct Case {
        BOOL firstMultimedia;
        BOOL secondMultimedia;
    };
    const Case cases[] = {{TRUE, TRUE}, {FALSE, TRUE}, {TRUE, FALSE}, {FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.firstMultimedia << ", second "
                                        << c.secondMultimedia);
        TickWindow window;
        CPeriodicTimer timer;
        window.clearAfterTick = &timer;
        ASSERT_TRUE(timer.Start(window.hwnd, 1, 5, c.firstMultimedia));
        window.Pump(30);
        ASSERT_TRUE(timer.Start(window.hwnd, 2, 5, c.secondMultimedia));
        window.Pump(30);
        timer.Stop();
        // An owner's handler may clear the flag after stopping; nothing may tick after that.
        timer.ClearPosted();
        window.Drain();
        window.ticks.clear();
        window.Pump(100);
        EXPECT_EQ(0, window.AllTicks());
    }
}

TEST(PeriodicTimer, StopThenDestroyLeavesNoTicksBehind)
{
    TickWindow window;
    int strays = 0;
    for (UINT cycle = 1; cycle <= 3000; ++cycle) {
        std::unique_ptr<CPeriodicTimer> timer(new CPeriodicTimer);
        ASSERT_TRUE(timer->Start(window.hwnd, cycle, 1, TRUE));
        // Let a callback run now and then, so Stop meets one on its way.
        CStopwatch watch;
        while (!timer->IsTickPosted() && watch.ElapsedMs() < 2)
            ;
        timer->ClearPosted();
        timer->Stop();
        window.Drain();
        timer.reset();
        // Whatever arrived up to here belongs to earlier cycles' drains; anything of an earlier
        // cycle that shows up now came after its drain.
        for (const auto& t : window.ticks)
            if (t.first != cycle)
                strays += t.second;
        window.ticks.clear();
    }
    window.Pump(50);
    EXPECT_EQ(0, strays);
    EXPECT_EQ(0, window.AllTicks());
}

TEST(PeriodicTimer, FailedPostDoesNotStallTheTimer)
{
    HWND gone;
    {
        TickWindow window;
        gone = window.hwnd;
    }
    ASSERT_FALSE(IsWindow(gone));
    CPeriodicTimer timer;
    ASSERT_TRUE(timer.Start(gone, 9, 5, TRUE));   // the multimedia timer does not check
    Sleep(60);
    // The flag is set only for the instant of a callback; stuck, it would read set every time.
    // A busy machine can preempt the callback inside that instant, so look for a while.
    bool sawClear = false;
    for (int i = 0; i < 500 && !sawClear; ++i, Sleep(1))
        sawClear = !timer.IsTickPosted();
    EXPECT_TRUE(sawClear);
}

TEST(PeriodicTimer, WindowTimerOnAGoneWindowFails)
{
    HWND gone;
    {
        TickWindow window;
        gone = window.hwnd;
    }
    CPeriodicTimer timer;
    EXPECT_FALSE(timer.Start(gone, 9, 200, TRUE));   // above the multimedia limit
    EXPECT_FALSE(timer.IsRunning());
    timer.Stop();
}

TEST(PeriodicTimer, IdZeroStopsToo)
{
    TickWindow window;
    {
        CPeriodicTimer timer;
        window.clearAfterTick = &timer;
        ASSERT_TRUE(timer.Start(window.hwnd, 0, 5, TRUE));
        window.PumpUntil(500, [&] { return window.Ticks(0) > 0; });
        EXPECT_GT(window.Ticks(0), 0);
        timer.Stop();
        EXPECT_FALSE(timer.IsRunning());
        timer.ClearPosted();
        window.clearAfterTick = NULL;
        window.Drain();
    }
    window.ticks.clear();
    window.Pump(50);
    EXPECT_EQ(0, window.AllTicks());
}

// Ticks of a timer without a window: WM_TIMER messages of this thread with no window.
int ThreadTicks(LONGLONG ms, bool untilOne)
{
    int ticks = 0;
    CStopwatch watch;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ticks += msg.message == WM_TIMER && msg.hwnd == NULL;
        LONGLONG left = ms - watch.ElapsedMs();
        if ((untilOne && ticks > 0) || left <= 0)
            return ticks;
        MsgWaitForMultipleObjects(0, NULL, FALSE, (DWORD)left, QS_ALLINPUT);
    }
}

TEST(PeriodicTimer, TimerWithoutAWindowStops)
{
    CPeriodicTimer timer;
    ASSERT_TRUE(timer.Start(NULL, 7, 10, FALSE));
    ASSERT_GT(ThreadTicks(5000, true), 0) << "ticks arrive while it runs";
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    ThreadTicks(0, false);   // what was queued before the stop
    EXPECT_EQ(0, ThreadTicks(100, false));
}

TEST(PeriodicTimer, StopWithoutStartAndTwice)
{
    CPeriodicTimer timer;
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    TickWindow window;
    ASSERT_TRUE(timer.Start(window.hwnd, 1, 10, TRUE));
    timer.Stop();
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    window.Drain();
}

TEST(PeriodicTimer, ElapsedTimeCountsFromStart)
{
    TickWindow window;
    CPeriodicTimer timer;
    Sleep(40);
    CStopwatch beforeStart;
    ASSERT_TRUE(timer.Start(window.hwnd, 1, 100, FALSE));
    // Counted from the start, not from construction 40 ms before.
    LONGLONG elapsed = timer.GetElapsedMs();
    EXPECT_LE(elapsed, beforeStart.ElapsedMs());
    Sleep(30);
    EXPECT_GE(timer.GetElapsedMs(), 25);
}

}  // namespace
