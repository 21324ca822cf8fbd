#pragma once
// Painting through a memory bitmap of the client size, copied to the window in one piece when the
// object ends, so that windows repainted often do not flicker. The bitmap starts filled with the
// button face, which is also the text background.
#include <windows.h>

#include "Framework.h"

class CBufferedPaint
{
public:
    explicit CBufferedPaint(CWnd* pWnd);
    ~CBufferedPaint();
    CBufferedPaint(const CBufferedPaint&) = delete;
    CBufferedPaint& operator=(const CBufferedPaint&) = delete;

    CDC& DC() { return m_memory; }
    const CRect& Client() const { return m_client; }

private:
    CPaintDC m_paint;
    CRect m_client;
    CDC m_memory;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
    int m_saved;
};

// A font of the description, its lfHeight read as tenths of a point at the screen's resolution.
BOOL CreatePointFontFrom(CFont& font, const LOGFONTA& description);
