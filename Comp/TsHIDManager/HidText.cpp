#include "HidText.h"

#include "StrUtil.h"

void TSHID_WideToAnsi(const WCHAR* wide, char* text, int size)
{
    if (text == NULL || size < 1)
        return;
    // The device strings kept are at most 31 characters; a double-byte code page needs twice that.
    // Converted whole first, then cut: a conversion into too small a buffer gives nothing.
    char ansi[128];
    TSU_StrCopy(text, TSU_WideToAnsi(ansi, wide, sizeof ansi), size);
}
