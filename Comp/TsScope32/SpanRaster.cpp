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

double Floor(double v)
{
    const double i = (double)(long long)v;
    return i > v ? i - 1 : i;
}

double Ceil(double v)
{
    const double i = (double)(long long)v;
    return i < v ? i + 1 : i;
}

// The union of the squares along a -> b: a square covers rows py + h - w .. py + h - 1, so row y
// takes the part of the segment with py in y - h + 1 .. y - h + w, whose X runs from the line's
// X at one end of that band to its X at the other.
void Segment(const Target& t, POINT a, POINT b, int w, int h)
{
    if (a.y > b.y)
        std::swap(a, b);
    const double slope = b.y != a.y ? ((double)b.x - a.x) / ((double)b.y - a.y) : 0.0;
    const double top = std::max((double)a.y + h - w, (double)t.origin.y);
    const double bottom = std::min((double)b.y + h - 1, (double)t.origin.y + t.height - 1);
    for (int y = (int)top; y <= bottom; ++y) {
        double xa = a.x, xb = b.x;
        if (a.y != b.y) {
            const double lo = std::max((double)y - h + 1, (double)a.y);
            const double hi = std::min((double)y - h + w, (double)b.y);
            xa = a.x + slope * (lo - a.y);
            xb = a.x + slope * (hi - a.y);
        }
        // Only columns whose square meets the segment; a steep part narrower than a column
        // takes the nearest one so the line has no gaps.
        double left = Ceil(std::min(xa, xb)), right = Floor(std::max(xa, xb));
        if (left > right)
            left = right = Floor((xa + xb) / 2 + 0.5);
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
