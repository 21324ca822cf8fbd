#include "SpanRaster.h"

#include <algorithm>
#include <math.h>

namespace {

struct Target {
    DWORD* bits;
    int width, height;
    POINT origin;
    DWORD pixel;

    // Fills columns left..right (inclusive, client coordinates) of client row y.
    void Span(int y, double left, double right) const
    {
        const int row = y - origin.y;
        if (row < 0 || row >= height)
            return;
        const double l = std::max(left - origin.x, 0.0);
        const double r = std::min(right - origin.x, (double)width - 1);
        if (l > r)
            return;
        std::fill(bits + (size_t)row * width + (int)l, bits + (size_t)row * width + (int)r + 1, pixel);
    }
};

// The union of the squares along a -> b: a square covers rows py + h - w .. py + h - 1, so row y
// takes the part of the segment with py in y - h + 1 .. y - h + w.
void Segment(const Target& t, POINT a, POINT b, int w, int h)
{
    const double x0 = a.x, y0 = a.y, dx = (double)b.x - a.x, dy = (double)b.y - a.y;
    int top = std::min(a.y, b.y) + h - w;
    int bottom = std::max(a.y, b.y) + h - 1;
    top = std::max(top, (int)t.origin.y);
    bottom = std::min(bottom, (int)t.origin.y + t.height - 1);
    for (int y = top; y <= bottom; ++y) {
        double t0 = 0.0, t1 = 1.0;
        if (dy != 0.0) {
            t0 = (y - h + 1 - y0) / dy;
            t1 = (y - h + w - y0) / dy;
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (t0 > t1)
                continue;
        }
        // Only columns whose square meets the segment; a steep part narrower than a column
        // takes the nearest one so the line has no gaps.
        const double xa = x0 + dx * t0, xb = x0 + dx * t1;
        double left = ceil(std::min(xa, xb)), right = floor(std::max(xa, xb));
        if (left > right)
            left = right = floor((xa + xb) / 2 + 0.5);
        t.Span(y, left + h - w, right + h - 1);
    }
}

Target TargetOf(const DrawSurface& s, COLORREF color)
{
    return {s.bits, s.width, s.height, s.origin, DibPixel(color)};
}

}  // namespace

void RasterWideLine(const DrawSurface& surface, const POINT* points, UINT count, int width, COLORREF color)
{
    if (!surface.bits || count == 0)
        return;
    const Target t = TargetOf(surface, color);
    const int h = (width + 1) / 2;
    if (count == 1)
        Segment(t, points[0], points[0], width, h);
    for (UINT i = 1; i < count; ++i)
        Segment(t, points[i - 1], points[i], width, h);
}

void RasterSquare(const DrawSurface& surface, POINT point, int width, COLORREF color)
{
    if (surface.bits)
        Segment(TargetOf(surface, color), point, point, width, (width + 1) / 2);
}
