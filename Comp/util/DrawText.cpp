// Text measurement, fonts and text kept inside a rectangle.
#include "DrawUtil.h"

#include "DrawScope.h"
#include "StrUtil.h"

#include <string.h>

namespace {

void Store(int* out, int value)
{
    if (out)
        *out = value;
}

// The common measurement behind the width, height and extent functions. A NULL font measures in
// the DC's current one; no DC, a NULL text or a failed call gives 0 by 0.
SIZE MeasureText(HDC dc, HFONT font, const char* text)
{
    SIZE size = {0, 0};
    CDrawDC drawDC(dc);
    if (!drawDC || text == NULL)
        return size;
    // Declared after drawDC, so the previous font is selected back before a screen DC is released.
    CSelection selection(drawDC.Get(), font);
    if (!GetTextExtentPoint32A(drawDC.Get(), text, (int)strlen(text), &size))
        size.cx = size.cy = 0;
    return size;
}

int RoundUpToEven(int value)
{
    // The lowest bit is 1 for odd values only: 7 becomes 8, 8 stays 8.
    return value + (value & 1);
}

}  // namespace

int TSU_GetTextWidth(HDC dc, const char* text)
{
    return MeasureText(dc, NULL, text).cx;
}

int TSU_GetTextHeight(HDC dc, const char* text)
{
    return MeasureText(dc, NULL, text).cy;
}

void TSU_GetTextExtent(HDC dc, HFONT font, const char* text, int* height, int* width)
{
    SIZE size = MeasureText(dc, font, text);
    Store(height, size.cy);
    Store(width, size.cx);
}

void TSU_GetFontMetrics(HDC dc, HFONT font, int* height, int* averageWidth)
{
    // Zeroed at the start, so that having no DC stores 0 in both outputs, just as a failed call
    // does.
    TEXTMETRICA metrics = {};
    CDrawDC drawDC(dc);
    if (drawDC) {
        CSelection selection(drawDC.Get(), font);
        if (!GetTextMetricsA(drawDC.Get(), &metrics))
            metrics = TEXTMETRICA();
    }
    Store(height, metrics.tmHeight);
    Store(averageWidth, metrics.tmAveCharWidth);
}

// Measures piece by piece between line feeds, adding up heights and keeping the largest width. A
// NULL or empty text gives 0 for both.
void TSU_GetMultilineTextExtent(HDC dc, HFONT font, const char* text, int* height, int* width)
{
    int totalHeight = 0, widest = 0;
    CDrawDC drawDC(dc);
    if (drawDC && text != NULL && *text != '\0') {
        CSelection selection(drawDC.Get(), font);
        // A text ending in a line feed has one more, empty, line.
        for (const char* line = text;;) {
            const char* end = strchr(line, '\n');
            int length = end ? (int)(end - line) : (int)strlen(line);
            RECT r = {0, 0, 0, 0};
            // DT_CALCRECT only sets the size in r and draws nothing. The length is passed because
            // a piece other than the last ends at a line feed, not at a zero.
            DrawTextA(drawDC.Get(), line, length, &r,
                      DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
            totalHeight += r.bottom - r.top;
            if (r.right - r.left > widest)
                widest = r.right - r.left;
            if (end == NULL)
                break;
            line = end + 1;
        }
    }
    Store(height, totalHeight);
    Store(width, widest);
}

DWORD TSU_GetAverageCharSize(HFONT font)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The terminator is not measured, which leaves 52 letters.
    const int count = (int)sizeof kAlphabet - 1;
    CDrawDC screen(NULL);
    if (!screen)
        return 0;
    CSelection selection(screen.Get(), font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    SIZE size;
    if (!GetTextExtentPointA(screen.Get(), kAlphabet, count, &size))
        return 0;
    // The division drops the fraction: 52 letters measuring 380 pixels give 7. A result of 0 means
    // that the measurement failed.
    return MAKELONG(size.cx / count, size.cy);
}

HFONT TSU_GetCurrentFont(HDC dc)
{
    CDrawDC drawDC(dc);
    if (!drawDC)
        return NULL;
    // SelectObject returns the object it replaces, so the system font is selected for a moment
    // just to learn the current one, which then goes straight back. The handle is only reported;
    // the caller gets no ownership of it.
    HGDIOBJ current = SelectObject(drawDC.Get(), GetStockObject(SYSTEM_FONT));
    if (current)
        SelectObject(drawDC.Get(), current);
    return (HFONT)current;
}

// Builds the description from the metrics of the font in use, so fields without a matching metric,
// such as lfWidth, stay 0. When the metrics fail the output is cleared; without a DC it is not
// touched.
BOOL TSU_GetDCLogFont(HDC dc, HFONT font, LOGFONTA* logFont)
{
    CDrawDC drawDC(dc);
    if (!drawDC || logFont == NULL)
        return FALSE;
    TEXTMETRICA metrics;
    {
        CSelection selection(drawDC.Get(), font);
        if (!GetTextMetricsA(drawDC.Get(), &metrics)) {
            *logFont = LOGFONTA();
            return FALSE;
        }
    }
    *logFont = LOGFONTA();
    // A negative lfHeight asks for the character height without internal leading: a height of 16
    // with a leading of 3 gives -13.
    logFont->lfHeight = metrics.tmInternalLeading - metrics.tmHeight;
    logFont->lfWeight = metrics.tmWeight;
    logFont->lfItalic = metrics.tmItalic;
    logFont->lfUnderline = metrics.tmUnderlined;
    logFont->lfCharSet = metrics.tmCharSet;
    logFont->lfOutPrecision = OUT_TT_PRECIS;
    // Keeps the family in the high four bits and drops the pitch flags in the low four, so that
    // the switch can compare with the FF_ values.
    logFont->lfPitchAndFamily = metrics.tmPitchAndFamily & 0xF0;
    // A face every system has, of the same family as the DC's font.
    const char* face;
    switch (logFont->lfPitchAndFamily) {
    case FF_ROMAN: face = "Times New Roman"; break;
    case FF_MODERN: face = "Courier New"; break;
    default: face = "Arial"; break;
    }
    TSU_StrCopy(logFont->lfFaceName, face, LF_FACESIZE);
    return TRUE;
}

HFONT TSU_CreateDialogFont()
{
    // Used when no screen DC can be had.
    int dpi = 96;
    {
        CDrawDC screen(NULL);
        if (screen)
            dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
    LOGFONTA logFont = {};
    // At 96 dpi this is -864 / 72 = -12, at 120 dpi -15; negative, so it means character height
    // rather than cell height.
    logFont.lfHeight = -9 * dpi / 72;   // 9 points, truncated as the dialog manager does
    logFont.lfWeight = FW_NORMAL;
    TSU_StrCopy(logFont.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    return CreateFontIndirectA(&logFont);
}

namespace {

// The normalised rectangle and the text's size in the DC, rounded up to even numbers so that the
// text has a whole half; false when there is nothing to draw.
bool PrepareCentredText(HDC dc, const char* text, const RECT* rect, RECT* normalised, SIZE* even)
{
    // A NULL DC is refused here instead of standing for the screen, since the callers draw on the
    // DC itself.
    if (dc == NULL || text == NULL || rect == NULL)
        return false;
    *normalised = *rect;
    TSU_NormalizeRect(normalised);
    const SIZE size = MeasureText(dc, NULL, text);
    *even = SIZE{RoundUpToEven(size.cx), RoundUpToEven(size.cy)};
    return true;
}

}  // namespace

void TSU_DrawTextCenteredX(HDC dc, int x, int y, const char* text, const RECT* rect)
{
    RECT r;
    SIZE even;
    if (!PrepareCentredText(dc, text, rect, &r, &even))
        return;
    const int width = even.cx;
    const int half = width / 2;
    // x is the text's centre. In a rectangle from 0 to 100 a text 40 wide has its centre kept
    // between 20 and 80: 10 becomes 20, 95 becomes 80. A text wider than the rectangle is centred
    // in it and clipped at both ends.
    if (r.right - r.left < width)
        x = (r.left + r.right) / 2;
    else if (x - half < r.left)
        x = r.left + half;
    else if (x + half > r.right)
        x = r.right - half;
    ExtTextOutA(dc, x, y, ETO_CLIPPED, &r, text, (UINT)strlen(text), NULL);
}

void TSU_DrawTextCenteredY(HDC dc, int x, int y, const char* text, const RECT* rect)
{
    RECT r;
    SIZE even;
    if (!PrepareCentredText(dc, text, rect, &r, &even))
        return;
    const int height = even.cy;
    int top;
    // Turns the wanted centre into the top that ExtTextOutA gets. With a rectangle from 0 to 50
    // and a height of 16, y = 4 gives top 0, y = 46 gives 34 and y = 25 gives 17. A text that is
    // too high is centred and clipped; x is passed on unchanged.
    if (r.bottom - r.top < height)
        top = (r.top + r.bottom) / 2 - height / 2;
    else if (y - height / 2 < r.top)
        top = r.top;
    else if (y - height / 2 + height > r.bottom)
        top = r.bottom - height;
    else
        top = y - height / 2;
    ExtTextOutA(dc, x, top, ETO_CLIPPED, &r, text, (UINT)strlen(text), NULL);
}
