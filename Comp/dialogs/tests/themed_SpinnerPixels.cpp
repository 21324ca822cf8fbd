// Runs with the common controls reporting 6.0, so that the spinners draw with visual styles.
#include "SpinnerWnd.h"

#include "SpinnerTestParent.h"
#include "SystemInfo.h"

#include <gtest/gtest.h>

#include <uxtheme.h>

#include <functional>

namespace {

// Visual-style parts and states of the "Spin" class.
enum { SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4 };
enum { STATE_NORMAL = 1, STATE_HOT = 2, STATE_PRESSED = 3, STATE_DISABLED = 4 };

struct Arrow {
    int part;        // the spinner's own arrow number
    RECT rect;       // in the spinner's client area
    int themePart;
};

struct SpinnerShape {
    const char* className;
    int cx, cy;
    Arrow arrows[2];
};

const SpinnerShape kShapes[] = {
    {TDM_SPINNER_CLASS, 21, 30, {{1, {0, 0, 21, 15}, SPNP_UP}, {2, {0, 15, 21, 30}, SPNP_DOWN}}},
    {TDM_SPINNER_HORIZ_CLASS, 30, 21,
     {{1, {15, 0, 30, 21}, SPNP_UPHORZ}, {2, {0, 0, 15, 21}, SPNP_DOWNHORZ}}},
};

// One situation of the spinner and the state each arrow should then be drawn in.
struct StateRow {
    const char* name;
    std::function<void(HWND)> enter;
    int state1, state2;
};

void HoverArrow1(HWND spinner, const SpinnerShape& shape)
{
    const RECT& r = shape.arrows[0].rect;
    SendMessageA(spinner, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

std::vector<COLORREF> PixelsIn(const CDibCanvas& canvas, const RECT& rect)
{
    std::vector<COLORREF> pixels;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

// The arrow's rectangle as the theme draws it over the button face.
std::vector<COLORREF> Expected(HWND spinner, const SpinnerShape& shape, const Arrow& arrow, int state)
{
    CDibCanvas canvas(shape.cx, shape.cy, GetSysColor(COLOR_BTNFACE));
    HTHEME theme = OpenThemeData(spinner, L"Spin");
    EXPECT_TRUE(theme != NULL);
    if (theme) {
        DrawThemeBackground(theme, canvas.DC(), arrow.themePart, state, &arrow.rect, &arrow.rect);
        CloseThemeData(theme);
    }
    return PixelsIn(canvas, arrow.rect);
}

std::vector<COLORREF> Drawn(HWND spinner, const Arrow& arrow)
{
    auto canvas = GrabClient(spinner);
    return PixelsIn(*canvas, arrow.rect);
}

TEST(ThemedSpinner, CommonControlsReportVersionSix)
{
    WORD major = 0, minor = 0;
    ASSERT_TRUE(TSU_GetComCtl32Version(&major, &minor));
    EXPECT_EQ(6, major);
}

TEST(ThemedSpinner, EachArrowIsItsThemePartInItsState)
{
    for (const SpinnerShape& shape : kShapes) {
        SCOPED_TRACE(shape.className);
        const StateRow rows[] = {
            {"normal", [](HWND) {}, STATE_NORMAL, STATE_NORMAL},
            {"hot", [&](HWND s) { HoverArrow1(s, shape); }, STATE_HOT, STATE_NORMAL},
            {"pressed", [](HWND s) { TDM_SpinnerPressArrow(s, 2); }, STATE_NORMAL, STATE_PRESSED},
            {"disabled", [](HWND s) { EnableWindow(s, FALSE); }, STATE_DISABLED, STATE_DISABLED},
        };
        for (const StateRow& row : rows) {
            SCOPED_TRACE(row.name);
            SpinnerTestParent parent(shape.className, 10, 10, shape.cx, shape.cy);
            ASSERT_TRUE(IsWindow(parent.Spinner()));
            row.enter(parent.Spinner());
            const int states[2] = {row.state1, row.state2};
            for (int i = 0; i < 2; ++i) {
                const Arrow& arrow = shape.arrows[i];
                SCOPED_TRACE(arrow.part);
                EXPECT_EQ(Expected(parent.Spinner(), shape, arrow, states[i]),
                          Drawn(parent.Spinner(), arrow));
            }
        }
    }
}

// The theme's states look different from each other, so the comparisons above tell them apart.
TEST(ThemedSpinner, StatesDrawDifferently)
{
    SpinnerTestParent parent(TDM_SPINNER_CLASS, 10, 10, 21, 30);
    const SpinnerShape& shape = kShapes[0];
    const auto normal = Expected(parent.Spinner(), shape, shape.arrows[0], STATE_NORMAL);
    for (int state : {STATE_HOT, STATE_PRESSED, STATE_DISABLED})
        EXPECT_NE(normal, Expected(parent.Spinner(), shape, shape.arrows[0], state)) << state;
}

}  // namespace
