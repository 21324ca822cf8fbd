// Real presses held on a spinner arrow: the auto-repeat schedule and dragging off and back.
#include "SpinnerWnd.h"

#include "SpinnerTestParent.h"

#include <gtest/gtest.h>

namespace {

// Earliest tick of each step after the first of a press (rate 20): 400 ms, then every 200 ms
// up to 2 s, then every 20 ms after the step before. The press was sent at pressTick, before the
// spinner read its own start; each step's tick was read in the parent's handler, after the
// spinner read its own: the measured times are never shorter than the spinner's.
bool StepsKeepTheSchedule(const std::vector<SpinnerStep>& steps, DWORD pressTick)
{
    for (size_t n = 1; n < steps.size(); ++n) {
        const DWORD since = steps[n].tick - pressTick;
        if (since < (n <= 9 ? 200 * (n + 1) : 2000 + 20 * (n - 9))) {
            ADD_FAILURE() << "step " << n << " after " << since << " ms";
            return false;
        }
    }
    return true;
}

void Wait(DWORD ms)
{
    const DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
}

class SpinnerHold : public ::testing::Test {
protected:
    SpinnerHold() : parent(TDM_SPINNER_CLASS, 100, 60, 21, 40)
    {
        SetForegroundWindow(parent.Parent());
        PumpMessages();
    }
    ~SpinnerHold() override
    {
        if (GetAsyncKeyState(VK_LBUTTON) < 0)
            MouseButton(false);
    }
    // Presses at the spinner's point; the tick just before the press was sent.
    DWORD Press(int x, int y)
    {
        MouseMoveTo(parent.Spinner(), x, y);
        const DWORD pressTick = GetTickCount();
        MouseButtonAt(parent.Spinner(), x, y, true);
        return pressTick;
    }
    SpinnerTestParent parent;
};

TEST_F(SpinnerHold, HeldArrowRepeatsOnScheduleUntilReleased)
{
    const DWORD pressTick = Press(10, 5);
    PumpUntil([&] { return parent.steps.size() >= 10; }, 30000);   // 0, 400, ... 2000 ms and more
    MouseButton(false);
    const size_t atRelease = parent.steps.size();
    Wait(300);
    EXPECT_EQ(atRelease, parent.steps.size());   // nothing after the release
    ASSERT_GE(atRelease, 10u);                   // 0, 400, ... 2000 ms and more
    for (const SpinnerStep& step : parent.steps)
        EXPECT_EQ(1, step.code);
    EXPECT_TRUE(StepsKeepTheSchedule(parent.steps, pressTick));
}

TEST_F(SpinnerHold, DraggingOffStopsAndDraggingBackResumes)
{
    Press(10, 30);   // arrow 2
    // Steps at 0, 400 and 600 ms; a loaded machine may bring them late.
    ASSERT_TRUE(PumpUntil([&] { return parent.steps.size() >= 2; }, 20000));
    const auto onArrow = GrabClient(parent.Spinner());

    // Off the spinner, the button still down. The system echoes the move through the old
    // point, so a step may still come while it settles; none once it has.
    MouseMoveTo(parent.Spinner(), 60, 30);
    const auto offArrow = GrabClient(parent.Spinner());
    EXPECT_NE(onArrow->Pixels(), offArrow->Pixels());   // shown released
    const size_t whileOff = parent.steps.size();
    Wait(600);
    EXPECT_EQ(whileOff, parent.steps.size());

    MouseMoveTo(parent.Spinner(), 10, 30);   // back on the arrow
    EXPECT_TRUE(PumpUntil([&] { return parent.steps.size() > whileOff + 1; }, 20000));
    for (const SpinnerStep& step : parent.steps)
        EXPECT_EQ(2, step.code);

    MouseMoveTo(parent.Spinner(), 60, 30);
    const size_t atLeave = parent.steps.size();
    MouseButton(false);
    Wait(500);
    EXPECT_EQ(atLeave, parent.steps.size());
    EXPECT_TRUE(GetCapture() == NULL);
}

}  // namespace
