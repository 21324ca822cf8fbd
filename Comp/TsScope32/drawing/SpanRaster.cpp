#include "drawing/SpanRaster.h"

#include <algorithm>

namespace {

struct Target {
    DWORD* bits;
    int width, height;
    POINT origin;
    DWORD pixel;

    // Fills columns left..right (inclusive, client coordinates) of client row y, which the
    // caller keeps inside the surface.
    void Span(int y, long long left, long long right) const
    {
        left = std::max(left - origin.x, 0LL);
        right = std::min(right - origin.x, (long long)width - 1);
        DWORD* row = bits + (size_t)(y - origin.y) * width;
        for (long long x = left; x <= right; ++x)
            row[x] = pixel;
    }
};

long long Floor(double v)
{
    const long long i = (long long)v;
    return (double)i > v ? i - 1 : i;
}

long long Ceil(double v)
{
    const long long i = (long long)v;
    return (double)i < v ? i + 1 : i;
}

// The union of the squares along a -> b: a square covers rows py + h - w .. py + h - 1, so row y
// takes the part of the segment with py in y - h + 1 .. y - h + w, whose X runs from the line's
// X at one end of that band to its X at the other.
void Segment(const Target& t, POINT a, POINT b, int w, int h)
{
    if (a.y > b.y)
        std::swap(a, b);
    const long long ay = a.y, by = b.y;
    const double slope = by != ay ? ((double)b.x - a.x) / (double)(by - ay) : 0.0;
    const long long top = std::max(ay + h - w, (long long)t.origin.y);
    const long long bottom = std::min(by + h - 1, (long long)t.origin.y + t.height - 1);
    for (long long y = top; y <= bottom; ++y) {
        double xa = a.x, xb = b.x;
        if (ay != by) {
            xa = a.x + slope * (double)(std::max(y - h + 1, ay) - ay);
            xb = a.x + slope * (double)(std::min(y - h + w, by) - ay);
        }
        // Only columns whose square meets the segment; a steep part narrower than a column
        // takes the nearest one so the line has no gaps.
        const double low = std::min(xa, xb), high = std::max(xa, xb);
        long long left = Ceil(low), right = Floor(high);
        if (left > right)
            left = right = Floor((low + high) / 2 + 0.5);
        if (right + h - 1 < t.origin.x || left + h - w >= t.origin.x + t.width)
            continue;
        t.Span((int)y, left + h - w, right + h - 1);
    }
}

Target TargetOf(const DrawSurface& s, COLORREF color)
{
    return {s.bits, s.width, s.height, s.origin, DibPixel(color)};
}

}  // namespace

// A width beyond any bitmap covers it all; bounded, the half-widths stay far inside int.
int BoundedWidth(int width)
{
    const int MAX_WIDTH = 1 << 16;
    return width < 1 ? 1 : width > MAX_WIDTH ? MAX_WIDTH : width;
}

void RasterWideLine(const DrawSurface& surface, const POINT* points, UINT count, int width, COLORREF color)
{
    if (!surface.bits || count == 0)
        return;
    width = BoundedWidth(width);
    const Target t = TargetOf(surface, color);
    const int h = (width + 1) / 2;
    if (count == 1)
        Segment(t, points[0], points[0], width, h);
    for (UINT i = 1; i < count; ++i)
        Segment(t, points[i - 1], points[i], width, h);
}

bool RasterSquare(const DrawSurface& surface, POINT point, int width, COLORREF color)
{
    width = BoundedWidth(width);
    if (!surface.bits)
        return false;
    const int h = (width + 1) / 2;
    Segment(TargetOf(surface, color), point, point, width, h);
    const long long x = point.x, y = point.y;
    return x + h - width <= surface.origin.x && x + h - 1 >= (long long)surface.origin.x + surface.width - 1 &&
           y + h - width <= surface.origin.y && y + h - 1 >= (long long)surface.origin.y + surface.height - 1;
}
