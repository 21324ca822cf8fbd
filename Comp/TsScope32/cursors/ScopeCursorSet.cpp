/*
 * Keeps the cursor records in one array and packs or unpacks their flags as masks with one bit per
 * cursor. Locking and pair colours write both halves of a pair; position and visibility belong to
 * one cursor, and moving a cursor here does not move its locked partner. Block copies overwrite
 * records just as they come, without matching up the two partners.
 */
#include "cursors/ScopeCursorSet.h"

#include <climits>

namespace {
// b - a, saturated so that it and its negation are ints: a host may place cursors anywhere.
int OffsetBetween(int a, int b)
{
    // The subtraction is done in 64 bits: from -2000000000 to 2000000000 is 4000000000, returned
    // as INT_MAX. The lower limit is -INT_MAX because INT_MIN has no int negation.
    const LONGLONG d = (LONGLONG)b - a;
    return d > INT_MAX ? INT_MAX : d < -INT_MAX ? -INT_MAX : (int)d;
}

// Default colours of pairs 0-7 and of the baseline pair.
const COLORREF PAIR_COLORS[CScopeCursorSet::PAIRS] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0x0000FF};
}  // namespace

CScopeCursorSet::CScopeCursorSet()
{
    // Clearing comes first, as it would wipe the flags and colours set below.
    ZeroMemory(m_cursors, sizeof(m_cursors));
    for (int i = 0; i < COUNT; ++i)
        m_cursors[i].visible = 1;
    for (int k = 0; k < PAIRS; ++k)
        SetPairColor(k, PAIR_COLORS[k]);
}

void CScopeCursorSet::SetPairColor(int pair, COLORREF color)
{
    m_cursors[2 * pair].color = color;
    m_cursors[2 * pair + 1].color = color;
}

UINT CScopeCursorSet::MaskOf(BYTE SCOPE_Cursor::*field) const
{
    UINT mask = 0;
    for (int i = 0; i < COUNT; ++i)
        if (m_cursors[i].*field)
            mask |= 1u << i;
    return mask;
}

UINT CScopeCursorSet::GetVisibleMask() const
{
    return MaskOf(&SCOPE_Cursor::visible);
}

void CScopeCursorSet::SetAllVisible(BOOL visible)
{
    for (int i = 0; i < COUNT; ++i)
        SetVisible(i, visible);
}

void CScopeCursorSet::SetVisibleMask(UINT mask)
{
    for (int i = 0; i < COUNT; ++i)
        m_cursors[i].visible = (mask >> i) & 1;
}

UINT CScopeCursorSet::GetLockMask() const
{
    return MaskOf(&SCOPE_Cursor::locked);
}

void CScopeCursorSet::SetLockMask(UINT mask)
{
    for (int i = 0; i < COUNT; ++i)
        Lock(i, (mask >> i) & 1);
}

void CScopeCursorSet::Lock(int i, BOOL on)
{
    BYTE value = on ? 1 : 0;
    // Locking a locked cursor again keeps the offsets of the first lock, even if positions have
    // changed since.
    if (m_cursors[i].locked == value)
        return;
    SCOPE_Cursor& partner = m_cursors[Partner(i)];
    if (value) {
        // Positions 100 and 250 give this cursor 150 and its partner -150.
        m_cursors[i].partnerOffset = OffsetBetween(m_cursors[i].position, partner.position);
        partner.partnerOffset = -m_cursors[i].partnerOffset;
    }
    m_cursors[i].locked = value;
    partner.locked = value;
}

void CScopeCursorSet::Select(int i)
{
    m_selected = i;
    m_isSelected = 1;
}

BOOL CScopeCursorSet::CopyIn(const SCOPE_Cursor* records, int first, int count)
{
    if (!records || !IsRange(first, count))
        return FALSE;
    CopyMemory(m_cursors + first, records, count * sizeof(SCOPE_Cursor));
    return TRUE;
}

BOOL CScopeCursorSet::CopyOut(SCOPE_Cursor* records, int first, int count) const
{
    if (!records || !IsRange(first, count))
        return FALSE;
    CopyMemory(records, m_cursors + first, count * sizeof(SCOPE_Cursor));
    return TRUE;
}
