#pragma once
// The monitor's side of its link with the control program that started it. The control program
// names its main window and asks the monitor to close with two thread messages; the monitor
// tells that window when its own main window has gone.
#include <windows.h>

// The link's registered messages, registered when the program starts.
extern const UINT g_uScopeClientHwndMessage;     // "Corvane417ScopeClientHwnd", wParam the window
extern const UINT g_uScopeCloseRequestMessage;   // "Corvane417ScopeCloseRequest"
extern const UINT g_uScopeCloseMessage;          // "Corvane417ScopeClose", posted to the client

class CScopeLink {
public:
    // Windows of the process that started this one are taken as the client.
    CScopeLink();
    // Windows of that process are taken as the client.
    explicit CScopeLink(DWORD starterProcessId);

    // A thread message of the link is handled and consumed (TRUE); any other is left (FALSE).
    // The first client window named that belongs to the starting process is kept; others are
    // ignored, since the monitor later posts to the window it keeps. A close request ends the
    // message loop.
    BOOL OnThreadMessage(const MSG& msg);
    HWND GetClient() const { return m_client; }

    // Tells the client, once, that the monitor has closed: when one is kept and its window still
    // belongs to the starting process.
    void NotifyClosed();

private:
    bool BelongsToStarter(HWND window) const;

    DWORD m_starter;
    HWND m_client = NULL;
};

// The id of the process that started this one, 0 when it cannot be read.
DWORD StarterProcessId();
