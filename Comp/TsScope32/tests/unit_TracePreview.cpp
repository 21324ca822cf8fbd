// The trace preview control, read back from its window.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "dialogs/TracePreview.h"
#include "DialogTestKit.h"

namespace {

const COLORREF LINE = RGB(200, 0, 0);
const COLORREF BACK = RGB(255, 255, 255);
const COLORREF GRID = RGB(0, 0, 200);

// A preview of the given size in a popup, painted and read back.
struct PreviewWindow {
    CTracePreview preview;
    TestWindow parent;
    std::unique_ptr<CDibCanvas> pixels;

    PreviewWindow(int width, int height) : parent(WS_POPUP | WS_VISIBLE, 0, 0, width + 20, height + 20)
    {
        const RECT rect = {10, 10, 10 + width, 10 + height};
        EXPECT_TRUE(preview.CreateWnd("", WS_CHILD | WS_VISIBLE, rect, parent, 1102, GetModuleHandleA(NULL), 0));
    }

    void Paint(BOOL dots, int lineWidth, int verticalGrid, int horizontalGrid)
    {
        preview.SetStyle(dots, FALSE, lineWidth, verticalGrid, horizontalGrid, LINE, BACK, GRID);
        RedrawWindow(preview.GetWindow(), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        pixels = GrabClient(preview.GetWindow());
    }
    COLORREF At(int x, int y) const { return pixels->At(x, y); }
};

// Where the colour lies along a row (columns) or a column (rows).
std::vector<int> ColumnsOf(const PreviewWindow& w, COLORREF colour, int y)
{
    std::vector<int> found;
    for (int x = 0; x < w.pixels->Width(); ++x)
        if (w.At(x, y) == colour)
            found.push_back(x);
    return found;
}

std::vector<int> RowsOf(const PreviewWindow& w, COLORREF colour, int x)
{
    std::vector<int> found;
    for (int y = 0; y < w.pixels->Height(); ++y)
        if (w.At(x, y) == colour)
            found.push_back(y);
    return found;
}

struct GridCase {
    int mode;
    std::vector<int> columns;   // of a 120 x 60 preview
    std::vector<int> rows;
};

TEST(TracePreview, GridLinesOfEachMode)
{
    const GridCase cases[] = {
        {0, {}, {}},
        {1, {20, 60, 100}, {15, 45}},
        {2, {20, 40, 60, 80, 100}, {5, 15, 25, 35, 45, 55}},
    };
    PreviewWindow w(120, 60);
    for (const GridCase& c : cases) {
        w.Paint(FALSE, 1, c.mode, c.mode);
        // Row 52 and column 10 lie off the curve and off the other direction's lines.
        EXPECT_EQ(c.columns, ColumnsOf(w, GRID, 52)) << c.mode;
        EXPECT_EQ(c.rows, RowsOf(w, GRID, 10)) << c.mode;
    }
    // Each direction follows its own mode.
    w.Paint(FALSE, 1, 1, 0);
    EXPECT_EQ(cases[1].columns, ColumnsOf(w, GRID, 52));
    EXPECT_TRUE(RowsOf(w, GRID, 10).empty());
}

TEST(TracePreview, CurveRunsFromEdgeToEdgeInsideTheFrame)
{
    // The sunken frame takes two pixels on each side.
    for (int width : {120, 60}) {
        PreviewWindow w(width, 60);
        w.Paint(FALSE, 1, 0, 0);
        EXPECT_FALSE(RowsOf(w, LINE, 2).empty()) << width;
        EXPECT_FALSE(RowsOf(w, LINE, width - 3).empty()) << width;
        EXPECT_TRUE(RowsOf(w, LINE, 1).empty()) << width;
        EXPECT_TRUE(RowsOf(w, LINE, width - 2).empty()) << width;
    }
}

// A line wider than the preview fills everything inside the frame, whatever the width: a
// record may hold any int, and a pen of the full width took GDI seconds a line.
TEST(TracePreview, ALineWiderThanThePreviewFillsIt)
{
    PreviewWindow w(120, 60);
    for (int width : {400, 1 << 20, INT_MAX}) {
        w.Paint(FALSE, width, 1, 1);
        int other = 0;
        for (int y = 2; y < 58; ++y)
            for (int x = 2; x < 118; ++x)
                other += w.At(x, y) != LINE;
        EXPECT_EQ(other, 0) << "width " << width;
    }
    // A negative width draws one pixel wide, as a width of 0 or 1.
    w.Paint(FALSE, 1, 0, 0);
    const std::vector<int> thin = RowsOf(w, LINE, 60);
    w.Paint(FALSE, INT_MIN, 0, 0);
    EXPECT_EQ(RowsOf(w, LINE, 60), thin);
}

struct DotCase {
    int width;
    RECT square;   // filled, around the peak at (41, 10) of a 120 x 60 preview
};

TEST(TracePreview, DotsAreSquaresOfTheLineWidth)
{
    const DotCase cases[] = {
        {1, {41, 10, 42, 11}},
        {2, {40, 9, 42, 11}},
        {3, {40, 9, 43, 12}},
        {4, {39, 8, 43, 12}},
    };
    PreviewWindow w(120, 60);
    for (const DotCase& c : cases) {
        w.Paint(TRUE, c.width, 0, 0);
        // The neighbouring dots lie more than a square away from the peak.
        for (int y = 6; y < 14; ++y) {
            for (int x = 37; x < 46; ++x) {
                const POINT p = {x, y};
                EXPECT_EQ(PtInRect(&c.square, p) ? LINE : BACK, w.At(x, y))
                    << "width " << c.width << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
