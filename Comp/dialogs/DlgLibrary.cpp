/*
 * Sets up the control library for one module and ties windows to their objects. TDM_Initialize
 * registers the library's window classes and the common controls, and the module it is given stays
 * available through TDM_GetLibraryModule. The property functions store plain pointers and handles
 * on a window, which is how a shared window procedure gets back to the object it works for.
 */
#include "DlgLibrary.h"

#include "LibraryWindow.h"

#include "ProgressBarWnd.h"
#include "SpinnerWnd.h"

#include <commctrl.h>

namespace {

const char kDlgObjectProp[] = "TessDlgParam";

HINSTANCE g_libraryModule = NULL;
BOOL g_initialized = FALSE;
// Registered at load time, so that every library window can compare against it at once.
const UINT g_appCommandMessage = RegisterWindowMessageA("TessAppCommand");

}  // namespace

const char TDM_OLD_WNDPROC_PROP[] = "TDM_OldWndProc";

BOOL TDM_Initialize(HINSTANCE module)
{
    TDM_RegisterControlClasses(module);
    InitCommonControls();
    g_initialized = TRUE;
    return TRUE;
}

BOOL TDM_IsInitialized()
{
    return g_initialized;
}

BOOL TDM_Cleanup(HINSTANCE)
{
    return TRUE;
}

void TDM_RegisterControlClasses(HINSTANCE module)
{
    g_libraryModule = module;
    TDM_RegisterProgressBarClass(module);
    TDM_RegisterSpinnerClasses(module);
}

BOOL TDM_UnregisterControlClasses()
{
    return TDM_UnregisterProgressBarClass(g_libraryModule);
}

HINSTANCE TDM_GetLibraryModule()
{
    return g_libraryModule;
}

UINT TDM_GetAppCommandMessage()
{
    return g_appCommandMessage;
}

void TDM_RegisterLibraryClass(HINSTANCE module, const char* name, WNDPROC procedure)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    // Room for one pointer-sized value per window, in 32-bit and 64-bit builds alike.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(NULL, (const char*)IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);   // fails quietly when another module registered it first
}

BOOL TDM_SetDlgObject(HWND window, void* object)
{
    // The window holds only the pointer: it does not own the object, which must outlive the
    // property or have it removed first.
    return SetPropA(window, kDlgObjectProp, object);
}

void* TDM_GetDlgObject(HWND window)
{
    return GetPropA(window, kDlgObjectProp);
}

void TDM_RemoveDlgObject(HWND window)
{
    // Takes the pointer off the window and leaves the object itself alone.
    RemovePropA(window, kDlgObjectProp);
}

BOOL TDM_SetWindowProp(HWND window, const char* name, HANDLE value)
{
    return SetPropA(window, name, value);
}

HANDLE TDM_GetWindowProp(HWND window, const char* name)
{
    return GetPropA(window, name);
}

HANDLE TDM_RemoveWindowProp(HWND window, const char* name)
{
    return RemovePropA(window, name);
}
