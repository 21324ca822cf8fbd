#pragma once
// Library-wide state of the scope display: the module that holds the resources (stored by
// SCOPE_Initialize), the drag and hover cursors and the notification message.
#include <windows.h>

// Resource ids.
enum {
    IDS_AUTO_LABEL = 17,
    IDS_DEFAULT_FACE = 18,
    IDS_COPIED = 43,
    IDS_NO_STRING = 44,
};

HINSTANCE ScopeModule();
// One of the library's cursors by resource id (101-104, 111, 116, 118, 119); NULL for another id.
HCURSOR ScopeCursor(UINT id);
// The number of "TESS_ScopeDLLMsg", registered on first use.
UINT ScopeNotifyMessage();
