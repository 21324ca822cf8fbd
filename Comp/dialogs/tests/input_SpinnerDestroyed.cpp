// A parent that destroys the spinner from its handler of one of the spinner's steps, driven by
// a real key and a real press, under a guard heap: the spinner's window object must not be
// touched once the window that held it is gone.
#include "SpinnerWnd.h"

#include "GuardHeap.h"
#include "SpinnerTestParent.h"

#include <gtest/gtest.h>

namespace {

struct DestroyingStep {
    const char* name;
    void (*drive)(HWND spinner);
    void (*end)();
};

const DestroyingStep kSteps[] = {
    {"PageUpKey", [](HWND spinner) { SetFocus(spinner); KeyPress(VK_PRIOR); }, [] {}},
    {"ArrowPress", [](HWND spinner) { MouseMoveTo(spinner, 5, 5); MouseButtonAt(spinner, 5, 5, true); },
     [] { MouseButton(false); }},
};

class SpinnerDestroyedInStep : public ::testing::TestWithParam<DestroyingStep> {};

TEST_P(SpinnerDestroyedInStep, NothingOfTheSpinnerIsTouchedAfterTheStep)
{
    CGuardHeap guard;
    SpinnerTestParent parent(TDM_SPINNER_CLASS, 100, 60, 21, 40);
    SetForegroundWindow(parent.Parent());
    PumpMessages();
    const HWND spinner = parent.Spinner();
    parent.onStep = [spinner] { DestroyWindow(spinner); };

    GetParam().drive(spinner);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(spinner); }, 10000));
    GetParam().end();
    PumpMessages();
    EXPECT_EQ(1u, parent.steps.size());
    EXPECT_TRUE(GetCapture() == NULL);
}

INSTANTIATE_TEST_SUITE_P(Steps, SpinnerDestroyedInStep, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
