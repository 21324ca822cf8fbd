#include "DialogTestKit.h"

namespace {

std::function<void()> g_timerAct;

void CALLBACK OnActTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(NULL, id);
    std::function<void()> act = std::move(g_timerAct);
    g_timerAct = nullptr;
    if (act)
        act();
}

CActivationCatcher* g_catcher = NULL;
const UINT kActivated = WM_APP + 1;
const char kReceiverClass[] = "DlgTestActivationReceiver";

}  // namespace

void ActAfter(DWORD delayMs, std::function<void()> act)
{
    g_timerAct = std::move(act);
    SetTimer(NULL, 0, delayMs, OnActTimer);
}

CActivationCatcher::CActivationCatcher(std::function<void(HWND)> act) : m_act(std::move(act))
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Receiver;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = kReceiverClass;
    RegisterClassA(&windowClass);
    m_receiver = CreateWindowExA(0, kReceiverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                 GetModuleHandleA(NULL), NULL);
    g_catcher = this;
    m_hook = SetWindowsHookExA(WH_CBT, CbtHook, NULL, GetCurrentThreadId());
}

CActivationCatcher::~CActivationCatcher()
{
    UnhookWindowsHookEx(m_hook);
    g_catcher = NULL;
    DestroyWindow(m_receiver);
}

LRESULT CALLBACK CActivationCatcher::CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && g_catcher)
        PostMessageA(g_catcher->m_receiver, kActivated, wParam, 1);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

LRESULT CALLBACK CActivationCatcher::Receiver(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam)
{
    if (message == kActivated && g_catcher && IsWindow((HWND)wParam)) {
        // One more turn through the queue: what the window posted during its activation
        // (a focus change, say) has run by then.
        if (lParam > 0)
            PostMessageA(window, kActivated, wParam, lParam - 1);
        else
            g_catcher->m_act((HWND)wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void PostKey(HWND window, UINT virtualKey)
{
    const UINT scan = MapVirtualKeyA(virtualKey, 0);
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | 0xC0000000);
}

void SendKey(HWND window, UINT virtualKey, bool up)
{
    const UINT scan = MapVirtualKeyA(virtualKey, 0);
    SendMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    if (up)
        SendMessageA(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | 0xC0000000);
}

void SetShiftState(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

namespace {

// One mouse input (button flags) with an absolute move to a screen point.
INPUT MouseInputAt(POINT screen, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}

POINT ClientPointOnScreen(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return point;
}

}  // namespace

POINT SendMouseAt(HWND window, int x, int y, DWORD flags)
{
    const POINT point = ClientPointOnScreen(window, x, y);
    INPUT input = MouseInputAt(point, flags);
    SendInput(1, &input, sizeof input);
    return point;
}

namespace {

void WaitForLeftButton(bool down)
{
    PumpUntil([&] { return (GetAsyncKeyState(VK_LBUTTON) < 0) == down; }, 2000);
}

}  // namespace

void MouseMoveTo(HWND window, int x, int y)
{
    const POINT point = SendMouseAt(window, x, y, 0);
    // The system echoes a move (new point, old one, new one again): wait until the pointer has
    // stayed on the new point for a while.
    DWORD settledSince = 0;
    PumpUntil([&] {
        POINT now;
        GetCursorPos(&now);
        if (now.x != point.x || now.y != point.y)
            settledSince = 0;
        else if (settledSince == 0)
            settledSince = GetTickCount();
        return settledSince != 0 && GetTickCount() - settledSince >= 60;
    }, 2000);
    // The echo can also come last: one more move at the pointer's place, to whichever window
    // gets the mouse, makes the window's last view agree with the pointer.
    HWND target = GetCapture() ? GetCapture() : WindowFromPoint(point);
    POINT client = point;
    ScreenToClient(target, &client);
    PostMessageA(target, WM_MOUSEMOVE, GetAsyncKeyState(VK_LBUTTON) < 0 ? MK_LBUTTON : 0,
                 MAKELPARAM(client.x, client.y));
    PumpMessages();
}

void MouseButton(bool down)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
    WaitForLeftButton(down);
}

void MouseButtonAt(HWND window, int x, int y, bool down)
{
    SendMouseAt(window, x, y, down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    WaitForLeftButton(down);
}

void KeyPress(UINT virtualKey)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = (WORD)virtualKey;
        input.ki.wScan = (WORD)MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    }
    // Page keys and the arrows are extended keys on the keyboards that have a separate block.
    const DWORD extended = virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN ? KEYEVENTF_EXTENDEDKEY : 0;
    inputs[0].ki.dwFlags = extended;
    inputs[1].ki.dwFlags = extended | KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
}

void KeyInput(UINT virtualKey, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = (WORD)virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    PumpUntil([&] { return (GetAsyncKeyState((int)virtualKey) < 0) == down; }, 2000);
}

void MouseClickAt(HWND window, int x, int y, WORD heldKey)
{
    MouseMoveTo(window, x, y);
    if (heldKey == 0) {
        MouseButtonAt(window, x, y, true);
        MouseButtonAt(window, x, y, false);
        return;
    }
    // The key goes in the click's own batch: sent apart, under load it can reach the thread's
    // key state only after the press has been handled.
    const POINT point = ClientPointOnScreen(window, x, y);
    INPUT inputs[3] = {{}, MouseInputAt(point, MOUSEEVENTF_LEFTDOWN), MouseInputAt(point, MOUSEEVENTF_LEFTUP)};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = heldKey;
    inputs[0].ki.wScan = (WORD)MapVirtualKeyA(heldKey, MAPVK_VK_TO_VSC);
    SendInput(3, inputs, sizeof inputs[0]);
}

std::unique_ptr<CDibCanvas> GrabClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    auto canvas = std::make_unique<CDibCanvas>(client.right, client.bottom);
    HDC dc = GetDC(window);
    BitBlt(canvas->DC(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return canvas;
}
