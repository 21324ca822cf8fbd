#pragma once
// Owner-drawn colour lines: a framed swatch alone, or a swatch followed by the colour's name;
// and the table of the 16 standard colours that the colour combo offers.
#include "OwnerDrawItem.h"

struct TDM_StandardColor {
    const char* name;
    COLORREF color;
};
const int TDM_STANDARD_COLOR_COUNT = 16;
// Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue,
// Fuchsia, Aqua, White.
extern const TDM_StandardColor TDM_STANDARD_COLORS[TDM_STANDARD_COLOR_COUNT];

class TDM_ColorItem : public TDM_OwnerDrawItem {
public:
    TDM_ColorItem() = default;
    explicit TDM_ColorItem(COLORREF color) : m_color(color) {}

    // White ground, the focus rectangle in a list, the selection frame, then the framed swatch.
    void Paint(HDC dc, int left, int top, int right, int bottom, BOOL checked, BOOL disabled,
               BOOL focus, BOOL grayed, BOOL selected) override;

    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }
    void FillSwatch(HDC dc, const RECT* rect);

protected:
    COLORREF m_color = 0;
};

class TDM_NamedColorItem : public TDM_ColorItem {
public:
    TDM_NamedColorItem() = default;
    TDM_NamedColorItem(COLORREF color, const char* name);

    // A square swatch at the left of the line, the name a quarter line height right of it,
    // highlighted when selected.
    void Paint(HDC dc, int left, int top, int right, int bottom, BOOL checked, BOOL disabled,
               BOOL focus, BOOL grayed, BOOL selected) override;
    virtual void GetSwatchRect(int left, int top, int right, int bottom, RECT* out);
    virtual void GetTextRect(int left, int top, int right, int bottom, RECT* out);
    // The name centred vertically in the rectangle, clipped to it.
    virtual void DrawName(HDC dc, const RECT* rect);
    virtual void FillHighlight(HDC dc, const RECT* rect);

    void SetName(const char* name);
    void LoadName(HINSTANCE module, UINT id);
    const char* GetName() const { return m_name; }
    static int HalfHeight(const RECT* rect);

private:
    char m_name[128] = "";
};
