// The Windows family and version, from GetVersionExA.
#include "SystemInfo.h"

#include "DynamicLibrary.h"
#include "StrUtil.h"

namespace {

struct VersionNumbers {
    DWORD platformId, major, minor, build;
};

// Fills numbers only on success, so a failed query leaves the caller's struct as it was.
BOOL QueryVersion(VersionNumbers* numbers)
{
    OSVERSIONINFOA info = {};
    // GetVersionExA tells the struct's version by this size and fails when it is not set first.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        return FALSE;
    *numbers = {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
    return TRUE;
}

// One row of the name table: platform, major, minor range, build range (low 16 bits).
struct NameRow {
    DWORD platformId;
    DWORD major;        // MAXDWORD: any
    // Both ends of a range belong to it.
    DWORD minorFirst, minorLast;
    DWORD buildFirst, buildLast;
    const char* name;
    // Rows use 1 and up for the 9x family, 101 and up for NT and 201 for CE; 0 stays free to mean
    // that no row matched.
    int code;
};

// As the upper end of a range this needs no special case, since no DWORD is larger. As a major
// version it has to be tested for by itself.
const DWORD kAny = MAXDWORD;

// The first matching row wins, and the build ranges of one version meet without overlapping: for
// 4.0, build 1080 is still SP1 and 1081 is OSR2. Keep it so when adding rows. A 4.0 build below
// 950, or an NT version without a row, stays unknown.
const NameRow kNameRows[] = {
    {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 9, 950, 950, "Windows 95", 1},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 9, 951, 1080, "Windows 95 SP1", 2},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 9, 1081, kAny, "Windows 95 OSR2", 3},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 10, 1998, 1998, "Windows 98", 4},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 10, 1999, 2182, "Windows 98 SP1", 5},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 10, 2183, kAny, "Windows 98 SE", 6},
    {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 90, 0, kAny, "Windows ME", 7},
    {VER_PLATFORM_WIN32_NT, 3, 51, 51, 0, kAny, "Windows NT 3.51", 101},
    {VER_PLATFORM_WIN32_NT, 4, 0, 0, 0, kAny, "Windows NT 4", 102},
    {VER_PLATFORM_WIN32_NT, 5, 0, 0, 0, kAny, "Windows 2000", 103},
    {VER_PLATFORM_WIN32_NT, 5, 1, 1, 0, kAny, "Windows XP", 104},
    {VER_PLATFORM_WIN32_NT, 5, 2, 2, 0, kAny, "Windows 2003 Server", 105},
    {3 /* CE */, kAny, 0, kAny, 0, kAny, "Windows CE", 201},
};

// Requires all the given flags, not just one. TSU_OS_XP_ME is set for both Windows ME and XP, so
// it tells them apart only together with a family flag.
BOOL HasAll(DWORD flags)
{
    return (TSU_GetOSFlags() & flags) == flags;
}

}  // namespace

// Flags add up within a family: a later level keeps those of the earlier ones, which is what makes
// the "OrLater" tests work. NT 5.1, for example, gives WINNT, NT5 and XP_ME.
DWORD TSU_DecodeOSFlags(DWORD platformId, DWORD major, DWORD minor)
{
    switch (platformId) {
    case VER_PLATFORM_WIN32s:
        return TSU_OS_WIN32S;
    case VER_PLATFORM_WIN32_WINDOWS:
        if (minor < 10)
            return TSU_OS_WIN9X;
        if (minor < 90)
            return TSU_OS_WIN9X | TSU_OS_WIN98;
        return TSU_OS_WIN9X | TSU_OS_WIN98 | TSU_OS_XP_ME;
    case VER_PLATFORM_WIN32_NT:
        // Must come before the minor tests: 3.51 has minor 51 and would otherwise end up with the
        // Server 2003 flags.
        if (major <= 4)
            return TSU_OS_WINNT;
        // Above NT 4 only the minor version counts: 6.0 is taken as the 2000 level.
        if (minor == 0)
            return TSU_OS_WINNT | TSU_OS_NT5;
        if (minor == 1)
            return TSU_OS_WINNT | TSU_OS_NT5 | TSU_OS_XP_ME;
        return TSU_OS_WINNT | TSU_OS_NT5 | TSU_OS_XP_ME | TSU_OS_SERVER2003;
    default:
        return 0;
    }
}

// The caller supplies valid pointers, with TSU_OS_NAME_SIZE characters for name and
// TSU_OS_VERSION_TEXT_SIZE for versionText; nothing is checked here.
void TSU_DecodeWindowsVersionName(DWORD platformId, DWORD major, DWORD minor, DWORD build,
                                  char* name, int* code, char* versionText)
{
    // Windows 9x repeats the version in the high word of the build number: 0x040A08AE is 4.10
    // build 0x08AE, or 2222, which the table names Windows 98 SE.
    const DWORD build16 = LOWORD(build);
    TSU_StrPrintf(versionText, TSU_OS_VERSION_TEXT_SIZE, "%u.%u.%u", (unsigned)major,
                  (unsigned)minor, (unsigned)build16);
    const char* found = "unknown Windows version";
    int foundCode = 0;
    for (const NameRow& row : kNameRows) {
        if (row.platformId == platformId && (row.major == kAny || row.major == major)
            && minor >= row.minorFirst && minor <= row.minorLast
            && build16 >= row.buildFirst && build16 <= row.buildLast) {
            found = row.name;
            foundCode = row.code;
            break;
        }
    }
    TSU_StrCopy(name, found, TSU_OS_NAME_SIZE);
    *code = foundCode;
}

DWORD TSU_GetOSFlags()
{
    // Zero also means "not known yet", so a failed query is tried again on the next call instead
    // of being remembered.
    static DWORD s_flags = 0;
    VersionNumbers v;
    if (s_flags == 0 && QueryVersion(&v))
        s_flags = TSU_DecodeOSFlags(v.platformId, v.major, v.minor);
    return s_flags;
}

BOOL TSU_IsWin32s() { return HasAll(TSU_OS_WIN32S); }
BOOL TSU_IsWinNT() { return HasAll(TSU_OS_WINNT); }
BOOL TSU_IsWin2000OrLater() { return HasAll(TSU_OS_WINNT | TSU_OS_NT5); }
BOOL TSU_IsWinXPOrLater() { return HasAll(TSU_OS_WINNT | TSU_OS_NT5 | TSU_OS_XP_ME); }
BOOL TSU_TestReservedOSFlag() { return HasAll(TSU_OS_WINNT | TSU_OS_NT5 | TSU_OS_XP_ME | TSU_OS_RESERVED); }
BOOL TSU_IsServer2003OrLater()
{
    return HasAll(TSU_OS_WINNT | TSU_OS_NT5 | TSU_OS_XP_ME | TSU_OS_SERVER2003);
}
BOOL TSU_IsWin9x() { return HasAll(TSU_OS_WIN9X); }
BOOL TSU_IsWin98OrMe() { return HasAll(TSU_OS_WIN9X | TSU_OS_WIN98); }
BOOL TSU_IsWinMe() { return HasAll(TSU_OS_WIN9X | TSU_OS_WIN98 | TSU_OS_XP_ME); }

BOOL TSU_IsVxDLoaded(WORD deviceId)
{
    if (!TSU_IsWin9x())
        return FALSE;
#if defined(__i386__)
    // INT 2Fh function 1684h: ES:DI receives the device's API entry point, 0:0 when it has none.
    unsigned long segment, offset;
    // ES:DI is zeroed first, so a call that nobody answers reads as 0:0. ES is copied to AX before
    // the pop, because the compiler's code relies on the old ES afterwards.
    __asm__ volatile(
        "push %%es\n\t"
        "xorl %%edi, %%edi\n\t"
        "movw %%di, %%es\n\t"
        "int $0x2f\n\t"
        "movw %%es, %%ax\n\t"
        "pop %%es"
        : "=a"(segment), "=D"(offset)
        : "a"(0x1684UL), "b"((unsigned long)deviceId)
        : "memory", "cc");
    // Only the low words count: the move into AX leaves the upper half of EAX unchanged.
    return (LOWORD(segment) | LOWORD(offset)) != 0;
#else
    (void)deviceId;
    return FALSE;
#endif
}

BOOL TSU_GetWindowsVersionName(char* name, int* code, char* versionText)
{
    VersionNumbers v;
    if (name == NULL || code == NULL || versionText == NULL || !QueryVersion(&v))
        return FALSE;
    TSU_DecodeWindowsVersionName(v.platformId, v.major, v.minor, v.build, name, code, versionText);
    return TRUE;
}

// The function is found by name at run time because older Kernel32 versions do not export it, and
// a static import would keep the program from loading there.
BOOL TSU_IsWow64Process(HANDLE process, BOOL* result)
{
    return TSU_CallLibraryFunction<BOOL(WINAPI*)(HANDLE, PBOOL)>("Kernel32.dll", "IsWow64Process",
                                                                  process, result);
}
