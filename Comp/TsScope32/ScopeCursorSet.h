#pragma once
// The display's 18 measurement cursors as data: 9 left/right partner pairs (cursor 2k is the
// left, 2k + 1 the right cursor of pair k; pair 8 is the baseline), the enabled and remembered
// masks and the selection. Copied whole when a display object is replaced.
#include <windows.h>

#include "TsScope32.h"

class CScopeCursorSet {
public:
    enum { COUNT = SCOPE_CURSOR_COUNT, PAIRS = SCOPE_CURSOR_COUNT / 2 };

    CScopeCursorSet();

    static int Partner(int i) { return i ^ 1; }

    const SCOPE_Cursor& Get(int i) const { return m_cursors[i]; }
    void SetPosition(int i, int position) { m_cursors[i].position = position; }
    // Pair k's colour: both cursors get it; reading gives the left cursor's.
    void SetPairColor(int pair, COLORREF color);
    COLORREF GetPairColor(int pair) const { return m_cursors[2 * pair].color; }

    UINT GetVisibleMask() const;
    void SetVisibleMask(UINT mask);
    UINT GetLockMask() const;
    void SetLockMask(UINT mask);
    // Locking captures both partner offsets; unlocking keeps them.
    void Lock(int i, BOOL on);

    UINT GetEnabledMask() const { return m_enabledMask; }
    void SetEnabledMask(UINT mask) { m_enabledMask = mask; }
    UINT GetRememberedMask() const { return m_rememberedMask; }
    void SetRememberedMask(UINT mask) { m_rememberedMask = mask; }

    void Select(int i);
    int GetSelected() const { return m_selected; }
    BOOL IsSelected() const { return m_isSelected; }
    void ClearSelection() { m_isSelected = 0; }

private:
    // Bit i: cursor i's flag.
    UINT MaskOf(BYTE SCOPE_Cursor::*field) const;

    SCOPE_Cursor m_cursors[COUNT];
    UINT m_enabledMask = 0;
    UINT m_rememberedMask = 0;
    int m_selected = 0;
    BYTE m_isSelected = 0;
};
