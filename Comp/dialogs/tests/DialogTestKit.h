#pragma once
// Helpers for the dialog and control tests: acting inside a modal loop, keys posted through the
// loop, real mouse input at a window's client point, Shift without a key press, and a window's
// pixels read into a 32-bit DIB.
#include <windows.h>

#include <functional>
#include <memory>

#include "DibCanvas.h"
#include "WindowTestSupport.h"   // TestWindow, PumpMessages, PumpUntil

// Calls `act` from a thread timer `delayMs` after the call, so from inside whatever message
// loop runs then (a modal dialog's, a menu's). One at a time per thread.
void ActAfter(DWORD delayMs, std::function<void()> act);

// While it lives, calls `act` with each window of the thread that is being activated, from a
// message posted when the system activates it and posted once more from there: inside the
// window's modal loop, once the window's first WM_ACTIVATE and what it posted have run.
class CActivationCatcher {
public:
    explicit CActivationCatcher(std::function<void(HWND)> act);
    ~CActivationCatcher();
    CActivationCatcher(const CActivationCatcher&) = delete;
    CActivationCatcher& operator=(const CActivationCatcher&) = delete;

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HHOOK m_hook;
    HWND m_receiver;
    std::function<void(HWND)> m_act;
};

// Posts a key-down and a key-up of the key to the window.
void PostKey(HWND window, UINT virtualKey);
// Sends a key-down (and, when `up`, a key-up) through the window's procedure.
void SendKey(HWND window, UINT virtualKey, bool up = true);

// A real key press (down and up) through SendInput, to whichever window has the focus.
void KeyPress(UINT virtualKey);
// A real key down or up through SendInput; returns once the system sees the key so.
void KeyInput(UINT virtualKey, bool down);

// Shift (and its left key) shown down or up to GetKeyState for this thread.
void SetShiftState(bool down);

// Real input through SendInput, at a point of the window's client area.
// One mouse input (button flags) with an absolute move to the point; returns it on the screen.
POINT SendMouseAt(HWND window, int x, int y, DWORD flags);
void MouseMoveTo(HWND window, int x, int y);
void MouseButton(bool down);
// The left button down or up at the window's client point, with the move there in the same
// input: the system takes the button at that point even when a late echo of a move (the
// session reports moves back, the old point too, under load long after them) has put the
// pointer elsewhere meanwhile.
void MouseButtonAt(HWND window, int x, int y, bool down);
// A move to the point, then the button down and up there; with a held key, the key is pressed
// (and left down: the caller releases it) in the same input as the click.
void MouseClickAt(HWND window, int x, int y, WORD heldKey = 0);

// The window's client pixels as they are on its DC now.
std::unique_ptr<CDibCanvas> GrabClient(HWND window);
