// Library-wide exports and the host windows of a display.
#include <algorithm>
#include <stdio.h>
#include <stdlib.h>

#include "AppCommand.h"
#include "display/ScopeDisplay.h"
#include "NumberFormat.h"
#include "TsScope32.h"
#include "window/ScopeLibrary.h"
#include "window/ScopeWindow.h"

namespace {
// Versions whose first two numbers agree compare below 3.
const int VERSION_MISMATCH = 3;
const UINT_PTR MAX_VERSION_TEXT = 255;
// String resource identifiers are 16 bits wide, so a code outside 0 to 65535 cannot name a string.
const int MAX_STRING_ID = 0xFFFF;
// The help record holds 63 characters; the rest of a longer name is never read.
const UINT_PTR MAX_HELP_FILE = 64;
}  // namespace

BOOL WINAPI SCOPE_CheckAPIVersion(const char* version)
{
    // A NULL or unreadable pointer counts as a mismatch and is not handed to the comparison.
    if (IsBadStringPtrA(version, MAX_VERSION_TEXT))
        return FALSE;
    // The absolute value treats older and newer hosts alike: results from -2 to 2 are accepted, -3
    // and 3 are not.
    return abs(TSU_CompareVersionStrings(version, SCOPE_API_VERSION)) < VERSION_MISMATCH;
}

// The corners of the rectangle may come in either order: left 300 and right 100 give x 100 and
// width 200. Without a rectangle the window fills the parent's client area. WS_CHILD is forced, so
// Windows needs a valid parent.
HWND WINAPI SCOPE_CreateScope(HWND parent, DWORD style, const RECT* rect, UINT id, void* createParameter)
{
    RECT r = {0, 0, 0, 0};
    if (rect) {
        r.left = std::min(rect->left, rect->right);
        r.right = std::max(rect->left, rect->right);
        r.top = std::min(rect->top, rect->bottom);
        r.bottom = std::max(rect->top, rect->bottom);
    } else if (parent) {
        GetClientRect(parent, &r);
    }
    // For a child window the menu argument carries the control identifier, hence the cast of id.
    return CreateWindowExA(0, SCOPE_WINDOW_CLASS, "", style | WS_CHILD | WS_CLIPCHILDREN | WS_BORDER, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, (HMENU)(UINT_PTR)id, ScopeModule(),
                           createParameter);
}

// TRUE means the code has a string of its own. Otherwise the buffer gets a substitute text naming
// the code and the result is FALSE. A buffer without room for one character and its terminator is
// left untouched.
BOOL WINAPI SCOPE_BuildErrorText(int code, char* buffer, UINT size)
{
    if (size <= 1 || buffer == NULL)
        return FALSE;
    if (code >= 0 && code <= MAX_STRING_ID && LoadStringA(ScopeModule(), (UINT)code, buffer, (int)size) > 0)
        return TRUE;
    char format[128] = "";
    // The loaded text serves as a printf format with the code as its single argument, so this
    // resource may hold one integer placeholder at most.
    if (LoadStringA(ScopeModule(), IDS_NO_STRING, format, sizeof(format)) == 0)
        lstrcpynA(format, "INTERNAL ERROR: No string resource available for string ID #%d.", sizeof(format));
    char text[256];
    _snprintf(text, sizeof(text), format, code);
    // _snprintf writes no terminator when the text fills the array.
    text[sizeof(text) - 1] = '\0';
    lstrcpynA(buffer, text, (int)size);
    return FALSE;
}

LRESULT WINAPI SCOPE_SendNotification(HWND scope, int code, LPARAM value)
{
    return ScopeCall(scope, (LRESULT)0, [&](CScopeEntry& e) { return e.Display()->Notify(code, value); });
}

HWND WINAPI SCOPE_SetHWNDNotify(HWND scope, HWND notify)
{
    return ScopeCall(scope, (HWND)NULL, [&](CScopeEntry& e) { return e.Display()->SetNotifyWindow(notify); });
}

BOOL WINAPI SCOPE_SetDlgParent(HWND scope, HWND owner)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        e.Display()->SetDlgOwner(owner);
        return TRUE;
    });
}

HWND WINAPI SCOPE_GetDlgParent(HWND scope)
{
    return ScopeCall(scope, (HWND)NULL, [&](CScopeEntry& e) { return e.Display()->GetDlgOwner(); });
}

// The window set here is the one that SCOPE_IsHelpAvailable asks and SCOPE_GetContextHelp sends
// its request to.
BOOL WINAPI SCOPE_SetHelpContext(HWND scope, HWND window)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        e.Display()->SetAppCommandWindow(window);
        return TRUE;
    });
}

BOOL WINAPI SCOPE_IsHelpAvailable(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        HWND helper = e.Display()->GetAppCommandWindow();
        return helper != NULL && TSU_AppIsHelpAvailable(helper) ? TRUE : FALSE;
    });
}

// An unreadable file name is replaced by an empty one and the topic is still sent. Without a help
// window nothing is shown, yet the result is TRUE.
BOOL WINAPI SCOPE_GetContextHelp(HWND scope, const char* helpFile, int topic)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        HWND helper = e.Display()->GetAppCommandWindow();
        if (helper)
            TSU_AppShowHelp(helper, IsBadStringPtrA(helpFile, MAX_HELP_FILE) ? "" : helpFile, topic);
        return TRUE;
    });
}
