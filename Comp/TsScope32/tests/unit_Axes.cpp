// The axes: units, span texts, copies, and what Draw puts into a 32-bpp DIB. Labels are compared
// with the same text drawn by the text helpers at the place the axis computed; sizes come from
// the axis font at run time.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include "DibCanvas.h"
#include "DrawScope.h"
#include "DrawUtil.h"
#include "NumberFormat.h"
#include "panes/Axis.h"

namespace {

const COLORREF WHITE = RGB(255, 255, 255);

// A small Arial font with its measured cell height and average width, from which the tests derive
// their rectangles and expected lengths. Each test declares it before its axes and canvases, so it
// is destroyed after them and the handle they were given stays valid.
class AxisFont {
public:
    AxisFont()
        : m_font(CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"))
    {
        TSU_GetFontMetrics(NULL, m_font.Get(), &height, &width);
    }
    HFONT Get() const { return m_font.Get(); }
    int height = 0, width = 0;

private:
    CGdiObject<HFONT> m_font;
};

// All three channels must be below 128, so black counts, while pure red or a pale smoothed edge
// does not.
bool Dark(COLORREF c)
{
    return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
}

// The first pixel that differs inside r, as text; empty when the two agree.
std::string Differs(const CDibCanvas& a, const CDibCanvas& b, RECT r)
{
    // Clips to the first canvas only, since a label's band may reach past the edge. The second
    // canvas has to be at least as large.
    r.left = std::max(0L, r.left);
    r.top = std::max(0L, r.top);
    r.right = std::min((LONG)a.Width(), r.right);
    r.bottom = std::min((LONG)a.Height(), r.bottom);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.At(x, y) != b.At(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    // An empty rectangle also ends here and counts as equal, so callers check separately that the
    // band holds some dark pixels.
    return "";
}

// Right and bottom are exclusive, and r is used as given, without the clipping that Differs does.
// A rectangle one pixel wide therefore measures the length of a line.
int CountDark(const CDibCanvas& c, RECT r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += Dark(c.At(x, y));
    return n;
}

// The text drawn by itself into a white canvas of the same size, as an axis draws it.
void DrawAlone(CDibCanvas& canvas, HFONT font, UINT align, bool centredX, int x, int y, const char* text,
               const RECT& rect)
{
    CSelection selected(canvas.DC(), font);
    // The alignment is put back afterwards, so the canvas DC keeps the setting it came with.
    const UINT previous = SetTextAlign(canvas.DC(), align);
    if (centredX)
        TSU_DrawTextCenteredX(canvas.DC(), x, y, text, &rect);
    else
        TSU_DrawTextCenteredY(canvas.DC(), x, y, text, &rect);
    SetTextAlign(canvas.DC(), previous);
}

}  // namespace

TEST(Axes, TimeUnitsScaleTheLabels)
{
    // The factor is the number of milliseconds in one unit, and a label shows the value divided by
    // it: 1500 / 1000 = 1.5 for "s", 1500 / 0.001 = 1.5e6 for "us". Both spellings of the
    // microsecond count alike, and a unit that is no time, such as "V", leaves the value unscaled.
    struct Case {
        const char* units;
        float factor;
        double shown;   // 1500 ms in the units
    } cases[] = {
        {"ms", 1.0f, 1500}, {"s", 1000.0f, 1.5}, {"us", 0.001f, 1.5e6}, {"\xB5s", 0.001f, 1.5e6},
        {"ks", 1e6f, 1.5e-3}, {"V", 1.0f, 1500},
    };
    for (const Case& c : cases) {
        CTimeAxis axis;
        axis.SetUnits(c.units);
        EXPECT_STREQ(c.units, axis.GetUnits());
        EXPECT_FLOAT_EQ(c.factor, axis.GetUnitsFactor()) << c.units;
        char text[64];
        axis.FormatLabel(1500.0, text, sizeof text);
        // The tolerance grows with the value, because the results range from 0.0015 to 1.5
        // million.
        EXPECT_NEAR(c.shown, atof(text), c.shown * 1e-6) << c.units << ": " << text;
    }
    // The loop compares numbers and would accept "1.500", so the exact text is checked once here.
    CTimeAxis axis;
    axis.SetUnits("s");
    char text[64];
    axis.FormatLabel(1500.0, text, sizeof text);
    EXPECT_STREQ("1.5", text);
}

TEST(Axes, ContinuousSpanTextMovesMillisecondsToSeconds)
{
    AxisFont font;
    for (const char* units : {"ms", "s"}) {
        CContinuousTimeAxis axis;
        axis.SetFont(font.Get());
        axis.SetUnits(units);
        // 20 s over 100 average character widths: a step of 1600 ms rounds up to 2000.
        axis.SetRect({0, 0, 100 * font.width, 40});
        // 20000 ms over 100 characters is 200 ms per character, so the 1600 ms above are 8
        // characters' worth. The span text names one step, hence "2 s" whichever unit the axis
        // itself uses.
        axis.SetRange(0, 20000);
        ASSERT_DOUBLE_EQ(2000.0, axis.Scale().step) << units;
        char text[64];
        axis.FormatSpan(text, sizeof text);
        EXPECT_STREQ("2 s", text) << units;
    }
    CContinuousTimeAxis axis;
    axis.SetFont(font.Get());
    axis.SetRect({0, 0, 100 * font.width, 40});
    // The same sum with 200 ms: 2 ms per character, 8 characters make 16, rounded up to 20. That
    // is below a second, so the text stays in milliseconds, which is also the unit when none was
    // set.
    axis.SetRange(0, 200);
    char text[64];
    axis.FormatSpan(text, sizeof text);
    EXPECT_STREQ("20 ms", text);
}

TEST(Axes, AssignCopiesTicksAndUnits)
{
    AxisFont font;
    CTimeAxis axis;
    axis.SetFont(font.Get());
    axis.SetUnits("s");
    axis.SetRect({10, 0, 510, 40});
    axis.SetRange(0, 1000);
    // The copy is of another axis class than its source, so the test shows that scale, ticks and
    // units pass between the two.
    CContinuousTimeAxis copy;
    ASSERT_TRUE(copy.Assign(axis));
    int n = 0, m = 0;
    const TickEntry* a = axis.GetTicks(&n);
    const TickEntry* b = copy.GetTicks(&m);
    ASSERT_EQ(n, m);
    // Two empty tick lists would also be equal, so the comparison needs some ticks to mean
    // anything.
    ASSERT_GT(n, 2);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(a[i].pixel, b[i].pixel);
        EXPECT_EQ(a[i].value, b[i].value);
    }
    EXPECT_STREQ("s", copy.GetUnits());
    EXPECT_FLOAT_EQ(1000.0f, copy.GetUnitsFactor());
    // 333 is no round tick value, so this tests the mapping between ticks and not just the copied
    // list.
    EXPECT_EQ(axis.WorldToPixel(333), copy.WorldToPixel(333));

    // Fewer than three pixels change nothing.
    copy.SetRect({0, 0, 2, 40});
    EXPECT_EQ(axis.WorldToPixel(333), copy.WorldToPixel(333));
}

TEST(Axes, FewTicksLabelTheFirstAndTheLast)
{
    AxisFont font;
    CTraceAxis axis;
    axis.SetFont(font.Get());
    axis.SetRectVertical({0, 0, 60, 40});
    axis.SetRange(0.1, 2.9);   // ticks 1 and 2 only
    int n = 0;
    axis.GetTicks(&n);
    ASSERT_EQ(2, n);
    // With so few ticks, labelling only at a regular interval could leave the axis with one number
    // or none. Here both ends must carry one.
    EXPECT_TRUE(axis.IsTickLabelled(0));
    EXPECT_TRUE(axis.IsTickLabelled(1));
}

TEST(Axes, TimeAxisDrawsTicksAndCentredLabels)
{
    AxisFont font;
    const int w = font.width, h = font.height;
    // The height leaves room for a major tick (w - 1), a line of text (h) and a few spare pixels.
    // The offset of 20, 10 exposes drawing that forgets the rectangle's origin.
    const RECT rect = {20, 10, 620, 10 + h + w + 4};
    CTimeAxis axis;
    axis.SetFont(font.Get());
    axis.SetUnits("s");
    axis.SetRect(rect);
    axis.SetRange(0, 3000);
    CDibCanvas canvas(640, rect.bottom + 10);
    ASSERT_TRUE(canvas.Valid());
    axis.Draw(canvas.DC());

    int n = 0;
    const TickEntry* ticks = axis.GetTicks(&n);
    ASSERT_GT(n, 4);
    // MulDiv rounds to the nearest integer: for w = 6 a major tick has 5 pixels, and a minor one
    // has 10 / 3 rounded to 3, less 1, so 2.
    const int major = w - 1, minor = MulDiv(w - 1, 2, 3) - 1;
    EXPECT_EQ(major, axis.MajorTickLength());
    EXPECT_EQ(minor, axis.MinorTickLength());
    int labelled = 0;
    for (int i = 0; i < n; ++i) {
        const int x = ticks[i].pixel;
        ASSERT_EQ(axis.WorldToPixel(ticks[i].value), x);
        const int length = axis.IsTickLabelled(i) ? major : minor;
        // Counts one column from the axis edge over the expected length, so a gap or a tick that
        // is too short fails.
        EXPECT_EQ(length, CountDark(canvas, {x, rect.top, x + 1, rect.top + length})) << "tick " << i;
        if (!axis.IsTickLabelled(i)) {
            // The pixel just below must be light, or the tick is too long. A labelled tick skips
            // this, since its text may begin right there.
            EXPECT_FALSE(Dark(canvas.At(x, rect.top + minor))) << "tick " << i;
            continue;
        }
        // The label band equals the text drawn alone at the same place.
        ++labelled;
        char text[64];
        axis.FormatLabel(ticks[i].value, text, sizeof text);
        CDibCanvas alone(canvas.Width(), canvas.Height());
        DrawAlone(alone, font.Get(), TA_CENTER, true, x, rect.top + major, text, rect);
        // Three characters to each side of the tick, from the tick's end to the bottom of the
        // axis: the tick itself stays out, because the lone drawing has none.
        const RECT band = {x - 3 * w, rect.top + major, x + 3 * w, rect.bottom};
        EXPECT_EQ("", Differs(canvas, alone, band)) << text;
        // Guards the comparison above, which two blank bands would pass.
        EXPECT_GT(CountDark(alone, band), 0) << text;
    }
    // Makes sure the label branch ran at all.
    EXPECT_GE(labelled, 2);
}

TEST(Axes, ContinuousAxisMarksOneStep)
{
    AxisFont font;
    const int w = font.width, h = font.height;
    const RECT rect = {0, 5, 600, 5 + h + w + 4};
    CContinuousTimeAxis axis;
    axis.SetFont(font.Get());
    axis.SetRect(rect);
    axis.SetRange(0, 1000);
    CDibCanvas canvas(610, rect.bottom + 10);
    axis.Draw(canvas.DC());

    int i1 = -1, i2 = -1, n = 0;
    const TickEntry* ticks = axis.GetTicks(&n);
    ASSERT_GT(n, 3);
    ASSERT_TRUE(axis.GetSpanTicks(&i1, &i2));
    EXPECT_EQ(1, i1);   // more than three ticks: the second and third
    EXPECT_EQ(2, i2);
    const int minor = axis.MinorTickLength();
    // The bars at the two span ticks reach a little below the middle of the text line. With w = 6,
    // h = 14 and top 5, minor is 2, ym is 7 + 5 + 2 = 14 and bar is 2. Counting starts at row 8,
    // one row below the tick's end, and stops before row 16, which makes 8 dark pixels.
    const int ym = h / 2 + rect.top + minor, bar = std::max(w / 4, 2);
    for (int i : {i1, i2}) {
        const int x = ticks[i].pixel;
        const int top = rect.top + minor + 1;
        EXPECT_EQ(ym + bar - top, CountDark(canvas, {x, top, x + 1, ym + bar})) << "bar at tick " << i;
    }
    // Every other tick is a minor one, alone in its column.
    EXPECT_EQ(minor, CountDark(canvas, {ticks[n - 1].pixel, rect.top, ticks[n - 1].pixel + 1, rect.bottom}));
}

TEST(Axes, TraceAxisLabelsZeroAndPlacesItsUnits)
{
    AxisFont font;
    ASSERT_LE(font.height, 15);   // a step of 1 over 20 units on 300 pixels
    const RECT rect = {0, 0, 60, 300};
    CTraceAxis axis;
    axis.SetFont(font.Get());
    axis.SetUnits("mV");
    axis.SetZeroLabel(TRUE);
    axis.SetUnitsOnAxis(TRUE);
    axis.SetRectVertical(rect);
    axis.SetRange(-10, 10);
    ASSERT_DOUBLE_EQ(1.0, axis.Scale().step);
    // 300 pixels over 20 units give 15 per tick, so labels stand 75 pixels apart. Those of 5 and 0
    // lie at 75 and 150 and meet at 112. From 148 that is 36 away, against 39 for the pair meeting
    // at 187.
    ASSERT_EQ(5, axis.Scale().labelInterval);
    // Labelled pairs meet at 262, 187, 112 and 37; 112 lies nearest the middle (150, two up).
    EXPECT_EQ(112, axis.GetUnitsLabelY());

    CDibCanvas canvas(80, 310);
    axis.Draw(canvas.DC());
    const int w = font.width, h = font.height;
    // Labels end here, one pixel left of the longest tick: with w = 6 the text stops at 54 and a
    // major tick fills 55 to 59.
    const int x0 = rect.right - w;
    // The number labels are clipped one pixel beyond the axis at top and bottom, while the units
    // text keeps to the axis rectangle itself.
    const RECT clip = {rect.left, rect.top - 1, rect.right, rect.bottom + 1};
    int n = 0;
    const TickEntry* ticks = axis.GetTicks(&n);
    // Both ends count: -10 to 10 in steps of 1 makes 21 ticks.
    ASSERT_EQ(21, n);
    for (int i = 0; i < n; ++i) {
        const int y = ticks[i].pixel;
        ASSERT_EQ(axis.WorldToPixel(ticks[i].value), y);
        const int length = axis.IsTickLabelled(i) ? w - 1 : MulDiv(w - 1, 2, 3) - 1;
        EXPECT_EQ(length, CountDark(canvas, {rect.right - length, y, rect.right, y + 1})) << "tick " << i;
        // The pixel left of the tick must be light, which together with the count fixes the exact
        // length.
        EXPECT_FALSE(Dark(canvas.At(rect.right - length - 1, y))) << "tick " << i;
    }
    // One sample of each kind of text: the bracketed zero, a plain number and the units in
    // parentheses. The rectangle is held by reference, so clip and rect must outlive the table.
    struct Label {
        const char* text;
        int y;
        const RECT& within;
    } labels[] = {{"[0]", axis.WorldToPixel(0), clip}, {"5", axis.WorldToPixel(5), clip}, {"(mV)", 112, rect}};
    for (const Label& label : labels) {
        CDibCanvas alone(canvas.Width(), canvas.Height());
        DrawAlone(alone, font.Get(), TA_RIGHT, false, x0, label.y, label.text, label.within);
        // The band ends just before the first pixel of a major tick, so it holds text alone. It
        // reaches one text height, at most 15 pixels, up and down, while the nearest other text is
        // centred about 37 away.
        const RECT band = {0, label.y - h, x0 + 1, label.y + h};
        EXPECT_EQ("", Differs(canvas, alone, band)) << label.text;
        EXPECT_GT(CountDark(alone, band), 0) << label.text;
    }
}
