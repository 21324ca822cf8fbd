/*
 * Drives modal windows from inside their own message loops and gives the tests input, pumping and
 * pixel helpers. A 20 ms timer on a dialog, or on the hidden driver window, ticks a StepList,
 * which runs one step at a time. A step that fails for too long ends the dialog with kTimedOut;
 * the driver window posts WM_QUIT instead. SendPointer and SendKeys inject real input, so it goes
 * to whatever window is under the pointer or has the focus.
 */
#include "TestSupport.h"

BEGIN_MESSAGE_MAP(CScriptDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

static const UINT_PTR kStepTimer = 0x5C;

BOOL CScriptDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (onInit)
        onInit();
    SetTimer(kStepTimer, 20);
    return TRUE;
}

void CScriptDialog::OnOK()
{
    okCalled = true;
    if (onOK)
        onOK();
    else
        CDialog::OnOK();
}

void CScriptDialog::OnTimer(UINT_PTR id)
{
    if (id != kStepTimer)
        CDialog::OnTimer(id);
    else if (!m_steps.Tick())
        EndDialog(kTimedOut);
}

bool StepList::Tick()
{
    if (m_next >= steps.size())
        return true;
    // The index moves on before the step runs, because a step may open a nested modal loop whose
    // timer ticks enter Tick again; they must find the following step, not this one.
    size_t step = m_next++;
    if (steps[step]()) {
        m_waitStart = 0;
        return true;
    }
    m_next = step;   // not ready: again at the next tick
    // The wait counts from the first failed try, and a success clears it. The unsigned subtraction
    // stays right when the tick count wraps: 0x00000010 - 0xFFFFFFF0 gives 32 ms.
    DWORD now = GetTickCount();
    if (!m_waitStart)
        m_waitStart = now;
    return now - m_waitStart <= kDeadlineMs;
}

BEGIN_MESSAGE_MAP(CStepWindow, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CStepWindow::CStepWindow()
{
    CreateEx(0, TestPanelClass(), "steps", WS_POPUP, CRect(0, 0, 10, 10), NULL, 0);
    SetTimer(kStepTimer, 20);
}

CStepWindow::~CStepWindow()
{
    MSG quit;
    // Takes back the WM_QUIT posted on a timeout; left in the thread's queue, it would end the
    // next test's modal loop.
    if (timedOut)
        PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
}

void CStepWindow::OnTimer(UINT_PTR)
{
    if (timedOut || m_steps.Tick())
        return;
    // Ends whatever modal loop runs now (it posts the quit again), so that a test fails
    // instead of hanging.
    timedOut = true;
    KillTimer(kStepTimer);
    PostQuitMessage(0);
}

const char* TestPanelClass()
{
    // The static initialiser registers the class on the first call alone, since registering the
    // same name again would fail.
    static ATOM atom = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "FwTestPanel";
        return RegisterClassA(&wc);
    }();
    return atom ? "FwTestPanel" : NULL;
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(1);
    }
    return true;
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

namespace {

struct FindData {
    const char* className;
    HWND except;
    HWND found;
};

BOOL CALLBACK FindInThread(HWND window, LPARAM data)
{
    auto* find = reinterpret_cast<FindData*>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (window != find->except && IsWindowVisible(window) && lstrcmpiA(name, find->className) == 0) {
        find->found = window;
        // FALSE stops the enumeration at the first match; without a match, found stays NULL.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindThreadWindow(const char* className, HWND except)
{
    FindData find = { className, except, NULL };
    EnumThreadWindows(GetCurrentThreadId(), FindInThread, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

std::vector<COLORREF> ClientPixels(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    int width = rect.right, height = rect.bottom;
    std::vector<COLORREF> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so pixel (x, y) is p[y * width + x].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GDI may batch its calls; the copy must be finished before the bits are read directly.
    GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    // The bitmap holds 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so 0x00112233 becomes 0x00332211.
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return pixels;
}

int CountPixels(HWND window, COLORREF colour)
{
    int count = 0;
    for (COLORREF c : ClientPixels(window))
        count += c == colour;
    return count;
}

void SendPointer(POINT screen, std::initializer_list<DWORD> buttonFlags)
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> input(1 + buttonFlags.size());
    for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        // Absolute positions run from 0 to 65535 across the primary screen: at a width of 1920, x
        // = 0 gives 0 and x = 1919 gives 65535.
        i.mi.dx = MulDiv(screen.x, 65535, width - 1);
        i.mi.dy = MulDiv(screen.y, 65535, height - 1);
        i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    size_t n = 1;
    for (DWORD flags : buttonFlags)
        input[n++].mi.dwFlags |= flags;
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

void SendKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> input;
    for (WORD key : keys) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
        input.push_back(i);
    }
    // Walks the list backwards, so Ctrl, Tab becomes Ctrl down, Tab down, Tab up, Ctrl up.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(i);
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

POINT CentreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}
