/*
 * Creates a parent window with one child spinner and logs each WM_COMMAND that carries the
 * spinner's id and handle, with its code and arrival tick. The constructor starts the library,
 * creates the child and pumps messages, so a test begins with both windows in place. A test then
 * drives the spinner and reads steps, or sets onStep to act inside the notification.
 */
#pragma once
// A parent window with one spinner, recording the spinner's WM_COMMAND notifications.
#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"
#include "SpinnerWnd.h"

#include <vector>

struct SpinnerStep {
    int code;
    DWORD tick;
};

class SpinnerTestParent {
public:
    static const int kId = 77;

    SpinnerTestParent(const char* className, int x, int y, int width, int height)
        : m_parent(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, NULL,
                   [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
                       if (message == WM_COMMAND && LOWORD(wParam) == kId &&
                           (HWND)lParam == m_spinner) {
                           // Recorded before onStep runs, so a step whose callback destroys the
                           // spinner still counts.
                           steps.push_back({HIWORD(wParam), GetTickCount()});
                           if (onStep)
                               onStep();
                       }
                       return false;
                   })
    {
        StartDialogLibrary();
        m_spinner = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                                    m_parent, (HMENU)(INT_PTR)kId, GetModuleHandleA(NULL), NULL);
        PumpMessages();
    }

    HWND Parent() const { return m_parent; }
    HWND Spinner() const { return m_spinner; }
    // The spinner's rectangle in the parent's client coordinates.
    RECT SpinnerRect() const
    {
        RECT rect;
        GetWindowRect(m_spinner, &rect);
        // The RECT is converted as two points, its top-left and bottom-right corners.
        MapWindowPoints(NULL, m_parent, (POINT*)&rect, 2);
        return rect;
    }

    std::vector<SpinnerStep> steps;
    std::function<void()> onStep;

private:
    TestWindow m_parent;
    HWND m_spinner = NULL;
};
