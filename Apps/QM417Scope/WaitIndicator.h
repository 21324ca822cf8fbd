#pragma once
// While it lives: the wait cursor, the wait text and the playing wait animation of the main
// dialog. The animation is hidden again at the end; the text stays until acquisition replaces
// it.
#include <windows.h>

class CScopeDlg;

// The wait cursor alone, for the life of the object.
class CWaitCursor {
public:
    CWaitCursor() : m_old(::SetCursor(::LoadCursorA(NULL, MAKEINTRESOURCEA(32514)))) {}
    ~CWaitCursor() { ::SetCursor(m_old); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_old;
};

class CWaitIndicator {
public:
    explicit CWaitIndicator(CScopeDlg& dialog);
    ~CWaitIndicator();
    CWaitIndicator(const CWaitIndicator&) = delete;
    CWaitIndicator& operator=(const CWaitIndicator&) = delete;

private:
    CWaitCursor m_cursor;
    CScopeDlg& m_dialog;
};
