// SI prefixes and unit labels.
#include "NumberFormat.h"

#include "StrUtil.h"

#include <string.h>

namespace {

// Smallest first; the micro sign and u both stand for 1e-6, the micro sign first.
const char kPrefixes[] = "xyzafpn\xB5um kMGTPEZYX";
const float kMultipliers[] = {1e-27f, 1e-24f, 1e-21f, 1e-18f, 1e-15f, 1e-12f, 1e-9f,
                              1e-6f,  1e-6f,  1e-3f,  1.0f,   1e3f,   1e6f,   1e9f,
                              1e12f,  1e15f,  1e18f,  1e21f,  1e24f,  1e27f};
const int kPrefixCount = sizeof kMultipliers / sizeof kMultipliers[0];
static_assert(sizeof kPrefixes - 1 == kPrefixCount, "one multiplier per prefix");

}  // namespace

BOOL TSU_GetSIPrefixMultiplier(char prefix, float* multiplier)
{
    const char* at = prefix != '\0' ? strchr(kPrefixes, prefix) : NULL;
    if (multiplier != NULL)
        *multiplier = at != NULL ? kMultipliers[at - kPrefixes] : 1.0f;
    return at != NULL;
}

BOOL TSU_GetSIPrefixForValue(float value, char* prefix)
{
    int i = 0;
    while (i < kPrefixCount - 1 && !(kMultipliers[i] * 10 > value))
        ++i;
    if (prefix != NULL)
        *prefix = kPrefixes[i];
    return TRUE;
}

int TSU_FormatUnitLabel(char* out, const char* unit, int size)
{
    if (out == NULL || size < 1)
        return 0;
    char trimmed[128];
    TSU_StrCopy(trimmed, unit, sizeof trimmed);
    TSU_TrimWhitespace(trimmed);
    switch (strlen(trimmed)) {
    case 0:
        out[0] = '\0';
        return 0;
    case 1:
        // A lone letter gets a no-break space on each side, so "(V)" reads apart from the axis.
        return TSU_StrPrintf(out, size, "(%c%c%c)", 0xA0, trimmed[0], 0xA0);
    default:
        return TSU_StrPrintf(out, size, "(%s)", trimmed);
    }
}
