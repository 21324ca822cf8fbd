/*
 * Runs a callback from a later message dispatch of the thread that made the object. The
 * constructor opens a message-only window and keeps the object's pointer in its user data; Request
 * posts to that window, and the static Proc finds the object again through the pointer.
 */
#include "controller/TelegraphCatchUp.h"

namespace {

const char kClassName[] = "CorvaneTelegraphCatchUp";
const UINT kCatchUpMessage = WM_APP + 1;

}  // namespace

CTelegraphCatchUp::CTelegraphCatchUp(std::function<void()> run) : m_run(std::move(run))
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // fails harmlessly once the class exists
    m_hWnd = CreateWindowA(kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                           windowClass.hInstance, NULL);
    if (m_hWnd != NULL)
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
}

CTelegraphCatchUp::~CTelegraphCatchUp()
{
    // DestroyWindow works only on the thread that created the window, and requests still queued
    // for it are dropped with it.
    if (m_hWnd != NULL)
        DestroyWindow(m_hWnd);
}

void CTelegraphCatchUp::Request(HWND hWindow)
{
    if (hWindow != NULL)
        PostMessageA(hWindow, kCatchUpMessage, 0, 0);
}

LRESULT CALLBACK CTelegraphCatchUp::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCatchUpMessage) {
        auto* self = (CTelegraphCatchUp*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        // Calling an empty std::function would throw out of the window procedure.
        if (self != NULL && self->m_run)
            self->m_run();
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}
