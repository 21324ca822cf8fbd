#pragma once
// Holders that delete one GDI brush or region when they end.
#include <windows.h>

class CBrushHandle {
public:
    CBrushHandle() : m_brush(NULL) {}
    ~CBrushHandle() { Reset(); }
    CBrushHandle(const CBrushHandle&) = delete;
    CBrushHandle& operator=(const CBrushHandle&) = delete;

    // FALSE for NULL (the held brush stays); a brush held before is deleted.
    BOOL Set(HBRUSH brush);
    BOOL SetSysColor(int colorIndex);
    HBRUSH Get() const { return m_brush; }
    // Gives the brush up without deleting it.
    HBRUSH Detach();

private:
    void Reset();
    HBRUSH m_brush;
};

class CRegionHandle {
public:
    CRegionHandle() : m_region(NULL) {}
    ~CRegionHandle() { Reset(); }
    CRegionHandle(const CRegionHandle&) = delete;
    CRegionHandle& operator=(const CRegionHandle&) = delete;

    // FALSE when the region cannot be made (the held region stays).
    BOOL CreateEllipse(int left, int top, int right, int bottom);
    HRGN Get() const { return m_region; }

private:
    void Reset();
    HRGN m_region;
};
