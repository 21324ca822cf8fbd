#pragma once
// Controls for colour and font settings: an owner-drawn combo of the 16 standard colours, each
// line a swatch and the colour's name; and a preview window showing a font's face name and
// point size in that font and in chosen colours.
#include "ColorItem.h"
#include "ListControls.h"
#include "PictureWnd.h"

// The display's nearest colour; a test may stand in for GetNearestColor. Returns the previous.
typedef COLORREF(WINAPI* TDM_NearestColorFunction)(HDC, COLORREF);
TDM_NearestColorFunction TDM_SetNearestColorFunction(TDM_NearestColorFunction function);

// The combo's template style is CBS_OWNERDRAWFIXED without CBS_HASSTRINGS: each line's item
// data is one of the combo's own items, so the object outlives its window's lines. The lines
// are added once, at the first update with a window.
class TDM_ColorCombo : public TDM_OwnerDataCombo {
public:
    // Without allColors only the colours that the display shows exactly are offered.
    explicit TDM_ColorCombo(BOOL allColors);

    void UpdateControl() override;
    virtual void FillItems();
    // Selects the line of the colour. A colour that no standard line has gets one extra line at
    // the end (a swatch without name), reused by the next such colour; the setting is kept, not
    // marked changed.
    void SelectColor(COLORREF color);
    // 0 (black) when nothing is selected.
    COLORREF GetSelectedColor();
    COLORREF GetItemColor(int line);

private:
    TDM_NamedColorItem m_items[TDM_STANDARD_COLOR_COUNT];
    int m_itemCount = 0;
    BOOL m_itemsAdded = FALSE;
    TDM_NamedColorItem m_otherColor;
    int m_otherLine = -1;   // the extra line, once added
};

class TDM_FontSampleWnd : public TDM_PictureWnd {
public:
    TDM_FontSampleWnd();
    ~TDM_FontSampleWnd() override;

    void SetSampleFont(const LOGFONTA* logFont, COLORREF textColor);
    void SetBackColor(COLORREF color);
    // "<face> <points>" centred on the back colour, in a sunken frame.
    void OnPaint() override;

private:
    void Redraw();

    COLORREF m_textColor = 0;
    COLORREF m_backColor;
    LOGFONTA m_logFont;
    HFONT m_font = NULL;
};
