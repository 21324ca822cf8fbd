// Painting of the display window: the window look and the export look, a paint of part of the
// data area, a display without traces, one-line names, the threshold and pretrigger markers,
// and the measurement cursors on the window and in the bitmap.
#include "DrawUtil.h"
#include "PaintRig.h"

namespace {

// The four literal colours stand apart from PAINT_COLOURS. Black is expected of the frame, the
// marker outlines and the labels of unselected cursors, white in the indicator, red in the
// selected cursor's label. Magenta is laid over the window to show which pixels a paint leaves
// untouched.
const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF RED = RGB(255, 0, 0);
const COLORREF MAGENTA = RGB(255, 0, 255);

// There is no range check, so the index must lie within PAINT_COLOURS. The tests expect 0 as the
// pane colour, 2 in the axis areas, 3 as the active pane's mark, 4 in the separator, 5 in names
// and units, 6 in focused markers and 11 for cursor 0.
COLORREF Colour(UINT index)
{
    return PAINT_COLOURS[index];
}

// The activity indicator shown, as after a skip.
void StepIndicator(PaintRig& rig)
{
    // Step needs a DC to draw on, but what counts here is the state it leaves in the display. The
    // one-pixel canvas takes the drawing, and the window's next paint shows the indicator.
    CDibCanvas scratch(1, 1);
    rig.Display()->Pie().Step(scratch.DC());
}

// The bottom right corner, from the data area's right edge to the client's and as high as a
// horizontal scroll bar. It is worked out from the present layout, so a stored copy does not
// follow later changes.
RECT GripRect(const PaintRig& rig)
{
    const RECT client = rig.Client();
    return {rig.Data().right, client.bottom - GetSystemMetrics(SM_CYHSCROLL), client.right, client.bottom};
}

// The window painted while the display holds the keyboard focus, or while it does not: the
// paint is made again when another program took the foreground in between.
std::unique_ptr<CDibCanvas> WindowWithFocus(PaintRig& rig, bool focused)
{
    // The focus is tested before and after the capture, and a capture counts only if both tests
    // hold. When 20 attempts fail, the test is marked as failed but still gets a window, so
    // callers need not check for null.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (focused) {
            // SetFocus works within the calling thread's message queue, so the host window is
            // first brought to the foreground. Windows may refuse that, which is one reason for
            // the repeated attempts.
            SetForegroundWindow(rig.host.Window());
            SetFocus(rig.scope);
        } else {
            SetFocus(rig.host.Window());
        }
        // With focused false the condition also holds when no window of this thread has the focus,
        // since GetFocus then returns NULL, which differs from the display.
        if (!PumpUntil([&] { return (GetFocus() == rig.scope) == focused; }))
            continue;
        auto window = rig.Window();
        if ((GetFocus() == rig.scope) == focused)
            return window;
    }
    ADD_FAILURE() << "the focus could not be " << (focused ? "taken" : "given away");
    return rig.Window();
}

// Enables cursor i at the position (the others keep their bits).
void EnableCursor(PaintRig& rig, int i, int position)
{
    CScopeCursorSet& cursors = rig.Display()->Cursors();
    cursors.SetPosition(i, position);
    // Cursor i is bit i of the mask: enabling cursor 5 adds 0x20, so several calls in a row gather
    // several cursors.
    cursors.SetEnabledMask(cursors.GetEnabledMask() | (1u << i));
}

// Pane 0's mapper serves for the cursor lines of the whole display. The result is the client
// column of the one-pixel line, valid for the layout at the time of the call.
int CursorX(const PaintRig& rig, int position)
{
    return rig.Pane(0)->Mapper()->SampleToPixel((float)position);
}

}  // namespace

TEST(ScopePaint, TheWindowShowsTheAxisAreasTheFrameTheGripAndTheIndicator)
{
    PaintRig rig;
    StepIndicator(rig);
    const auto window = rig.Window();
    const auto children = rig.Children();
    const RECT& D = rig.Data();
    const RECT client = rig.Client();
    // The active pane (0) is marked by its name strip; axes and the other name strip have the
    // axis colour.
    for (UINT i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const RECT& p = rig.Pane(i)->GetRect();
        const int n = rig.Pane(i)->GetNameStripWidth();
        const COLORREF name = i == 0 ? Colour(3) : Colour(2);
        // Left of a pane lie the name strip in columns 0 to n - 1, the scale from n to p.left - 2
        // and the frame in column p.left - 1, which is left out. The child windows' rectangles are
        // skipped because their pixels are not the display's own painting.
        const ColourTally strip = Tally(*window, {0, p.top, n, p.bottom}, children);
        EXPECT_EQ(name, MostCommon(strip));
        // The text covers part of the strip, so the ground is judged by its most common colour.
        // The other pane's colour must be missing altogether, which catches a mark on the wrong
        // pane or on both.
        EXPECT_EQ(0, Count(strip, i == 0 ? Colour(2) : Colour(3)));
        EXPECT_GT(Count(strip, Colour(5)), 0);   // the name and units
        const ColourTally axis = Tally(*window, {n, p.top, p.left - 1, p.bottom}, children);
        EXPECT_EQ(Colour(2), MostCommon(axis));
        EXPECT_EQ(0, Count(axis, Colour(3)));
    }
    // The separator is the single row above the second pane. It ends one column short of the pane,
    // because that column belongs to the frame.
    const RECT& second = rig.Pane(1)->GetRect();
    const RECT separator = {0, second.top - 1, second.left - 1, second.top};
    EXPECT_EQ(Area(separator), Count(Tally(*window, separator), Colour(4)));
    // The frame: its top runs on to the right edge, its bottom below the axis area too.
    const RECT top = {0, D.top - 1, client.right, D.top};
    EXPECT_EQ(Area(top), Count(Tally(*window, top), BLACK));
    const RECT bottom = {0, D.bottom, D.right - 1, D.bottom + 1};
    EXPECT_EQ(Area(bottom), Count(Tally(*window, bottom), BLACK));
    const RECT left = {D.left - 1, D.top, D.left, D.bottom};
    EXPECT_EQ(Area(left), Count(Tally(*window, left), BLACK));
    // The grip and the indicator.
    const RECT grip = GripRect(rig);
    // The grip is drawn on ground of the axis colour, so one pixel of another colour is enough to
    // show that it is there.
    EXPECT_LT(Count(Tally(*window, grip), Colour(2)), Area(grip));
    RECT pie;
    // The indicator's bounds are cut to the client area, so that only pixels the window can show
    // are counted.
    IntersectRect(&pie, &rig.Display()->Pie().GetBounds(), &client);
    EXPECT_GT(Count(Tally(*window, pie), WHITE), 0);

    // Without names the whole axis area marks the active pane; grip and indicator can be off.
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR,
                   SCOPE_FLAG_NO_NAME_UNITS | SCOPE_FLAG_NO_SIZE_GRIP | SCOPE_FLAG_NO_ACTIVITY_PIE);
    // The indicator is stepped again although it has just been switched off, so the flag alone has
    // to keep it out of the next paint.
    StepIndicator(rig);
    const auto plain = rig.Window();
    const RECT& p = rig.Pane(0)->GetRect();
    const ColourTally area = Tally(*plain, {0, p.top, p.left - 1, p.bottom}, rig.Children());
    EXPECT_EQ(Colour(3), MostCommon(area));
    EXPECT_EQ(0, Count(area, Colour(2)));
    // Both rectangles still hold the places found before the flags were set. Each must now be
    // plain axis colour down to the last pixel.
    EXPECT_EQ(Area(grip), Count(Tally(*plain, grip), Colour(2)));
    EXPECT_EQ(Area(pie), Count(Tally(*plain, pie), Colour(2)));
}

// Works out the export pixel from the window pixel at the same place and compares the two over the
// whole picture. Child windows, grip and indicator are left out of this pass; the last two are
// then checked on their own for the plain pane colour.
TEST(ScopePaint, TheExportLookPaintsTheAxisColoursInThePaneColourAndLeavesOutGripAndIndicator)
{
    PaintRig rig;
    EnableCursor(rig, 0, 500);
    StepIndicator(rig);
    const auto window = rig.Window();
    const auto render = rig.Render();
    const RECT grip = GripRect(rig);
    const RECT client = rig.Client();
    RECT pie;
    IntersectRect(&pie, &rig.Display()->Pie().GetBounds(), &client);
    std::vector<RECT> skip = rig.Children();
    skip.push_back(grip);
    skip.push_back(pie);
    const int strip = rig.StripHeight();
    int differences = 0;
    for (int y = 0; y < window->Height(); ++y)
        for (int x = 0; x < window->Width(); ++x) {
            if (std::any_of(skip.begin(), skip.end(), [&](const RECT& r) { return Inside(r, x, y); }))
                continue;
            const COLORREF shown = window->At(x, y);
            const bool axisColour = shown == Colour(2) || shown == Colour(3);
            // The cursor strip keeps its axis colour in the export, and the change starts below
            // it. With a strip of 16 rows, a pixel of colour 2 stays as it is in row 15 and
            // becomes colour 0 in row 16.
            const COLORREF expected = y >= strip && axisColour ? Colour(0) : shown;
            // The increment runs only for a differing pixel, and only the first one is reported
            // with its place. A wrong paint thus gives one message and a total instead of a
            // message per pixel.
            if (render->At(x, y) != expected && differences++ == 0)
                ADD_FAILURE() << "first difference at " << x << "," << y;
        }
    EXPECT_EQ(0, differences);
    EXPECT_GT(Count(Tally(*render, {0, 0, window->Width(), strip}), Colour(11)), 0);   // the cursor's flag
    for (const RECT& r : {grip, pie})
        EXPECT_EQ(Area(r), Count(Tally(*render, r), Colour(0)));
}

TEST(ScopePaint, APaintInsideTheDataAreaRestoresItAndDrawsTheCursorStripButNoAxes)
{
    PaintRig rig;
    EnableCursor(rig, 0, 400);
    const int x = CursorX(rig, 400);
    const RECT& D = rig.Data();
    // The repainted part holds the cursor's column, 50 pixels in from its left edge, and stays 20
    // rows away from the data area's top and bottom.
    const RECT inside = {x - 50, D.top + 20, x + 150, D.bottom - 20};
    // The capture is dropped; the call is made for its full paint, so that no earlier update
    // region joins the small one invalidated below.
    rig.Window();
    {
        // The magenta goes straight to the window, past the display's own painting. Whatever is
        // still magenta afterwards was not painted again.
        HDC dc = GetDC(rig.scope);
        const RECT client = rig.Client();
        TSU_FillRectNearest(dc, &client, MAGENTA);
        ReleaseDC(rig.scope, dc);
    }
    // FALSE asks for no background erase, which would wipe out magenta inside the rectangle.
    // UpdateWindow then sends WM_PAINT at once, so the paint is finished before the capture.
    InvalidateRect(rig.scope, &inside, FALSE);
    UpdateWindow(rig.scope);
    const auto window = GrabClient(rig.scope);
    const auto bitmap = rig.Bitmap();
    const auto children = rig.Children();
    const RECT axisArea = {0, 0, D.left - 1, rig.Client().bottom};
    EXPECT_TRUE(Only(Tally(*window, axisArea, children), MAGENTA));
    const RECT above = {D.left, D.top, D.right - 1, inside.top};
    EXPECT_TRUE(Only(Tally(*window, above, children), MAGENTA));
    // The expected picture is the data bitmap, except in column x, where the cursor line is
    // painted over it. Any magenta left inside the rectangle counts as a difference too.
    int differences = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int px = inside.left; px < inside.right; ++px)
            differences += window->At(px, y) != (px == x ? Colour(11) : bitmap->At(px, y));
    EXPECT_EQ(0, differences);

    // Unclipped, the same paint fills the cursor strip and leaves the axis areas alone.
    const RECT client = rig.Client();
    // In the window the update region hides whatever is painted outside the rectangle. The memory
    // canvas has no such clipping, so every pixel that OnPaint touches shows against
    // PAINT_BACKDROP.
    CDibCanvas canvas(client.right, client.bottom, PAINT_BACKDROP);
    rig.Display()->OnPaint(canvas.DC(), inside, TRUE);
    const ColourTally strip = Tally(canvas, {0, 0, client.right, rig.StripHeight()});
    EXPECT_EQ(Colour(2), MostCommon(strip));
    EXPECT_GT(Count(strip, Colour(11)), 0);
    const RECT yAxis = {0, D.top, D.left - 1, D.bottom};
    EXPECT_EQ(Area(yAxis), Count(Tally(canvas, yAxis), PAINT_BACKDROP));
    // The area starts below the frame's row at D.bottom and ends above the scroll bar's height at
    // the bottom of the window.
    const RECT xAxis = {D.left, D.bottom + 1, D.right, client.bottom - GetSystemMetrics(SM_CYHSCROLL)};
    EXPECT_EQ(Area(xAxis), Count(Tally(canvas, xAxis), PAINT_BACKDROP));
}

TEST(ScopePaint, WithoutTracesTheDataAreaWidenedToTheLeftEdgeHasThePaneColour)
{
    PaintRig rig;
    ASSERT_TRUE(SCOPE_SetTraces(rig.scope, NULL, 0));
    const auto window = rig.Window();
    const RECT& D = rig.Data();
    const auto children = rig.Children();
    const RECT leftOfFrame = {0, D.top, D.left - 1, D.bottom};
    EXPECT_TRUE(Only(Tally(*window, leftOfFrame, children), Colour(0)));
    // The tally has one entry per colour found, so a size of 1 means that nothing at all is drawn
    // on the pane colour.
    const ColourTally data = Tally(*window, D, children);
    EXPECT_EQ(1u, data.size());
    EXPECT_EQ(Colour(0), MostCommon(data));
    const RECT frame = {D.left - 1, D.top, D.left, D.bottom};
    EXPECT_EQ(Area(frame), Count(Tally(*window, frame), BLACK));
}

// Paints the name strip twice, the second time with the units emptied. Equal pixels mean the units
// were already left out of the first paint; a difference means they were written.
TEST(ScopePaint, AOneLineNameTooWideForItsPaneWithItsUnitsShowsTheNameAlone)
{
    struct Case {
        const char* units;
        bool fits;
    } cases[] = {{"V", true}, {"microvolts per division of trace", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        PaintRig rig;
        SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_ONE_LINE_NAME);
        // A copy of the pane's trace is changed and handed back, so its other fields stay as they
        // were. lstrcpynA cuts the text to the field and always ends it with a null.
        SCOPE_Trace trace = rig.Pane(0)->GetTrace();
        lstrcpynA(trace.name, "the membrane potential", sizeof(trace.name));
        lstrcpynA(trace.units, c.units, sizeof(trace.units));
        ASSERT_TRUE(SCOPE_UpdateTrace(rig.scope, 0, &trace));
        const RECT p = rig.Pane(0)->GetRect();
        // The precondition, measured in the name font.
        char text[80];
        // The longer case needs 22 + 2 + 32 + 1 = 57 characters and the terminator, which fits
        // into the 80 bytes.
        wsprintfA(text, "%s (%s)", trace.name, c.units);
        int height = 0, width = 0;
        // The name runs along the pane's height, so the text's width is compared with that height.
        // If font or pane size no longer separated the two cases, the rest would prove nothing,
        // hence the ASSERT.
        TSU_GetTextExtent(NULL, rig.Display()->GetVerticalFont(), text, &height, &width);
        ASSERT_EQ(c.fits, width <= p.bottom - p.top);
        const RECT strip = {0, p.top, rig.Pane(0)->GetNameStripWidth(), p.bottom};
        const auto withUnits = rig.Window();
        trace.units[0] = '\0';
        ASSERT_TRUE(SCOPE_UpdateTrace(rig.scope, 0, &trace));
        const auto nameAlone = rig.Window();
        int differences = 0;
        for (int y = strip.top; y < strip.bottom; ++y)
            for (int x = strip.left; x < strip.right; ++x)
                differences += withUnits->At(x, y) != nameAlone->At(x, y);
        EXPECT_EQ(c.fits, differences > 0);
    }
}

TEST(ScopePaint, MarkersAreFilledWithTheThresholdColourWhileTheDisplayHasTheFocus)
{
    PaintRig rig;
    RECT threshold, pretrigger;
    ASSERT_TRUE(rig.Pane(0)->GetThresholdMarkerRect(3000.0f, &threshold));
    ASSERT_TRUE(rig.Display()->GetPretriggerMarkerRect(&pretrigger));
    // The row at D.bottom belongs to the frame, so the pretrigger marker starts one row further
    // down.
    EXPECT_EQ(rig.Data().bottom + 1, pretrigger.top);
    for (bool focused : {true, false}) {
        SCOPED_TRACE(focused);
        const auto window = WindowWithFocus(rig, focused);
        for (const RECT& r : {threshold, pretrigger}) {
            // Three points are sampled per marker: the centre for the fill, and the middle of the
            // top and left edges for the outline, which stays black with or without the focus.
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            EXPECT_EQ(focused ? Colour(6) : BLACK, window->At(cx, cy));
            EXPECT_EQ(BLACK, window->At(cx, r.top));
            EXPECT_EQ(BLACK, window->At(r.left, cy));
        }
    }
    // Out of range, neither is drawn: no threshold colour outside the data area (where the
    // threshold line has it).
    const RECT& D = rig.Data();
    std::vector<RECT> skip = rig.Children();
    skip.push_back(D);
    const RECT client = rig.Client();
    // This capture is the control: colour 6 must be found while both markers are in range, or the
    // later count of 0 would say nothing.
    const auto inRange = WindowWithFocus(rig, true);
    EXPECT_GT(Count(Tally(*inRange, threshold), Colour(6)), 0);
    EXPECT_GT(Count(Tally(*inRange, pretrigger), Colour(6)), 0);
    ASSERT_TRUE(SCOPE_SetThreshold(rig.scope, 5000.0f));
    ASSERT_TRUE(SCOPE_SetPretrigger(rig.scope, 2 * PaintRig::SWEEP));
    RECT none;
    ASSERT_FALSE(rig.Pane(0)->GetThresholdMarkerRect(5000.0f, &none));
    ASSERT_FALSE(rig.Display()->GetPretriggerMarkerRect(&none));
    // The focus is needed here as well. Without it markers are filled black, and a marker drawn by
    // mistake would escape the count.
    const auto outOfRange = WindowWithFocus(rig, true);
    EXPECT_EQ(0, Count(Tally(*outOfRange, client, skip), Colour(6)));
}

TEST(ScopePaint, CursorsShowAsLinesAndLabelledFlagsInTheirPairsColours)
{
    PaintRig rig;
    // Two neighbouring cursors form a pair, index / 2, and share a colour: 2 is in pair 1, 5 in
    // pair 2 and 16 in pair 8. Pairs 1 and 2 carry the labels 2 and 3, pair 8 the letter B.
    struct Cursor {
        int index, position;
        const char* label;
    } shown[] = {{2, 300, "2"}, {5, 500, "3"}, {16, 800, "B"}};
    for (const Cursor& c : shown)
        EnableCursor(rig, c.index, c.position);
    rig.Display()->Cursors().Select(5);
    const auto window = rig.Window();
    const RECT& D = rig.Data();
    const int h = rig.StripHeight();
    for (const Cursor& c : shown) {
        SCOPED_TRACE(c.index);
        const COLORREF colour = Colour(SCOPE_COLOR_CURSOR0 + c.index / 2);
        const int x = CursorX(rig, c.position);
        const RECT line = {x, D.top, x + 1, D.bottom};
        // The line must fill its column without a gap, stop before the frame's row and leave the
        // columns on both sides free, which makes it exactly one pixel wide.
        EXPECT_EQ(Area(line), Count(Tally(*window, line), colour));
        EXPECT_EQ(BLACK, window->At(x, D.bottom));   // the frame
        for (int beside : {x - 1, x + 1})
            EXPECT_EQ(0, Count(Tally(*window, {beside, D.top, beside + 1, D.bottom}), colour));
        RECT flag, grab;
        ASSERT_TRUE(rig.Display()->GetCursorFlagRect(c.position, &flag));
        // MulDiv rounds to the nearest whole number where a plain division would cut off: a strip
        // of 15 rows gives 30 / 4 = 7.5 and so 8, for a flag 16 pixels wide.
        const int half = MulDiv(h, 2, 4);
        const RECT expectedFlag = {x - half, 0, x + half, h};
        EXPECT_TRUE(EqualRect(&expectedFlag, &flag)) << flag.left << "," << flag.right << "," << flag.bottom;
        EXPECT_GT(Count(Tally(*window, flag), colour), 0);
        ASSERT_TRUE(rig.Display()->GetCursorLineRect(c.index, &grab));
        // The area for grabbing the line is four columns wide, x - 2 to x + 1, and starts below
        // the strip, so it does not overlap the flag.
        const RECT expectedGrab = {x - 2, h, x + 2, D.bottom};
        EXPECT_TRUE(EqualRect(&expectedGrab, &grab)) << grab.left << "," << grab.top << "," << grab.bottom;
        // The label left of the flag, as the display's font writes it; red for the selected one.
        RECT text = flag;
        // The text rectangle reaches half a flag's width further left. With half = 8 the flag
        // covers x - 8 to x + 7 and the label starts at x - 16.
        text.left -= (flag.right - flag.left) / 2;
        const COLORREF ink = c.index == 5 ? RED : BLACK;
        // The canvas has the window's size, so the same coordinates name the same pixel in both.
        CDibCanvas expected(window->Width(), window->Height(), PAINT_BACKDROP);
        SelectObject(expected.DC(), rig.Display()->GetNormalFont());
        // A transparent background leaves the backdrop between the strokes, so a pixel of the ink
        // colour belongs to the letter.
        SetBkMode(expected.DC(), TRANSPARENT);
        SetTextColor(expected.DC(), ink);
        ExtTextOutA(expected.DC(), text.left, text.top, ETO_CLIPPED, &text, c.label, 1, NULL);
        // Only the part left of the flag is compared, because inside the flag its own colour mixes
        // with the letter.
        const RECT beside = {text.left, text.top, flag.left, text.bottom};
        int inked = 0, differences = 0;
        for (int y = beside.top; y < beside.bottom; ++y)
            for (int px = beside.left; px < beside.right; ++px) {
                // The grounds of the two pictures differ, so the test compares whether a pixel is
                // ink, not its colour. The ink count makes sure that part of the letter really
                // lies in this area.
                inked += expected.At(px, y) == ink;
                differences += (expected.At(px, y) == ink) != (window->At(px, y) == ink);
            }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(0, differences);
        if (ink == BLACK)
            EXPECT_EQ(0, Count(Tally(*window, text), RED));
    }

    // Nothing of a cursor that is not enabled, not visible or beyond the screen.
    CScopeCursorSet& cursors = rig.Display()->Cursors();
    // Each of the three cursors has a pair to itself, 6 / 2 = 3, 8 / 2 = 4 and 10 / 2 = 5, so a
    // pixel of a pair's colour tells which one was drawn by mistake.
    cursors.SetPosition(6, 400);                      // pair 3, not enabled
    EnableCursor(rig, 8, 600);                        // pair 4, hidden
    cursors.SetVisibleMask(cursors.GetVisibleMask() & ~(1u << 8));
    EnableCursor(rig, 10, 3 * PaintRig::SWEEP);       // pair 5, beyond the screen
    RECT none;
    EXPECT_FALSE(rig.Display()->GetCursorFlagRect(3 * PaintRig::SWEEP, &none));
    EXPECT_FALSE(rig.Display()->GetCursorLineRect(10, &none));
    const auto hidden = rig.Window();
    for (UINT pair : {3u, 4u, 5u})
        EXPECT_EQ(0, Count(Tally(*hidden, rig.Client()), Colour(SCOPE_COLOR_CURSOR0 + pair))) << pair;

    // Event display mode 2 shows no cursors: the data area reaches the top.
    ASSERT_TRUE(SCOPE_SetEventDisplay(rig.scope, 2, 0));
    EXPECT_EQ(0, rig.Data().top);
    const auto mode2 = rig.Window();
    // h is the strip height measured before the mode changed, so this is where the strip used to
    // be. None of its ground colour may remain there.
    const RECT top = {rig.Data().left, 0, rig.Data().right - 1, h};
    EXPECT_EQ(0, Count(Tally(*mode2, top), Colour(2)));
    // Cursors 2, 5 and 16 are still enabled, so it is the display mode that must hide them.
    for (UINT pair : {1u, 2u, 8u})
        EXPECT_EQ(0, Count(Tally(*mode2, rig.Client()), Colour(SCOPE_COLOR_CURSOR0 + pair))) << pair;
    EXPECT_FALSE(rig.Display()->GetCursorFlagRect(300, &none));
}

TEST(ScopePaint, TheSweepDrawsTheCursorLinesIntoItsBitmap)
{
    PaintRig rig;   // the second sweep is at sequence 300
    EnableCursor(rig, 0, 700);
    const int x = CursorX(rig, 700);
    const RECT& D = rig.Data();
    const RECT line = {x, D.top, x + 1, D.bottom};
    // Enabling the cursor does not by itself put the full line into the bitmap. This check before
    // the draw makes sure that the solid column found afterwards comes from SCOPE_DrawData.
    EXPECT_LT(Count(Tally(*rig.Bitmap(), line), Colour(11)), Area(line));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 10));
    EXPECT_EQ(Area(line), Count(Tally(*rig.Bitmap(), line), Colour(11)));
}
