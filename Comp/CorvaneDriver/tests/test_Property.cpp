/*
 * Checks how a single property turns values into device codes and back, and how the map keeps
 * properties by id, with no device involved. Two helpers find a row in a definition table, build a
 * property from it and select the side that belongs to a mode. Each call builds a new property, so
 * a test may change range, scale, offset or list without disturbing the others. The side has to be
 * selected first, since it decides the command, the value and the conversion that the later calls
 * work on.
 */
#include "Property.h"
#include "PropertyMap.h"
#include "ValueArray.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

namespace {

// An unknown id is reported as a failure, but the first row is still returned, because the result
// is a reference and the test runs on after ADD_FAILURE.
const TSC_PropertyDef& Definition(const TSC_PropertyDef* table, int count, int id)
{
    for (int i = 0; i < count; ++i) {
        if (table[i].nID == id)
            return table[i];
    }
    ADD_FAILURE() << "no property " << id;
    return table[0];
}

CProperty ChannelProperty(int id, UINT mode)
{
    CProperty p(Definition(TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT, id));
    EXPECT_TRUE(p.SelectSide(mode));
    return p;
}

CProperty OutputProperty(int id, UINT mode)
{
    CProperty p(Definition(TSC_ScaledOutputPropertyTable, TSC_SCALED_OUTPUT_PROPERTY_COUNT, id));
    EXPECT_TRUE(p.SelectSide(mode));
    return p;
}

TEST(Property, SelectsTheSideOfTheMode)
{
    // The rows run in order on one property, so the last one shows that refused mode 8 leaves the
    // V side which mode 5 had just selected.
    CProperty p = ChannelProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
    const struct {
        UINT mode;
        bool ok;
        const char* command;
    } cases[] = {
        {0, true, "I%0H%1"}, {3, true, "I%0H%1"}, {4, true, "V%0H%1"}, {5, true, "V%0H%1"},
        {6, true, "I%0H%1"}, {7, true, "I%0H%1"},
        {5, true, "V%0H%1"}, {8, false, "V%0H%1"},   // a bad mode keeps the side
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ok, p.SelectSide(c.mode)) << c.mode;
        EXPECT_STREQ(c.command, p.GetCommand()) << c.mode;
    }
    // Each side keeps its own value.
    p.SelectSide(TSC_MODE_ICLAMP);
    p.SetValue(0.25);
    p.SelectSide(TSC_MODE_DSEVC);
    EXPECT_EQ(0.0, p.GetValue());
}

TEST(Property, HoldingLevelConvertsToDeviceCodes)
{
    CProperty p = ChannelProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
    // 1.0 is code 32000, so 0.0000156 gives 0.4992 and rounds to 0, while anything beyond the
    // range stops at the end codes.
    const struct {
        double value;
        int code;
    } toDac[] = {
        {0.5, 16000}, {0.0000156, 0}, {2.0, 32000}, {-2.0, -32000}, {-1.0, -32000},
        {1e300, 32000}, {-1e300, -32000}, {INFINITY, 32000},
        {1.0 / 512, 63}, {-1.0 / 512, -62},   // 62.5 and -62.5: an exact half goes up
    };
    for (const auto& c : toDac)
        EXPECT_EQ(c.code, p.ToDac(c.value)) << c.value;
    EXPECT_EQ(0.5, p.FromDac(16000));
    EXPECT_EQ(1.0, p.FromDac(40000));   // clamped to the range

    // The offset is added after scaling and taken off again on the way back: 0.5 gives 16000 + 100
    // = 16100, and 16100 reads as 0.5.
    p.SetDacOffset(100);
    EXPECT_EQ(32000, p.ToDac(1.0));   // 32100 clamped
    EXPECT_EQ(16100, p.ToDac(0.5));
    EXPECT_EQ(0.5, p.FromDac(16100));
}

TEST(Property, ListsConvertToTheNearestIndex)
{
    CProperty lowpass = OutputProperty(TSC_PROP_SIGNAL_LPF, TSC_MODE_ICLAMP);
    // 100000 stands at index 0 as well as at index 58; as with 5 below, a tie goes to the later
    // entry.
    EXPECT_EQ(58, lowpass.ToDac(100000));
    EXPECT_EQ(3, lowpass.ToDac(5));   // between 4 and 6: the later entry
    EXPECT_EQ(6.0, lowpass.FromDac(3));
    EXPECT_EQ(100000.0, lowpass.FromDac(0));
    // An index outside the list, on either side, reads as 0 instead of reaching past the entries.
    EXPECT_EQ(0.0, lowpass.FromDac(59));
    EXPECT_EQ(0.0, lowpass.FromDac(-1));

    // The loop lag has no list until the channel set attaches one.
    CProperty lag = ChannelProperty(TSC_PROP_LOOP_LAG, TSC_MODE_DSEVC);
    ASSERT_TRUE(lag.IsTable());
    EXPECT_EQ(0, lag.ToDac(0.001));
    EXPECT_EQ(0.0, lag.FromDac(5));

    CValueArray values;
    ASSERT_TRUE(values.Allocate(3));
    values.GetData()[0] = 1.0;
    values.GetData()[1] = 2.0;
    values.GetData()[2] = 3.0;
    lag.SetValueList(values.GetData());
    lag.SetValueCount(3);
    EXPECT_EQ(2, lag.ToDac(2.9));
    EXPECT_EQ(2.0, lag.FromDac(1));
    // Allocating no entries counts as success and leaves a null pointer. The property's last
    // conversion comes before this, while the list still exists.
    EXPECT_TRUE(values.Allocate(0));
    EXPECT_EQ(nullptr, values.GetData());
}

TEST(Property, EmptyRangesConvertWithoutDividingByZero)
{
    CProperty bridge = ChannelProperty(TSC_PROP_BRIDGE_LEVEL, TSC_MODE_ICLAMP);   // 0..0, 0..4095
    EXPECT_EQ(0, bridge.ToDac(5.0));
    // Here the codes have no width: each value becomes code 7, and code 7 reads as the lower
    // value, 1.
    TSC_Range codes = {1.0, 2.0, 7, 7};
    CProperty p = ChannelProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
    p.SetRange(&codes);
    EXPECT_EQ(1.0, p.FromDac(7));
    EXPECT_EQ(7, p.ToDac(1.5));
    // Now the values have no width, so the answer is the lower end of the other side: code -10 one
    // way, value 3 the other.
    TSC_Range values = {3.0, 3.0, -10, 10};
    p.SetRange(&values);
    EXPECT_EQ(-10, p.ToDac(3.0));
    EXPECT_EQ(3.0, p.FromDac(5));
    EXPECT_EQ(-10, p.ToDac(NAN));
}

TEST(Property, IntegerReadingsOfTheValue)
{
    CProperty p = ChannelProperty(TSC_PROP_OSCKILLER_METHOD, TSC_MODE_ICLAMP);
    // The unsigned reading drops the fraction and is held to 0..0xFFFFFFFF. The switch reading
    // also drops the fraction but not the sign: 0.5 is off, while -3 is on although its unsigned
    // reading is 0.
    const struct {
        double value;
        UINT asUInt;
        BYTE asBool;
    } cases[] = {
        {2.9, 2, 1}, {0.5, 0, 0}, {-0.5, 0, 0}, {-3.0, 0, 1}, {NAN, 0, 0},
        {1e12, 0xFFFFFFFFu, 1}, {-INFINITY, 0, 1}, {4294967295.0, 0xFFFFFFFFu, 1},
    };
    for (const auto& c : cases) {
        p.SetValue(c.value);
        EXPECT_EQ(c.asUInt, p.GetValueAsUInt()) << c.value;
        EXPECT_EQ(c.asBool, p.GetValueAsBool()) << c.value;
    }
    p.SetValue(4.0);
    EXPECT_EQ(0.25, p.GetReciprocal());
    // A value this close to zero counts as zero, and its reciprocal is 0 rather than 1e17.
    p.SetValue(1e-17);
    EXPECT_EQ(0.0, p.GetReciprocal());
}

TEST(Property, RangesScaleWhenTheSideAsksForIt)
{
    CProperty bridge = ChannelProperty(TSC_PROP_BRIDGE_LEVEL, TSC_MODE_ICLAMP);
    TSC_Range set = {0.0, 1e7, 0, 4095};
    // The scale stretches the values and leaves the codes alone: with an upper end of 2e7, 1e7 is
    // half of 4095, 2047.5, which rounds up to 2048.
    bridge.SetRange(&set);
    bridge.SetScale(2.0);
    TSC_Range got;
    EXPECT_TRUE(bridge.GetRange(&got));
    EXPECT_EQ(0.0, got.dMin);
    EXPECT_EQ(2e7, got.dMax);
    EXPECT_EQ(4095, got.nDacMax);
    EXPECT_EQ(2048, bridge.ToDac(1e7));

    // This side does not take part in scaling, so its upper end stays 1.0 with a scale of 2.
    CProperty holding = ChannelProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
    holding.SetScale(2.0);
    holding.GetRange(&got);
    EXPECT_EQ(1.0, got.dMax);
}

TEST(Property, CalibrationQueriesInsertTheirLetter)
{
    char buffer[32];
    CProperty bridge = ChannelProperty(TSC_PROP_BRIDGE_LEVEL, TSC_MODE_ICLAMP);
    EXPECT_STREQ("I%0BK%1", bridge.GetScaleQuery(buffer, sizeof buffer));
    CProperty holding = ChannelProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_DSEVC);
    EXPECT_STREQ("V%0HN%1", holding.GetOffsetQuery(buffer, sizeof buffer));
    EXPECT_EQ(nullptr, holding.GetOffsetQuery(buffer, 7));   // "V%0HN%1" needs 8
    EXPECT_STREQ("V%0HN%1", holding.GetOffsetQuery(buffer, 8));
    CProperty none = ChannelProperty(TSC_PROP_HOLDING_ENBL, TSC_MODE_ICLAMP);
    EXPECT_EQ(nullptr, none.GetScaleQuery(buffer, sizeof buffer));
}

TEST(Property, CachedTextHoldsSixteenCharacters)
{
    CProperty name(Definition(TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT,
                              TSC_PROP_DEVICE_NAME));
    // The cache cuts at 16 characters; the comparison is limited to 16 because only the copy below
    // is checked for a terminating zero.
    name.SetCachedText("0123456789ABCDEFGHIJ");
    EXPECT_EQ(0, strncmp("0123456789ABCDEF", name.GetCachedText(), 16));
    char out[24];
    memset(out, 'x', sizeof out);
    name.CopyCachedText(out, sizeof out);
    EXPECT_STREQ("0123456789ABCDEF", out);
    name.CopyCachedText(out, 5);
    EXPECT_STREQ("0123", out);
    out[0] = 'x';
    name.CopyCachedText(out, 0);
    EXPECT_EQ('x', out[0]);
}

TEST(PropertyMap, WalksInAscendingId)
{
    CPropertyMap map;
    EXPECT_EQ(nullptr, map.First());
    EXPECT_EQ(nullptr, map.Next());
    // The rows go in from last to first, yet the walk must come out by rising id. First and Next
    // share a position kept in the map, so one walk runs at a time.
    for (int i = TSC_CHANNEL_PROPERTY_COUNT - 1; i >= 0; --i)
        EXPECT_TRUE(map.Insert(TSC_ChannelPropertyTable[i].nID, CProperty(TSC_ChannelPropertyTable[i])));
    // An id already present is refused, and the count stays at 47.
    EXPECT_FALSE(map.Insert(TSC_PROP_MODE, CProperty(TSC_ChannelPropertyTable[0])));
    EXPECT_EQ(47u, map.GetCount());

    int last = 0, visited = 0;
    for (CProperty* p = map.First(); p; p = map.Next()) {
        EXPECT_GT(p->GetID(), last);
        last = p->GetID();
        ++visited;
    }
    EXPECT_EQ(47, visited);
    EXPECT_EQ(415, last);
    EXPECT_EQ(nullptr, map.Next());
    ASSERT_NE(nullptr, map.Find(TSC_PROP_CLEAR));
    EXPECT_EQ(TSC_PROP_CLEAR, map.Find(TSC_PROP_CLEAR)->GetID());
    EXPECT_EQ(nullptr, map.Find(505));

    map.Clear();
    EXPECT_EQ(nullptr, map.First());
    EXPECT_EQ(nullptr, map.Find(TSC_PROP_MODE));
}

}  // namespace
