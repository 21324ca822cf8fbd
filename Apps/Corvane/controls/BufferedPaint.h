#pragma once
// Painting through a memory bitmap of the client size, copied to the window in one piece when the
// object ends, so that windows repainted often do not flicker. The bitmap starts filled with the
// button face, which is also the text background.
#include <windows.h>

#include "Framework.h"

// A memory context and bitmap kept from one paint of a window to the next, for a window painted
// on every poll: making them again for each paint costs more than the drawing does.
class CBackBuffer
{
public:
    CBackBuffer() = default;
    ~CBackBuffer();
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    // The memory context compatible with dc, with a bitmap of the size selected. What else was
    // selected into it stays from one call to the next.
    HDC Prepare(HDC dc, int width, int height);
    // Selects the font unless it is selected already: selecting a font makes the system look
    // it up again, which costs more than drawing a meter's text.
    void KeepFont(HFONT font);

private:

    HDC m_dc = NULL;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_oldBitmap = NULL;
    int m_width = 0, m_height = 0;
};

class CBufferedPaint
{
public:
    // Without a back buffer the memory bitmap lives for this paint only.
    explicit CBufferedPaint(CWnd* pWnd, CBackBuffer* pBuffer = NULL);
    ~CBufferedPaint();
    CBufferedPaint(const CBufferedPaint&) = delete;
    CBufferedPaint& operator=(const CBufferedPaint&) = delete;

    CDC& DC() { return m_memory; }
    const CRect& Client() const { return m_client; }

private:
    CPaintDC m_paint;
    CRect m_client;
    CDC m_memory;
    CBackBuffer m_ownBuffer;
    int m_saved;
};

// A font of the description, its lfHeight read as tenths of a point at the screen's resolution.
BOOL CreatePointFontFrom(CFont& font, const LOGFONTA& description);
