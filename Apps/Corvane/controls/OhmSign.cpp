#include "controls/OhmSign.h"

namespace {

// Whether the font has a glyph for "W" as a narrow character. Windows' symbol face has, at the
// symbol code 0x57. Wine's has none there (its missing-glyph box would show): it keeps its
// symbols in a Unicode table, at the letters' places, so its omega is the wide "W"; its U+03A9
// is another glyph (a vertical bar).
bool HasNarrowW(HDC dc)
{
    WORD glyph = 0xFFFF;
    return GetGlyphIndicesA(dc, "W", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
           glyph != 0xFFFF;
}

}  // namespace

int DrawOhmSign(HDC dc, RECT* rect, UINT format)
{
    return HasNarrowW(dc) ? DrawTextA(dc, "W", 1, rect, format)
                          : DrawTextW(dc, L"W", 1, rect, format);
}

int OhmSignWidth(HDC dc)
{
    SIZE size = {};
    if (HasNarrowW(dc))
        GetTextExtentPoint32A(dc, "W", 1, &size);
    else
        GetTextExtentPoint32W(dc, L"W", 1, &size);
    return size.cx;
}
