#pragma once
// Message boxes block the thread that shows them. The watcher runs beside that thread: it finds
// each box the thread opens, reads its text, caption and icon, and presses one of its buttons.
#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct SeenBox
{
    std::string text;     // the message (static 0xFFFF)
    std::string caption;
    HICON icon;           // the icon the box shows, NULL for none
};

class CMessageBoxWatcher
{
public:
    // Called on the watcher's thread with each box before it is answered.
    using BoxProbe = std::function<void(HWND box)>;

    // Watches the boxes of the given thread (the calling one by default) and answers each with
    // the button of that id. A dialog of the program that shows its message in another static
    // than a message box's names it.
    explicit CMessageBoxWatcher(int button = IDOK, DWORD threadId = GetCurrentThreadId(),
                                BoxProbe probe = BoxProbe(), int textId = 0xFFFF);
    ~CMessageBoxWatcher();
    CMessageBoxWatcher(const CMessageBoxWatcher&) = delete;
    CMessageBoxWatcher& operator=(const CMessageBoxWatcher&) = delete;

    // The boxes answered so far.
    std::vector<SeenBox> Seen();

private:
    static DWORD WINAPI Run(void* self);
    static BOOL CALLBACK FindBox(HWND hWnd, LPARAM self);
    void Answer(HWND box);

    int m_button;
    DWORD m_threadId;
    int m_textId;
    BoxProbe m_probe;
    HANDLE m_stop;
    HANDLE m_thread;
    std::mutex m_lock;
    std::vector<SeenBox> m_seen;
    std::vector<HWND> m_answered;
};
