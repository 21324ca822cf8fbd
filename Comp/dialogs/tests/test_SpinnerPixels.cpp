#include "SpinnerWnd.h"

#include "SpinnerTestParent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

typedef std::set<std::pair<int, int>> PixelSet;

// The pixels of one colour inside a rectangle of the spinner's client area.
PixelSet PixelsOf(const CDibCanvas& canvas, const RECT& area, COLORREF colour)
{
    PixelSet pixels;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.At(x, y) == colour)
                pixels.insert({x, y});
    return pixels;
}

bool Contains(const PixelSet& all, const PixelSet& part)
{
    return std::includes(all.begin(), all.end(), part.begin(), part.end());
}

PixelSet Shifted(const PixelSet& pixels, int dx, int dy)
{
    PixelSet moved;
    for (const auto& p : pixels)
        moved.insert({p.first + dx, p.second + dy});
    return moved;
}

// A vertical spinner 21 x 30: arrow 1 is (0, 0, 21, 15), arrow 2 (0, 15, 21, 30).
class SpinnerPixels : public ::testing::Test {
protected:
    SpinnerPixels() : parent(TDM_SPINNER_CLASS, 10, 10, 21, 30) {}

    PixelSet Triangle(const RECT& area, int colourIndex)
    {
        auto canvas = GrabClient(parent.Spinner());
        return PixelsOf(*canvas, area, GetSysColor(colourIndex));
    }

    SpinnerTestParent parent;
    const RECT arrow1 = {0, 0, 21, 15};
    const RECT arrow2 = {0, 15, 21, 30};
};

TEST_F(SpinnerPixels, TriangleColoursFollowTheState)
{
    const PixelSet normal1 = Triangle(arrow1, COLOR_BTNTEXT);
    const PixelSet normal2 = Triangle(arrow2, COLOR_BTNTEXT);
    ASSERT_GT(normal1.size(), 20u);
    ASSERT_EQ(normal1.size(), normal2.size());
    EXPECT_TRUE(normal1.count({9, 2}));    // apex of the up arrow
    EXPECT_TRUE(normal2.count({9, 26}));   // apex of the down arrow

    // Under the pointer: only that arrow's triangle turns to the hot colour.
    SendMessageA(parent.Spinner(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(normal1, Triangle(arrow1, COLOR_HOTLIGHT));
    EXPECT_EQ(normal2, Triangle(arrow2, COLOR_BTNTEXT));
    SendMessageA(parent.Spinner(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(normal1, Triangle(arrow1, COLOR_BTNTEXT));

    // Disabled: the inactive face draws some grey edges of its own besides the triangle.
    EnableWindow(parent.Spinner(), FALSE);
    EXPECT_TRUE(Contains(Triangle(arrow1, COLOR_GRAYTEXT), normal1));
    EXPECT_TRUE(Contains(Triangle(arrow2, COLOR_GRAYTEXT), normal2));
    EXPECT_TRUE(Triangle(arrow1, COLOR_BTNTEXT).empty());
}

TEST_F(SpinnerPixels, PressedTriangleMovesByOnePixel)
{
    const PixelSet normal = Triangle(arrow2, COLOR_BTNTEXT);
    TDM_SpinnerPressArrow(parent.Spinner(), 2);
    EXPECT_EQ(Shifted(normal, 1, 1), Triangle(arrow2, COLOR_BTNTEXT));
    TDM_SpinnerReleaseArrow(parent.Spinner());
    EXPECT_EQ(normal, Triangle(arrow2, COLOR_BTNTEXT));
}

TEST(SpinnerPixelsHoriz, ArrowsPointOutwards)
{
    SpinnerTestParent parent(TDM_SPINNER_HORIZ_CLASS, 10, 10, 30, 21);
    auto canvas = GrabClient(parent.Spinner());
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // cx 30, cy 21: arrow 2 (left) apex (2, 9), arrow 1 (right) apex (26, 9).
    EXPECT_EQ(text, canvas->At(2, 9));
    EXPECT_EQ(text, canvas->At(26, 9));
    EXPECT_NE(text, canvas->At(2, 2));
}

}  // namespace
