#pragma once
// A font handle with the two metrics that layout and drawing use all the time. The holder never
// deletes the font: whoever replaces it deletes the font that SetFont hands back. A copy takes
// the font with its metrics, unmeasured.
#include <windows.h>

class CFontHolder {
public:
    CFontHolder();   // no font; the metrics of the screen's default font

    // Stores the font and measures it on the screen DC; returns the previous font.
    HFONT SetFont(HFONT font);
    HFONT GetFont() const { return m_font; }
    int GetHeight() const { return m_height; }
    int GetAverageCharWidth() const { return m_averageWidth; }

private:
    HFONT m_font = NULL;
    int m_height = 0;
    int m_averageWidth = 0;
};
