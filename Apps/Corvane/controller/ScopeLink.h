#pragma once
// The control program's side of the link to the scope monitor program: it starts the program
// with the title of the signal that the amplifier routes to its scope output, hands it the main
// window, asks it to close, and hears when it has closed. It keeps the process of every scope
// program it started until it has seen it end, so that one never runs unknown to it.
#include <windows.h>

#include <memory>
#include <vector>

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
    // Posts the close request to a running scope program; FALSE when none is known. The program
    // is kept until it has ended: a launch meanwhile waits for it a little, and closes it harder.
    BOOL Close();
    // At shut-down: asks every scope program started here to close, ends a modal dialog of one
    // that does not, and waits a bounded time for them. TRUE when none runs any more.
    BOOL CloseAll(DWORD dwMilliseconds = kDefaultCloseTimeout);

    // The main thread of the running scope program that was not asked to close; 0 when there is
    // none (one that ended without its notice, killed, is forgotten here).
    DWORD GetThread();
    // Forgets the running scope program (0) without closing it.
    void SetThread(DWORD dwThread);
    // How many scope programs started here still run, those asked to close included.
    int CountRunning();

    // A message of the client window: the scope's closing notice ends the running program's
    // turn, from whichever process it came. TRUE when it was that notice.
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

    // Where the scope program's first window goes when it has no stored place: beside the
    // client window. Passed as the start-up position; none without a client window.
    static BOOL SuggestPosition(HWND client, POINT* pPosition);

    static const DWORD kDefaultIdleTimeout = 30000;
    static const DWORD kDefaultCloseTimeout = 10000;

private:
    struct HandleCloser
    {
        void operator()(HANDLE handle) const;
    };
    using CHandleOwner = std::unique_ptr<void, HandleCloser>;
    struct CScope
    {
        CHandleOwner process;
        DWORD dwThread;
    };

    BOOL Start(char* commandLine, HWND client);  // CreateProcess may write into the line
    // Drops the programs that have ended; the running one too when it has.
    void ForgetEnded();
    // Asks those asked to close already once more, then, past half the time, closes their modal
    // dialogs as their user would; TRUE when all have ended within the time.
    BOOL EndClosing(DWORD dwMilliseconds);

    CQM417Controller& m_controller;
    CScope m_running{};              // started, not asked to close
    std::vector<CScope> m_closing;  // asked to close (or closing by itself), not seen to end
    DWORD m_dwIdleTimeout = kDefaultIdleTimeout;
    int m_nHolds = 0;
    char m_szProgram[MAX_PATH] = "";
};
