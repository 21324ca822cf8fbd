// The pointer on the display by real input: hover cursors, the host's vetoes, the ends of a
// drag, the properties switch, double clicks, live data during a drag, and hosts that replace
// the display object from inside the notifications of the mouse paths.
#include "DialogScript.h"
#include "PointerInput.h"
#include "RetiredObjects.h"

namespace {

using D = CScopeDisplay;

HCURSOR Arrow()
{
    return LoadCursor(NULL, IDC_ARROW);
}

HCURSOR LibraryCursor(UINT id)
{
    return LoadCursorA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(id));
}

// The cursor the hover test expects for a hit code. Without properties, the codes from HIT_DATA to
// HIT_YAXIS all give the arrow, which relies on their order in the enumeration; codes outside that
// range go on to the switch. A code without a case, such as HIT_DATA, also ends at the arrow.
HCURSOR HoverOf(int code, bool noProperties)
{
    if (noProperties && code >= D::HIT_DATA && code <= D::HIT_YAXIS)
        return Arrow();
    switch (code) {
    case D::HIT_SEPARATOR: return LibraryCursor(104);
    case D::HIT_XAXIS: return LibraryCursor(101);
    case D::HIT_YAXIS_WIDTH: return LibraryCursor(116);
    case D::HIT_YAXIS: return LibraryCursor(102);
    case D::HIT_THRESHOLD: return LibraryCursor(118);
    case D::HIT_PRETRIGGER:
    case D::HIT_CURSOR: return LibraryCursor(119);
    }
    return Arrow();
}

// Worked out from the current layout on each call. A point kept across a change of layout may lie
// on something else, so fetch it again after such a change.
POINT XAxisPoint(const InputRig& rig)
{
    return {rig.Data().left + 200, rig.Data().bottom + rig.Display()->GetCharHeight()};
}

// On the middle pane's Y axis, above its zoom spinner.
POINT YAxisPoint(const InputRig& rig)
{
    return {rig.Display()->Panes().GetNameStripWidth() + 2, rig.PaneRect(1).top + 12};
}

POINT NamePoint(const InputRig& rig, UINT pane)
{
    const RECT r = rig.PaneRect(pane);
    return {1, (r.top + r.bottom) / 2};
}

// Two clicks at one point: the second press is a double click.
void DoubleClick(const InputRig& rig, POINT p)
{
    // Both clicks are sent before any pumping here, so they stay close enough together in time and
    // place to make a double click. The wait then lets a drag end, and the last pump delivers what
    // is still queued.
    MouseClickAt(rig.scope, p.x, p.y);
    MouseClickAt(rig.scope, p.x, p.y);
    PumpUntil([] { return GetCapture() == NULL; }, 2000);
    PumpMessages();
}

}  // namespace

TEST(ScopePointer, HoverShowsTheCursorOfEachRegion)
{
    // The same points are hovered with and without properties; HoverOf decides which of them fall
    // back to the arrow.
    for (bool noProperties : {false, true}) {
        SCOPED_TRACE(noProperties);
        InputRig rig(noProperties ? SCOPE_FLAG_NO_PROPERTIES : 0);
        for (const HitCase& c : rig.HitTable()) {
            if (c.point.x >= rig.Data().right)
                continue;   // the scroll bar's, not the display's
            rig.MoveTo(c.point);
            EXPECT_EQ(HoverOf(c.code, noProperties), GetCursor()) << c.name;
        }
    }
    // Over the data the pointer is normally an arrow, so a different cursor here shows that the
    // mode is on before any button is pressed.
    InputRig rig;
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA);
    const RECT p1 = rig.PaneRect(1);
    rig.MoveTo({rig.PixelOf(450), (p1.top + p1.bottom) / 2});
    EXPECT_EQ(LibraryCursor(103), GetCursor());
}

// An answer of 1 to the button-down stops the display before it takes the capture or creates a
// drag. The release is still reported to the host, but it has nothing to commit.
TEST(ScopePointer, AVetoedPressStartsNoDrag)
{
    InputRig rig;
    rig.host.Answer(SCOPE_NOTIFY_LBUTTONDOWN, 1);
    const POINT p = XAxisPoint(rig);
    rig.Press(p);
    EXPECT_EQ(NULL, GetCapture());
    EXPECT_EQ(nullptr, rig.Display()->GetActiveDrag());
    rig.Release(p);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_LBUTTONUP));
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}

TEST(ScopePointer, AVetoedButtonUpKeepsZoomAreaMode)
{
    for (bool veto : {false, true}) {
        SCOPED_TRACE(veto);
        InputRig rig;
        // An answer of 0 lets the display finish its own handling of the release, which ends the
        // mode; 1 stops that. The flag must therefore equal `veto` afterwards, while the host
        // hears of both buttons in either run.
        rig.host.Answer(SCOPE_NOTIFY_LBUTTONUP, veto ? 1 : 0);
        SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA);
        // Left of the data below it: nothing to drag there.
        MouseClickAt(rig.scope, rig.Display()->Panes().GetNameStripWidth(), XAxisPoint(rig).y);
        PumpMessages();
        EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_LBUTTONDOWN));
        EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_LBUTTONUP));
        EXPECT_EQ(veto, (SCOPE_GetFlags(rig.scope) & SCOPE_FLAG_ZOOM_AREA) != 0);
    }
}

// The first half covers hovering: over the Y axis the cursor would be 102, but with the move
// vetoed it stays at the X axis's 101. The second half covers a drag that is followed at first and
// then vetoed.
TEST(ScopePointer, AVetoedMoveFreezesTheCursorAndTheDragButTheDragStillCommits)
{
    InputRig rig;
    const POINT x = XAxisPoint(rig);
    rig.MoveTo(x);
    ASSERT_EQ(LibraryCursor(101), GetCursor());
    rig.host.Answer(SCOPE_NOTIFY_MOUSEMOVE, 1);
    rig.MoveTo(YAxisPoint(rig));
    EXPECT_EQ(LibraryCursor(101), GetCursor());

    // Followed to 10 mm, then no more: the release commits the 10 mm.
    rig.host.Answer(SCOPE_NOTIFY_MOUSEMOVE, 0);
    const int x1 = x.x + rig.Mm(10);
    const AxisScale& scale = rig.Display()->XAxis()->Scale();
    // Worked out from the 10 mm point and before the press, since the commit replaces the scale
    // these values come from.
    const double left = rig.Display()->MStoSequences(scale.PixelToWorld(x.x));
    const double right = rig.Display()->MStoSequences(scale.PixelToWorld(x1 + 1));
    rig.Press(x);
    rig.MoveTo({x1, x.y});
    // Set after the move to 10 mm has been handled and before the one to 40 mm. Set any earlier,
    // the drag would have no followed position to commit.
    rig.host.Answer(SCOPE_NOTIFY_MOUSEMOVE, 1);
    rig.MoveTo({x.x + rig.Mm(40), x.y});
    rig.Release({x.x + rig.Mm(40), x.y});
    float a, b;
    rig.Display()->GetDisplayLimits(&a, &b);
    EXPECT_NEAR(left, a, 0.01);
    EXPECT_NEAR(right, b, 0.01);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    rig.ExpectClean();
}

// The drag is 40 mm long, so ending it must zoom. Both ways of ending it early commit at once,
// without waiting for the button to come up.
TEST(ScopePointer, LosingTheCaptureOrTheFocusEndsTheDragWithOneCommit)
{
    for (bool focus : {false, true}) {
        SCOPED_TRACE(focus ? "focus" : "capture");
        InputRig rig;
        const POINT x = XAxisPoint(rig);
        rig.Press(x);
        rig.MoveTo({x.x + rig.Mm(40), x.y});
        ASSERT_EQ(rig.scope, GetCapture());
        // With `focus` the keyboard focus goes to the host's window; otherwise the host's window
        // takes the mouse capture directly.
        if (focus)
            SetFocus(rig.host.Window());
        else
            SetCapture(rig.host.Window());
        PumpMessages();
        EXPECT_EQ(nullptr, rig.Display()->GetActiveDrag());
        EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
        // The button is still down from the press and has to come up before the next rig. The
        // count below shows that this late release does not commit a second time.
        rig.Release({x.x + rig.Mm(40), x.y});
        // In the capture run the host's window may still hold the capture, which would draw the
        // next run's mouse input to it. In the focus run the call does no harm.
        ReleaseCapture();
        PumpMessages();
        EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
        rig.ExpectClean();
    }
}

TEST(ScopePointer, WithoutPropertiesTheDataPressOnlyActivatesButMarkersStillDrag)
{
    InputRig rig(SCOPE_FLAG_NO_PROPERTIES);
    const RECT p2 = rig.PaneRect(2);
    const POINT data = {rig.PixelOf(450), (p2.top + p2.bottom) / 2};
    // Pane 2 is not the active one at the start, so the press has a change to report. No capture
    // follows, as there is no drag to track.
    rig.Press(data);
    EXPECT_EQ(NULL, GetCapture());
    EXPECT_EQ(2, SCOPE_GetActiveTrace(rig.scope));
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_ACTIVE_TRACE));
    rig.Release(data);

    // Threshold, pretrigger and cursor are dragged in turn, each from its marker's place at that
    // moment. Fifteen pixels are enough, as these drags have no minimum length like the zooms.
    const POINT threshold = PointerRig::Centre(rig.ThresholdMarker());
    rig.Drag(threshold, {{threshold.x, threshold.y + 15}});
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_THRESHOLD_SET));
    const POINT pretrigger = PointerRig::Centre(rig.PretriggerMarker());
    rig.Drag(pretrigger, {{pretrigger.x + 15, pretrigger.y}});
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_PRETRIGGER_SET));
    const POINT cursor = PointerRig::Centre(rig.CursorFlag(5));
    rig.Drag(cursor, {{cursor.x + 15, cursor.y}});
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_CURSOR_MOVED + 5));
}

TEST(ScopePointer, TraceNameDoubleClickAsksTheHost)
{
    struct Case {
        const char* name;
        UINT flags;
        bool vetoed;
        int code;   // 0: neither 110 nor 111
    } cases[] = {
        {"lab bench", 0, false, SCOPE_NOTIFY_LAB_BENCH},
        {"vetoed", 0, true, 0},
        {"edit protocol", SCOPE_FLAG_NO_LAB_BENCH, false, SCOPE_NOTIFY_EDIT_PROTOCOL},
        {"properties", SCOPE_FLAG_NO_LAB_BENCH | SCOPE_FLAG_NO_EDIT_PROTOCOL, false, 0},
    };
    // The double click goes to the first choice that the flags allow: lab bench, then the protocol
    // editor, then the properties sheet. A veto stops all three, so that case expects neither a
    // notification nor a dialog.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig(c.flags);
        rig.host.Answer(SCOPE_NOTIFY_LBUTTONDBLCLK, c.vetoed ? 1 : 0);
        // A dialog the double click opens is cancelled and named.
        const DialogRun dialogs = RunDialogScript([&] { DoubleClick(rig, NamePoint(rig, 1)); return 0; }, {});
        // Without lab bench and protocol editor the name opens the properties sheet.
        EXPECT_EQ(!c.vetoed && c.code == 0 ? 1u : 0u, dialogs.captions.size());
        EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_LBUTTONDBLCLK));
        EXPECT_EQ(c.code == SCOPE_NOTIFY_LAB_BENCH ? 1 : 0, rig.host.Count(SCOPE_NOTIFY_LAB_BENCH));
        EXPECT_EQ(c.code == SCOPE_NOTIFY_EDIT_PROTOCOL ? 1 : 0, rig.host.Count(SCOPE_NOTIFY_EDIT_PROTOCOL));
        // With code 0 there is no notification to look at and the block is skipped. A missing one
        // in the other cases is caught by the counts above.
        if (const ScopeNotification* note = c.code ? rig.Last(c.code) : NULL) {
            ASSERT_TRUE(note->hasTrace);
            EXPECT_STREQ("t1", note->trace.name);
            // The value is the address of the trace given to the host. It must differ from the
            // address of the pane's own trace, or the host would be handed the display's live
            // data.
            EXPECT_NE((LPARAM)&rig.Display()->Panes().GetPane(1)->GetTrace(), note->value) << "a copy";
        }
    }
}

TEST(ScopePointer, DoubleClicksStartNoDragExceptOnTheSplitter)
{
    struct Case {
        const char* name;
        std::function<POINT(const InputRig&)> point;
        bool drags;
        const char* dialog;   // the caption of the dialog the double click opens; "" any, NULL none
    } cases[] = {
        {"data", [](const InputRig& r) { return POINT{r.PixelOf(450), r.PaneRect(1).top + 10}; }, false, ""},
        {"x axis", [](const InputRig& r) { return XAxisPoint(r); }, false, ""},
        {"y axis", [](const InputRig& r) { return YAxisPoint(r); }, false, ""},
        {"threshold", [](const InputRig& r) { return PointerRig::Centre(r.ThresholdMarker()); }, false,
         "Set Threshold"},
        {"pretrigger", [](const InputRig& r) { return PointerRig::Centre(r.PretriggerMarker()); }, false,
         "Set Pretrigger Length"},
        {"cursor", [](const InputRig& r) { return PointerRig::Centre(r.CursorFlag(4)); }, false, ""},
        {"splitter", [](const InputRig& r) { return POINT{r.Display()->GetYAxisWidth(), r.PaneRect(1).top + 12}; },
         true, NULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig;
        const POINT p = c.point(rig);
        // The first click is completed, and its capture released, before the script starts. The
        // press inside the script then arrives as the second half of a double click.
        MouseClickAt(rig.scope, p.x, p.y);
        PumpUntil([] { return GetCapture() == NULL; }, 2000);
        const DialogRun dialogs = RunDialogScript(
            [&] {
                rig.Press(p);
                EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_LBUTTONDBLCLK));
                // Checked while the button is still down, since the release would end the capture.
                // For the splitter the double click acts as an ordinary press and starts a drag.
                EXPECT_EQ(c.drags ? rig.scope : NULL, GetCapture());
                rig.Release(p);
                return 0;
            },
            {});
        // NULL expects no dialog and anything else exactly one. The empty string asks for one
        // without checking its caption.
        ASSERT_EQ(c.dialog ? 1u : 0u, dialogs.captions.size());
        if (c.dialog && *c.dialog)
            EXPECT_EQ(c.dialog, dialogs.captions[0]);
        rig.ExpectClean();
    }
}

namespace {

// A timer callback has no parameter for the caller's data, so the window and the count are passed
// through globals. The test sets both before it starts the timer.
HWND g_timerScope = NULL;
int g_timerDraws = 0;

// Runs on the test's own thread when the pump dispatches the timer message, so the draws fall
// between the steps of the drag and the counter needs no lock.
void CALLBACK DrawFromTimer(HWND, UINT, UINT_PTR, DWORD)
{
    SCOPE_DrawData(g_timerScope, 50);
    ++g_timerDraws;
}

}  // namespace

TEST(ScopePointer, LiveDataDrawnDuringADragKeepsTheFeedback)
{
    InputRig rig;
    const RECT p1 = rig.PaneRect(1);
    const POINT from = {rig.PixelOf(450), p1.top + 20};
    const POINT to = {from.x + rig.Mm(2), from.y + rig.Mm(2)};
    // The second argument holds Ctrl down, which makes this drag a zoom box.
    rig.Press(from, true);
    rig.MoveTo(to);
    // The box shows on the window and not in the bitmap.
    {
        const auto window = rig.Pixels();
        // The window's picture is compared with the display's own bitmap. Just the data area is
        // copied in and the rest keeps the fill colour, so the comparison has to stay inside the
        // box.
        CDibCanvas bitmap(window->Width(), window->Height(), RGB(1, 2, 3));
        const RECT& d = rig.Data();
        BitBlt(bitmap.DC(), d.left, d.top, d.right - d.left, d.bottom - d.top, rig.Display()->Bitmap().GetDC(),
               d.left, d.top, SRCCOPY);
        // The right and bottom of a RECT are exclusive; the + 1 takes the box's last column and
        // row into the comparison.
        const RECT box = {from.x, from.y, to.x + 1, to.y + 1};
        EXPECT_NE(-1, InputRig::FirstDifference(bitmap, *window, &box).x);
    }
    g_timerScope = rig.scope;
    g_timerDraws = 0;
    // Without a window Windows chooses the timer's id itself and returns it; that value, not the 0
    // passed in, is what KillTimer needs.
    const UINT_PTR timer = SetTimer(NULL, 0, 10, DrawFromTimer);
    PumpUntil([] { return g_timerDraws >= 20; }, 5000);
    KillTimer(NULL, timer);
    EXPECT_GE(g_timerDraws, 20);
    // Moving three pixels back makes the display remove the old box and draw a narrower one over
    // data that has changed meanwhile. Remains of the old box would show in the final check.
    rig.MoveTo({to.x - 3, to.y});
    rig.Release({to.x - 3, to.y});
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED)) << "too small to zoom";
    rig.ExpectClean();
}

// Hosts that replace the display object from inside the notifications of the mouse paths, with
// the retired objects poisoned in place: a call on one faults at once.
TEST(ScopePointer, HostsReplacingTheObjectFromInsideTheMousePathsRunEveryDrag)
{
    // The count is shared by all tests in the program, so it starts from zero here.
    PoisonedCount() = 0;
    ScopeSetDestroySeam(PoisonRetired);
    // Declared outside the block that holds the rig, so it is destroyed after it: the seam stays
    // installed while the rig's last display object goes, and is removed even when an assertion
    // leaves the test early.
    struct SeamReset {
        ~SeamReset() { ScopeSetDestroySeam(NULL); }
    } reset;
    {
        InputRig rig;
        int depth = 0, round = 0;
        // Replacing the object can itself send notifications that lead back here. `depth` turns
        // those nested calls into plain answers of 0, so one notification causes one round and no
        // endless recursion.
        auto replace = [&](HWND scope, int, LPARAM) -> LRESULT {
            if (depth > 0)
                return 0;
            ++depth;
            // Rounds 1, 3, 5 toggle the persistent flag; rounds 2, 4, 6 go to continuous mode and
            // back to sweep, then restore the full X range. Both ways of replacing the object thus
            // meet different kinds of drag.
            if (++round % 2) {
                SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_PERSISTENT);
            } else {
                SCOPE_ChangeMode(scope, SCOPE_MODE_CONTINUOUS);
                SCOPE_ChangeMode(scope, SCOPE_MODE_SWEEP);
                SCOPE_FullScaleXAxis(scope);
            }
            --depth;
            return 0;
        };
        for (int code : {SCOPE_NOTIFY_LBUTTONDOWN, SCOPE_NOTIFY_SCALE_CHANGED, SCOPE_NOTIFY_THRESHOLD_SET})
            rig.host.OnNotification(code, replace);
        for (int i = 0; i < SCOPE_CURSOR_COUNT; ++i)
            rig.host.OnNotification(SCOPE_NOTIFY_CURSOR_MOVED + i, replace);

        // Every kind of drag, each from points of the layout at its start.
        std::vector<std::function<void()>> script = {
            [&] { POINT p = XAxisPoint(rig); rig.Drag(p, {{p.x + rig.Mm(40), p.y}}); },
            [&] { POINT p = YAxisPoint(rig); rig.Drag(p, {{p.x, p.y + rig.Mm(20)}}); },
            [&] { const RECT r = rig.PaneRect(1); POINT p = {rig.PixelOf(450), r.top + 10};
                  // With Ctrl held this is the zoom box, long enough on both axes to change both
                  // ranges.
                  rig.Drag(p, {{p.x + rig.Mm(40), p.y + rig.Mm(20)}}, true); },
            [&] { const RECT r = rig.PaneRect(2); POINT p = {rig.PixelOf(450), r.top + 10};
                  // Without Ctrl the same area gives the drag that just shows the position.
                  rig.Drag(p, {{p.x + 30, p.y + 20}}); },
            [&] { POINT p = {rig.Display()->Panes().GetNameStripWidth() + 2, rig.PaneRect(0).bottom};
                  rig.Drag(p, {{p.x, p.y + 30}}); },
            [&] { POINT p = {rig.Display()->GetYAxisWidth(), NamePoint(rig, 1).y}; rig.Drag(p, {{p.x + 20, p.y}}); },
            [&] { POINT p = NamePoint(rig, 0); rig.Drag(p, {{p.x, rig.PaneRect(2).bottom}}); },
            [&] {
                // Earlier zooms may have put the threshold out of its pane's range.
                const CTracePane* pane = rig.Display()->Panes().GetPane((UINT)rig.Display()->GetEventTrace());
                const RECT r = pane->GetRect();
                // Puts the threshold on its pane's middle row, so the marker is visible and the
                // drag of twelve rows stays inside the pane.
                SCOPE_SetThreshold(rig.scope, (float)pane->Axis().Scale().PixelToWorld((r.top + r.bottom) / 2));
                POINT p = PointerRig::Centre(rig.ThresholdMarker());
                rig.Drag(p, {{p.x, p.y + 12}});
            },
            [&] { POINT p = PointerRig::Centre(rig.PretriggerMarker()); rig.Drag(p, {{p.x + 30, p.y}}); },
            [&] { POINT p = PointerRig::Centre(rig.CursorFlag(4)); rig.Drag(p, {{p.x + 30, p.y}}); },
            [&] { POINT p = PointerRig::Centre(rig.CursorFlag(2)); rig.Drag(p, {{p.x + 30, p.y}}); },
        };
        // The second pass begins with the zooms, order and sizes the first one left, so the drags
        // also run from a layout that is not the initial one.
        for (int pass = 0; pass < 2; ++pass)
            for (auto& step : script)
                step();
        // Every drag ran on the live object: none was lost with a replaced one.
        EXPECT_EQ(2, rig.host.Count(SCOPE_NOTIFY_THRESHOLD_SET));
        EXPECT_EQ(2, rig.host.Count(SCOPE_NOTIFY_PRETRIGGER_SET));
        EXPECT_EQ(2, rig.host.Count(SCOPE_NOTIFY_CURSOR_MOVED + 4));
        // A drag of a locked pair reports each of the two cursors twice, so two passes give 2 * 2
        // = 4. Cursor 4 moves alone and is reported once a pass, hence the 2 above.
        EXPECT_EQ(4, rig.host.Count(SCOPE_NOTIFY_CURSOR_MOVED + 2));
        EXPECT_EQ(4, rig.host.Count(SCOPE_NOTIFY_CURSOR_MOVED + 3));
        EXPECT_EQ(NULL, GetCapture());
        // A lower bound, which shows that objects really were replaced during the drags; without
        // it the counts above would prove little.
        EXPECT_GE(PoisonedCount(), 11);
        ASSERT_NE(nullptr, rig.Display());
        // The object left at the end must be of the class that the final mode and flags call for.
        EXPECT_EQ(DisplayClassFor(SCOPE_GetMode(rig.scope), SCOPE_GetFlags(rig.scope)), rig.Display()->Class());
        EXPECT_EQ(nullptr, rig.Display()->GetActiveDrag());
    }
}
