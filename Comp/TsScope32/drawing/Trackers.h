#pragma once
// Rubber-band feedback of the display's drags, drawn straight onto the window with inverting
// raster operations: every shape is its own inverse, so drawing it again at the same point
// takes it off. A tracker holds the mouse capture from its construction to its destruction; the
// drag classes (Drags.h) derive from it and add what a drag means.
#include <windows.h>

class CTracker {
public:
    // Moves the pointer to the start point and takes the capture.
    CTracker(HWND window, int x, int y, HCURSOR cursor);
    // Releases the capture (a derived class has taken its feedback off before).
    virtual ~CTracker();
    CTracker(const CTracker&) = delete;
    CTracker& operator=(const CTracker&) = delete;

    // Draws or erases the feedback for the current point (x, y).
    virtual void Draw(int x, int y) = 0;
    // Moves the feedback to (x, y) and shows the drag's cursor; TRUE.
    virtual BOOL Track(int x, int y);

    void SetClipRect(const RECT* rect);
    void ClampToClip(int* x, int* y) const;
    // (start x, start y, current x, current y), not normalised.
    void GetDragRect(RECT* rect) const;
    const RECT* GetClipRect() const { return &m_clip; }
    // The display takes the feedback off before it copies its bitmap to the window and puts it
    // back after: every call inverts it once more.
    void DrawAtCurrent() { Draw(m_current.x, m_current.y); }

    HWND GetWindow() const { return m_window; }
    POINT GetStart() const { return m_start; }
    POINT GetCurrent() const { return m_current; }
    void SetCursor(HCURSOR cursor) { m_cursor = cursor; }
    // The display that owns the drag is going: the drag ends without its commit.
    void Abandon() { m_abandoned = 1; }
    BOOL IsAbandoned() const { return m_abandoned; }

protected:
    // Takes the feedback off once; destructors call it before their commit, while their Draw is
    // still the object's.
    void Erase();

private:
    HWND m_window;
    POINT m_start;
    POINT m_current;
    HCURSOR m_cursor;
    RECT m_clip = {0, 0, 0, 0};
    BYTE m_erased = 0;
    BYTE m_abandoned = 0;
};

// A 2-pixel halftone line across (left .. right) at the current y.
class CHLineTracker : public CTracker {
public:
    CHLineTracker(HWND window, int x, int y, HCURSOR cursor, int left, int right);
    ~CHLineTracker() override;
    void Draw(int x, int y) override;

private:
    int m_left, m_right;
    HBRUSH m_brush;
};

// A 2-pixel halftone line down (top .. bottom) at the current x.
class CVLineTracker : public CTracker {
public:
    CVLineTracker(HWND window, int x, int y, HCURSOR cursor, int top, int bottom);
    ~CVLineTracker() override;
    void Draw(int x, int y) override;

private:
    int m_top, m_bottom;
    HBRUSH m_brush;
};

// An inverted horizontal band `width` wide from the start y to the current y.
class CHBandTracker : public CTracker {
public:
    CHBandTracker(HWND window, int x, int y, HCURSOR cursor, int left, int width);
    ~CHBandTracker() override;
    void Draw(int x, int y) override;

private:
    int m_left, m_width;
};

// An inverted vertical band `height` high from the start x to the current x.
class CVBandTracker : public CTracker {
public:
    CVBandTracker(HWND window, int x, int y, HCURSOR cursor, int top, int height);
    ~CVBandTracker() override;
    void Draw(int x, int y) override;

private:
    int m_top, m_height;
};

// A dotted outline from the start point to the current point, inclusive.
class CBoxTracker : public CTracker {
public:
    CBoxTracker(HWND window, int x, int y, HCURSOR cursor);
    ~CBoxTracker() override;
    void Draw(int x, int y) override;
};

// Two halftone lines: at the current x and `offset` pixels right of it.
class CLinePairTracker : public CTracker {
public:
    CLinePairTracker(HWND window, int x, int y, HCURSOR cursor, int top, int bottom, int offset);
    ~CLinePairTracker() override;
    void Draw(int x, int y) override;

protected:
    int GetOffset() const { return m_offset; }

private:
    int m_top, m_bottom, m_offset;
    HBRUSH m_brush;
};

// XOR of the window's rectangle with the halftone brush (NULL: one made for the call).
void InvertHalftone(HWND window, const RECT& rect, HBRUSH brush);
