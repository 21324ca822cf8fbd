/*
 * Places windows, raises them, guards against a second instance, and handles toggle keys and the
 * operation mode. Both centring calls end in one routine that works from the work area and an
 * optional reference window. The single-instance guard and the activation by class share the same
 * raising helper, which also brings up an open popup. The operation mode has no variable here: it
 * is read from the process environment at each question.
 */
#include "WindowUtil.h"

#include "StrUtil.h"

#include <math.h>
#include <string.h>

namespace {

// Holds `start` (the centred position) within [low, high - extent] when the extent fits.
int HoldWithin(int start, int extent, int low, int high)
{
    // A window too large for the range keeps its centred start, so it overhangs both ends equally:
    // 2000 wide in 0 to 1920 starts at -40.
    if (extent >= high - low)
        return start;
    if (start < low)
        start = low;
    // With a range of 0 to 1000 and an extent of 400, a start of 700 is pulled back to 600.
    if (start >= high - extent)
        start = high - extent;
    return start;
}

void RestoreAndRaise(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    BringWindowToTop(window);
    SetForegroundWindow(window);
}

// The window and then its last active popup, when that is another window.
void BringToFront(HWND window)
{
    RestoreAndRaise(window);
    // With no popup open the system returns the window itself, hence the comparison. The popup is
    // raised second so that it ends up in front with the focus.
    HWND popup = GetLastActivePopup(window);
    if (popup != NULL && popup != window)
        RestoreAndRaise(popup);
}

}  // namespace

void TSU_CenterWindowOver(HWND window, HWND reference)
{
    // A minimised window's rectangle lies far off the screen, so centring over it would only push
    // the window into a corner.
    if (reference != NULL && (!IsWindowVisible(reference) || IsIconic(reference)))
        reference = NULL;

    RECT own, area, base;
    GetWindowRect(window, &own);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    if (reference != NULL)
        GetWindowRect(reference, &base);
    else
        base = area;

    const int width = TSU_RectWidth(&own), height = TSU_RectHeight(&own);
    // Along an axis where the window does not fit, the reference is replaced by the work area; the
    // overhang is then shared evenly instead of following the reference.
    if (TSU_RectWidth(&area) < width) {
        base.left = area.left;
        base.right = area.right;
    }
    if (TSU_RectHeight(&area) < height) {
        base.top = area.top;
        base.bottom = area.bottom;
    }
    int x = base.left + (TSU_RectWidth(&base) - width) / 2;
    int y = base.top + (TSU_RectHeight(&base) - height) / 2;
    x = HoldWithin(x, width, area.left, area.right);
    y = HoldWithin(y, height, area.top, area.bottom);
    SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSU_CenterWindow(HWND window)
{
    HWND reference = (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)
                         ? GetParent(window)
                         : GetWindow(window, GW_OWNER);
    TSU_CenterWindowOver(window, reference);
}

BOOL TSU_MoveWindowToScreenRect(HWND child, const RECT* screenRect)
{
    RECT rect = *screenRect;
    // The rectangle is passed as its two corner points, mapped from the screen to the parent's
    // client area, which is what SetWindowPos expects for a child.
    MapWindowPoints(NULL, GetParent(child), (POINT*)&rect, 2);
    return SetWindowPos(child, NULL, rect.left, rect.top, TSU_RectWidth(&rect),
                        TSU_RectHeight(&rect),
                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
}

BOOL TSU_ActivateWindowOfClass(const char* className)
{
    HWND window = FindWindowA(className, NULL);
    if (window == NULL)
        return FALSE;
    BringToFront(window);
    return TRUE;
}

DWORD TSU_GetWindowModuleFileName(HWND window, char* buffer, DWORD size)
{
    HMODULE module = (HMODULE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
    return GetModuleFileNameA(module, buffer, size);
}

HMODULE TSU_GetModuleFromAddress(const void* address)
{
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(address, &info, sizeof info) == 0)
        return NULL;
    // Inside a loaded image the allocation base is the module's load address, which is its
    // HMODULE. Heap and stack addresses also pass the query, so only code or static data addresses
    // give a module.
    return (HMODULE)info.AllocationBase;
}

int TSU_RectWidth(const RECT* rect)
{
    return rect->right - rect->left;
}

int TSU_RectHeight(const RECT* rect)
{
    return rect->bottom - rect->top;
}

int TSU_CompareFloatTolerant(float x, float y)
{
    // The tolerance scales with y alone: for y = 200000 it is 2, so 200001 compares equal and
    // 200003 greater. For y = 0 only an exact match is equal.
    const float tolerance = fabsf(y) / 100000.0f;
    if (x > y + tolerance)
        return 1;
    if (x < y - tolerance)
        return -1;
    return 0;
}

HANDLE TSU_CreateSingleInstanceMutex(const char* className)
{
    char name[MAX_PATH];
    TSU_StrPrintf(name, sizeof name, "TsMutex%s", className);
    // Not requested as owned, because the name may already exist; ownership comes from the wait
    // below in both cases.
    HANDLE mutex = CreateMutexA(NULL, FALSE, name);
    if (mutex == NULL)
        return NULL;
    // A first instance holds the mutex until its main window exists.
    DWORD wait = WaitForSingleObject(mutex, 10000);
    // An abandoned mutex, left by an instance that ended without releasing it, still passes to
    // this thread. On a timeout nothing is owned, so the handle is closed without a release.
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return NULL;
    }
    // Looked up only while the mutex is held, so an instance still starting up is not mistaken for
    // none.
    HWND running = FindWindowA(className, NULL);
    if (running == NULL)
        return mutex;
    BringToFront(running);
    TSU_ReleaseSingleInstanceMutex(mutex);
    return NULL;
}

// Must run on the thread that took the mutex, since only the owning thread can release it.
void TSU_ReleaseSingleInstanceMutex(HANDLE mutex)
{
    if (mutex == NULL)
        return;
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

int TSU_FlushKeyboardMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, WM_KEYDOWN, 0x108, PM_REMOVE))
        ;
    return 0;
}

void TSU_SetToggleKey(BYTE virtualKey, int on)
{
    BYTE keys[256];
    if (!GetKeyboardState(keys))
        return;
    // The low bit of a key's state is its toggle; the high bit says whether it is held down.
    const bool isOn = (keys[virtualKey] & 1) != 0;
    const bool wanted = (on & 0xFF) != 0;
    if (isOn == wanted)
        return;
    // The press flips the toggle, and the release keeps the key from appearing held down.
    keybd_event(virtualKey, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(virtualKey, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

void TSU_SetNumLock(int on)
{
    TSU_SetToggleKey(VK_NUMLOCK, on);
}

void TSU_SetCapsLock(int on)
{
    TSU_SetToggleKey(VK_CAPITAL, on);
}

void TSU_SetScrollLock(int on)
{
    TSU_SetToggleKey(VK_SCROLL, on);
}

namespace {
const char kOperationModeVariable[] = "TesselAppOperationMode";
}

BOOL TSU_SetDemoOperationMode(BOOL demo)
{
    return SetEnvironmentVariableA(kOperationModeVariable, demo ? "Demo" : "Real");
}

BOOL TSU_IsDemoOperationMode()
{
    char value[32];
    // For a value that does not fit, the call returns the size needed, so a length of 32 or more
    // means the buffer was not filled.
    DWORD length = GetEnvironmentVariableA(kOperationModeVariable, value, sizeof value);
    return length > 0 && length < sizeof value && strcmp(value, "Demo") == 0;
}

BOOL TSU_IsRealOperationMode()
{
    // A missing variable or any text other than exactly "Demo" counts as real.
    return !TSU_IsDemoOperationMode();
}
