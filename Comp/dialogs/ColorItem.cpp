// Colour swatch items and the standard colour table.
#include "ColorItem.h"

#include "DrawScope.h"
#include "DrawUtil.h"
#include "StrUtil.h"

// TDM_ColorCombo adds its lines in this order, so reordering the table reorders the list.
const TDM_StandardColor TDM_STANDARD_COLORS[TDM_STANDARD_COLOR_COUNT] = {
    {"Black", RGB(0, 0, 0)},         {"Maroon", RGB(128, 0, 0)},
    {"Green", RGB(0, 128, 0)},       {"Olive", RGB(128, 128, 0)},
    {"Navy", RGB(0, 0, 128)},        {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},      {"Gray", RGB(128, 128, 128)},
    {"Silver", RGB(192, 192, 192)},  {"Red", RGB(255, 0, 0)},
    {"Lime", RGB(0, 255, 0)},        {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},        {"Fuchsia", RGB(255, 0, 255)},
    {"Aqua", RGB(0, 255, 255)},      {"White", RGB(255, 255, 255)},
};

namespace {

void FillSolid(HDC dc, const RECT* rect, COLORREF color)
{
    CGdiObject<HBRUSH> brush(CreateSolidBrush(color));
    // If no brush could be made, the area keeps its earlier contents.
    if (brush.Get() != NULL)
        FillRect(dc, rect, brush.Get());
}

void Shrink(RECT* rect, int by)
{
    // Each edge moves inward, so a height of 20 shrunk by 2 becomes 16.
    InflateRect(rect, -by, -by);
}

}  // namespace

// ---- swatch ----------------------------------------------------------------------------------

void TDM_ColorItem::FillSwatch(HDC dc, const RECT* rect)
{
    FillSolid(dc, rect, m_color);
}

void TDM_ColorItem::Paint(HDC dc, int left, int top, int right, int bottom, BOOL, BOOL,
                          BOOL focus, BOOL, BOOL selected)
{
    RECT rect = {left, top, right, bottom};
    // The ground is white whatever back colour the DC has, unlike in TDM_NamedColorItem.
    FillRect(dc, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (focus && m_isListItem) {
        DrawFocusRect(dc, &rect);
        // Leaves the outer pixel to the focus rectangle, so that the later drawing does not cover
        // it.
        Shrink(&rect, 1);
    }
    if (selected)
        DrawSelectionFrame(dc, &rect);
    // For a 20 pixel square at 0, the black frame runs from 2 to 18 and the colour from 3 to 17.
    // With list focus both lie one pixel further in.
    Shrink(&rect, 2);
    FrameRect(dc, &rect, (HBRUSH)GetStockObject(BLACK_BRUSH));
    Shrink(&rect, 1);
    FillSwatch(dc, &rect);
}

// ---- swatch and name -------------------------------------------------------------------------

TDM_NamedColorItem::TDM_NamedColorItem(COLORREF color, const char* name) : TDM_ColorItem(color)
{
    SetName(name);
}

void TDM_NamedColorItem::SetName(const char* name)
{
    TSU_StrCopy(m_name, name, sizeof m_name);
}

void TDM_NamedColorItem::LoadName(HINSTANCE module, UINT id)
{
    m_name[0] = '\0';
    // A name too long for m_name is cut to fit, and a missing string leaves it empty.
    if (LoadStringA(module, id, m_name, sizeof m_name) <= 0)
        m_name[0] = '\0';
}

int TDM_NamedColorItem::HalfHeight(const RECT* rect)
{
    int half = (rect->bottom - rect->top) / 2;
    // At least 1, even for an empty rectangle or one a single pixel high.
    return half < 1 ? 1 : half;
}

void TDM_NamedColorItem::GetSwatchRect(int left, int top, int, int bottom, RECT* out)
{
    int height = bottom - top;
    // The width comes from the height, which makes a square: an item 20 high at 0, 0 gives 1 to 19
    // both ways. The right edge of the item does not limit it.
    SetRect(out, left + 1, top + 1, left + height - 1, bottom - 1);
}

void TDM_NamedColorItem::GetTextRect(int left, int top, int right, int bottom, RECT* out)
{
    RECT swatch;
    GetSwatchRect(left, top, right, bottom, &swatch);
    // A quarter of the height, rounded down: 20 gives 5, so the text starts at 19 + 5 = 24, and 18
    // gives 4.
    short gap = (short)((bottom - top) * 0.25);
    SetRect(out, swatch.right + gap, top, right, bottom);
}

void TDM_NamedColorItem::FillHighlight(HDC dc, const RECT* rect)
{
    FillSolid(dc, rect, GetSysColor(COLOR_HIGHLIGHT));
}

void TDM_NamedColorItem::DrawName(HDC dc, const RECT* rect)
{
    // Measured on fixed letters rather than the name, so that names with and without descenders
    // stand at the same height. In a 20 pixel item, a text height of 13 gives y = 10 - 6 = 4.
    int height = TSU_GetTextHeight(dc, "Mg");
    int y = rect->top + (rect->bottom - rect->top) / 2 - height / 2;
    ExtTextOutA(dc, rect->left, y, ETO_CLIPPED, rect, m_name, lstrlenA(m_name), NULL);
}

void TDM_NamedColorItem::Paint(HDC dc, int left, int top, int right, int bottom, BOOL, BOOL,
                               BOOL focus, BOOL, BOOL selected)
{
    const RECT item = {left, top, right, bottom};
    // Comes before the focus rectangle, which this fill would otherwise wipe out.
    FillSolid(dc, &item, GetBkColor(dc));
    bool listFocus = focus && m_isListItem;
    RECT rect = item;
    if (listFocus) {
        DrawFocusRect(dc, &item);
        Shrink(&rect, 1);
    }
    // Saved for the end of the method, since the caller's DC must not keep the highlight colours
    // for the next item.
    COLORREF background = GetBkColor(dc);
    COLORREF text = GetTextColor(dc);
    if (selected) {
        FillHighlight(dc, &rect);
        // Text drawn in opaque mode fills its background with this colour, so it has to match the
        // highlight bar.
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    RECT swatch;
    // Laid out from the full item rather than the shrunken one, so the swatch does not shift when
    // focus comes or goes.
    GetSwatchRect(left, top, right, bottom, &swatch);
    FrameRect(dc, &swatch, (HBRUSH)GetStockObject(BLACK_BRUSH));
    Shrink(&swatch, 1);
    FillSwatch(dc, &swatch);
    RECT textRect;
    GetTextRect(left, top, right, bottom, &textRect);
    // Keeps the clipped text off the focus rectangle. The left edge needs no change, as the swatch
    // and the gap lie before it.
    if (listFocus) {
        textRect.top += 1;
        textRect.right -= 1;
        textRect.bottom -= 1;
    }
    DrawName(dc, &textRect);
    SetBkColor(dc, background);
    SetTextColor(dc, text);
}
