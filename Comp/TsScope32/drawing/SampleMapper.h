#pragma once
// Sample-to-pixel mappers of a trace pane: a run of samples of one trace, read from an interleaved
// int16 or float buffer, becomes device points (X from the sample's index on the screen or sweep,
// Y from its value). The mapper counts the samples mapped since its last Reset, so that successive
// calls continue along the screen, and takes the autozero baseline at the start of each sweep.
//
// Point buffers: element 0 is the join point (the caller stores the last point drawn by the
// previous call there); new points go from element 1 on; `capacity` counts element 0. No mapping
// call writes past the capacity: a call that cannot take all its samples takes what fits, and
// GetSampleCount tells how far it got. Mapping calls never allocate.
#include <windows.h>

class CSampleMapper {
public:
    virtual ~CSampleMapper() = default;
    CSampleMapper& operator=(const CSampleMapper&) = delete;

    // A copy, or NULL when memory runs out.
    virtual CSampleMapper* Clone() const = 0;
    virtual void Reset() { m_sampleCount = 0; }
    // The largest chunk of samples whose line points fit into `points` output points.
    virtual UINT AdjustCount(UINT points) const { return points; }
    virtual int SampleToPixel(float index) const = 0;
    virtual float PixelToSample(int x) const = 0;

    // Dot drawing: one point per sample; at most capacity - 1 samples per call.
    virtual UINT MapFloatSamples(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero);
    virtual UINT MapShortSamples(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero);
    // Line drawing. Both forms return the number of valid points, element 0 included.
    virtual UINT MapFloatBlock(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero) = 0;
    virtual UINT MapShortBlock(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero) = 0;

    // Raw values to pixels: scale in pixels per raw value, offset the pixel of raw value 0.
    void SetYMapping(float scale, float offset);
    UINT GetSampleCount() const { return m_sampleCount; }
    void SetSampleCount(UINT count) { m_sampleCount = count; }
    int ShortToPixelY(int value) const;
    // trunc(value x scale + offset), no baseline subtracted.
    int FloatToPixelY(float value) const;
    // The baseline of the first min(autozeroCount, count) samples; nothing without samples.
    void ComputeShortBaseline(const short* data, UINT count);
    void ComputeFloatBaseline(const float* data, UINT count);
    // Orders each column's two points so that the polyline reaches the nearer extreme first.
    static void OrderColumnPairs(POINT* points, UINT count);

    UINT GetStride() const { return m_stride; }
    UINT GetAutozeroCount() const { return m_autozeroCount; }
    int GetShortBaseline() const { return m_shortBaseline; }
    float GetFloatBaseline() const { return m_floatBaseline; }

protected:
    CSampleMapper(UINT stride, UINT startCount, UINT autozeroCount);
    CSampleMapper(const CSampleMapper&) = default;

    // The baseline step of every mapping call: recomputed at the start of a sweep.
    void ApplyAutozero(const short* data, UINT count, BOOL autozero);
    void ApplyAutozero(const float* data, UINT count, BOOL autozero);
    // Y of a sample, the baseline subtracted.
    int Y(short value) const { return ShortToPixelY(value - m_shortBaseline); }
    int Y(float value) const;
    // A fresh screen starts its polyline at its own first point.
    void JoinFreshScreen(POINT* points, UINT written, UINT countBefore) const;
    // One point per sample, X = xOf(sample index); at most capacity - 1 samples.
    template <typename T, typename XOf>
    UINT MapOnePerSample(POINT* points, UINT capacity, const T* data, UINT count, BOOL autozero, XOf xOf);

    UINT m_sampleCount;
    UINT m_stride;
    float m_yScale = 0.0f;
    float m_yOffset = 0.0f;
    int m_yFixedScale = 0;
    int m_yFixedOffset = 0;
    UINT m_autozeroCount;
    int m_shortBaseline = 0;
    float m_floatBaseline = 0.0f;
};

// One point per sample on one straight line of pixels per sample.
class CLinearMapper : public CSampleMapper {
public:
    CLinearMapper(float xScale, float xOffset, UINT stride, UINT startCount, UINT autozeroCount);

    CSampleMapper* Clone() const override;
    int SampleToPixel(float index) const override;
    float PixelToSample(int x) const override;
    UINT MapFloatBlock(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero) override;
    UINT MapShortBlock(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero) override;

    float GetXScale() const { return m_xScale; }
    float GetXOffset() const { return m_xOffset; }

protected:
    CLinearMapper(const CLinearMapper&) = default;
    int BlockX(UINT index) const;

    float m_xScale;
    float m_xOffset;

};

// Three or more samples per pixel: the line forms draw each pixel column's minimum and maximum.
// Columns are walked in 32.32 fixed point from the screen's origin, so a run mapped in chunks
// lands every sample in the same column as the run mapped at once.
class CMinMaxMapper : public CLinearMapper {
public:
    CMinMaxMapper(float xScale, float xOffset, UINT stride, UINT startCount, UINT autozeroCount);

    CSampleMapper* Clone() const override;
    UINT AdjustCount(UINT points) const override;
    UINT MapFloatSamples(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero) override;
    UINT MapShortSamples(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero) override;
    UINT MapFloatBlock(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero) override;
    UINT MapShortBlock(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero) override;

private:
    CMinMaxMapper(const CMinMaxMapper&) = default;

    // The fixed-point position of a sample index: column in the high half, fraction in the low.
    LONGLONG Position(UINT index) const { return m_origin + (LONGLONG)index * m_step; }
    int ColumnOf(UINT index) const;
    template <typename T>
    UINT MapColumns(POINT* points, UINT capacity, const T* data, UINT count, BOOL autozero);

    UINT m_step;          // xScale in units of 2^-32 pixel
    LONGLONG m_origin;    // xOffset in units of 2^-32 pixel
};

// Two time bases: samples before `split` on one line, the rest on a line `factor` times steeper.
class CTwoSlopeMapper : public CSampleMapper {
public:
    CTwoSlopeMapper(float xMin, float xMax, const RECT& rect, UINT split, float factor, UINT stride,
                    UINT startCount, UINT autozeroCount);

    CSampleMapper* Clone() const override;
    int SampleToPixel(float index) const override;
    float PixelToSample(int x) const override;
    UINT MapFloatBlock(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero) override;
    UINT MapShortBlock(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero) override;

    UINT GetSplit() const { return m_split; }

private:
    CTwoSlopeMapper(const CTwoSlopeMapper&) = default;

    int PixelOf(double index) const;

    UINT m_split;
    float m_preScale, m_preOffset;
    float m_postScale, m_postOffset;
};

// The mapper for a pane: xMin and xMax are the sample indices at the rectangle's left and right
// edges; split and factor describe a second time base (0 and 1.0 without one). NULL when memory
// runs out.
CSampleMapper* CreateSampleMapper(float xMin, float xMax, const RECT* rect, UINT stride, UINT startCount,
                                  UINT split, float factor, UINT autozeroCount);

template <typename T, typename XOf>
UINT CSampleMapper::MapOnePerSample(POINT* points, UINT capacity, const T* data, UINT count, BOOL autozero,
                                    XOf xOf)
{
    if (capacity == 0)
        return 0;
    if (count >= capacity)
        count = capacity - 1;
    ApplyAutozero(data, count, autozero);
    const UINT first = m_sampleCount;
    for (UINT k = 0; k < count; ++k, data += m_stride)
        points[k + 1] = {xOf(first + k), Y(*data)};
    JoinFreshScreen(points, count, first);
    m_sampleCount += count;
    return count + 1;
}
