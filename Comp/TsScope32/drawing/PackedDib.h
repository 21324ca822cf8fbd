#pragma once
// A bitmap as one block of global memory in the packed-DIB layout (header, colour table, bits),
// and its drawing into a DC with the render flags of SCOPE_RenderScope.
#include <windows.h>

#include <memory>

struct GlobalBlockFree {
    void operator()(void* block) const { GlobalFree(block); }
};
using PackedDibBlock = std::unique_ptr<void, GlobalBlockFree>;

// The bitmap's pixels read through the palette (the default palette for NULL) at 1, 4 or 8 bits
// with a table of 2, 16 or 256 colours, or at 24 bits behind a table of 256 entries; the bits
// follow the table. NULL when a step fails.
PackedDibBlock BitmapToPackedDib(HBITMAP bitmap, HPALETTE palette);
// The whole image stretched into the rectangle as FitRenderRect places it, with a black frame
// around it for the frame flag; FALSE for an empty rectangle or when no line was drawn.
BOOL DrawPackedDib(HDC dc, const BITMAPINFO* dib, const RECT& rect, UINT flags);
// The image's place in r for an image of width x height screen pixels: 2 pixels in on every side
// with the frame flag; with keep-aspect as large as the image's physical shape on the target
// allows, centred as the flags say, else at r's top left.
void FitRenderRect(HDC target, RECT* r, int width, int height, UINT flags);
