// The colour combo and the font sample window.
#include "ColorCombo.h"

#include "DrawScope.h"
#include "DrawUtil.h"
#include "StrUtil.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Read by the TDM_ColorCombo constructor, so a replacement affects only combos built after it is
// set.
TDM_NearestColorFunction g_nearestColor = GetNearestColor;

}  // namespace

TDM_NearestColorFunction TDM_SetNearestColorFunction(TDM_NearestColorFunction function)
{
    TDM_NearestColorFunction previous = g_nearestColor;
    // NULL brings GetNearestColor back, so the pointer is always callable.
    g_nearestColor = function ? function : GetNearestColor;
    return previous;
}

// ---- colour combo ----------------------------------------------------------------------------

TDM_ColorCombo::TDM_ColorCombo(BOOL allColors)
{
    CWindowDrawDC desktop(GetDesktopWindow());
    for (const TDM_StandardColor& standard : TDM_STANDARD_COLORS) {
        // A colour is dropped when the display would replace it by another: if (128, 0, 0) comes
        // back as (255, 0, 0), Maroon is left out and the later colours move up one line.
        if (!allColors && g_nearestColor(desktop.Get(), standard.color) != standard.color)
            continue;
        TDM_NamedColorItem& item = m_items[m_itemCount++];
        item.SetColor(standard.color);
        item.SetName(standard.name);
    }
}

void TDM_ColorCombo::UpdateControl()
{
    TDM_OwnerDataCombo::UpdateControl();
    // UpdateControl may run many times for one window; without the flag each run would append the
    // whole list again.
    if (GetWindow() != NULL && !m_itemsAdded) {
        FillItems();
        m_itemsAdded = TRUE;
    }
}

void TDM_ColorCombo::FillItems()
{
    for (int i = 0; i < m_itemCount; ++i)
        AddItem(&m_items[i]);
}

void TDM_ColorCombo::SelectColor(COLORREF color)
{
    if (GetWindow() == NULL)
        return;
    int count = (int)GetCount();
    for (int line = 0; line < count; ++line) {
        // Also finds the extra line when it already has this colour, so asking for the same colour
        // twice adds nothing.
        if (GetItemColor(line) == color) {
            SetCurSel(line);
            return;
        }
    }
    // Not offered: shown on a line of its own, so that OK keeps it.
    m_otherColor.SetColor(color);
    if (m_otherLine < 0 || GetItem(m_otherLine) != &m_otherColor)
        m_otherLine = (int)AddItem(&m_otherColor);
    SetCurSel(m_otherLine);
    // The combo cannot know that the item's colour changed, and the selected line may be the same
    // as before, so the repaint is requested here.
    InvalidateRect(GetWindow(), NULL, TRUE);
}

COLORREF TDM_ColorCombo::GetSelectedColor()
{
    TDM_OwnerDrawItem* item = GetSelectedItem();
    // The cast relies on the lines holding only colour items, so a FillItems override must add
    // nothing else.
    return item ? static_cast<TDM_ColorItem*>(item)->GetColor() : 0;
}

COLORREF TDM_ColorCombo::GetItemColor(int line)
{
    TDM_OwnerDrawItem* item = GetItem(line);
    return item ? static_cast<TDM_ColorItem*>(item)->GetColor() : 0;
}

// ---- font sample -----------------------------------------------------------------------------

TDM_FontSampleWnd::TDM_FontSampleWnd() : m_backColor(GetSysColor(COLOR_BTNFACE))
{
    memset(&m_logFont, 0, sizeof m_logFont);
    TSU_GetDCLogFont(NULL, NULL, &m_logFont);
    m_font = CreateFontIndirectA(&m_logFont);
}

TDM_FontSampleWnd::~TDM_FontSampleWnd()
{
    if (m_font != NULL)
        DeleteObject(m_font);
}

void TDM_FontSampleWnd::Redraw()
{
    if (GetWindow() != NULL)
        InvalidateRect(GetWindow(), NULL, TRUE);
}

void TDM_FontSampleWnd::SetSampleFont(const LOGFONTA* logFont, COLORREF textColor)
{
    // NULL keeps the current font and changes just the text colour.
    if (logFont != nullptr)
        m_logFont = *logFont;
    m_textColor = textColor;
    if (m_font != NULL)
        DeleteObject(m_font);
    m_font = CreateFontIndirectA(&m_logFont);
    Redraw();
}

void TDM_FontSampleWnd::SetBackColor(COLORREF color)
{
    m_backColor = color;
    Redraw();
}

void TDM_FontSampleWnd::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetWindow(), &paint);
    RECT rc = ClientRect();
    UINT alignment = SetTextAlign(dc, TA_CENTER);
    {
        // The inner block ends the font selection before EndPaint gives up the DC.
        CSelection font(dc, m_font);
        COLORREF background = SetBkColor(dc, m_backColor);
        COLORREF text = SetTextColor(dc, m_textColor);
        // A character height is stored as a negative lfHeight, hence labs: -16 at 96 dpi gives 16
        // * 72 / 96 = 12 points.
        long points = labs(MulDiv(m_logFont.lfHeight, 72, GetDeviceCaps(dc, LOGPIXELSY)));
        char sample[40];
        TSU_StrPrintf(sample, sizeof sample, "%s %ld", m_logFont.lfFaceName, points);
        int height = TSU_GetTextHeight(dc, sample);
        // TA_CENTER makes x the middle of the text, while y is its top: a 60 pixel high window and
        // 16 pixel text give 22. ETO_OPAQUE fills the whole client area with the back colour.
        ExtTextOutA(dc, (rc.left + rc.right) / 2, (rc.top + rc.bottom - height) / 2,
                    ETO_CLIPPED | ETO_OPAQUE, &rc, sample, lstrlenA(sample), NULL);
        SetBkColor(dc, background);
        SetTextColor(dc, text);
    }
    SetTextAlign(dc, alignment);
    // Drawn last, because the opaque fill above would cover the frame.
    TSU_Draw3DFrame(dc, &rc, TSU_FRAME_SUNKEN2);
    EndPaint(GetWindow(), &paint);
}
