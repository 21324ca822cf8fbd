// String ids of the text-resource test module (util_textres.dll).
#pragma once
#define IDS_ALPHA 1           // "Alpha"
#define IDS_BETA 2            // "Beta"
#define IDS_IS_TEMPLATE 3     // "%1 is %0"
#define IDS_PERCENT 4         // "100%% sure %x"
#define IDS_COUNT_TEMPLATE 5  // "%0 of %1: %2"
#define IDS_DIGITS_254 10     // the digits 0123456789 repeated, cut to 254 characters
#define IDS_DIGITS_255 11     // ... 255 characters: one too many for the first buffer
#define IDS_DIGITS_300 12
#define IDS_DIGITS_600 13
#define IDS_PRINTF 20         // "[%s] %d items"
#define IDS_PRINTF_WIDE 21    // "%-300s|%d": always longer than the first buffer
#define IDS_MISSING 99        // not in the table
