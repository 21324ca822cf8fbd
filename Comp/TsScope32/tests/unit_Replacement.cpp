// A host that replaces the display object, or destroys the display, from inside the
// notifications that a method of the old object sends. Retired objects are poisoned in place
// (vtable included) instead of freed, so a call on one faults at once; or freed, which Wine's
// heap checks (the replacement_heap test) fill.
#include <gtest/gtest.h>

#include <string>

#include "RetiredObjects.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"

namespace {

int g_freed = 0;

void Free(CScopeDisplay* display)
{
    delete display;
    ++g_freed;
}

// The parameter: retired objects poisoned in place (else freed).
class ScopeReplacement : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        PoisonedCount() = g_freed = 0;
        ScopeSetDestroySeam(GetParam() ? PoisonRetired : Free);
    }
    void TearDown() override { ScopeSetDestroySeam(NULL); }
    static int Retired() { return PoisonedCount() + g_freed; }
};

}  // namespace

TEST_P(ScopeReplacement, HostReplacesTheObjectFromInsideNotifications)
{
    CScopeHost host;
    HWND scope = host.Scope();
    int depth = 0;
    int replacedInside = 0;
    // Each of the three notifications replaces the object, once per outer call.
    auto replace = [&](HWND, int code, LPARAM) -> LRESULT {
        if (depth > 0)
            return 0;
        ++depth;
        switch (code) {
        case SCOPE_NOTIFY_SCALE_CHANGED: SCOPE_ChangeMode(scope, !SCOPE_GetMode(scope)); break;
        case SCOPE_NOTIFY_LAYOUT_CHANGED: SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_ROLLING | SCOPE_FLAG_PERSISTENT); break;
        case SCOPE_NOTIFY_CLEARED: SCOPE_ChangeMode(scope, !SCOPE_GetMode(scope)); break;
        }
        --depth;
        ++replacedInside;
        return 0;
    };
    for (int code : {SCOPE_NOTIFY_SCALE_CHANGED, SCOPE_NOTIFY_LAYOUT_CHANGED, SCOPE_NOTIFY_CLEARED})
        host.OnNotification(code, replace);

    const int rounds = 1500;
    for (int i = 0; i < rounds; ++i) {
        switch (i % 4) {
        case 0: SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_OVERLAP); break;
        case 1: SCOPE_ShowAllComponents(scope, i % 8 == 1); break;
        case 2: SCOPE_ChangeMode(scope, !SCOPE_GetMode(scope)); break;
        case 3: SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_PERSISTENT | SCOPE_FLAG_ROLLING); break;
        }
        host.ClearNotifications();
    }
    EXPECT_GE(replacedInside, rounds);
    EXPECT_GE(Retired(), rounds);
    // The display that is left works.
    ASSERT_NE(nullptr, DisplayOf(scope));
    EXPECT_EQ(DisplayClassFor(SCOPE_GetMode(scope), SCOPE_GetFlags(scope)), DisplayOf(scope)->Class());
    EXPECT_TRUE(SCOPE_SetColor(scope, SCOPE_COLOR_TEXT, 0x0000FF));
}

TEST_P(ScopeReplacement, HostDestroysTheDisplayFromInsideANotification)
{
    for (int code : {SCOPE_NOTIFY_LAYOUT_CHANGED, SCOPE_NOTIFY_CLEARED, SCOPE_NOTIFY_SCALE_CHANGED}) {
        int sweep = 1;
        CScopeHost host(CScopeHost::Made::CreateScope, &sweep);
        HWND scope = host.Scope();
        host.OnNotification(code, [&](HWND, int, LPARAM) -> LRESULT {
            DestroyWindow(scope);
            return 0;
        });
        SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_OVERLAP | SCOPE_FLAG_PERSISTENT);
        SCOPE_ShowAllComponents(scope, FALSE);
        SCOPE_ChangeMode(scope, 0);
        EXPECT_FALSE(IsWindow(scope)) << code;
        EXPECT_EQ(0u, SCOPE_GetFlags(scope)) << code;
        EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_DESTROYED)) << code;
        host.ForgetScope();
    }
}

INSTANTIATE_TEST_SUITE_P(RetiredObjects, ScopeReplacement, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Poisoned" : "Freed");
                         });
