// The display's list of overlays: adding an item, drawing one into the window and the main
// bitmap under its clip region, and drawing them all again after a redraw.
#include <algorithm>

#include "display/ScopeDisplay.h"
#include "DrawScope.h"

namespace {

// A device context's state (pen, clip region) put back when the drawing ends.
class CSavedDC {
public:
    explicit CSavedDC(HDC dc) : m_dc(dc), m_saved(dc ? SaveDC(dc) : 0) {}
    ~CSavedDC()
    {
        if (m_saved)
            RestoreDC(m_dc, m_saved);
    }
    CSavedDC(const CSavedDC&) = delete;
    CSavedDC& operator=(const CSavedDC&) = delete;
    // The context, while its state could be saved.
    HDC Get() const { return m_saved ? m_dc : NULL; }

private:
    HDC m_dc;
    int m_saved;
};

}  // namespace

BOOL CScopeDisplay::AddOverlay(CScopeOverlay* item)
{
    std::unique_ptr<CScopeOverlay> owned(item);
    if (!owned || !owned->HasData()) {
        m_lastError = SCOPE_ERROR_OUT_OF_MEMORY;
        return FALSE;
    }
    DrawOverlay(*owned);
    owned->LinkBefore(std::move(m_overlays));
    m_overlays = std::move(owned);
    return TRUE;
}

void CScopeDisplay::DrawOverlay(const CScopeOverlay& item)
{
    const CTracePane* pane = m_panes.FindPane((UINT)item.GetChannelOffset(), item.IsFloat());
    if (!pane || pane->IsHidden() || !pane->Mapper())
        return;

    // Below the cursor strip, and never outside the data area.
    RECT clip = m_dataRect;
    if (m_flags & SCOPE_FLAG_CLIP)
        clip = pane->GetRect();
    else
        clip.top = std::max(clip.top, (LONG)(CURSOR_STRIP_CHARS * GetAverageCharWidth() - 1));
    CGdiObject<HRGN> region(CreateRectRgnIndirect(&clip));
    CGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, OverlayColor(item.GetColorCode())));
    if (!region.Get() || !pen.Get())
        return;

    CSavedDC window(m_windowDC);
    CSavedDC bitmap(m_bitmap.GetDC());
    if (window.Get()) {
        SelectClipRgn(window.Get(), region.Get());
        SelectObject(window.Get(), pen.Get());
    }
    if (bitmap.Get()) {
        // Clip regions are in device units: the bitmap's device origin is the client point it
        // covers from.
        const RECT& covered = m_bitmap.GetRect();
        OffsetRgn(region.Get(), -covered.left, -covered.top);
        SelectClipRgn(bitmap.Get(), region.Get());
        SelectObject(bitmap.Get(), pen.Get());
    }
    const COverlayTargets targets = {{bitmap.Get(), window.Get()}};
    item.Draw(targets, COverlayMapping(*pane));
}

void CScopeDisplay::RedrawOverlays()
{
    if (m_state.limitedRedraw)
        return;
    for (const CScopeOverlay* item = m_overlays.get(); item; item = item->Next())
        DrawOverlay(*item);
}

COLORREF CScopeDisplay::OverlayColor(int code) const
{
    if (code == -1)
        return GetColor(SCOPE_COLOR_EVENTS);
    if (code >= 0 && code < SCOPE_COLOR_COUNT - SCOPE_COLOR_CURSOR0)
        return GetColor(SCOPE_COLOR_CURSOR0 + code);
    return RGB(0, 0, 0);
}
