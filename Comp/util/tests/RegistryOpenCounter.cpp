/*
 * Counts registry opens by patching the import table of the running program. The constructor looks
 * up the real functions, zeroes the count and points the matching entries at CountedOpen and
 * CountedCreate, which add one and pass the call on; the destructor swaps them back. The pointers
 * and the count are globals, so a second counter made while one lives would reset the count and
 * find nothing to redirect.
 */
#include "RegistryOpenCounter.h"

namespace {

typedef LONG(WINAPI* OpenFunction)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
typedef LONG(WINAPI* CreateFunction)(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM,
                                     const SECURITY_ATTRIBUTES*, PHKEY, LPDWORD);

OpenFunction g_open;
CreateFunction g_create;
LONG g_opens;

LONG WINAPI CountedOpen(HKEY parent, LPCSTR name, DWORD options, REGSAM access, PHKEY key)
{
    // Interlocked because calls can come from several threads. It counts before the call, so
    // failed opens are included.
    InterlockedIncrement(&g_opens);
    return g_open(parent, name, options, access, key);
}

LONG WINAPI CountedCreate(HKEY parent, LPCSTR name, DWORD reserved, LPSTR className, DWORD options,
                          REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY key,
                          LPDWORD disposition)
{
    InterlockedIncrement(&g_opens);
    return g_create(parent, name, reserved, className, options, access, security, key, disposition);
}

// Every import entry of the program that holds from is set to to; the number set.
int Redirect(void* from, void* to)
{
    BYTE* base = (BYTE*)GetModuleHandleA(NULL);
    auto* dos = (IMAGE_DOS_HEADER*)base;
    auto* nt = (IMAGE_NT_HEADERS*)(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int set = 0;
    // The loader has already put resolved addresses in the FirstThunk arrays, so entries are
    // matched by address, not by name. A zero entry ends both the descriptor list and each array.
    for (auto* dll = (IMAGE_IMPORT_DESCRIPTOR*)(base + imports.VirtualAddress); dll->Name != 0; ++dll) {
        for (auto* entry = (IMAGE_THUNK_DATA*)(base + dll->FirstThunk); entry->u1.Function != 0; ++entry) {
            if ((void*)entry->u1.Function != from)
                continue;
            DWORD protection;
            // Import entries may lie in read-only pages, where the write would fault. The second
            // call restores the old protection and reuses the variable because the API requires an
            // output pointer.
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, PAGE_READWRITE, &protection);
            entry->u1.Function = (ULONG_PTR)to;
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, protection, &protection);
            ++set;
        }
    }
    return set;
}

}  // namespace

CRegistryOpenCounter::CRegistryOpenCounter()
{
    HMODULE advapi = GetModuleHandleA("advapi32.dll");
    g_open = (OpenFunction)GetProcAddress(advapi, "RegOpenKeyExA");
    g_create = (CreateFunction)GetProcAddress(advapi, "RegCreateKeyExA");
    g_opens = 0;
    // Each function adds at most one, however many entries changed, so 2 means both were found.
    m_hooked = (Redirect((void*)g_open, (void*)CountedOpen) > 0) +
               (Redirect((void*)g_create, (void*)CountedCreate) > 0);
}

CRegistryOpenCounter::~CRegistryOpenCounter()
{
    Redirect((void*)CountedOpen, (void*)g_open);
    Redirect((void*)CountedCreate, (void*)g_create);
}

int CRegistryOpenCounter::Opens() const
{
    return (int)g_opens;
}
