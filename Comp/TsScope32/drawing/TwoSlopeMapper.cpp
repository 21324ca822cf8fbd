/*
 * Maps sample indices to X along two straight lines of different slope that meet at m_split, and X
 * back to indices. The constructor turns the range and the factor into a scale and an offset for
 * each line; after that the methods only pick a line by the side of the split.
 */
#include <new>

#include "drawing/PixelMath.h"
#include "drawing/SampleMapper.h"

CTwoSlopeMapper::CTwoSlopeMapper(float xMin, float xMax, const RECT& rect, UINT split, float factor, UINT stride,
                                 UINT startCount, UINT autozeroCount)
    : CSampleMapper(stride, startCount, autozeroCount), m_split(split)
{
    // The two lines meet at the split; xMax falls on the right edge.
    const int width = rect.right - rect.left;
    // Each line is laid out as if it filled the whole width. With 0..200, split 100, factor 3,
    // left 0 and width 400, virtualEnd is 400 and virtualStart 66.7: the scales are 1 and 3, and
    // both lines put the split at pixel 100.
    const float virtualEnd = (float)(split + (xMax - split) * factor);
    m_preScale = width / (virtualEnd - xMin);
    m_preOffset = (float)(rect.left - xMin * m_preScale);
    const float virtualStart = (float)(split - (split - xMin) / factor);
    m_postScale = width / (xMax - virtualStart);
    m_postOffset = (float)(rect.left - virtualStart * m_postScale);
}

CSampleMapper* CTwoSlopeMapper::Clone() const
{
    return new (std::nothrow) CTwoSlopeMapper(*this);
}

int CTwoSlopeMapper::PixelOf(double index) const
{
    if (index < m_split)
        return ClampToPixel(index * m_preScale + m_preOffset + 0.5);
    return ClampToPixel(index * m_postScale + m_postOffset + 0.5);
}

int CTwoSlopeMapper::SampleToPixel(float index) const
{
    return PixelOf(index);
}

float CTwoSlopeMapper::PixelToSample(int x) const
{
    if (x < (float)(m_split * m_preScale + m_preOffset))
        return (x - m_preOffset) / m_preScale;
    return (x - m_postOffset) / m_postScale;
}

UINT CTwoSlopeMapper::MapFloatBlock(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero)
{
    return MapOnePerSample(points, capacity, data, count, autozero, [this](UINT i) { return PixelOf(i); });
}

UINT CTwoSlopeMapper::MapShortBlock(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero)
{
    return MapOnePerSample(points, capacity, data, count, autozero, [this](UINT i) { return PixelOf(i); });
}
