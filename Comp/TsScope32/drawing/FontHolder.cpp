#include "drawing/FontHolder.h"

#include "DrawUtil.h"

namespace {

// The screen's default font is measured once: a holder starts with it, and a sweep display
// makes new panes, each with two holders, at every redraw; each measure costs a screen DC.
struct DefaultFontMetrics {
    int height = 0;
    int averageWidth = 0;
};

const DefaultFontMetrics& DefaultMetrics()
{
    static const DefaultFontMetrics metrics = [] {
        DefaultFontMetrics m;
        TSU_GetFontMetrics(NULL, NULL, &m.height, &m.averageWidth);
        return m;
    }();
    return metrics;
}

}  // namespace

CFontHolder::CFontHolder()
    : m_height(DefaultMetrics().height), m_averageWidth(DefaultMetrics().averageWidth)
{
}

HFONT CFontHolder::SetFont(HFONT font)
{
    HFONT previous = m_font;
    m_font = font;
    TSU_GetFontMetrics(NULL, font, &m_height, &m_averageWidth);
    return previous;
}
