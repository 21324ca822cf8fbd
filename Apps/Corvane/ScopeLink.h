#pragma once
// The control program's side of the link to the scope monitor program: it starts the program
// with the title of the signal that the amplifier routes to its scope output, hands it the main
// window, asks it to close, and hears when it has closed. The only state is the thread id of the
// scope program's main thread while one is believed to run.
#include <windows.h>

class CQM417Controller;

// The scope's closing notice ("Corvane417ScopeClose", RegisteredMessages.h) for message tables,
// which read it when a message arrives.
extern const UINT g_uScopeCloseMessage;

class CScopeLink
{
public:
    explicit CScopeLink(CQM417Controller& controller);

    // Routes the amplifier's scope output (electrode voltage, or channel 1's scaled output),
    // starts the scope program and hands it the client window. FALSE when a scope program is
    // believed to run (nothing changes then), the scope mode was refused (the controller's box),
    // or the program could not be started (silently, so that the next trigger tries again).
    BOOL Launch(HWND client, BOOL bScaledOutput);
    // Posts the close request to a running scope program; FALSE when none is known.
    BOOL Close();

    DWORD GetThread() const { return m_dwThread; }
    void SetThread(DWORD dwThread) { m_dwThread = dwThread; }

    // A message of the client window: the scope's closing notice clears the thread id, from
    // whichever process it came. TRUE when it was that notice.
    BOOL OnClientMessage(UINT message);

    // The scope program beside this program's executable, unless set otherwise.
    const char* GetProgramPath() const { return m_szProgram; }
    BOOL SetProgramPath(const char* pszPath);
    // How long a launch waits for the new program to become idle before it hands over the
    // window all the same: a scope that hangs in its start-up must not freeze this program.
    void SetIdleTimeout(DWORD dwMilliseconds) { m_dwIdleTimeout = dwMilliseconds; }

    // Mode changes that only make the program's model follow the amplifier hold the link: they
    // must not start or stop a process, and must not route another signal to the scope output.
    class CHold
    {
    public:
        explicit CHold(CScopeLink& link) : m_link(link) { ++m_link.m_nHolds; }
        ~CHold() { --m_link.m_nHolds; }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CScopeLink& m_link;
    };
    BOOL IsHeld() const { return m_nHolds > 0; }

    static const DWORD kDefaultIdleTimeout = 30000;

private:
    BOOL Start(char* commandLine, HWND client);  // CreateProcess may write into the line

    CQM417Controller& m_controller;
    DWORD m_dwThread = 0;
    DWORD m_dwIdleTimeout = kDefaultIdleTimeout;
    int m_nHolds = 0;
    char m_szProgram[MAX_PATH] = "";
};
