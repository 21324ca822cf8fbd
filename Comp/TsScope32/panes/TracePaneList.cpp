/*
 * Manages the stack of trace panes: their order, visibility, shares of the height, and the one
 * that the scroll bar and spinner serve. Visible panes stand first in m_panes and m_visibleCount
 * marks where the hidden ones begin; SortAndNormalise restores this after records or visibility
 * change, so an index may then name another pane. Weights become rectangles only in Layout, which
 * some methods call themselves and others leave to the caller. Commands for one pane or for all
 * visible ones run through ForTargets.
 */
#include "panes/TracePaneList.h"

#include <algorithm>
#include <new>

#include "drawing/PixelMath.h"
#include "drawing/TraceRecord.h"
#include "DrawUtil.h"

namespace {

const float MIN_PANE_MM = 2.0f;
// Zoom divides the span by these, so 2 shows half the range and 0.5 twice as much.
const float ZOOM_IN = 2.0f;
const float ZOOM_OUT = 0.5f;

}  // namespace

CTracePaneList::CTracePaneList()
    : m_activeColour(GetSysColor(COLOR_BTNSHADOW)), m_axisColour(GetSysColor(COLOR_BTNFACE))
{
}

// The list-wide settings are copied first and stay even if the panes can't be copied. In that case
// the list ends up empty, with the active index and visible count set to match.
BOOL CTracePaneList::Assign(const CTracePaneList& other)
{
    m_timebases = other.m_timebases;
    m_timebaseCount = other.m_timebaseCount;
    m_active = other.m_active;
    m_visibleCount = other.m_visibleCount;
    m_flags = other.m_flags;
    m_shortSequenceLength = other.m_shortSequenceLength;
    m_floatSequenceLength = other.m_floatSequenceLength;
    m_scrollBar = other.m_scrollBar;
    m_spinner = other.m_spinner;
    m_activeColour = other.m_activeColour;
    m_axisColour = other.m_axisColour;
    m_separatorColour = other.m_separatorColour;
    m_backgroundColour = other.m_backgroundColour;
    m_axisFont = other.m_axisFont;
    m_nameFont = other.m_nameFont;
    m_autozero = other.m_autozero;
    m_applyToAll = other.m_applyToAll;
    m_error = other.m_error;
    m_panes.clear();
    try {
        for (const auto& pane : other.m_panes) {
            m_panes.push_back(std::make_unique<CTracePane>());
            // A pane reports lack of memory by FALSE; throwing sends it down the same cleanup path
            // as a failed allocation.
            if (!m_panes.back()->Assign(*pane))
                throw std::bad_alloc();
        }
    } catch (const std::bad_alloc&) {
        m_panes.clear();
        m_active = 0;
        m_visibleCount = 0;
        return Fail(SCOPE_ERROR_OUT_OF_MEMORY);
    }
    return TRUE;
}

BOOL CTracePaneList::Fail(int error)
{
    m_error = error;
    return FALSE;
}

BOOL CTracePaneList::SetTraces(const SCOPE_Trace* traces, UINT count)
{
    if (!AreTraceRecordsUsable(traces, count))
        return FALSE;
    // New panes are made aside, so that running out of memory leaves the list as it was.
    std::vector<std::unique_ptr<CTracePane>> added;
    try {
        // Reserving here means that the push_back calls below need no memory and can't fail
        // halfway through the change.
        m_panes.reserve(count);
        while (m_panes.size() + added.size() < count)
            added.push_back(std::make_unique<CTracePane>());
    } catch (const std::exception&) {
        m_active = 0;
        return Fail(SCOPE_ERROR_OUT_OF_MEMORY);
    }
    if (m_panes.size() > count)
        m_panes.resize(count);
    for (auto& pane : added) {
        // The flags must be in place before SetTrace, which consults them to decide whether the Y
        // zoom limits hold.
        pane->SetFlags(m_flags);
        pane->SetFonts(m_axisFont, m_nameFont);
        pane->SetAutozero(m_autozero);
        m_panes.push_back(std::move(pane));
    }
    // Records go to the panes in their present order; sorting by the records' positions follows.
    for (UINT i = 0; i < count; ++i)
        m_panes[i]->SetTrace(traces[i]);
    SetTimebases(m_timebases, m_timebaseCount);
    SortAndNormalise(TRUE);
    // The visible count may have shrunk, so the old index is clamped again and the scroll bar
    // refreshed.
    SetActive(m_active);
    return TRUE;
}

BOOL CTracePaneList::UpdateTrace(UINT index, const SCOPE_Trace& trace)
{
    if (index >= m_panes.size())
        return FALSE;
    // The records are checked as a set, so the new one is tried among copies of the others before
    // any pane is touched.
    std::vector<SCOPE_Trace> records(m_panes.size());
    for (size_t i = 0; i < m_panes.size(); ++i)
        records[i] = m_panes[i]->GetTrace();
    records[index] = trace;
    if (!AreTraceRecordsUsable(records.data(), (UINT)records.size()))
        return FALSE;
    m_panes[index]->SetTrace(trace);
    SortAndNormalise(TRUE);
    if ((int)index == m_active)
        UpdateScrollBar();
    return TRUE;
}

BOOL CTracePaneList::GetTraces(UINT first, SCOPE_Trace* out, UINT count) const
{
    // The sum is taken in 64 bits: first 0xFFFFFFFF plus count 2 would wrap to 1 and pass the
    // test.
    if ((ULONGLONG)first + count > m_panes.size() || (count > 0 && !out))
        return FALSE;
    for (UINT i = 0; i < count; ++i)
        out[i] = m_panes[first + i]->GetTrace();
    return TRUE;
}

// Sorts by position, numbers the panes from 0 and then moves the hidden ones behind the visible. A
// hidden pane keeps its number: with the second of three hidden the order is 0, 2, 1, and once
// shown again it sorts back into the middle.
void CTracePaneList::SortAndNormalise(BOOL renormalise)
{
    auto byPosition = [](const std::unique_ptr<CTracePane>& a, const std::unique_ptr<CTracePane>& b) {
        return a->GetPosition() < b->GetPosition();
    };
    std::stable_sort(m_panes.begin(), m_panes.end(), byPosition);
    m_visibleCount = 0;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        m_panes[i]->SetPosition((int)i);
        m_visibleCount += !m_panes[i]->IsHidden();
    }
    // A list with panes always shows at least one, which MovePane and the active index count on.
    if (m_visibleCount == 0 && !m_panes.empty()) {
        m_panes[0]->SetHidden(FALSE);
        m_visibleCount = 1;
    }
    std::stable_partition(m_panes.begin(), m_panes.end(),
                          [](const std::unique_ptr<CTracePane>& p) { return !p->IsHidden(); });
    // Visible weights are scaled to a sum of 1: 1, 1 and 2 become 0.25, 0.25 and 0.5. Weights that
    // are all zero stay zero, with the divisor replaced by 1.
    if (renormalise) {
        float sum = 0.0f;
        for (UINT i = 0; i < m_visibleCount; ++i)
            sum += m_panes[i]->GetWeight();
        if (sum == 0.0f)
            sum = 1.0f;
        for (UINT i = 0; i < m_visibleCount; ++i)
            m_panes[i]->SetWeight(m_panes[i]->GetWeight() / sum);
    }
    m_shortSequenceLength = m_floatSequenceLength = 0;
    for (const auto& pane : m_panes) {
        UINT& length = pane->IsFloat() ? m_floatSequenceLength : m_shortSequenceLength;
        // Traces of one data kind share an interleaved buffer, so the widest stride among them,
        // hidden ones included, is taken as the length of a sequence.
        length = std::max(length, pane->GetTrace().stride);
    }
    for (const auto& pane : m_panes)
        pane->SetSequenceLength(pane->IsFloat() ? m_floatSequenceLength : m_shortSequenceLength);
}

int CTracePaneList::MinPaneHeight()
{
    return TSU_MillimetresToPixelsX(MIN_PANE_MM);
}

// Panes whose share is below the minimum get the minimum height, and the rest is divided among the
// others by weight. Data rows 0 to 300 make 301 available: two equal panes get 151 each by
// rounding, one too many, so the last gives it back. The rectangles become 0..150 and 151..300,
// with no gap or overrun.
void CTracePaneList::Layout(const RECT& data)
{
    if (m_panes.empty()) {
        PlaceYSpinner();   // hidden without a pane
        return;
    }
    // Overlapped panes share the whole area, and their weights play no part.
    if (m_flags & SCOPE_FLAG_OVERLAP) {
        for (UINT i = 0; i < m_visibleCount; ++i)
            m_panes[i]->SetRect(data);
        PlaceYSpinner();
        return;
    }
    // Each pane's height counts its separator row; a pane's rectangle is one less.
    int available = data.bottom - data.top + 1;
    const int minimum = MinPaneHeight();
    const float smallShare = (float)minimum / (float)available;
    std::vector<int> heights(m_visibleCount, minimum);
    float collected = 0.0f;
    for (UINT i = 0; i < m_visibleCount; ++i) {
        // A small pane's rows and its separator row leave the pool before the larger ones divide
        // it.
        if (m_panes[i]->GetWeight() <= smallShare)
            available -= minimum + 1;
        else
            collected += m_panes[i]->GetWeight();
    }
    int last = -1;
    int used = 0;
    for (UINT i = 0; i < m_visibleCount; ++i) {
        if (m_panes[i]->GetWeight() <= smallShare)
            continue;
        // Dividing by the collected weight lets the larger panes fill the remaining rows, though
        // their weights alone sum to less than 1.
        const int h = ClampToInt(m_panes[i]->GetWeight() / collected * available + 0.5);
        heights[i] = h - 1;
        used += h;
        last = (int)i;
    }
    if (last >= 0)
        heights[last] += available - used;
    int top = data.top;
    for (UINT i = 0; i < m_visibleCount; ++i) {
        const RECT r = {data.left, top, data.right, top + heights[i]};
        m_panes[i]->SetRect(r);
        top = r.bottom + 1;
    }
    PlaceYSpinner();
}

void CTracePaneList::MovePane(UINT from, UINT to)
{
    if (from >= m_visibleCount)
        return;
    to = std::min(to, m_visibleCount - 1);
    if (from == to)
        return;
    // Slots keep their position values: the panes move through them.
    std::vector<int> positions(m_panes.size());
    for (size_t i = 0; i < m_panes.size(); ++i)
        positions[i] = m_panes[i]->GetPosition();
    // Moving 0 to 2 turns A B C into B C A; the other direction shifts the panes between them down
    // by one place.
    if (from < to)
        std::rotate(m_panes.begin() + from, m_panes.begin() + from + 1, m_panes.begin() + to + 1);
    else
        std::rotate(m_panes.begin() + to, m_panes.begin() + from, m_panes.begin() + from + 1);
    for (size_t i = 0; i < m_panes.size(); ++i)
        m_panes[i]->SetPosition(positions[i]);
}

// The last visible pane can't be hidden. The remaining panes keep their old rectangles until the
// caller runs Layout.
BOOL CTracePaneList::HidePane(UINT index)
{
    if (index >= m_panes.size() || m_panes[index]->IsHidden() || m_visibleCount <= 1)
        return FALSE;
    m_panes[index]->SetHidden(TRUE);
    SortAndNormalise(TRUE);
    ClampActive();
    UpdateScrollBar();
    return TRUE;
}

BOOL CTracePaneList::ShowPane(UINT index)
{
    if (index >= m_panes.size() || !m_panes[index]->IsHidden())
        return FALSE;
    // The visible weights sum to 1, so this is their average: a pane joining three others gets
    // 1/3, and normalising makes that 1/4 while the others shrink to three quarters of their
    // share.
    m_panes[index]->SetWeight(m_visibleCount ? 1.0f / m_visibleCount : 1.0f);
    m_panes[index]->SetHidden(FALSE);
    SortAndNormalise(TRUE);
    UpdateScrollBar();
    return TRUE;
}

BOOL CTracePaneList::MaximizePane(UINT index)
{
    if (index >= m_panes.size())
        return FALSE;
    for (size_t j = 0; j < m_panes.size(); ++j)
        m_panes[j]->SetHiddenByMaximize(j != index);
    // The weights are left alone, so the earlier proportions are still there for UnmaximizeAll.
    // Layout divides by the sum of the weights it uses and doesn't need them to total 1.
    SortAndNormalise(FALSE);
    ClampActive();
    return TRUE;
}

BOOL CTracePaneList::IsMaximized() const
{
    for (const auto& pane : m_panes) {
        if (pane->IsHiddenByMaximize())
            return TRUE;
    }
    return FALSE;
}

BOOL CTracePaneList::UnmaximizeAll(const RECT& data)
{
    for (const auto& pane : m_panes)
        pane->Unmaximize();
    SortAndNormalise(TRUE);
    ClampActive();
    Layout(data);
    UpdateScrollBar();
    return TRUE;
}

// Changes the panes only; the order and m_visibleCount are out of date until SortAndNormalise
// runs.
void CTracePaneList::SetAllWeights(float weight, BOOL show)
{
    for (const auto& pane : m_panes) {
        if (show)
            pane->SetHidden(FALSE);
        pane->SetWeight(weight);
    }
}

BOOL CTracePaneList::EqualizeHeights(const RECT& data)
{
    // Just the ratio counts here, since normalising follows.
    SetAllWeights(1.0f, FALSE);
    SortAndNormalise(TRUE);
    Layout(data);
    UpdateScrollBar();
    return TRUE;
}

BOOL CTracePaneList::TileAll(const RECT& data)
{
    SetAllWeights(1.0f, TRUE);
    return EqualizeHeights(data);
}

BOOL CTracePaneList::ShowAll(const RECT& data)
{
    SetAllWeights(m_panes.empty() ? 1.0f : 1.0f / m_panes.size(), TRUE);
    return EqualizeHeights(data);
}

// Moves the border between pane index and the next one, passing height from one to the other. The
// sum of their weights is kept, so a later Layout leaves the shares of the other panes as they
// were.
BOOL CTracePaneList::MoveSeparator(UINT index, int newY, int oldY)
{
    if (index + 1 >= m_visibleCount || newY == oldY)
        return FALSE;
    CTracePane& a = *m_panes[index];
    CTracePane& b = *m_panes[index + 1];
    RECT ra = a.GetRect();
    RECT rb = b.GetRect();
    // Neither pane is turned inside out.
    const int d = std::max(std::min(newY - oldY, (int)(rb.bottom - rb.top)), (int)(ra.top - ra.bottom));
    ra.bottom += d;
    rb.top += d;
    const int ha = ra.bottom - ra.top;
    const int hb = rb.bottom - rb.top;
    // Two panes without height offer no ratio, so they keep their weights.
    if (ha + hb > 0) {
        const float sum = a.GetWeight() + b.GetWeight();
        a.SetWeight(sum * ha / (ha + hb));
        b.SetWeight(sum - a.GetWeight());
    }
    a.SetRect(ra);
    b.SetRect(rb);
    PlaceYSpinner();
    return TRUE;
}

// Unlike SetActive this leaves the scroll bar as it is.
void CTracePaneList::ClampActive()
{
    if (m_visibleCount > 0 && m_active >= (int)m_visibleCount)
        m_active = (int)m_visibleCount - 1;
}

// A negative index becomes 0, and one past the visible panes becomes the last of them. The scroll
// bar is refreshed even if the index stays the same, because the pane behind it may be another.
void CTracePaneList::SetActive(int index)
{
    if (m_panes.empty())
        index = 0;
    else if (index >= (int)m_visibleCount)
        index = (int)m_visibleCount - 1;
    m_active = std::max(index, 0);
    UpdateScrollBar();
}

// Hidden panes can be reached too, as the bound is the whole list and not the visible count.
CTracePane* CTracePaneList::GetPane(UINT index) const
{
    return index < m_panes.size() ? m_panes[index].get() : NULL;
}

CTracePane* CTracePaneList::FindPane(UINT channelOffset, BOOL floatData) const
{
    for (UINT i = 0; i < m_visibleCount; ++i) {
        const SCOPE_Trace& t = m_panes[i]->GetTrace();
        // The flag is reduced to true or false on both sides, since different nonzero values mean
        // the same.
        if (t.firstValue == channelOffset && (t.floatData != 0) == (floatData != FALSE))
            return m_panes[i].get();
    }
    return NULL;
}

// With m_applyToAll set the index is ignored and each visible pane is visited until body returns
// FALSE. The active pane is noted before body runs, so the scroll bar follows even when body
// reports a failure.
template <class Body>
void CTracePaneList::ForTargets(int index, Body body)
{
    BOOL activeChanged = FALSE;
    for (UINT i = 0; i < m_visibleCount; ++i) {
        if (!m_applyToAll && (int)i != index)
            continue;
        activeChanged |= (int)i == m_active;
        if (!body(*m_panes[i]))
            break;
    }
    if (activeChanged)
        UpdateScrollBar();
}

BOOL CTracePaneList::ZoomPanes(int index, float factor)
{
    BOOL ok = TRUE;
    ForTargets(index, [&](CTracePane& pane) {
        if (!pane.Zoom(factor)) {
            // One refusal doesn't stop the others from zooming; m_error ends up with the code of
            // the last pane that refused.
            ok = FALSE;
            m_error = pane.GetError();
        }
        return TRUE;
    });
    return ok;
}

BOOL CTracePaneList::FullScalePanes(int index)
{
    ForTargets(index, [](CTracePane& pane) {
        pane.FullScale();
        return TRUE;
    });
    return TRUE;
}

BOOL CTracePaneList::AutoscalePanes(int index, UINT sequences, const SCOPE_ShortBuffer* shortRing,
                                    const SCOPE_FloatBuffer* floatRing, UINT position)
{
    BOOL ok = TRUE;
    ForTargets(index, [&](CTracePane& pane) {
        // Each pane reads the ring of its own data kind, so a mixed list needs both rings.
        const BOOL done = pane.IsFloat() ? pane.AutoscaleFloat(sequences, floatRing, position)
                                         : pane.AutoscaleShort(sequences, shortRing, position);
        ok &= done;
        return TRUE;
    });
    return ok;
}

BOOL CTracePaneList::SetYRangePanes(int index, float top, float bottom)
{
    BOOL ok = TRUE;
    ForTargets(index, [&](CTracePane& pane) {
        if (pane.SetYRange(top, bottom))
            return TRUE;
        ok = FALSE;
        m_error = pane.GetError();
        // Ends the walk at the first refusal; panes already visited keep the new range.
        return FALSE;
    });
    return ok;
}

void CTracePaneList::SetXRange(float xMin, float xMax, UINT autozeroCount)
{
    // Hidden panes are included, so they have the current range when they are shown again.
    for (const auto& pane : m_panes)
        pane->SetXRange(xMin, xMax, autozeroCount);
}

// The pointer is also kept here for SetTraces to pass to new panes. Mappers are not rebuilt until
// the next SetXRange or Layout.
void CTracePaneList::SetTimebases(const SCOPE_Timebase* timebases, int count)
{
    m_timebases = timebases;
    m_timebaseCount = count;
    for (const auto& pane : m_panes)
        pane->SetTimebases(timebases, count);
}

void CTracePaneList::SetFonts(HFONT axisFont, HFONT nameFont)
{
    m_axisFont = axisFont;
    m_nameFont = nameFont;
    for (const auto& pane : m_panes)
        pane->SetFonts(axisFont, nameFont);
}

void CTracePaneList::SetFlags(UINT flags)
{
    m_flags = flags;
    for (const auto& pane : m_panes)
        pane->SetFlags(flags);
}

void CTracePaneList::SetAutozero(BOOL on)
{
    m_autozero = on ? 1 : 0;
    for (const auto& pane : m_panes)
        pane->SetAutozero(on);
}

void CTracePaneList::SetColours(COLORREF active, COLORREF axis, COLORREF separators, COLORREF background)
{
    m_activeColour = active;
    m_axisColour = axis;
    m_separatorColour = separators;
    m_backgroundColour = background;
}

void CTracePaneList::SetTraceColour(COLORREF colour)
{
    for (const auto& pane : m_panes)
        pane->SetColour(colour);
}

void CTracePaneList::SetScrollWindows(HWND bar, HWND spinner)
{
    m_scrollBar = bar;
    m_spinner = spinner;
}

void CTracePaneList::UpdateScrollBar() const
{
    if (m_scrollBar) {
        if (CTracePane* pane = GetPane((UINT)m_active)) {
            pane->UpdateScrollBar(m_scrollBar);
        } else {
            SCROLLINFO info = {sizeof(info), SIF_ALL | SIF_DISABLENOSCROLL};
            // A page of 1 over the zero range leaves nothing to scroll, and SIF_DISABLENOSCROLL
            // then greys the bar instead of hiding it.
            info.nPage = 1;
            SetScrollInfo(m_scrollBar, SB_CTL, &info, TRUE);
        }
    }
    PlaceYSpinner();
}

// Centres the spinner vertically on the active pane, right of the name strip, and hides it where
// it doesn't fit. For a pane from 100 to 200 and a spinner 20 high, y is 140; a strip of 26 and a
// width of 16 need the pane's left edge beyond 43.
void CTracePaneList::PlaceYSpinner() const
{
    if (!m_spinner)
        return;
    const CTracePane* pane = GetPane((UINT)m_active);
    BOOL show = FALSE;
    if (pane && !(m_flags & SCOPE_FLAG_HIDE_Y_SPINNER)) {
        RECT size;
        GetWindowRect(m_spinner, &size);
        const int w = size.right - size.left;
        const int h = size.bottom - size.top;
        const RECT& r = pane->GetRect();
        const int strip = pane->GetNameStripWidth();
        const int y = (r.top + r.bottom) / 2 - h / 2;
        show = r.top < y && strip + w + 1 < r.left;
        // Moved before it is shown, so that it doesn't flash at its old place.
        if (show)
            SetWindowPos(m_spinner, NULL, strip, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(m_spinner, show ? SW_SHOWNA : SW_HIDE);
}

// The control's ID selects the action on the active pane. OnScroll moves the bar's thumb itself,
// but a zoom changes the page size too and so needs a full UpdateScrollBar.
BOOL CTracePaneList::OnPaneScroll(HWND control, UINT code, int position)
{
    CTracePane* pane = GetPane((UINT)m_active);
    if (!pane)
        return FALSE;
    switch (GetDlgCtrlID(control)) {
    case 1:
        return pane->OnScroll(code, position, m_scrollBar);
    case 3: {
        const BOOL ok = pane->Zoom(code ? ZOOM_OUT : ZOOM_IN);
        UpdateScrollBar();
        return ok ? TRUE : Fail(pane->GetError());
    }
    case 4:
        return TRUE;
    }
    return FALSE;
}

// Returns -1 outside the panes, 0 on a separator, 2 in the name strip's columns and 1 elsewhere.
// The index is written only if the result isn't -1.
int CTracePaneList::HitTestPaneArea(int x, int y, int* index) const
{
    if (m_visibleCount == 0)
        return -1;
    const CTracePane& first = *m_panes[0];
    const int result = (x >= 0 && x < first.GetNameStripWidth()) ? 2 : 1;
    const RECT& last = m_panes[m_visibleCount - 1]->GetRect();
    if (y < first.GetRect().top || y > last.bottom)
        return -1;
    if (m_flags & SCOPE_FLAG_OVERLAP) {
        if (y > first.GetRect().bottom)
            return -1;
        *index = m_active;
        return result;
    }
    for (UINT i = 0; i < m_visibleCount; ++i) {
        const RECT& r = m_panes[i]->GetRect();
        // The grip is wider than the separator: with a bottom at 100 and the next top at 101, rows
        // 98 to 101 count. It is tested before the pane itself, which would otherwise claim rows
        // 98 and 99.
        if (i + 1 < m_visibleCount && y >= r.bottom - 2 && y <= m_panes[i + 1]->GetRect().top) {
            *index = (int)i;
            return 0;
        }
        if (r.bottom > y) {
            *index = (int)i;
            return result;
        }
    }
    *index = (int)m_visibleCount - 1;
    // Reached for the last pane's bottom row, which the strict comparison in the loop leaves out.
    return result;
}

void CTracePaneList::InvalidateChanged(HWND window) const
{
    for (const auto& pane : m_panes)
        pane->InvalidateIfChanged(window);
}

// The list gives its panes the same flags and name font, so the first one's width serves for the
// whole column.
int CTracePaneList::GetNameStripWidth() const
{
    return m_panes.empty() ? 0 : m_panes[0]->GetNameStripWidth();
}
