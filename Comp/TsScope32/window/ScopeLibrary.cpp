// Library start and end: the window class, the control library and the cursors.
#include "window/ScopeLibrary.h"

#include "DlgLibrary.h"
#include "Trace.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

namespace {

// The position in this array is also the position in g_cursors: ScopeCursor(111) stops at i = 4
// and returns g_cursors[4]. A new id therefore needs no other change here.
const UINT CURSOR_IDS[] = {101, 102, 103, 104, 111, 116, 118, 119};
const int CURSOR_COUNT = sizeof(CURSOR_IDS) / sizeof(CURSOR_IDS[0]);

HINSTANCE g_module = NULL;
HCURSOR g_cursors[CURSOR_COUNT] = {};
UINT g_notifyMessage = 0;

// Each slot is cleared after its cursor goes, so this also serves a load that stopped halfway and
// a second call finds nothing to destroy.
void DestroyCursors()
{
    for (HCURSOR& cursor : g_cursors) {
        if (cursor)
            DestroyCursor(cursor);
        cursor = NULL;
    }
}

}  // namespace

HINSTANCE ScopeModule()
{
    return g_module;
}

HCURSOR ScopeCursor(UINT id)
{
    for (int i = 0; i < CURSOR_COUNT; ++i)
        if (CURSOR_IDS[i] == id)
            return g_cursors[i];
    return NULL;
}

UINT ScopeNotifyMessage()
{
    if (g_notifyMessage == 0)
        g_notifyMessage = RegisterWindowMessageA(SCOPE_NOTIFY_MESSAGE);
    return g_notifyMessage;
}

BOOL WINAPI SCOPE_Initialize(HINSTANCE module)
{
    TSU_TraceInit();
    WNDCLASSA windowClass = {};
    windowClass.style = CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ScopeWindowProc;
    // Room for the CScopeWindow pointer at window long 0. Windows zeroes the extra bytes, so a
    // window has no holder until WM_NCCREATE stores one.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = module;
    windowClass.lpszClassName = SCOPE_WINDOW_CLASS;
    if (RegisterClassA(&windowClass) == 0)
        return FALSE;
    TDM_Initialize(module);
    for (int i = 0; i < CURSOR_COUNT; ++i) {
        g_cursors[i] = LoadCursorA(module, MAKEINTRESOURCEA(CURSOR_IDS[i]));
        if (!g_cursors[i]) {
            // The library will not load: no class of it may outlive the module.
            DestroyCursors();
            UnregisterClassA(SCOPE_WINDOW_CLASS, module);
            return FALSE;
        }
    }
    // Stored only once everything has loaded. CScopeWindow::FromHandle compares a window's class
    // module with this value, so until then no window is accepted.
    g_module = module;
    return TRUE;
}

BOOL WINAPI SCOPE_Cleanup()
{
    DestroyCursors();
    UnregisterClassA(SCOPE_WINDOW_CLASS, g_module);
    TDM_Cleanup(g_module);
    return TRUE;
}
