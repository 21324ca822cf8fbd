#include "ProgramInput.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

void Send(INPUT input)
{
    SendInput(1, &input, sizeof input);
}

// The pointer moved to the point, with the button event of the flag there (0: none). A button
// event carries its point: Wine echoes a move (the new point, the previous one, the new one
// again), under load late enough that a bare press lands at the previous point (seen: a click
// on a sheet's tab went to the disabled main window, where the click before had been).
void PointerEvent(POINT screen, DWORD buttonFlag = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttonFlag;
    Send(input);
}

void MovePointerTo(POINT screen)
{
    PointerEvent(screen);
}

enum class Button { Left, Right };

void WaitUntilPointerAt(POINT screen)
{
    WaitUntil([&] {
        POINT now;
        GetCursorPos(&now);
        return std::abs(now.x - screen.x) <= 1 && std::abs(now.y - screen.y) <= 1;
    }, 3000);
}

void ClickAt(POINT screen, Button button = Button::Left)
{
    MovePointerTo(screen);
    // The pointer first comes to the point as a user's would (a hover before the click).
    WaitUntilPointerAt(screen);
    Sleep(30);
    const bool left = button == Button::Left;
    for (DWORD flag : {left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN,
                       left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP}) {
        PointerEvent(screen, flag);
        Sleep(30);
    }
}

void Key(WORD key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = (WORD)MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    Send(input);
    Sleep(30);
}

BOOL CALLBACK CollectChild(HWND child, LPARAM found)
{
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

// A buffer in the process of a window, freed with the object.
class CRemoteBuffer
{
public:
    CRemoteBuffer(HWND window, SIZE_T size)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                processId);
        if (m_process != NULL)
            m_address = (BYTE*)VirtualAllocEx(m_process, NULL, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~CRemoteBuffer()
    {
        if (m_address != NULL)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        if (m_process != NULL)
            CloseHandle(m_process);
    }
    CRemoteBuffer(const CRemoteBuffer&) = delete;
    CRemoteBuffer& operator=(const CRemoteBuffer&) = delete;

    BYTE* Address() const { return m_address; }
    bool Write(SIZE_T offset, const void* data, SIZE_T size) const
    {
        return m_address != NULL && WriteProcessMemory(m_process, m_address + offset, data, size, NULL);
    }
    bool Read(SIZE_T offset, void* data, SIZE_T size) const
    {
        return m_address != NULL && ReadProcessMemory(m_process, m_address + offset, data, size, NULL);
    }

private:
    HANDLE m_process = NULL;
    BYTE* m_address = NULL;
};

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= limitMs)
            return false;
        Sleep(20);
    }
    return true;
}

bool BringToFront(HWND window)
{
    SetForegroundWindow(window);
    if (WaitUntil([&] { return GetForegroundWindow() == window; }, 2000))
        return true;
    RECT rect = ScreenRect(window);
    POINT caption = {(rect.left + rect.right) / 2,
                     rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    ClickAt(caption);
    return WaitUntil([&] { return GetForegroundWindow() == window; }, 5000);
}

void TypeKeys(std::initializer_list<WORD> keys)
{
    for (WORD key : keys)
        Key(key, false);
    for (auto key = keys.end(); key != keys.begin();)
        Key(*--key, true);
}

void TypeText(const std::string& text)
{
    for (char c : text) {
        const SHORT scan = VkKeyScanA(c);
        const WORD key = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            TypeKeys({VK_SHIFT, key});
        else
            TypeKeys({key});
    }
}

void ClickWindow(HWND window)
{
    ClickAt(PointAt(window));
}

void RightClickWindow(HWND window)
{
    ClickAt(PointAt(window), Button::Right);
}

POINT PointAt(HWND window)
{
    // A window still moving into place (a box centring itself) is pointed at where it ends up:
    // the pointer waits until the window is what lies under it, or (a disabled control, or one on
    // a group frame of another program, which Wine's hit test finds first) it has kept still a
    // while with its own top-level window there. Another top-level window there (a tool tip left
    // from an earlier hover, a window still in front) would take the click instead.
    const HWND root = GetAncestor(window, GA_ROOT);
    RECT last = ScreenRect(window);
    POINT middle = {};
    int still = 0;
    for (int tries = 0; tries < 500; ++tries) {
        RECT rect = ScreenRect(window);
        still = EqualRect(&rect, &last) ? still + 1 : 0;
        last = rect;
        middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        MovePointerTo(middle);
        Sleep(20);
        const HWND under = WindowFromPoint(middle);
        if (under == window || (still >= 10 && GetAncestor(under, GA_ROOT) == root))
            break;
    }
    return middle;
}

void ClicksWindowAt(HWND window, POINT screen, int clicks, WORD heldKey, bool right)
{
    // The pointer is put there directly and the presses sent once it is there: a pointer moved
    // by input can report its old place once more, and a press then lands where it was.
    SetCursorPos(screen.x, screen.y);
    WaitUntil([&] {
        POINT now;
        GetCursorPos(&now);
        return now.x == screen.x && now.y == screen.y && WindowFromPoint(screen) == window;
    }, 5000);
    // All presses in one batch, well within the double-click time, each carrying its point, so
    // that a late echo of an earlier move cannot take it to the window the pointer left.
    const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    std::vector<INPUT> input(2 * clicks);
    for (size_t i = 0; i < input.size(); ++i) {
        input[i].type = INPUT_MOUSE;
        input[i].mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input[i].mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        input[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE |
                              (i % 2 == 0 ? down : up);
    }
    if (heldKey != 0) {
        INPUT key = {};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = heldKey;
        key.ki.wScan = (WORD)MapVirtualKeyA(heldKey, MAPVK_VK_TO_VSC);
        input.insert(input.begin(), key);
    }
    SendInput((UINT)input.size(), input.data(), sizeof input[0]);
}

void ClickScreenPoint(POINT screen)
{
    ClickAt(screen);
}

void ClickWindowAt(HWND window, POINT screen)
{
    // Under load the window may not yet be what the system finds there (still coming to the
    // front, or repainting after a layout change); a press before then goes to whatever is.
    MovePointerTo(screen);
    WaitUntil([&] { return WindowFromPoint(screen) == window; }, 5000);
    ClickAt(screen);
}

// Returns once the window's thread has taken the input sent to it before: it answers a sent
// message only between the messages it takes, so after a few answers in a row none is half taken.
static void SettleInput(HWND window)
{
    for (int answer = 0; answer < 3; ++answer) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    }
}

void DragScreenPoint(POINT from, POINT to)
{
    MovePointerTo(from);
    WaitUntilPointerAt(from);
    const HWND window = GetAncestor(WindowFromPoint(from), GA_ROOT);
    Sleep(50);
    PointerEvent(from, MOUSEEVENTF_LEFTDOWN);
    Sleep(50);
    const int kSteps = 10;
    for (int step = 1; step <= kSteps; ++step) {
        // Wine merges a move into the one the window's thread has taken and not yet finished
        // with, and that thread then goes on with the older point: under load a drag ended a step
        // short. The last move waits until the thread is idle, so that it cannot meet that.
        if (step == kSteps)
            SettleInput(window);
        MovePointerTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
        Sleep(30);
    }
    PointerEvent(to, MOUSEEVENTF_LEFTUP);
    Sleep(50);
}

void ParkPointer()
{
    MovePointerTo({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
}

RECT ScreenRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

CPixelCanvas::CPixelCanvas(int width, int height) : m_width(width), m_height(height)
{
    HDC screen = GetDC(NULL);
    m_memory = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, width, height);
    m_old = SelectObject(m_memory, m_bitmap);
    ReleaseDC(NULL, screen);
}

CPixelCanvas::~CPixelCanvas()
{
    SelectObject(m_memory, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
}

std::vector<COLORREF> CPixelCanvas::Pixels() const
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            pixels.push_back(GetPixel(m_memory, x, y));
    return pixels;
}

std::vector<COLORREF> ScreenPixels(const RECT& screen)
{
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    if (width <= 0 || height <= 0)
        return {};
    CPixelCanvas canvas(width, height);
    HDC desktop = GetDC(NULL);
    BitBlt(canvas.Dc(), 0, 0, width, height, desktop, screen.left, screen.top, SRCCOPY);
    ReleaseDC(NULL, desktop);
    return canvas.Pixels();
}

int CountColour(const RECT& screen, COLORREF colour)
{
    const std::vector<COLORREF> pixels = ScreenPixels(screen);
    return (int)std::count(pixels.begin(), pixels.end(), colour);
}

std::vector<HWND> Descendants(HWND window)
{
    std::vector<HWND> found;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<std::pair<std::string, int>> ChildWindows(HWND window)
{
    std::vector<std::pair<std::string, int>> children;
    for (HWND child : Descendants(window)) {
        char name[128] = "";
        GetClassNameA(child, name, sizeof name);
        children.emplace_back(name, GetDlgCtrlID(child));
    }
    return children;
}

std::string TabText(HWND tabs, int index)
{
    char text[256] = "";
    CRemoteBuffer buffer(tabs, sizeof(TCITEMA) + sizeof text);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (char*)buffer.Address() + sizeof item;
    item.cchTextMax = sizeof text;
    if (!buffer.Write(0, &item, sizeof item) ||
        !SendMessageA(tabs, TCM_GETITEMA, index, (LPARAM)buffer.Address()) ||
        !buffer.Read(sizeof item, text, sizeof text - 1))
        return "<unread>";
    return text;
}

std::string ListViewText(HWND list, int row, int column)
{
    char text[256] = "";
    CRemoteBuffer buffer(list, sizeof(LVITEMA) + sizeof text);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = (char*)buffer.Address() + sizeof item;
    item.cchTextMax = sizeof text;
    if (!buffer.Write(0, &item, sizeof item) ||
        SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM)buffer.Address()) < 0 ||
        !buffer.Read(sizeof item, text, sizeof text - 1))
        return "<unread>";
    return text;
}

RECT ListViewRowScreenRect(HWND list, int row)
{
    RECT rect = {};
    rect.left = LVIR_BOUNDS;
    CRemoteBuffer buffer(list, sizeof rect);
    if (buffer.Write(0, &rect, sizeof rect) && SendMessageA(list, LVM_GETITEMRECT, row, (LPARAM)buffer.Address()) &&
        buffer.Read(0, &rect, sizeof rect))
        MapWindowPoints(list, NULL, (POINT*)&rect, 2);
    else
        rect = RECT();
    return rect;
}

RECT TabScreenRect(HWND tabs, int index)
{
    RECT rect = {};
    CRemoteBuffer buffer(tabs, sizeof rect);
    if (SendMessageA(tabs, TCM_GETITEMRECT, index, (LPARAM)buffer.Address()) &&
        buffer.Read(0, &rect, sizeof rect))
        MapWindowPoints(tabs, NULL, (POINT*)&rect, 2);
    return rect;
}

std::string ShownToolTipText(HWND tips)
{
    char text[256] = "";
    CRemoteBuffer buffer(tips, sizeof(TTTOOLINFOA) + sizeof text);
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    if (!buffer.Write(0, &tool, sizeof tool) || !SendMessageA(tips, TTM_GETCURRENTTOOLA, 0, (LPARAM)buffer.Address()) ||
        !buffer.Read(0, &tool, sizeof tool))
        return "<none>";
    // The tool as the tip knows it, with the text asked into the buffer after it.
    tool.lpszText = (char*)buffer.Address() + sizeof tool;
    if (!buffer.Write(0, &tool, sizeof tool) || !buffer.Write(sizeof tool, text, sizeof text))
        return "<unread>";
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, (LPARAM)buffer.Address());
    if (!buffer.Read(sizeof tool, text, sizeof text - 1))
        return "<unread>";
    return text;
}
