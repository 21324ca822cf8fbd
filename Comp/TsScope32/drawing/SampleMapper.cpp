#include "drawing/SampleMapper.h"

#include <stdlib.h>

#include <new>

#include "drawing/PixelMath.h"

namespace {

// At least three samples per pixel (the float constant) make a min/max mapper.
const float MIN_MAX_SCALE = 0.33333f;
const double FIXED_ONE = 4294967296.0;   // 2^32
// Largest relative error (in percent) of the 32-bit fixed-point pixel step.
const double MAX_STEP_ERROR_PERCENT = 0.1;

}  // namespace

CSampleMapper::CSampleMapper(UINT stride, UINT startCount, UINT autozeroCount)
    : m_sampleCount(startCount), m_stride(stride), m_autozeroCount(autozeroCount)
{
}

UINT CSampleMapper::MapFloatSamples(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero)
{
    return MapFloatBlock(points, capacity, data, count, autozero);
}

UINT CSampleMapper::MapShortSamples(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero)
{
    return MapShortBlock(points, capacity, data, count, autozero);
}

void CSampleMapper::SetYMapping(float scale, float offset)
{
    m_yScale = scale;
    m_yOffset = offset;
    const float top = 32768.0f * scale + offset;
    m_yFixedOffset = ClampToInt(offset);
    m_yFixedScale = ClampToInt((double)ClampToInt(top) - m_yFixedOffset);
}

int CSampleMapper::ShortToPixelY(int value) const
{
    // 64 bits: a deep zoom makes the product exceed 32 bits for values far outside the pane.
    const LONGLONG scaled = (LONGLONG)value * m_yFixedScale / 32768;
    return ClampToPixel((double)(scaled + m_yFixedOffset));
}

int CSampleMapper::FloatToPixelY(float value) const
{
    return ClampToPixel(value * m_yScale + m_yOffset);
}

int CSampleMapper::Y(float value) const
{
    return FloatToPixelY(value - m_floatBaseline);
}

void CSampleMapper::ComputeShortBaseline(const short* data, UINT count)
{
    const UINT n = m_autozeroCount < count ? m_autozeroCount : count;
    if (n == 0)
        return;
    LONGLONG sum = 0;   // a long sweep's count of int16 values can exceed 32 bits of sum
    for (UINT i = 0; i < n; ++i)
        sum += data[(size_t)i * m_stride];
    m_shortBaseline = (int)(sum / (LONGLONG)n);   // truncated toward zero
}

void CSampleMapper::ComputeFloatBaseline(const float* data, UINT count)
{
    const UINT n = m_autozeroCount < count ? m_autozeroCount : count;
    if (n == 0)
        return;
    float sum = 0.0f;
    for (UINT i = 0; i < n; ++i)
        sum += data[(size_t)i * m_stride];
    m_floatBaseline = sum / (float)n;
}

void CSampleMapper::ApplyAutozero(const short* data, UINT count, BOOL autozero)
{
    // A display with autozero off subtracts nothing, even in the sweep that took a baseline.
    if (!autozero)
        m_shortBaseline = 0;
    if (!autozero || m_sampleCount != 0)
        return;
    if (m_autozeroCount == 0)
        m_shortBaseline = 0;
    else
        ComputeShortBaseline(data, count);
}

void CSampleMapper::ApplyAutozero(const float* data, UINT count, BOOL autozero)
{
    if (!autozero)
        m_floatBaseline = 0.0f;
    if (!autozero || m_sampleCount != 0)
        return;
    if (m_autozeroCount == 0)
        m_floatBaseline = 0.0f;
    else
        ComputeFloatBaseline(data, count);
}

void CSampleMapper::JoinFreshScreen(POINT* points, UINT written, UINT countBefore) const
{
    if (countBefore == 0 && written > 0)
        points[0] = points[1];
}

void CSampleMapper::OrderColumnPairs(POINT* points, UINT count)
{
    if (count < 3)
        return;
    // Pixels are clamped to +-2^27, so the differences stay inside int.
    for (UINT i = 0; i < count / 2; ++i) {
        POINT* p = points + 2 * i;
        if (2 * i + 2 >= count)
            break;
        if (abs(p[2].y - p[0].y) < abs(p[1].y - p[0].y)) {
            const POINT t = p[1];
            p[1] = p[2];
            p[2] = t;
        }
    }
}

CLinearMapper::CLinearMapper(float xScale, float xOffset, UINT stride, UINT startCount, UINT autozeroCount)
    : CSampleMapper(stride, startCount, autozeroCount), m_xScale(xScale), m_xOffset(xOffset)
{
}

CSampleMapper* CLinearMapper::Clone() const
{
    return new (std::nothrow) CLinearMapper(*this);
}

int CLinearMapper::SampleToPixel(float index) const
{
    return ClampToPixel((double)index * m_xScale + m_xOffset + 0.5);
}

float CLinearMapper::PixelToSample(int x) const
{
    return (x - m_xOffset) / m_xScale;
}

int CLinearMapper::BlockX(UINT index) const
{
    // From the sample's own index (truncated, no 0.5), so that chunks meet exactly where one run
    // would have put the points.
    return ClampToPixel((double)index * m_xScale + m_xOffset);
}

UINT CLinearMapper::MapFloatBlock(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero)
{
    return MapOnePerSample(points, capacity, data, count, autozero, [this](UINT i) { return BlockX(i); });
}

UINT CLinearMapper::MapShortBlock(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero)
{
    return MapOnePerSample(points, capacity, data, count, autozero, [this](UINT i) { return BlockX(i); });
}

CSampleMapper* CreateSampleMapper(float xMin, float xMax, const RECT* rect, UINT stride, UINT startCount,
                                  UINT split, float factor, UINT autozeroCount)
{
    const float splitAt = (float)split;
    if (split > 0 && factor != 1.0f && xMin < splitAt && splitAt < xMax)
        return new (std::nothrow)
            CTwoSlopeMapper(xMin, xMax, *rect, split, factor, stride, startCount, autozeroCount);

    const int width = rect->right - rect->left;
    const float m = (float)(width / (xMax - xMin));
    const float offset = (float)(rect->left - xMin * m);
    if (m > 0.0f && m <= MIN_MAX_SCALE) {
        // The fixed-point step is m truncated to 32 bits of fraction: never above m.
        const double f = (double)(UINT)(m * FIXED_ONE);
        if (f > 0.0 && (m - f / FIXED_ONE) / m * 100.0 < MAX_STEP_ERROR_PERCENT)
            return new (std::nothrow) CMinMaxMapper(m, offset, stride, startCount, autozeroCount);
    }
    return new (std::nothrow) CLinearMapper(m, offset, stride, startCount, autozeroCount);
}
