/*
 * Looks a mode number up in a fixed table, with the range checked first.
 */
#include "ModeNames.h"

#include "TscApi.h"

const char* TSC_ModeName(UINT mode)
{
    static const char* const names[TSC_MODE_COUNT] = {"IZERO", "ICLAMP", "DCC",
                                                      "HVIC",  "DSEVC",  "TEVC"};
    return mode < TSC_MODE_COUNT ? names[mode] : NULL;
}
