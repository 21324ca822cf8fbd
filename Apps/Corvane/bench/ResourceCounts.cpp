/*
 * Takes three independent counts of another process's resources, keeping no state between calls.
 * Kernel handles are picked by process id out of one system-wide list. GDI objects are found by
 * following a pointer in the target's PEB and copying the whole table it leads to. Windows are
 * enumerated with a running total passed through the callbacks' LPARAM. In the first two, a step
 * that fails ends the count with 0.
 */
#include "ResourceCounts.h"

#include <winternl.h>

#include <vector>

namespace {

// SystemExtendedHandleInformation and its rows.
const ULONG kExtendedHandleInformation = 64;
struct HandleRow
{
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
struct HandleList
{
    ULONG_PTR count;
    ULONG_PTR reserved;
    // Declared with one row, but count rows follow in the buffer, so the index runs past the
    // declared bound.
    HandleRow rows[1];
};

// One entry of the GDI handle table (24 bytes on 64-bit): a non-zero type marks it used.
struct GdiEntry
{
    ULONGLONG object;
    ULONG owner;
    USHORT unique;
    UCHAR type;
    UCHAR flags;
    ULONGLONG user;
};
const size_t kGdiEntries = 0x10000;
const size_t kGdiTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;  // PEB.GdiSharedHandleTable

typedef NTSTATUS(WINAPI* QuerySystem)(ULONG, PVOID, ULONG, PULONG);
typedef NTSTATUS(WINAPI* QueryProcess)(HANDLE, ULONG, PVOID, ULONG, PULONG);

FARPROC NtFunction(const char* name)
{
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), name);
}

struct WindowCount
{
    DWORD processId;
    DWORD count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM param)
{
    auto* count = (WindowCount*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    count->count += pid == count->processId;
    return TRUE;
}

// EnumChildWindows reaches all descendants, so no recursion is needed. Each window's owner is
// checked separately, because a child can belong to another process than its parent.
BOOL CALLBACK CountTopLevel(HWND window, LPARAM param)
{
    CountChild(window, param);
    EnumChildWindows(window, CountChild, param);
    return TRUE;
}

}  // namespace

DWORD CountKernelHandles(DWORD processId)
{
    auto query = (QuerySystem)NtFunction("NtQuerySystemInformation");
    if (query == NULL)
        return 0;
    std::vector<BYTE> buffer(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        NTSTATUS status = query(kExtendedHandleInformation, buffer.data(), (ULONG)buffer.size(), &needed);
        if (status == 0) {
            const auto* list = (const HandleList*)buffer.data();
            DWORD count = 0;
            for (ULONG_PTR i = 0; i < list->count; ++i)
                count += list->rows[i].processId == processId;
            return count;
        }
        // Doubles, or takes the reported size plus slack for handles opened before the next try:
        // from 1048576 bytes with 3000000 needed, the buffer becomes 3065536.
        buffer.resize(buffer.size() * 2 > needed ? buffer.size() * 2 : needed + 65536);
    }
    return 0;
}

DWORD CountGdiObjects(HANDLE process)
{
    auto query = (QueryProcess)NtFunction("NtQueryInformationProcess");
    PROCESS_BASIC_INFORMATION basic = {};
    if (query == NULL || query(process, ProcessBasicInformation, &basic, sizeof basic, NULL) != 0)
        return 0;
    ULONG_PTR table = 0;
    SIZE_T read = 0;
    // Offset and pointer size are this build's own, so the target must have the same bitness.
    if (!ReadProcessMemory(process, (BYTE*)basic.PebBaseAddress + kGdiTableOffset, &table,
                           sizeof table, &read) || table == 0)
        return 0;
    std::vector<GdiEntry> entries(kGdiEntries);
    if (!ReadProcessMemory(process, (void*)table, entries.data(), entries.size() * sizeof(GdiEntry), &read))
        return 0;
    DWORD count = 0;
    for (size_t i = 0; i < read / sizeof(GdiEntry); ++i)
        count += entries[i].type != 0;
    return count;
}

DWORD CountWindows(DWORD processId)
{
    WindowCount count = {processId, 0};
    EnumWindows(CountTopLevel, (LPARAM)&count);
    return count.count;
}
