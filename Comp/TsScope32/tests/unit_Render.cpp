// SCOPE_RenderScope: where the flags place the image in the target rectangle, the target's
// stretch mode, and thin grid lines when the image is shrunk.
#include "PaintRig.h"

namespace {

// The smallest rectangle holding every pixel that is not the backdrop.
RECT Painted(const CDibCanvas& canvas)
{
    // The edges start inside out, so the first painted pixel sets all four. A canvas still wholly
    // in the backdrop gives back that inverted rectangle, {700, 650, 0, 0} for one of 700 by 650,
    // which equals no expected rectangle below.
    RECT r = {canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y) != PAINT_BACKDROP) {
                r.left = std::min(r.left, (LONG)x);
                r.top = std::min(r.top, (LONG)y);
                // Right and bottom are exclusive, as in the targets: a last painted column of 329
                // gives 330, so the result can be compared with a target as it is.
                r.right = std::max(r.right, (LONG)x + 1);
                r.bottom = std::max(r.bottom, (LONG)y + 1);
            }
    return r;
}

::testing::AssertionResult SameRect(const RECT& expected, const RECT& actual)
{
    if (EqualRect(&expected, &actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.left << "," << expected.top << ","
                                         << expected.right << "," << expected.bottom << " got " << actual.left
                                         << "," << actual.top << "," << actual.right << "," << actual.bottom;
}

// Columns of row y from `from` to `to` that have the colour.
int RowCount(const CDibCanvas& c, int y, int from, int to, COLORREF colour)
{
    return Count(Tally(c, {from, y, to, y + 1}), colour);
}

}  // namespace

TEST(ScopeRender, TheFlagsPlaceTheImageInTheRectangle)
{
    PaintRig rig;
    const RECT client = rig.Client();
    // On a target of the screen's resolution the image keeps the client area's shape.
    CDibCanvas probe(1, 1);
    HDC screen = GetDC(NULL);
    // The expected shape is worked out from client pixels, which holds only if the screen and the
    // canvas have the same pixels per inch.
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(probe.DC(), LOGPIXELSX));
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSY), GetDeviceCaps(probe.DC(), LOGPIXELSY));
    ReleaseDC(NULL, screen);
    // Height over width. The cast comes first because an integer division would cut the ratio of a
    // wide client area to 0.
    const double aspect = (double)client.bottom / client.right;
    const UINT keep = SCOPE_RENDER_KEEP_ASPECT;
    enum class Fit { Exact, FullHeight, FullWidth };
    struct Case {
        UINT flags;
        RECT target;
        Fit fit;
        // Read only for Fit::FullWidth; the Fit::FullHeight branch checks centring in any case.
        bool centred;
    } cases[] = {
        {0, {10, 20, 330, 220}, Fit::Exact, false},
        {keep | SCOPE_RENDER_CENTER_HORZ, {0, 0, 600, 200}, Fit::FullHeight, true},   // wider than the image
        {keep | SCOPE_RENDER_CENTER_VERT, {0, 0, 320, 600}, Fit::FullWidth, true},    // taller
        {keep, {20, 30, 340, 630}, Fit::FullWidth, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The canvas is larger than each target, so pixels painted outside a target widen the
        // rectangle found. A new one for each case keeps earlier images out.
        CDibCanvas canvas(700, 650, PAINT_BACKDROP);
        EXPECT_TRUE(SCOPE_RenderScope(rig.scope, canvas.DC(), &c.target, c.flags));
        const RECT image = Painted(canvas);
        const RECT& t = c.target;
        const int w = image.right - image.left, h = image.bottom - image.top;
        switch (c.fit) {
        case Fit::Exact:
            EXPECT_TRUE(SameRect(t, image));
            break;
        case Fit::FullHeight:
            EXPECT_EQ(t.top, image.top);
            EXPECT_EQ(t.bottom, image.bottom);
            // With the height filled, the width follows from the ratio: 200 rows at a ratio of 0.5
            // would be 400 columns. One pixel is allowed for rounding.
            EXPECT_NEAR((t.bottom - t.top) / aspect, w, 1.0);
            EXPECT_NEAR((t.left + t.right) / 2.0, (image.left + image.right) / 2.0, 1.0);
            break;
        case Fit::FullWidth:
            EXPECT_EQ(t.left, image.left);
            EXPECT_EQ(t.right, image.right);
            EXPECT_NEAR((t.right - t.left) * aspect, h, 1.0);
            if (c.centred)
                EXPECT_NEAR((t.top + t.bottom) / 2.0, (image.top + image.bottom) / 2.0, 1.0);
            else
                EXPECT_EQ(t.top, image.top);
            break;
        }
    }

    // A frame: one black pixel round the image, which lies 2 pixels inside the rectangle.
    CDibCanvas framed(700, 650, PAINT_BACKDROP);
    const RECT target = {10, 10, 330, 210};
    EXPECT_TRUE(SCOPE_RenderScope(rig.scope, framed.DC(), &target, SCOPE_RENDER_FRAME));
    const RECT frame = {11, 11, 329, 209};
    EXPECT_TRUE(SameRect(frame, Painted(framed)));
    // Two sides of 318 and two of 198 make 1032; each corner lies on two sides, so 4 are taken
    // off, leaving 1028.
    const int outline = 2 * (frame.right - frame.left) + 2 * (frame.bottom - frame.top) - 4;
    RECT image = frame;
    InflateRect(&image, -1, -1);
    // The image may hold black pixels of its own. Taking the count inside the ring from the count
    // with it leaves the ring alone.
    EXPECT_EQ(outline, Count(Tally(framed, frame), RGB(0, 0, 0)) - Count(Tally(framed, image), RGB(0, 0, 0)));

    // Nothing is drawn into an empty rectangle or without one.
    CDibCanvas untouched(100, 100, PAINT_BACKDROP);
    const RECT empty = {10, 10, 10, 90};
    EXPECT_FALSE(SCOPE_RenderScope(rig.scope, untouched.DC(), &empty, 0));
    EXPECT_FALSE(SCOPE_RenderScope(rig.scope, untouched.DC(), NULL, 0));
    // The target is a good one here, so the refusal must come from the window, which is the host
    // and not the scope.
    EXPECT_FALSE(SCOPE_RenderScope(rig.host.Window(), untouched.DC(), &target, 0));
    EXPECT_TRUE(Only(Tally(untouched, {0, 0, 100, 100}), PAINT_BACKDROP));
}

TEST(ScopeRender, TheTargetKeepsItsStretchMode)
{
    PaintRig rig;
    CDibCanvas canvas(320, 200, PAINT_BACKDROP);
    // A new device context starts with BLACKONWHITE, so HALFTONE shows whether the caller's mode
    // is put back and not merely reset to the default.
    SetStretchBltMode(canvas.DC(), HALFTONE);
    const RECT target = {0, 0, 320, 200};
    ASSERT_TRUE(SCOPE_RenderScope(rig.scope, canvas.DC(), &target, 0));
    EXPECT_EQ(HALFTONE, GetStretchBltMode(canvas.DC()));
}

TEST(ScopeRender, HalvingKeepsOnePixelGridLinesOnWhiteAndOnBlack)
{
    // Keeping the darker of two rows saves a grid line on white but loses it on black, and keeping
    // the lighter does the reverse, so both backgrounds are needed.
    for (COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 0)}) {
        SCOPED_TRACE(background);
        PaintRig rig;
        ASSERT_TRUE(SCOPE_SetColor(rig.scope, SCOPE_COLOR_PANE_BACKGROUND, background));
        ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
        const RECT& D = rig.Data();
        const RECT client = rig.Client();
        CDibCanvas half(client.right / 2, client.bottom / 2, PAINT_BACKDROP);
        const RECT target = {0, 0, half.Width(), half.Height()};
        ASSERT_TRUE(SCOPE_RenderScope(rig.scope, half.DC(), &target, 0));
        const COLORREF grid = PAINT_COLOURS[SCOPE_COLOR_GRIDS];
        // Rows of two are combined: the horizontal grid lines stay.
        int count = 0, lines = 0;
        for (UINT i = 0; i < 2; ++i) {
            const TickEntry* ticks = rig.Pane(i)->Axis().GetTicks(&count);
            const RECT& p = rig.Pane(i)->GetRect();
            for (int k = 0; k < count; ++k) {
                const int y = ticks[k].pixel;
                // Ticks on or beyond the pane's first and last rows are left out; only lines
                // strictly inside count.
                if (y <= p.top || y >= p.bottom - 1)
                    continue;
                ++lines;
                // Source row y lands in row y / 2. At least half the columns between the data
                // edges must have the grid colour: with edges at 40 and 640, columns 21 to 318 are
                // looked at and 149 of those 298 are enough.
                EXPECT_GE(2 * RowCount(half, y / 2, D.left / 2 + 1, D.right / 2 - 1, grid),
                          D.right / 2 - D.left / 2 - 2)
                    << "row " << y;
            }
        }
        // Without this the test would pass if the ticks gave no line to check.
        EXPECT_GT(lines, 6);
    }
}
