#include "ScopeLink.h"

#include <winternl.h>

#include "Trace.h"

// Registered by static initialisation: the ids exist before the first message can arrive.
extern const UINT g_uScopeClientHwndMessage = RegisterWindowMessageA("Corvane417ScopeClientHwnd");
extern const UINT g_uScopeCloseRequestMessage = RegisterWindowMessageA("Corvane417ScopeCloseRequest");
extern const UINT g_uScopeCloseMessage = RegisterWindowMessageA("Corvane417ScopeClose");

DWORD StarterProcessId()
{
    using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto query = ntdll ? reinterpret_cast<QueryProcess>(
                             reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationProcess")))
                       : nullptr;
    // The basic information's last field is the id of the process that created this one.
    struct {
        NTSTATUS exitStatus;
        PVOID pebBaseAddress;
        ULONG_PTR affinityMask;
        LONG basePriority;
        ULONG_PTR uniqueProcessId;
        ULONG_PTR inheritedFromUniqueProcessId;
    } basic = {};
    if (query == nullptr ||
        query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, NULL) < 0)
        return 0;
    return static_cast<DWORD>(basic.inheritedFromUniqueProcessId);
}

CScopeLink::CScopeLink() : CScopeLink(StarterProcessId())
{
}

CScopeLink::CScopeLink(DWORD starterProcessId) : m_starter(starterProcessId)
{
}

bool CScopeLink::BelongsToStarter(HWND window) const
{
    DWORD owner = 0;
    return m_starter != 0 && window != NULL && GetWindowThreadProcessId(window, &owner) != 0 &&
           owner == m_starter;
}

BOOL CScopeLink::OnThreadMessage(const MSG& msg)
{
    if (msg.hwnd != NULL)
        return FALSE;
    if (msg.message == g_uScopeClientHwndMessage) {
        HWND window = reinterpret_cast<HWND>(msg.wParam);
        if (m_client == NULL && BelongsToStarter(window))
            m_client = window;
        else if (window != m_client)
            TSU_Trace("Scope link: client window %p ignored (not of the starting process %lu, or one is kept)\n",
                      static_cast<void*>(window), m_starter);
        return TRUE;
    }
    if (msg.message == g_uScopeCloseRequestMessage) {
        // The modal runs end on the quit message, in order: settings saved, device closed.
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

void CScopeLink::NotifyClosed()
{
    HWND client = m_client;
    m_client = NULL;
    if (client == NULL)
        return;
    // The control program may have ended and its window's handle gone to another's.
    if (!BelongsToStarter(client)) {
        TSU_Trace("Scope link: client window %p gone; closing notice not sent\n", static_cast<void*>(client));
        return;
    }
    PostMessageA(client, g_uScopeCloseMessage, 0, 0);
}
