#pragma once
// A small picture of a sample signal drawn as the display would draw a trace: background,
// grid, and the curve as a line of the trace's width and colour or as dots. The property pages
// put it in place of their item 1102 and restyle it whenever a style value changes.
#include "PictureWnd.h"

class CTracePreview : public TDM_PictureWnd {
public:
    // Grid modes: 0 none, 1 coarse, 2 fine.
    enum { GRID_NONE = 0, GRID_COARSE = 1, GRID_FINE = 2 };

    // Stores the style and repaints with erasing.
    void SetStyle(BOOL dots, BOOL monochrome, int lineWidth, int verticalGrid, int horizontalGrid,
                  COLORREF line, COLORREF background, COLORREF grid);

    void Draw(HDC dc) override;

private:
    void DrawGrid(HDC dc, int width, int height) const;
    void DrawCurve(HDC dc, int width, int height) const;
    void DrawDot(HDC dc, int x, int y) const;

    BOOL m_dots = FALSE;
    BOOL m_monochrome = FALSE;
    int m_verticalGrid = GRID_COARSE;
    int m_horizontalGrid = GRID_COARSE;
    int m_lineWidth = 1;
    COLORREF m_line = 0xFF0000;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_grid = 0xC0C0C0;
};
