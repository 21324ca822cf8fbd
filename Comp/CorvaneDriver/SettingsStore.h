#pragma once
// The persistent values of one property set in the settings store: a configuration file (INI
// text) or the registry store of the profile module, whichever the module's INI switch selects.
// Each persistent side of a property is one key, named after the property, in the section of its
// owner and clamp side:
//
//   CHANNELn_ICLAMP   channel n's current-clamp values and scaled output n's current-clamp values
//   CHANNELn_VCLAMP   the same for the voltage-clamp side (DSEVC and TEVC)
//   CHANNELn          channel n's channel-wide values
//   SYSTEM            the device-wide values
//
// In the registry every section stands behind a prefix and a backslash ("Demo\SYSTEM").
#include "PropertySet.h"

// Whose values a walk stores: the channel set and scaled-output set of channel 1 or 2, or the
// system set.
enum TSC_StoreOwner
{
    TSC_STORE_CHANNEL1 = 0,
    TSC_STORE_CHANNEL2 = 1,
    TSC_STORE_SYSTEM = 3
};

// Room for a section name, terminator included.
#define TSC_SECTION_NAME_SIZE 512

// The section of the property's side that the representative mode selects (ICLAMP for the
// current-clamp side, DSEVC for the voltage-clamp side): written into section (of
// TSC_SECTION_NAME_SIZE characters, cut to fit) with prefix and a backslash in front when a
// prefix is given. False when that side is not stored for the owner.
bool TSC_GetSectionName(const CProperty& property, char* section, const char* prefix, int owner,
                        UINT mode);

// Sets every persistent side of the set's properties to its stored value; a missing key, and a
// stored value the side could never hold, give the side's default. Under the default
// configuration name (TSC_CONFIG_DEFAULT) every persistent side takes its default and the store
// is not read. Only the cached values change; sending them is the caller's part. TRUE.
BOOL TSC_LoadValues(CPropertySet& set, const char* prefix, const char* store, int owner);

// Writes every persistent side of the set's properties; FALSE with 9026 on the set when a value
// could not be written (the other values are still written).
BOOL TSC_SaveValues(CPropertySet& set, const char* prefix, const char* store, int owner);
