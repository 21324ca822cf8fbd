// The trace preview control.
#include "dialogs/TracePreview.h"

#include <cmath>

#include "drawing/GdiOwners.h"
#include "DrawScope.h"
#include "DrawUtil.h"

namespace {

// The sample signal in pixels (y downwards); its extent is 84 x 39.
const POINT SAMPLE[] = {{0, 33},  {3, 32},  {6, 32},  {9, 33},  {16, 33}, {18, 31}, {19, 26},
                        {21, 7},  {23, 0},  {25, 6},  {29, 37}, {31, 39}, {33, 39}, {35, 36},
                        {38, 32}, {41, 32}, {43, 31}, {46, 31}, {49, 32}, {52, 33}, {55, 34},
                        {57, 34}, {60, 33}, {66, 33}, {69, 32}, {84, 32}, {84, 32}};
const int SAMPLE_COUNT = sizeof(SAMPLE) / sizeof(SAMPLE[0]);
const int SAMPLE_WIDTH = 84;
const int SAMPLE_HEIGHT = 39;
// Dots are put along a segment about this many pixels apart.
const double DOT_SPACING = 8.0;

// Lines at first, first + step, ... below `end`; a step of 0 (a tiny control) draws the first.
template <class DrawLine>
void DrawLinesFrom(int first, int step, int end, DrawLine drawLine)
{
    for (int at = first; at < end; at += step) {
        drawLine(at);
        if (step <= 0)
            break;
    }
}

}  // namespace

void CTracePreview::SetStyle(BOOL dots, BOOL monochrome, int lineWidth, int verticalGrid, int horizontalGrid,
                             COLORREF line, COLORREF background, COLORREF grid)
{
    m_dots = dots;
    m_monochrome = monochrome;
    m_lineWidth = lineWidth;
    m_verticalGrid = verticalGrid;
    m_horizontalGrid = horizontalGrid;
    m_line = line;
    m_background = background;
    m_grid = grid;
    Invalidate(NULL, TRUE);
}

void CTracePreview::Draw(HDC dc)
{
    const RECT& client = ClientRect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    MemoryDC memory(CreateCompatibleDC(dc));
    OwnedGdiObject bitmap(m_monochrome ? CreateBitmap(width, height, 1, 1, NULL) : CreateCompatibleBitmap(dc, width, height));
    if (!memory || !bitmap)
        return;
    {
        CSelection selected(memory.get(), bitmap.get());
        const RECT area = {0, 0, width, height};
        TSU_FillRectNearest(memory.get(), &area, m_background);
        DrawGrid(memory.get(), width, height);
        DrawCurve(memory.get(), width, height);
        BitBlt(dc, client.left, client.top, width, height, memory.get(), 0, 0, SRCCOPY);
    }
    TSU_Draw3DFrame(dc, &client, TSU_FRAME_SUNKEN2);
}

void CTracePreview::DrawGrid(HDC dc, int width, int height) const
{
    OwnedGdiObject pen(CreatePen(PS_SOLID, 1, m_grid));
    CSelection selected(dc, pen.get());
    auto vertical = [&](int x) {
        MoveToEx(dc, x, 0, NULL);
        LineTo(dc, x, height);
    };
    auto horizontal = [&](int y) {
        MoveToEx(dc, 0, y, NULL);
        LineTo(dc, width, y);
    };
    if (m_verticalGrid == GRID_COARSE)
        DrawLinesFrom(width / 6, width / 3, width, vertical);
    else if (m_verticalGrid == GRID_FINE)
        DrawLinesFrom(width / 6, width / 6, width, vertical);
    if (m_horizontalGrid == GRID_COARSE) {
        DrawLinesFrom(height / 4, height / 2, height, horizontal);
    } else if (m_horizontalGrid == GRID_FINE) {
        DrawLinesFrom(height / 4, height / 6, height, horizontal);
        horizontal(height / 4 - height / 6);
    }
}

void CTracePreview::DrawCurve(HDC dc, int width, int height) const
{
    // The shape centred, from the left edge to the right edge.
    const int dx = (width - SAMPLE_WIDTH) / 2;
    const int dy = (height - SAMPLE_HEIGHT) / 2;
    POINT points[SAMPLE_COUNT + 1];
    points[0] = {0, SAMPLE[0].y + dy};
    for (int i = 0; i < SAMPLE_COUNT; ++i)
        points[i + 1] = {SAMPLE[i].x + dx, SAMPLE[i].y + dy};
    points[SAMPLE_COUNT].x += dx;
    const int count = SAMPLE_COUNT + 1;

    if (!m_dots) {
        // A pen wider than the preview and its height again covers it all: wider, GDI only takes
        // longer (seconds a line for widths near int's limit). A negative width is one pixel.
        const int penWidth = std::min(std::max(0, m_lineWidth), 2 * (width + height));
        OwnedGdiObject pen(CreatePen(PS_SOLID, penWidth, m_line));
        CSelection selected(dc, pen.get());
        Polyline(dc, points, count);
        return;
    }
    SetBkColor(dc, m_line);
    for (int i = 0; i + 1 < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[i + 1];
        DrawDot(dc, a.x, a.y);
        const double dxs = b.x - a.x;
        const double dys = b.y - a.y;
        const double length = std::sqrt(dxs * dxs + dys * dys);
        if (length < DOT_SPACING)
            continue;
        const int steps = (int)(length / DOT_SPACING) + 1;
        for (int k = 1; k < steps; ++k) {
            // Along the segment's line; a vertical segment steps in y instead.
            const double x = a.x + k * dxs / steps;
            const double y = dxs != 0.0 ? a.y + dys / dxs * (x - a.x) : a.y + k * dys / steps;
            DrawDot(dc, (int)x, (int)y);
        }
    }
    DrawDot(dc, points[count - 1].x, points[count - 1].y);
}

void CTracePreview::DrawDot(HDC dc, int x, int y) const
{
    const int w = m_lineWidth;
    if (w <= 1) {
        SetPixel(dc, x, y, m_line);
        return;
    }
    // w x w, centred; an even width reaches one pixel further left and up.
    const int reach = (w + 1) / 2;
    const RECT square = {x + reach - w, y + reach - w, x + reach, y + reach};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &square, NULL, 0, NULL);
}
