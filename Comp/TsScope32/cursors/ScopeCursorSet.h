#pragma once
// The display's 18 measurement cursors as data: 9 left/right partner pairs (cursor 2k is the
// left, 2k + 1 the right cursor of pair k; pair 8 is the baseline), the enabled and remembered
// masks and the selection. Copied whole when a display object is replaced.
//
// The operations on one cursor take an index that IsIndex accepts: callers check what a host
// passes. The record copies check their range themselves.
#include <windows.h>

#include "TsScope32.h"

class CScopeCursorSet {
public:
    enum { COUNT = SCOPE_CURSOR_COUNT, PAIRS = SCOPE_CURSOR_COUNT / 2, BASELINE_PAIR = PAIRS - 1 };

    CScopeCursorSet();

    static int Count() { return COUNT; }
    static BOOL IsIndex(int i) { return i >= 0 && i < COUNT; }
    // Cursors first .. first + count - 1 exist (first names a cursor, count may be 0).
    static BOOL IsRange(int first, int count) { return IsIndex(first) && count >= 0 && count <= COUNT - first; }
    static int Partner(int i) { return i ^ 1; }
    static BOOL IsLeft(int i) { return (i & 1) == 0; }
    static int PairOf(int i) { return i >> 1; }

    const SCOPE_Cursor& Get(int i) const { return m_cursors[i]; }
    int GetPosition(int i) const { return m_cursors[i].position; }
    void SetPosition(int i, int position) { m_cursors[i].position = position; }
    COLORREF GetColor(int i) const { return m_cursors[i].color; }
    void SetColor(int i, COLORREF color) { m_cursors[i].color = color; }
    // Pair k's colour: both cursors get it; reading gives the left cursor's.
    void SetPairColor(int pair, COLORREF color);
    COLORREF GetPairColor(int pair) const { return m_cursors[2 * pair].color; }

    BOOL IsVisible(int i) const { return m_cursors[i].visible != 0; }
    void SetVisible(int i, BOOL visible) { m_cursors[i].visible = visible ? 1 : 0; }
    void SetAllVisible(BOOL visible);
    BOOL AnyVisible() const { return GetVisibleMask() != 0; }
    UINT GetVisibleMask() const;
    void SetVisibleMask(UINT mask);

    BOOL IsLocked(int i) const { return m_cursors[i].locked != 0; }
    int GetPartnerOffset(int i) const { return m_cursors[i].partnerOffset; }
    // Locking captures both partner offsets; unlocking keeps them.
    void Lock(int i, BOOL on);
    UINT GetLockMask() const;
    // Lock(i, bit i) for every cursor in order, so the right cursor's bit decides a pair.
    void SetLockMask(UINT mask);

    UINT GetEnabledMask() const { return m_enabledMask; }
    void SetEnabledMask(UINT mask) { m_enabledMask = mask; }
    BOOL IsEnabled(int i) const { return (m_enabledMask >> i) & 1; }
    UINT GetRememberedMask() const { return m_rememberedMask; }
    void SetRememberedMask(UINT mask) { m_rememberedMask = mask; }

    void Select(int i);
    int GetSelected() const { return m_selected; }
    BOOL IsSelected() const { return m_isSelected; }
    void ClearSelection() { m_isSelected = 0; }

    // Records first .. first + count - 1 in or out; FALSE, nothing copied, for no records or a
    // range that IsRange refuses.
    BOOL CopyIn(const SCOPE_Cursor* records, int first, int count);
    BOOL CopyOut(SCOPE_Cursor* records, int first, int count) const;

private:
    // Bit i: cursor i's flag.
    UINT MaskOf(BYTE SCOPE_Cursor::*field) const;

    SCOPE_Cursor m_cursors[COUNT];
    UINT m_enabledMask = 0;
    UINT m_rememberedMask = 0;
    int m_selected = 0;
    BYTE m_isSelected = 0;
};
