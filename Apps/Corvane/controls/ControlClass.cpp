/*
 * Registers a window class on first use; later calls for the same name find it and succeed, so
 * each control's constructor may call in.
 */
#include "controls/ControlClass.h"

#include "Framework.h"
#include "Trace.h"

BOOL RegisterControlClass(const char* className, UINT style)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSA existing;
    if (GetClassInfoA(instance, className, &existing))
        return TRUE;
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = instance;
    // A system colour index plus one stands for its brush, so none is created.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    if (RegisterClassA(&wc))
        return TRUE;
    // No exception may leave a constructor that can run inside a window procedure.
    TSU_Trace("The window class %s cannot be registered: error %lu\n", className, GetLastError());
    return FALSE;
}
