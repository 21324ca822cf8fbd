#pragma once
// Real input for a program under test, as a person gives it: its window brought to the front,
// keys typed and controls clicked through SendInput, and what the program shows read back from
// outside (window states, the screen's pixels). Tests that use it run alone (RUN_SERIAL).
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Waits until the condition holds, checking every few milliseconds; false after the limit.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = 20000);

// Makes the window the foreground window, by a click on its caption when asking is not enough.
bool BringToFront(HWND window);
// Presses the keys in order and releases them in the opposite order (Shift, F11: Shift+F11).
void TypeKeys(std::initializer_list<WORD> keys);
// Types the text key by key, with Shift where the keyboard layout needs it.
void TypeText(const std::string& text);
// A left click at the middle of the window (a control of another program), once the pointer is
// over it (see PointAt).
void ClickWindow(HWND window);
// The same with the right button (a control's context menu).
void RightClickWindow(HWND window);
// Moves the pointer to the middle of the window, once the window stays put and lies under it
// (or its own top-level window does), and leaves it there (a hover); that point.
POINT PointAt(HWND window);
// A left click at a point of the screen.
void ClickScreenPoint(POINT screen);
// A left click at a point of the window (a tab of another program's tab control), once the
// window is what lies under the pointer there.
void ClickWindowAt(HWND window, POINT screen);
// Left clicks (2: a double click; right: with the right button) at a point of the window, once
// the pointer is there and the window is what lies under it. A key the caller holds (heldKey) is
// pressed again in the same batch: the system can take the keys' state afresh from the display
// server when a window comes to the front, and the server knows nothing of keys sent as input.
void ClicksWindowAt(HWND window, POINT screen, int clicks, WORD heldKey = 0, bool right = false);
// Presses the left button at one point of the screen, moves to another in small steps and lets go
// there (a frame's edge dragged).
void DragScreenPoint(POINT from, POINT to);
// Moves the pointer off the windows' controls, to the screen's bottom-right corner.
void ParkPointer();

// The window's screen rectangle.
RECT ScreenRect(HWND window);
// The pixels of the rectangle (screen coordinates), row by row.
std::vector<COLORREF> ScreenPixels(const RECT& screen);
// How many pixels of the rectangle (screen coordinates) have the colour.
int CountColour(const RECT& screen, COLORREF colour);

// A bitmap in memory of the screen's format, to draw on and read back.
class CPixelCanvas
{
public:
    CPixelCanvas(int width, int height);
    ~CPixelCanvas();
    CPixelCanvas(const CPixelCanvas&) = delete;
    CPixelCanvas& operator=(const CPixelCanvas&) = delete;

    HDC Dc() const { return m_memory; }
    // Its pixels, row by row.
    std::vector<COLORREF> Pixels() const;

private:
    int m_width, m_height;
    HDC m_memory;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// The text of a tab and its screen rectangle, read from another program's tab control through a
// buffer in that program (the messages carry pointers, which the system does not carry across).
std::string TabText(HWND tabs, int index);
RECT TabScreenRect(HWND tabs, int index);
// The text of a cell of another program's list view, the same way.
std::string ListViewText(HWND list, int row, int column);
RECT ListViewRowScreenRect(HWND list, int row);
// The text of the tool whose tip another program's tool tip window shows now, asked of the tool
// tip as its owner would ask ("<none>" when it shows none).
std::string ShownToolTipText(HWND tips);

// The child windows of a window, at every depth, in order.
std::vector<HWND> Descendants(HWND window);
// The same as (class name, id) pairs.
std::vector<std::pair<std::string, int>> ChildWindows(HWND window);
