// The saved trace line on its own: the parser, the matcher and what a matching trace takes.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "TraceRecords.h"
#include "window/SavedSettings.h"

namespace {

SCOPE_Trace Trace(const char* name, const char* units)
{
    SCOPE_Trace t = MakeTrace(name);
    // The size passed includes the terminating zero, so units that are too long are cut and cannot
    // run past the field.
    lstrcpynA(t.units, units, sizeof(t.units));
    return t;
}

}  // namespace

TEST(SavedTraceLine, ParsingTakesTheFieldsItFinds)
{
    // Rejected lines give only the first two members, as the rest are not read for them. The first
    // two numbers of a line have no member here: in the first case 1 and 2 go unchecked and 255 is
    // the colour.
    struct Case {
        const char* line;
        BOOL parsed;
        const char* name;
        const char* units;
        UINT color, lineWidth;
        int drawDots, flags;
        float share, yMax, yMin, scale, offset;
        int floatData;
        float fullScaleMax, fullScaleMin;
        int position;
    };
    // 40 and 35 characters, both more than the 31 that the name and units can hold.
    const std::string longName(40, 'n');
    const std::string longLine = "Name=" + longName + ",Units=" + std::string(35, 'u') + ",,0,1,2,3,0,0,1,5,-5,1,0";
    // Order matters in the eleven-value case: the shown range stays reversed as written, yMax -5
    // and yMin 5, while the full-scale range made from it is put in order, 5 and -5.
    const Case cases[] = {
        {"Name=Vm,Units=mV,,1,2,255,2,1,4,0.5,5,-5,0.1,0.2,1,10,-10,3", TRUE, "Vm", "mV", 255, 2, 1, 4, 0.5f, 5, -5,
         0.1f, 0.2f, 1, 10, -10, 3},
        // Eleven values: data kind 0, the full-scale range from the shown one.
        {"Name=Vm,Units=mV,,1,2,255,2,1,4,0.5,-5,5,0.1,0.2", TRUE, "Vm", "mV", 255, 2, 1, 4, 0.5f, -5, 5, 0.1f, 0.2f, 0,
         5, -5, 0},
        {"Name=Vm,Units=mV,,1,2,255,2,1,4,0.5,5,-5,0.1", FALSE},
        {"Name=Vm,Units=mV,1,2,255,2,1,4,0.5,5,-5,0.1,0.2", FALSE},
        {"Units=mV,,1,2,255,2,1,4,0.5,5,-5,0.1,0.2", FALSE},
        {"", FALSE},
        // Both ranges empty: +-1; a scale below 1e-30 is 1.
        {"Name=a,Units=b,,0,1,0,1,0,0,1,0,0,1e-31,0,0,0,0,0", TRUE, "a", "b", 0, 1, 0, 0, 1, 1, -1, 1, 0, 0, 1, -1, 0},
        {"Name=a,Units=b,,0,1,0,1,0,0,1,0,0,0,0", TRUE, "a", "b", 0, 1, 0, 0, 1, 1, -1, 1, 0, 0, 1, -1, 0},
        // An empty shown range takes the full-scale one.
        {"Name=a,Units=b,,0,1,0,1,0,0,1,3,3,2,0,0,8,-8", TRUE, "a", "b", 0, 1, 0, 0, 1, 8, -8, 2, 0, 0, 8, -8, 0},
        // Empty values are skipped; base prefixes for the unsigned values.
        {"Name=a,Units=,,,0,,1,0x10,010,0,0,1,1,-1,1,0,,", TRUE, "a", "", 16, 8, 0, 0, 1, 1, -1, 1, 0, 0, 1, -1, 0},
        {"Name= ,Units=V,,0,1,16711680,1,0,0,1,10.2,-10.2,0.000305176,0,0,10.2,-10.2,0", TRUE, " ", "V", 0xFF0000, 1, 0,
         0, 1, 10.2f, -10.2f, 0.000305176f, 0, 0, 10.2f, -10.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPE_Trace t;
        // The fill makes a field that the parser leaves unset show up as garbage instead of
        // passing as 0.
        memset(&t, 0xCD, sizeof(t));
        ASSERT_EQ(c.parsed, ParseTraceLine(c.line, &t)) << c.line;
        if (!c.parsed) {
            const SCOPE_Trace zero = {};
            // Each byte is compared, so a rejected line must clear the whole record, including
            // fields read before the parser gave up.
            EXPECT_EQ(0, memcmp(&zero, &t, sizeof(t))) << c.line;
            continue;
        }
        EXPECT_STREQ(c.name, t.name) << c.line;
        EXPECT_STREQ(c.units, t.units) << c.line;
        EXPECT_EQ(c.color, t.color) << c.line;
        EXPECT_EQ(c.lineWidth, t.lineWidth) << c.line;
        EXPECT_EQ(c.drawDots, t.drawDots) << c.line;
        EXPECT_EQ(c.flags, t.flags) << c.line;
        EXPECT_FLOAT_EQ(c.share, t.heightShare) << c.line;
        EXPECT_FLOAT_EQ(c.yMax, t.yMax) << c.line;
        EXPECT_FLOAT_EQ(c.yMin, t.yMin) << c.line;
        EXPECT_FLOAT_EQ(c.scale, t.scale) << c.line;
        EXPECT_FLOAT_EQ(c.offset, t.offset) << c.line;
        EXPECT_EQ(c.floatData, t.floatData) << c.line;
        EXPECT_FLOAT_EQ(c.fullScaleMax, t.fullScaleMax) << c.line;
        EXPECT_FLOAT_EQ(c.fullScaleMin, t.fullScaleMin) << c.line;
        EXPECT_EQ(c.position, t.position) << c.line;
        // The line has no value for this field, so it must be cleared whatever the line holds.
        EXPECT_EQ(0, t.anchoredZoom) << c.line;
    }
    SCOPE_Trace t;
    ASSERT_TRUE(ParseTraceLine(longLine.c_str(), &t));
    // Long texts are cut, not refused: parsing still succeeds and goes on to the numbers behind
    // them.
    EXPECT_EQ(std::string(31, 'n'), t.name);
    EXPECT_EQ(std::string(31, 'u'), t.units);
}

TEST(SavedTraceLine, FloatsTheDisplayCannotShowAreKeptApart)
{
    struct Case {
        const char* text;
        float value;   // NaN: not a number
    };
    const float INF = INFINITY;
    // 1e40 is beyond the largest float, about 3.4e38, and becomes infinity; 1e-50 is below the
    // smallest one and becomes 0. Text that is no number gives 0 as well, so the caller cannot
    // tell it from a written 0.
    const Case cases[] = {{"2.5", 2.5f},   {" -3", -3.0f}, {"garbage", 0.0f}, {"", 0.0f},       {"inf", INF},
                          {"-INF", -INF},  {"nan", NAN},   {"1e40", INF},     {"-1e40", -INF},   {"1e-50", 0.0f}};
    for (const Case& c : cases) {
        const float v = ParseSettingFloat(c.text);
        // NaN equals nothing, not even itself, so it needs a check of its own.
        if (isnan(c.value))
            EXPECT_TRUE(isnan(v)) << c.text;
        else
            EXPECT_EQ(c.value, v) << c.text;
    }
}

TEST(SavedTraceLine, ALineMatchesTheFirstTraceOfItsNameWhenTheUnitsAgree)
{
    struct Case {
        const char* name;
        const char* units;
        std::vector<SCOPE_Trace> traces;
        // Index into traces, or -1 for no match.
        int match;
    };
    // Letter case counts in both texts: vm is not Vm, and MV is not mV.
    const Case cases[] = {
        {"Vm", "mV", {Trace("Vm", "mV")}, 0},
        {"Vm", "mV", {Trace("Vm", "V")}, -1},
        // The first Vm decides: a second one in mV is not tried.
        {"Vm", "mV", {Trace("Im", "nA"), Trace("Vm", "V"), Trace("Vm", "mV")}, -1},
        {"Vm", "mV", {Trace("Im", "nA"), Trace("Vm", "mV"), Trace("Vm", "V")}, 1},
        {"vm", "mV", {Trace("Vm", "mV")}, -1},
        {"Vm", "MV", {Trace("Vm", "mV")}, -1},
        {"Vm", "mV", {}, -1},
    };
    for (const Case& c : cases) {
        const SCOPE_Trace line = Trace(c.name, c.units);
        // For the empty list the count is 0 and data() may be null, so the matcher must not read a
        // trace.
        EXPECT_EQ(c.match, MatchTraceLine(line, c.traces.data(), (UINT)c.traces.size())) << c.name << " " << c.units;
    }
}

TEST(SavedTraceLine, AMatchingTraceTakesTheLooksAndAnAgreeingYRange)
{
    struct Case {
        float scale, offset;   // of the line
        bool takesYRange;
    };
    // This is 0.00030517578125. Saved with six digits it becomes 0.000305176, off by about 7e-7 of
    // its value. The cases put the tolerance between 5e-6, which still agrees, and 2e-5, which
    // does not.
    const float scale = 10.0f / 32768.0f;
    const Case cases[] = {
        {0.000305176f, 0.0f, true},           // as saved with six digits
        {scale * (1.0f + 2e-5f), 0.0f, false},
        {scale, 0.5f, false},
        {scale * (1.0f + 5e-6f), 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPE_Trace trace = MakeTrace(" ", 10.2f);
        trace.scale = scale;
        // The line starts as a copy, so any difference between the two records is one set below.
        SCOPE_Trace line = trace;
        line.scale = c.scale;
        line.offset = c.offset;
        line.color = 0x00FF00;
        line.lineWidth = 3;
        line.drawDots = 1;
        line.flags = SCOPE_TRACE_HIDDEN;
        line.heightShare = 0.25f;
        line.position = 2;
        line.yMax = 5.0f;
        line.yMin = -1.0f;
        line.fullScaleMax = 99.0f;
        // A scale or offset that disagrees is not reported as a refusal: the result is 0 even
        // where the Y range is left alone.
        EXPECT_EQ(0u, TakeTraceLine(&trace, line));
        EXPECT_EQ(0x00FF00u, trace.color);
        EXPECT_EQ(3u, trace.lineWidth);
        EXPECT_EQ(1, trace.drawDots);
        EXPECT_EQ(SCOPE_TRACE_HIDDEN, trace.flags);
        EXPECT_EQ(0.25f, trace.heightShare);
        EXPECT_EQ(2, trace.position);
        // Both limits are taken or both stay; the range is never mixed from the two records.
        EXPECT_EQ(c.takesYRange ? 5.0f : 10.2f, trace.yMax) << c.scale << " " << c.offset;
        EXPECT_EQ(c.takesYRange ? -1.0f : -10.2f, trace.yMin);
        EXPECT_EQ(scale, trace.scale) << "the host's scaling stays";
        // The line's 99 is ignored, even when its shown range is taken.
        EXPECT_EQ(10.2f, trace.fullScaleMax);
    }
}

TEST(SavedTraceLine, ValuesTheDisplayCannotShowLeaveTheirFields)
{
    struct Case {
        UINT lineWidth;
        float share, yMax;
        // The REFUSED_ bits expected, combined when several fields are refused, as in the last
        // case.
        UINT refused;
    };
    // Widths 0 and 1000 are refused and 100 is taken; where the upper limit lies between those two
    // is not fixed here.
    const Case cases[] = {
        {0, 1.0f, 5.0f, REFUSED_LINE_WIDTH},
        {1000, 1.0f, 5.0f, REFUSED_LINE_WIDTH},
        {100, 1.0f, 5.0f, 0},
        {2, 0.0f, 5.0f, REFUSED_HEIGHT_SHARE},
        {2, -1.0f, 5.0f, REFUSED_HEIGHT_SHARE},
        {2, NAN, 5.0f, REFUSED_HEIGHT_SHARE},
        {2, INFINITY, 5.0f, REFUSED_HEIGHT_SHARE},
        {2, 1.0f, INFINITY, REFUSED_Y_RANGE},
        {0, -1.0f, NAN, REFUSED_LINE_WIDTH | REFUSED_HEIGHT_SHARE | REFUSED_Y_RANGE},
    };
    for (const Case& c : cases) {
        SCOPE_Trace trace = MakeTrace("a");
        // The starting 4 and 0.5 occur in no case, so a field left alone can be told from one that
        // was taken.
        trace.lineWidth = 4;
        trace.heightShare = 0.5f;
        // Both records come from the same call, so scale and offset agree and only the value of
        // yMax can keep the Y range from being taken.
        SCOPE_Trace line = MakeTrace("a");
        line.lineWidth = c.lineWidth;
        line.heightShare = c.share;
        line.yMax = c.yMax;
        line.color = 0x123456;
        EXPECT_EQ(c.refused, TakeTraceLine(&trace, line)) << c.lineWidth << " " << c.share << " " << c.yMax;
        EXPECT_EQ((c.refused & REFUSED_LINE_WIDTH) ? 4u : c.lineWidth, trace.lineWidth);
        // A refused field is compared with its starting value. This also keeps the NaN cases out
        // of the comparison, where they would fail even if stored.
        EXPECT_EQ((c.refused & REFUSED_HEIGHT_SHARE) ? 0.5f : c.share, trace.heightShare);
        EXPECT_EQ((c.refused & REFUSED_Y_RANGE) ? 10.0f : c.yMax, trace.yMax);
        EXPECT_EQ(0x123456u, trace.color) << "the rest of the line is taken";
    }
}
