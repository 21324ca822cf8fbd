// Four-part version strings: what the libraries' interface-version checks compare.
#include "NumberFormat.h"

#include "StrUtil.h"

#include <stdlib.h>
#include <string.h>

// The result is TRUE only when four parts were found, but the parts are filled in either way:
// "6.1" gives 6, 1, 0, 0 and FALSE.
BOOL TSU_ParseVersionString(const char* text, WORD parts[4])
{
    if (parts == NULL)
        return FALSE;
    memset(parts, 0, 4 * sizeof parts[0]);
    char copy[32];
    TSU_StrCopy(copy, text, sizeof copy);
    int found = 0;
    for (const char* p = copy; *p != '\0' && found < 4;) {
        size_t length = strcspn(p, ".,");
        if (length > 0) {   // empty parts between two separators are skipped
            // atoi stops at the separator by itself, so the part needs no terminator of its own.
            int value = atoi(p);
            parts[found++] = (WORD)(value < 0 ? 0 : value > 65535 ? 65535 : value);
        }
        p += length;
        if (*p != '\0')
            ++p;
    }
    return found == 4;
}

int TSU_CompareVersionStrings(const char* a, const char* b)
{
    WORD partsA[4], partsB[4];
    TSU_ParseVersionString(a, partsA);
    TSU_ParseVersionString(b, partsB);
    for (int i = 0; i < 4; ++i) {
        if (partsA[i] != partsB[i])
            return partsA[i] > partsB[i] ? 4 - i : -(4 - i);
    }
    return 0;
}
