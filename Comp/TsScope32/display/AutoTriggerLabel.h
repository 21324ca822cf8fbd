#pragma once
// The red word "Auto" that a sweep display shows below its data area while the sweep on screen
// was started by the automatic trigger.
#include <windows.h>

#include "drawing/FontHolder.h"

class CAutoTriggerLabel {
public:
    CAutoTriggerLabel();

    void SetWindow(HWND window) { m_window = window; }
    void SetFont(HFONT font) { m_font.SetFont(font); }
    // Places the label's top-left corner and sizes it to its text.
    void Layout(int x, int y);
    void Draw(HDC dc) const;
    void Invalidate() const;
    void SetVisible(BOOL visible);

    BOOL IsVisible() const { return m_visible; }
    const RECT& GetRect() const { return m_rect; }
    const char* GetText() const { return m_text; }

private:
    BYTE m_visible = 0;
    HWND m_window = NULL;
    RECT m_rect = {0, 0, 0, 0};
    CFontHolder m_font;
    char m_text[12] = "";
};
