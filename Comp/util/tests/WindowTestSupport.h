#pragma once
// Top-level and child windows for the window-helper tests, destroyed when the holder ends.
#include <windows.h>

#include <functional>

class TestWindow {
public:
    // The handler sees every message first; returning false passes it to DefWindowProc.
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

    TestWindow(DWORD style, int x, int y, int width, int height, HWND parent = NULL,
               Handler handler = Handler(), const char* className = NULL);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Get() const { return m_window; }
    operator HWND() const { return m_window; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window;
    Handler m_handler;
};

// Dispatches this thread's queued messages.
void PumpMessages();
// Dispatches messages until `done` holds or `ms` milliseconds have passed; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000);
