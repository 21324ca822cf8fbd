// Export of the display: a snapshot of the client area in the export look, drawn into a host's
// DC through a packed DIB, or put on the clipboard as a bitmap.
#include <memory>
#include <type_traits>

#include "AppCommand.h"
#include "display/ScopeDisplay.h"
#include "drawing/GdiOwners.h"
#include "drawing/PackedDib.h"
#include "drawing/SnapshotSeam.h"
#include "DrawScope.h"
#include "window/ScopeLibrary.h"
#include "window/ScopeWindow.h"

namespace {

const int STATUS_TEXT_SIZE = 100;
const UINT RENDER_FLAG_MASK = 0xFFFF;

BOOL g_failSnapshots = FALSE;

// Shrinking keeps thin lines of the other brightness than the background.
int StretchModeFor(COLORREF background)
{
    const int sum = GetRValue(background) + GetGValue(background) + GetBValue(background);
    if (sum < 64)
        return WHITEONBLACK;
    return sum <= 192 ? COLORONCOLOR : BLACKONWHITE;
}

// The clipboard, open for the life of the holder.
class CClipboard {
public:
    explicit CClipboard(HWND owner) : m_open(OpenClipboard(owner)) {}
    ~CClipboard()
    {
        if (m_open)
            CloseClipboard();
    }
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;
    BOOL IsOpen() const { return m_open; }

private:
    BOOL m_open;
};

}  // namespace

void ScopeFailSnapshots(BOOL fail)
{
    g_failSnapshots = fail;
}

HBITMAP CScopeDisplay::CreateSnapshotBitmap()
{
    if (!m_window || g_failSnapshots)
        return NULL;
    RECT client;
    GetClientRect(m_window, &client);
    CWindowDrawDC window(m_window);
    if (!window)
        return NULL;
    MemoryDC memory(CreateCompatibleDC(window.Get()));
    OwnedBitmap bitmap(memory ? CreateCompatibleBitmap(window.Get(), client.right, client.bottom) : NULL);
    if (!bitmap)
        return NULL;
    CSelection selection(memory.get(), bitmap.get());
    OnPaint(memory.get(), client, FALSE);
    return bitmap.release();
}

BOOL CScopeDisplay::RenderScope(HDC target, const RECT& rect, UINT flags)
{
    OwnedBitmap bitmap(CreateSnapshotBitmap());
    PackedDibBlock dib(bitmap ? BitmapToPackedDib(bitmap.get(), NULL) : NULL);
    if (!dib)
        return FALSE;
    const int oldMode = SetStretchBltMode(target, StretchModeFor(m_colors[SCOPE_COLOR_PANE_BACKGROUND]));
    const BOOL drawn = DrawPackedDib(target, static_cast<const BITMAPINFO*>(dib.get()), rect,
                                     flags & RENDER_FLAG_MASK);
    if (oldMode)
        SetStretchBltMode(target, oldMode);
    return drawn;
}

BOOL CScopeDisplay::CopyToClipboard()
{
    // The snapshot comes first: without one the clipboard keeps what it holds.
    OwnedBitmap bitmap(CreateSnapshotBitmap());
    if (!bitmap)
        return FALSE;
    {
        CClipboard clipboard(m_window);
        if (!clipboard.IsOpen())
            return FALSE;
        EmptyClipboard();
        if (!SetClipboardData(CF_BITMAP, bitmap.get()))
            return FALSE;
        bitmap.release();   // the clipboard's now
    }
    char text[STATUS_TEXT_SIZE] = "";
    LoadStringA(ScopeModule(), IDS_COPIED, text, sizeof(text));
    TSU_AppShowStatusText(GetParent(m_window), "%s", text);
    MessageBeep(0xFFFFFFFF);
    return TRUE;
}

BOOL WINAPI SCOPE_RenderScope(HWND scope, HDC target, const RECT* rect, UINT flags)
{
    if (!rect)
        return FALSE;
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->RenderScope(target, *rect, flags); });
}

BOOL WINAPI SCOPE_CopyToClipboard(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->CopyToClipboard(); });
}
