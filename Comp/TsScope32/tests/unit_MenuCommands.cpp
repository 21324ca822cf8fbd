// The context menu's commands sent as WM_COMMAND: each one's effect on the display and what
// the host is told.
#include <gtest/gtest.h>

#include <functional>

#include "KeyboardRig.h"

namespace {

// Sends menu command ids straight to the display and checks what changed and which notifications
// the host received. One table drives it: a row holds the id, the expected codes and a check of
// the effect, and runs on a KeyboardRig of its own, so nothing carries over to the next row. Zoom
// rows are measured with Span, which is signed: top less bottom, so an inverted axis gives a
// negative number.
float Span(const KeyboardRig& rig, UINT trace)
{
    // The pane is used without a null check, so the number must be one the rig has a pane for.
    const CTracePane& pane = *rig.Display()->Panes().GetPane(trace);
    return pane.GetYTop() - pane.GetYBottom();
}

}  // namespace

TEST(MenuCommands, EachCommandHasItsEffect)
{
    using Check = std::function<void(KeyboardRig&)>;
    // Ids written as a sum are a base plus a trace or cursor number. Cursors go in pairs: hiding 5
    // clears 0x30, the bits of 4 and 5.
    const struct {
        const char* name;
        UINT id;
        std::vector<int> codes;
        Check check;
    } cases[] = {
        {"zoom area", 1125, {}, [](KeyboardRig& r) { EXPECT_TRUE(SCOPE_GetFlags(r.scope) & SCOPE_FLAG_ZOOM_AREA); }},
        {"full scale all", 1126, {SCOPE_NOTIFY_SCALE_CHANGED},
         [](KeyboardRig& r) { EXPECT_FLOAT_EQ(20.0f, Span(r, 2)); }},
        {"edit protocol", 1132, {SCOPE_NOTIFY_EDIT_PROTOCOL},
         [](KeyboardRig& r) { EXPECT_EQ(0, r.host.Notifications()[0].value); }},
        {"hide all cursors", 1227, {}, [](KeyboardRig& r) { EXPECT_EQ(0u, SCOPE_GetCursorsShowState(r.scope)); }},
        {"show all cursors", 1228, {},
         [](KeyboardRig& r) { EXPECT_EQ((1u << SCOPE_CURSOR_COUNT) - 1, SCOPE_GetCursorsShowState(r.scope)); }},
        {"zoom in", 1324 + 1, {SCOPE_NOTIFY_SCALE_CHANGED}, [](KeyboardRig& r) { EXPECT_FLOAT_EQ(5.0f, Span(r, 1)); }},
        {"zoom out", 1424 + 2, {SCOPE_NOTIFY_SCALE_CHANGED}, [](KeyboardRig& r) { EXPECT_FLOAT_EQ(20.0f, Span(r, 2)); }},
        {"full scale", 1624 + 2, {SCOPE_NOTIFY_SCALE_CHANGED},
         [](KeyboardRig& r) { EXPECT_FLOAT_EQ(20.0f, Span(r, 2)); }},
        {"invert", 2024 + 1, {SCOPE_NOTIFY_SCALE_CHANGED}, [](KeyboardRig& r) { EXPECT_FLOAT_EQ(-10.0f, Span(r, 1)); }},
        {"trace's edit protocol", 2224 + 2, {SCOPE_NOTIFY_EDIT_PROTOCOL},
         [](KeyboardRig& r) { EXPECT_STREQ("t2", r.host.Notifications()[0].trace.name); }},
        {"lab bench", 2324 + 1, {SCOPE_NOTIFY_LAB_BENCH},
         [](KeyboardRig& r) { EXPECT_STREQ("t1", r.host.Notifications()[0].trace.name); }},
        {"lock", 3124 + 4, {}, [](KeyboardRig& r) { EXPECT_EQ(0x3Cu, SCOPE_GetCursorsLockedState(r.scope)); }},
        {"unlock", 3224 + 3, {}, [](KeyboardRig& r) { EXPECT_EQ(0u, SCOPE_GetCursorsLockedState(r.scope)); }},
        {"hide cursor", 3324 + 5, {},
         [](KeyboardRig& r) { EXPECT_EQ(0x3FFFFu & ~0x30u, SCOPE_GetCursorsShowState(r.scope)); }},
        {"show cursor", 3424 + 4, {},
         [](KeyboardRig& r) { EXPECT_EQ(0x3FFFFu, SCOPE_GetCursorsShowState(r.scope)); }},
        {"a trace beyond the traces", 1324 + 3, {}, [](KeyboardRig& r) { EXPECT_FLOAT_EQ(10.0f, Span(r, 2)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardRig rig;
        // Trace 1 and 2 zoomed in, cursors 4 and 5 hidden.
        ASSERT_TRUE(rig.Display()->Panes().GetPane(1)->SetYRange(5.0f, -5.0f));
        // Both panes start with a span of 10, so zooming in shows as 5, zooming out as 20, and a
        // command without effect as 10.
        ASSERT_TRUE(rig.Display()->Panes().GetPane(2)->SetYRange(5.0f, -5.0f));
        // Hidden for the show row alone; the hide row counts on finding all the other bits set.
        if (c.id == 3424 + 4)
            SCOPE_SetCursorVisibleFlag(rig.scope, 4, FALSE);
        // Drops whatever the set-up reported, so that Codes holds just what the command caused.
        rig.Clear();
        SendMessageA(rig.scope, WM_COMMAND, c.id, 0);
        EXPECT_EQ(c.codes, rig.Codes());
        // A failed EXPECT does not stop the row, and some checks read Notifications()[0], which
        // must not happen on an empty list.
        if (rig.host.Notifications().size() == c.codes.size())
            c.check(rig);
    }
}
