/*
 * A thread of its own looks through the windows of the watched thread every 20 ms. A visible
 * dialog that has the message static is recorded, shown to the probe and then sent its button
 * click. The records are shared with whoever calls Seen, so both sides take m_lock.
 */
#include "MessageBoxWatcher.h"

#include <algorithm>

CMessageBoxWatcher::CMessageBoxWatcher(int button, DWORD threadId, BoxProbe probe, int textId)
    : m_button(button), m_threadId(threadId), m_textId(textId), m_probe(std::move(probe))
{
    m_stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_thread = CreateThread(NULL, 0, Run, this, 0, NULL);
}

CMessageBoxWatcher::~CMessageBoxWatcher()
{
    // The thread uses this object's members, so it must have ended before they and the handles go.
    SetEvent(m_stop);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_stop);
}

std::vector<SeenBox> CMessageBoxWatcher::Seen()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_seen;
}

DWORD WINAPI CMessageBoxWatcher::Run(void* self)
{
    CMessageBoxWatcher& watcher = *static_cast<CMessageBoxWatcher*>(self);
    // The wait is also the polling interval: a timeout means look again, the set event ends the
    // loop.
    while (WaitForSingleObject(watcher.m_stop, 20) == WAIT_TIMEOUT)
        EnumThreadWindows(watcher.m_threadId, FindBox, (LPARAM)self);
    return 0;
}

BOOL CALLBACK CMessageBoxWatcher::FindBox(HWND hWnd, LPARAM self)
{
    char className[16] = "";
    GetClassNameA(hWnd, className, sizeof className);
    auto* watcher = reinterpret_cast<CMessageBoxWatcher*>(self);
    if (strcmp(className, "#32770") == 0 && IsWindowVisible(hWnd) &&
        GetDlgItem(hWnd, watcher->m_textId) != NULL)
        watcher->Answer(hWnd);
    return TRUE;
}

void CMessageBoxWatcher::Answer(HWND box)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A box stays a moment after its button was pressed.
    if (std::find(m_answered.begin(), m_answered.end(), box) != m_answered.end())
        return;
    SeenBox seen;
    char text[1024] = "";
    GetDlgItemTextA(box, m_textId, text, sizeof text);
    seen.text = text;
    GetWindowTextA(box, text, sizeof text);
    seen.caption = text;
    seen.icon = NULL;
    for (HWND child = GetWindow(box, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            GetClassNameA(child, text, sizeof text);
            if (lstrcmpiA(text, "Static") == 0)
                seen.icon = (HICON)SendMessageA(child, STM_GETICON, 0, 0);
        }
    }
    m_seen.push_back(seen);
    m_answered.push_back(box);
    // The probe runs with m_lock held, so it must not call Seen. The box is still open, as the
    // click comes after.
    if (m_probe)
        m_probe(box);
    // Posted, so the watcher doesn't wait for the box's thread. A box without the button is closed
    // instead.
    HWND button = GetDlgItem(box, m_button);
    PostMessageA(button != NULL ? button : box, button != NULL ? BM_CLICK : WM_CLOSE, 0, 0);
}
