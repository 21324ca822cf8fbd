/*
 * Moves the persistent values of a property set between the set's cached properties and the
 * settings store. Loading and saving share one walk and one rule for section names, so a value is
 * looked up in the section where it was written. The walk selects a clamp side on the property
 * before it calls the visitor, and the visitor then reads or sets the property without naming a
 * side. The store is reached through the profile functions, and nothing here sends a value to the
 * amplifier.
 */
#include "SettingsStore.h"

#include <math.h>

#include "ClampModes.h"
#include "DriverModule.h"
#include "Profile.h"
#include "StrUtil.h"

namespace {

// The texts of one channel's sections.
struct ChannelSections
{
    const char* currentClamp;
    const char* voltageClamp;
    const char* channelWide;
    UINT channelWideBit;
};

// Indexed directly by the owner code, so the rows must stay in the order of TSC_STORE_CHANNEL1 (0)
// and TSC_STORE_CHANNEL2 (1).
const ChannelSections kChannelSections[2] = {
    {"CHANNEL1_ICLAMP", "CHANNEL1_VCLAMP", "CHANNEL1", TSC_MASK_CHANNEL1},
    {"CHANNEL2_ICLAMP", "CHANNEL2_VCLAMP", "CHANNEL2", TSC_MASK_CHANNEL2},
};

const UINT kCurrentClampBits = TSC_MASK_IZERO | TSC_MASK_ICLAMP | TSC_MASK_DCC | TSC_MASK_HVIC;
const UINT kVoltageClampBits = TSC_MASK_DSEVC | TSC_MASK_TEVC;

// The section of the owner for the mode, without prefix; NULL when not stored.
const char* SectionOf(const CProperty& property, int owner, UINT mode)
{
    if (owner == TSC_STORE_SYSTEM)
        return "SYSTEM";
    // Keeps the table index below at 0 or 1; the owner codes jump from 1 to 3, so 2 is refused
    // here as well.
    if (owner != TSC_STORE_CHANNEL1 && owner != TSC_STORE_CHANNEL2)
        return NULL;
    if (mode > TSC_MODE_TEVC)
        return NULL;
    const ChannelSections& texts = kChannelSections[owner];
    UINT mask = owner == TSC_STORE_CHANNEL1 ? property.GetModeMask1() : property.GetModeMask2();
    // The voltage-clamp side never falls back to the channel-wide section, so a channel-wide value
    // is stored once, on the walk's current-clamp side.
    if (TSC_IsVoltageClampMode(mode))
        return (mask & kVoltageClampBits) ? texts.voltageClamp : NULL;
    if (mask & kCurrentClampBits)
        return texts.currentClamp;
    return (mask & texts.channelWideBit) ? texts.channelWide : NULL;
}

// A stored value that the side could never hold (from a damaged or hand-edited file) is not
// taken: choices, switches and list positions are never negative, and the mode index of a
// channel is 0 to 3.
bool IsPlausible(const CProperty& property, double value)
{
    // NaN compares false with every limit, so it would pass the range tests below.
    if (!isfinite(value))
        return false;
    bool counted = property.GetType() == TSC_PROPTYPE_BOOL ||
                   property.GetType() == TSC_PROPTYPE_ENUM || property.IsTable();
    if (counted && value < 0.0)
        return false;
    if (property.GetID() == TSC_PROP_MODE && value > 3.0)
        return false;
    return true;
}

// Calls visit (property, representative mode) for every persistent side of the set's
// properties, in ascending id and side 0 before side 1.
template <class Visit>
void ForEachPersistentSide(CPropertySet& set, Visit visit)
{
    CPropertyMap& properties = set.GetProperties();
    for (CProperty* property = properties.First(); property != NULL;
         property = properties.Next()) {
        for (UINT side = 0; side < TSC_SIDE_COUNT; ++side) {
            UINT mode = TSC_MODE_ICLAMP;
            TSC_ClampSideToMode(side, &mode);
            property->SelectSide(mode);
            // Asked only after SelectSide, because one side can be persistent while the other is
            // not.
            if (property->IsPersistent())
                visit(*property, mode);
        }
    }
}

}  // namespace

bool TSC_GetSectionName(const CProperty& property, char* section, const char* prefix, int owner,
                        UINT mode)
{
    const char* name = SectionOf(property, owner, mode);
    if (name == NULL)
        return false;
    if (prefix != NULL)
        TSU_StrPrintf(section, TSC_SECTION_NAME_SIZE, "%s\\%s", prefix, name);
    else
        TSU_StrCopy(section, name, TSC_SECTION_NAME_SIZE);
    return true;
}

BOOL TSC_LoadValues(CPropertySet& set, const char* prefix, const char* store, int owner)
{
    bool defaults = TSC_IsDefaultConfigName(prefix);
    ForEachPersistentSide(set, [&](CProperty& property, UINT mode) {
        // Decided before the section lookup, so a side that has no section for this owner takes
        // its default too. In a load from the store such a side keeps its value.
        if (defaults) {
            property.SetValue(property.GetDefault());
            return;
        }
        char section[TSC_SECTION_NAME_SIZE];
        if (!TSC_GetSectionName(property, section, prefix, owner, mode))
            return;
        double value = property.GetDefault();
        TSU_GetProfileDouble(section, property.GetName(), property.GetDefault(), &value, store);
        property.SetValue(IsPlausible(property, value) ? value : property.GetDefault());
    });
    return TRUE;
}

BOOL TSC_SaveValues(CPropertySet& set, const char* prefix, const char* store, int owner)
{
    bool written = true;
    ForEachPersistentSide(set, [&](CProperty& property, UINT mode) {
        char section[TSC_SECTION_NAME_SIZE];
        if (!TSC_GetSectionName(property, section, prefix, owner, mode))
            return;
        // A failed write is only noted, and the walk goes on to the remaining values.
        if (!TSU_WriteProfileDouble(section, property.GetName(), property.GetValue(), store))
            written = false;
    });
    return written ? TRUE : set.SetError(TSC_ERROR_INVALID_CONFIG_FILE);
}
