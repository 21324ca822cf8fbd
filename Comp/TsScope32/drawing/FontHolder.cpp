#include "drawing/FontHolder.h"

#include "DrawUtil.h"

CFontHolder::CFontHolder()
{
    SetFont(NULL);
}

HFONT CFontHolder::SetFont(HFONT font)
{
    HFONT previous = m_font;
    m_font = font;
    TSU_GetFontMetrics(NULL, font, &m_height, &m_averageWidth);
    return previous;
}
