// The property tables against the rules they must keep.
#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "PropertyDefs.h"

namespace {

struct Table
{
    const char* name;
    const TSC_PropertyDef* defs;
    int count;
};

const Table kTables[] = {
    {"channel", TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT},
    {"device", TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT},
    {"scaled output", TSC_ScaledOutputPropertyTable, TSC_SCALED_OUTPUT_PROPERTY_COUNT},
};

// Linear search across the tables that returns the first match, so a repeated id would hide the
// later row; the distinct-id test guards that. On a miss it returns nullptr and leaves *in as it
// was, so a caller may read the table only after a non-null result.
const TSC_PropertyDef* Find(int id, const Table** in = nullptr)
{
    for (const Table& table : kTables) {
        for (int i = 0; i < table.count; ++i) {
            if (table.defs[i].nID == id) {
                if (in)
                    *in = &table;
                return &table.defs[i];
            }
        }
    }
    return nullptr;
}

// Lets tests chain .clamp[...] without a null check. An unknown id records a failure without
// stopping the test and yields a zeroed definition, which is static because the returned reference
// has to outlive the call.
const TSC_PropertyDef& Def(int id)
{
    const TSC_PropertyDef* def = Find(id);
    if (def == nullptr)
        ADD_FAILURE() << "no property " << id;
    static const TSC_PropertyDef none{};
    return def ? *def : none;
}

// Compares field by field, so padding between fields has no say. A field added to
// TSC_PropertyClampDef needs a term here, otherwise a stray value in an unused side goes
// unnoticed.
bool IsEmpty(const TSC_PropertyClampDef& s)
{
    static const char noText[16] = {};
    return s.pszCommand == nullptr && memcmp(s.szText, noText, sizeof(noText)) == 0 &&
           s.pdValues == nullptr && s.nValues == 0 && s.dValue == 0 && s.dDefault == 0 &&
           s.dMin == 0 && s.dMax == 0 && s.dScale == 0 && s.nDacMin == 0 && s.nDacMax == 0 &&
           s.nDacOffset == 0 && !s.bTable && !s.bCache && !s.bDacOffset && !s.bScaleRange &&
           !s.bLive && !s.bPersist && s.nTimeoutMs == 0;
}

// Sets drop duplicates, so the ids and names are distinct exactly when both set sizes equal the
// number of rows walked. Adding or removing a table row changes all three counts of 86.
TEST(PropertyTables, IdsAreDistinctAcrossTheThreeTables)
{
    std::set<int> ids;
    std::set<std::string> names;
    int total = 0;
    for (const Table& table : kTables) {
        for (int i = 0; i < table.count; ++i) {
            const TSC_PropertyDef& def = table.defs[i];
            ids.insert(def.nID);
            // Stops before the next line builds a std::string from the name, which is undefined
            // for a null pointer.
            ASSERT_NE(def.pszName, nullptr) << def.nID;
            names.insert(def.pszName);
            // rfind with start 0 can match at position 0 alone, so this is a prefix test: a name
            // with the prefix further in gives npos.
            EXPECT_EQ(std::string(def.pszName).rfind("TSC_PROP_", 0), 0u) << def.pszName;
            ++total;
        }
    }
    EXPECT_EQ(total, 86);
    EXPECT_EQ(ids.size(), 86u);
    EXPECT_EQ(names.size(), 86u);
    EXPECT_EQ(ids.count(505), 0u);

    const Table* table = nullptr;
    for (int id : {408, 409}) {
        ASSERT_NE(Find(id, &table), nullptr) << id;
        EXPECT_EQ(table->defs, TSC_DevicePropertyTable) << id;
    }
    // The channel table holds the ids of its groups and nothing else.
    for (int i = 0; i < TSC_CHANNEL_PROPERTY_COUNT; ++i) {
        int id = TSC_ChannelPropertyTable[i].nID;
        // The ranges admit 13 + 3 + 14 + 3 + 8 + 6 = 47 ids. The check runs one way: it rejects a
        // foreign id but does not notice a missing one, which is left to the totals.
        bool inGroup = (id >= 100 && id <= 112) || (id >= 123 && id <= 125) ||
                       (id >= 200 && id <= 213) || (id >= 300 && id <= 302) ||
                       (id >= 400 && id <= 407) || (id >= 410 && id <= 415);
        EXPECT_TRUE(inGroup) << id;
    }
}

TEST(PropertyTables, SidesInUseAreCalibratedNeutrallyAndEmptySidesAreZero)
{
    // Which sides each property uses: the current-clamp side alone unless listed here.
    const std::set<int> bothSides = {102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 124,
                                     113, 114, 115, 116, 117, 118, 119, 120, 121, 122};
    const std::set<int> voltageClampOnly = {300, 301, 302};
    int sidesInUse = 0;
    for (const Table& table : kTables) {
        for (int i = 0; i < table.count; ++i) {
            const TSC_PropertyDef& def = table.defs[i];
            for (int side = 0; side < TSC_SIDE_COUNT; ++side) {
                SCOPED_TRACE(std::string(def.pszName) + (side ? " V" : " I"));
                const TSC_PropertyClampDef& s = def.clamp[side];
                // For example 300 is used on the voltage-clamp side alone, 102 on both, and 200,
                // which is in neither set, on the current-clamp side alone.
                bool used = side == TSC_SIDE_CURRENT_CLAMP ? !voltageClampOnly.count(def.nID)
                                                           : bothSides.count(def.nID) ||
                                                                 voltageClampOnly.count(def.nID);
                if (!used) {
                    // A zero dScale is how the value-list test below tells that a side is unused,
                    // so an unused side may not carry even a scale of 1.
                    EXPECT_TRUE(IsEmpty(s));
                    continue;
                }
                ++sidesInUse;
                int timeout = def.nID == TSC_PROP_BUZZ_ENBL       ? 600
                              : def.nID == TSC_PROP_FIRMWARE_ERASE ? 20000
                                                                   : 500;
                EXPECT_EQ(s.dScale, 1.0);
                EXPECT_EQ(s.nDacOffset, 0);
                EXPECT_EQ(s.dValue, 0.0);
                EXPECT_EQ(std::string(s.szText, sizeof(s.szText)), std::string(sizeof(s.szText), '\0'));
                EXPECT_EQ(s.nTimeoutMs, timeout);
                EXPECT_EQ(s.pdValues == nullptr, s.nValues == 0);
            }
        }
    }
    // Each of the 86 properties uses at least one side and the 21 in bothSides use two, which
    // gives 107, the sum of the three terms.
    EXPECT_EQ(sidesInUse, 58 + 29 + 20);
}

TEST(PropertyTables, LowpassListBeginsAndEndsWith100000)
{
    const TSC_PropertyClampDef& lpf = Def(TSC_PROP_SIGNAL_LPF).clamp[0];
    ASSERT_EQ(lpf.nValues, 59);
    EXPECT_EQ(lpf.pdValues, TSC_LowpassCutoffs);
    // Positions 0 and 58 both hold 100000, so the list as a whole is not ascending and a value
    // lookup can meet 100000 twice.
    EXPECT_EQ(lpf.pdValues[0], 100000);
    EXPECT_EQ(lpf.pdValues[58], 100000);
    EXPECT_EQ(lpf.pdValues[47], 10000);
    EXPECT_EQ(lpf.dDefault, 10000);
    EXPECT_EQ(lpf.pdValues[1], 2);
    EXPECT_EQ(lpf.pdValues[57], 30000);
    // Starts at 2 so that the first comparison is position 1 with 2; including position 0 would
    // fail, since 100000 comes before 2.
    for (int i = 2; i < 58; ++i)
        EXPECT_LT(lpf.pdValues[i - 1], lpf.pdValues[i]) << i;
}

TEST(PropertyTables, ValueListsOfTheSides)
{
    const struct
    {
        int id;
        const double* list;
        int count;
        double first, last;
    } lists[] = {
        {TSC_PROP_PULSE_DUR, TSC_DurationSteps, 12, 0.0001, 0.5},
        {TSC_PROP_BUZZ_DUR, TSC_BuzzDurationSteps, 12, 0.0001, 0.5},
        {TSC_PROP_TRACK_SPEED, TSC_TrackSpeeds, 5, 0.02, 2},
        {TSC_PROP_SIGNAL_GAINPRE, TSC_PreFilterGains, 2, 1, 10},
        {TSC_PROP_SIGNAL_GAINPOST, TSC_PostFilterGains, 8, 1, 200},
        {TSC_PROP_SIGNAL_GAINCOMBINED, TSC_CombinedGains, 11, 1, 2000},
        {TSC_PROP_SIGNAL_HPF, TSC_HighpassCutoffs, 8, 0, 300},
    };
    for (const auto& l : lists) {
        const TSC_PropertyDef& def = Def(l.id);
        int sides = def.clamp[1].dScale != 0 ? 2 : 1;
        for (int side = 0; side < sides; ++side) {
            SCOPED_TRACE(std::string(def.pszName) + (side ? " V" : " I"));
            // Compares addresses: both sides have to point at the one shared array, not at a copy
            // with equal values.
            EXPECT_EQ(def.clamp[side].pdValues, l.list);
            ASSERT_EQ(def.clamp[side].nValues, l.count);
            EXPECT_EQ(l.list[0], l.first);
            EXPECT_EQ(l.list[l.count - 1], l.last);
        }
    }
    // The buzz duration has its own list with the pulse duration's values.
    EXPECT_NE(TSC_BuzzDurationSteps, TSC_DurationSteps);
    // Equal bytes over the whole array, though the line above demands separate arrays; a change to
    // one list has to be made in the other as well.
    EXPECT_EQ(memcmp(TSC_BuzzDurationSteps, TSC_DurationSteps, sizeof(TSC_DurationSteps)), 0);
}

TEST(PropertyTables, LoopLagIsListedWithoutAList)
{
    // bTable is set although there is no list, so bTable alone does not permit reading pdValues.
    // The DAC limits run downwards, from 127 to 0, so code may not assume that nDacMin is the
    // smaller one.
    const TSC_PropertyClampDef& lag = Def(TSC_PROP_LOOP_LAG).clamp[TSC_SIDE_VOLTAGE_CLAMP];
    EXPECT_TRUE(lag.bTable);
    EXPECT_EQ(lag.pdValues, nullptr);
    EXPECT_EQ(lag.nValues, 0);
    EXPECT_EQ(lag.nDacMin, 127);
    EXPECT_EQ(lag.nDacMax, 0);
}

TEST(PropertyTables, BridgeLevelRangeIsSetAtRunTime)
{
    // With both limits 0 the span dMax - dMin is 0 and cannot serve as a divisor until a range has
    // been filled in; the DAC side already has its upper limit of 4095.
    const TSC_PropertyClampDef& bridge = Def(TSC_PROP_BRIDGE_LEVEL).clamp[0];
    EXPECT_EQ(bridge.dMin, 0.0);
    EXPECT_EQ(bridge.dMax, 0.0);
    EXPECT_EQ(bridge.nDacMax, 4095);
    EXPECT_TRUE(bridge.bScaleRange);
}

TEST(PropertyTables, DriverOnlyPropertiesSendNothing)
{
    ASSERT_NE(Def(TSC_PROP_BRIDGE_LOCK_ENBL).clamp[0].pszCommand, nullptr);
    EXPECT_STREQ(Def(TSC_PROP_BRIDGE_LOCK_ENBL).clamp[0].pszCommand, "");
    EXPECT_EQ(Def(TSC_PROP_HOLDING_ENBL).clamp[0].pszCommand, nullptr);
    EXPECT_EQ(Def(TSC_PROP_HOLDING_ENBL).clamp[1].pszCommand, nullptr);
}

TEST(PropertyTables, SharedTemplates)
{
    const struct
    {
        int a, b, sides;
    } pairs[] = {
        {TSC_PROP_TESTSIGNAL_AMP, TSC_PROP_PULSE_AMP, 2},
        {TSC_PROP_HOLDING_LEVEL, TSC_PROP_TRACK_LEVEL, 1},
        {TSC_PROP_HEADSTAGE_TYPE, TSC_PROP_HEADSTAGE_TYPE_AUX, 1},
    };
    for (const auto& p : pairs) {
        for (int side = 0; side < p.sides; ++side) {
            // EXPECT_STREQ treats two null pointers as equal, so without these checks a pair that
            // lost both commands would still pass.
            ASSERT_NE(Def(p.a).clamp[side].pszCommand, nullptr);
            ASSERT_NE(Def(p.b).clamp[side].pszCommand, nullptr);
            EXPECT_STREQ(Def(p.a).clamp[side].pszCommand, Def(p.b).clamp[side].pszCommand)
                << p.a << "/" << p.b << " side " << side;
        }
    }
    EXPECT_STREQ(Def(TSC_PROP_TESTSIGNAL_AMP).clamp[1].pszCommand, "V%0TA%1");
    EXPECT_STREQ(Def(TSC_PROP_TRACK_LEVEL).clamp[0].pszCommand, "I%0H%1");
    EXPECT_STREQ(Def(TSC_PROP_HEADSTAGE_TYPE_AUX).clamp[0].pszCommand, "DH%0%1");
}

TEST(PropertyTables, DeviceDefaults)
{
    const int meterSignals[] = {TSC_PROP_METER_SIGNAL_1, TSC_PROP_METER_SIGNAL_2,
                                TSC_PROP_METER_SIGNAL_3, TSC_PROP_METER_SIGNAL_4};
    const double defaults[] = {3, 2, 14, 12};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Def(meterSignals[i]).clamp[0].dDefault, defaults[i]) << "meter " << i + 1;

    const TSC_PropertyClampDef& gain = Def(TSC_PROP_AUDIO_GAIN).clamp[0];
    EXPECT_EQ(Def(TSC_PROP_AUDIO_GAIN).nType, TSC_PROPTYPE_ENUM);
    EXPECT_EQ(gain.dMin, 0);
    EXPECT_EQ(gain.dMax, 4095);
    EXPECT_EQ(gain.nDacMin, 0);
    EXPECT_EQ(gain.nDacMax, 4095);
    EXPECT_EQ(gain.dDefault, 29);

    for (int i = 0; i < TSC_DEVICE_PROPERTY_COUNT; ++i) {
        // Device rows carry the system mask in both words; the row for 409 in the next test shows
        // it as 0x200.
        EXPECT_EQ(TSC_DevicePropertyTable[i].uModeMask1, UINT(TSC_MASK_SYSTEM));
        EXPECT_EQ(TSC_DevicePropertyTable[i].uModeMask2, UINT(TSC_MASK_SYSTEM));
    }
    for (int i = 0; i < TSC_SCALED_OUTPUT_PROPERTY_COUNT; ++i) {
        EXPECT_EQ(TSC_ScaledOutputPropertyTable[i].uModeMask1, UINT(TSC_MASK_ALL_MODES));
        EXPECT_EQ(TSC_ScaledOutputPropertyTable[i].uModeMask2, UINT(TSC_MASK_ALL_MODES));
    }
}

// Rows whose values are easy to get wrong, checked whole.
TEST(PropertyTables, SelectedRows)
{
    const struct
    {
        int id, side, type;
        UINT mask1, mask2;
        // A template takes the address digit at %0 and the value at %1: "O%0M%1" with 0 and 3
        // becomes O0M3, the text the scaled output tests expect between angle brackets.
        const char* command;
        double dDefault, dMin, dMax;
        int nDacMin, nDacMax;
        // Six places in fixed order: table, cache, DAC offset, scale range, live, persist, with a
        // dash for a flag that is off. "-CO--P" means cached, with DAC offset, and persistent.
        const char* flags;
    } rows[] = {
        {108, 0, 1, 0x3E, 0xE, "I%0TF%1", 0.1, 2.5e-5, 0.5, 3, 60000, "-C--LP"},
        {108, 1, 1, 0x3E, 0xE, "V%0TF%1", 0.1, 2.5e-5, 0.54615, 1, 65536, "-C--LP"},
        {111, 1, 1, 0x3E, 0xE, "V%0TP%1", 0.01, 2.5e-5, 0.54615, 1, 65536, "-C---P"},
        {103, 1, 1, 0x3E, 0xE, "V%0H%1", 0, -0.2, 0.2, -32000, 32000, "-CO--P"},
        {104, 0, 1, 0x200, 0x8, "I%0V%1", 0, 0, 0, 0, 0, "-CO---"},
        {125, 0, 1, 0x14, 0x200, "I%0F%1", 0.0002, 3.33e-5, 0.002, 17, 1104, "-C--LP"},
        {300, 1, 1, 0x30, 0x200, "V%0G%1", 1, 0.001, 10, 4, 40950, "-C--LP"},
        {301, 1, 1, 0x30, 0x200, "V%0L%1", 5.4e-6, 0, 0, 127, 0, "TC--LP"},
        {406, 0, 1, 0x80, 0x100, "M%0AW%1", 0.02, 0.02, 500, 0, 49998, "-C--LP"},
        {210, 0, 1, 0x6, 0x6, "I%0Z%1", 0.0005, 0.0001, 0.8001, 0, 32000, "-C--LP"},
        {123, 0, 4, 0xE, 0xE, "I%0C%1", 0, 0, 2, 0, 2, "----L-"},
        {401, 0, 3, 0x80, 0x100, "M%0AV%1", 0, 0, 0, 0, 0, "----L-"},
        {410, 0, 5, 0x80, 0x100, "DO%0", 0, 0, 0, 0, 0, "-C--L-"},
        {414, 0, 1, 0x80, 0x100, nullptr, 1000000, 0, 0, 0, 0, "-C---P"},
        {506, 0, 5, 0x200, 0x200, "D", 0, 0, 0, 0, 0, "----L-"},
        {523, 0, 4, 0x200, 0x200, "SV:SZ1:SZ2", 0, 0, 0, 0, 0, "----L-"},
        {525, 0, 5, 0x200, 0x200, "#%0", 0, 0, 0, 0, 0, "----L-"},
        {409, 0, 3, 0x200, 0x200, nullptr, 1, 0, 0, 0, 0, "-C---P"},
        {113, 1, 3, 0x3F, 0x3F, "O%0M%1", 3, 0, 0, 0, 0, "-C--LP"},
        {114, 0, 1, 0x3F, 0x3F, nullptr, 1, 0, 0, 0, 0, "TC---P"},
        {115, 1, 1, 0x3F, 0x3F, "O%0P%1", 1, 0, 0, 0, 0, "TC--L-"},
        {118, 0, 3, 0x3F, 0x3F, "O%0F%1", 10000, 0, 0, 0, 0, "TC--LP"},
        {122, 1, 1, 0x3F, 0x3F, "O%0A%1", 0, -3, 3, -32000, 32000, "-C---P"},
    };
    for (const auto& r : rows) {
        const TSC_PropertyDef& def = Def(r.id);
        SCOPED_TRACE(std::to_string(r.id) + (r.side ? " V" : " I"));
        const TSC_PropertyClampDef& s = def.clamp[r.side];
        EXPECT_EQ(def.nType, r.type);
        EXPECT_EQ(def.uModeMask1, r.mask1);
        EXPECT_EQ(def.uModeMask2, r.mask2);
        // A null command is a valid expectation: 409 and 414 have none, yet they are in use and
        // carry a default and the cache and persist flags.
        if (r.command == nullptr)
            EXPECT_EQ(s.pszCommand, nullptr);
        else
            EXPECT_STREQ(s.pszCommand, r.command);
        EXPECT_EQ(s.dDefault, r.dDefault);
        EXPECT_EQ(s.dMin, r.dMin);
        EXPECT_EQ(s.dMax, r.dMax);
        EXPECT_EQ(s.nDacMin, r.nDacMin);
        EXPECT_EQ(s.nDacMax, r.nDacMax);
        const char flags[] = {s.bTable ? 'T' : '-', s.bCache ? 'C' : '-', s.bDacOffset ? 'O' : '-',
                              s.bScaleRange ? 'S' : '-', s.bLive ? 'L' : '-', s.bPersist ? 'P' : '-', 0};
        EXPECT_STREQ(flags, r.flags);
    }
}

TEST(SignalTable, NamesGroupsAndNumbers)
{
    // Sized by TSC_SIGNAL_COUNT, so more names than signals do not compile. A signal added to the
    // table needs its line here too, since a missing one leaves a null name for the string
    // comparison below.
    const struct
    {
        int group;
        const char* name;
    } signals[TSC_SIGNAL_COUNT] = {
        {0, "Headstage 1, External Current Command"},
        {0, "Headstage 1, Current Command"},
        {0, "Headstage 1, Membrane Potential"},
        {0, "Headstage 1, Membrane Current"},
        {0, "Headstage 1, DCC Monitor"},
        {0, "Resting Membrane Potential"},
        {1, "Headstage 2, External Command Current"},
        {1, "Headstage 2, Command Current"},
        {1, "Headstage 2, Membrane Potential"},
        {1, "Headstage 2, Membrane Current"},
        {1, "Headstage 2, 0.1x Membrane Potential"},
        {1, "Headstage 2, 0.1x Membrane Current"},
        {2, "External Command Potential"},
        {2, "Command Potential"},
        {3, "Auxiliary 1"},
        {3, "Auxiliary 2"},
        {3, "10mV DC Test signal "},
        {3, "Ground "},
    };
    for (int i = 0; i < TSC_SIGNAL_COUNT; ++i) {
        const TSC_SignalInfo& info = TSC_SignalTable[i];
        // The position in the table is the signal number, so the table can be indexed with a
        // signal and its rows may not be reordered.
        EXPECT_EQ(info.nIndex, i);
        EXPECT_EQ(info.nGroup, signals[i].group) << i;
        // Compares whole names, trailing blanks included. The output memory uses these names as
        // section names in the settings file, so a changed name cuts off settings saved under the
        // old one.
        EXPECT_EQ(std::string(info.pszName), signals[i].name) << i;
        EXPECT_EQ(info.bAvailable, TRUE) << i;
    }
}

}  // namespace
