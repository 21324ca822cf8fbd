#pragma once
// A late telegraph subscriber answers its probe through a callback, which can run inside any
// message retrieval of the GUI thread, even while a packet is being sent to another client. The
// packet it missed is sent from this message-only window's own posted message instead, at the
// next plain dispatch.
#include <windows.h>

#include <functional>

class CTelegraphCatchUp
{
public:
    explicit CTelegraphCatchUp(std::function<void()> run);
    ~CTelegraphCatchUp();
    CTelegraphCatchUp(const CTelegraphCatchUp&) = delete;
    CTelegraphCatchUp& operator=(const CTelegraphCatchUp&) = delete;

    HWND Window() const { return m_hWnd; }
    // From a probe's answer: a window gone by then has no one left to catch up.
    static void Request(HWND hWindow);

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void()> m_run;
    HWND m_hWnd = NULL;
};
