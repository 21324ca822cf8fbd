#pragma once
// Facts about the system the libraries adapt to: the Windows family and version, WOW64, and the
// versions of system components and of a module.
#include <windows.h>

// OS flag bits; a system sets every bit of the levels it reaches (XP also sets the 2000 bit).
enum : DWORD {
    TSU_OS_WIN32S = 0x20,
    TSU_OS_WIN9X = 0x40,       // Windows 95 family
    TSU_OS_WINNT = 0x80,       // NT family
    TSU_OS_WIN98 = 0x200,      // 98 level of the 95 family
    TSU_OS_NT5 = 0x400,        // 2000 level
    TSU_OS_XP_ME = 0x800,      // XP level (NT family) or ME (95 family)
    TSU_OS_SERVER2003 = 0x1000,
    TSU_OS_RESERVED = 0x2000,  // never set
};

// Buffer sizes for TSU_GetWindowsVersionName.
enum { TSU_OS_NAME_SIZE = 24, TSU_OS_VERSION_TEXT_SIZE = 28 };

// The flags of a system reporting (platform id, major, minor): a pure function.
DWORD TSU_DecodeOSFlags(DWORD platformId, DWORD major, DWORD minor);
// Name, code and "major.minor.build" text of a system reporting these numbers: a pure function.
// The build is taken as its low 16 bits. Buffers as for TSU_GetWindowsVersionName.
void TSU_DecodeWindowsVersionName(DWORD platformId, DWORD major, DWORD minor, DWORD build,
                                  char* name, int* code, char* versionText);

// The running system's flags, computed once (again at each call while they are 0).
DWORD TSU_GetOSFlags();
BOOL TSU_IsWin32s();
BOOL TSU_IsWinNT();
BOOL TSU_IsWin2000OrLater();
BOOL TSU_IsWinXPOrLater();
BOOL TSU_TestReservedOSFlag();
BOOL TSU_IsServer2003OrLater();
BOOL TSU_IsWin9x();
BOOL TSU_IsWin98OrMe();
BOOL TSU_IsWinMe();

// Whether the virtual device driver `deviceId` offers an entry point (95 family, 32-bit only).
BOOL TSU_IsVxDLoaded(WORD deviceId);

// name: TSU_OS_NAME_SIZE bytes, versionText: TSU_OS_VERSION_TEXT_SIZE bytes.
BOOL TSU_GetWindowsVersionName(char* name, int* code, char* versionText);

// IsWow64Process of Kernel32, when the system has it; 0 otherwise.
BOOL TSU_IsWow64Process(HANDLE process, BOOL* result);

// Component versions. Outputs start at 0 and stay 0 on failure.
// The file version of the module's version resource: high and low word of its first DWORD.
BOOL TSU_GetModuleFileVersion(HMODULE module, WORD* major, WORD* minor);
// DllGetVersion of the library when it has one, else its file version; FALSE when it cannot load.
BOOL TSU_GetDllVersion(const char* name, WORD* major, WORD* minor);
// TSU_GetDllVersion of ComCtl32.dll and Shell32.dll, kept once known.
BOOL TSU_GetComCtl32Version(WORD* major, WORD* minor);
BOOL TSU_GetShell32Version(WORD* major, WORD* minor);
// Texts; FALSE with an empty text when the registry key, library or export is missing.
BOOL TSU_GetInternetExplorerVersion(char* out, int size);
BOOL TSU_GetDCOMVersion(char* out, int size);

// Writes "VersionInfo" = "<internal name> (<version>)" into the profile section, or the text
// telling which part of the version resource is missing (then FALSE).
BOOL TSU_WriteModuleVersionInfo(const char* section, HMODULE module, const char* profile);
