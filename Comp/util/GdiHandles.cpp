/*
 * Each holder owns at most one GDI object and deletes it when replaced or destroyed.
 */
#include "GdiHandles.h"

BOOL CBrushHandle::Set(HBRUSH brush)
{
    if (brush == NULL)
        return FALSE;
    // Setting the held brush again must not delete it, or m_brush would keep a dead handle.
    if (brush != m_brush)
        Reset();
    m_brush = brush;
    return TRUE;
}

BOOL CBrushHandle::SetSysColor(int colorIndex)
{
    return Set(GetSysColorBrush(colorIndex));
}

HBRUSH CBrushHandle::Detach()
{
    HBRUSH brush = m_brush;
    m_brush = NULL;
    return brush;
}

void CBrushHandle::Reset()
{
    if (m_brush != NULL)
        DeleteObject(m_brush);
    m_brush = NULL;
}

BOOL CRegionHandle::CreateEllipse(int left, int top, int right, int bottom)
{
    // Made before Reset, so a failure leaves the old region untouched.
    HRGN region = CreateEllipticRgn(left, top, right, bottom);
    if (region == NULL)
        return FALSE;
    Reset();
    m_region = region;
    return TRUE;
}

void CRegionHandle::Reset()
{
    if (m_region != NULL)
        DeleteObject(m_region);
    m_region = NULL;
}
