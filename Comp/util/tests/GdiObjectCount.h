#pragma once
// This process's GDI objects: the used entries of the GDI handle table that the PEB points to
// (GetGuiResources reads 0 under Wine). An entry is 24 bytes: object, owner, unique, type, flags,
// user pointer. -1 where the table is not known (the 32-bit build).
#include <windows.h>
#include <winternl.h>

inline int CountProcessGdiObjects()
{
#ifdef _WIN64
    const BYTE* peb = (const BYTE*)NtCurrentTeb()->ProcessEnvironmentBlock;
    const BYTE* table = *(const BYTE* const*)(peb + 0xF8);
    if (table == NULL)
        return -1;
    int count = 0;
    for (int i = 0; i < 0x10000; ++i)
        count += table[i * 24 + 14] != 0;
    return count;
#else
    return -1;
#endif
}
