// The Show/Hide page of the properties sheet.
#include "dialogs/ShowHidePage.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/ScopeDialogIds.h"
#include "NumberFormat.h"
#include "window/ScopeLibrary.h"

namespace {

// Lets the user move traces between a hidden and a shown list and reorder the shown ones. Each
// line's item data is an index into the shared traces, so that vector must keep its order while
// the page is in use. Moving between lists changes only the lines until OnApply turns them into
// trace flags, whereas reordering swaps positions in the working copies at once.
const int HELP_SHOW_HIDE = 13;
const int LINE_TEXT_SIZE = 68;
const int UNIT_LABEL_SIZE = 35;
const int HIDDEN_FLAGS = SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN;

}  // namespace

CShowHidePage::CShowHidePage(CScopeSheetData& data)
    : CScopePropertyPage(data, IDD_PAGE_SHOW_HIDE, IDS_TAB_SHOW_HIDE, HELP_SHOW_HIDE)
{
    AddControl(IDC_SH_HIDDEN, &m_hidden);
    AddControl(IDC_SH_SHOWN, &m_shown);
    AddControl(IDC_SH_MOVE, &m_move);
    AddControl(IDC_SH_UP, &m_up);
    AddControl(IDC_SH_DOWN, &m_down);
}

CShowHidePage::~CShowHidePage()
{
    // These two icons are loaded without LR_SHARED and belong to the page. The up and down icons
    // are shared and must not be destroyed.
    for (HICON icon : m_icons)
        if (icon)
            DestroyIcon(icon);
}

BOOL CShowHidePage::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = CScopePropertyPage::OnInitDialog(dialog, wParam, lParam);
    m_icons[0] = (HICON)LoadImageA(ScopeModule(), MAKEINTRESOURCEA(IDI_MOVE_TO_HIDDEN), IMAGE_ICON, 16, 16, 0);
    m_icons[1] = (HICON)LoadImageA(ScopeModule(), MAKEINTRESOURCEA(IDI_MOVE_TO_SHOWN), IMAGE_ICON, 16, 16, 0);
    m_up.SetIcon((HICON)LoadImageA(ScopeModule(), MAKEINTRESOURCEA(IDI_MOVE_UP), IMAGE_ICON, 16, 16, LR_SHARED));
    m_down.SetIcon((HICON)LoadImageA(ScopeModule(), MAKEINTRESOURCEA(IDI_MOVE_DOWN), IMAGE_ICON, 16, 16, LR_SHARED));
    const int active = m_data.currentTrace;
    for (size_t i = 0; i < m_data.traces.size(); ++i) {
        const SCOPE_Trace& t = m_data.traces[i];
        if (!IsListedTrace(t))
            continue;
        const bool hidden = (t.flags & SCOPE_TRACE_NOT_SHOWN) != 0;
        const int line = InsertTrace(hidden ? m_hidden : m_shown, (int)i);
        if (!hidden && (int)i == active)
            m_shown.SetSel(TRUE, line);
    }
    // Kept for OnApply, which bases a newly shown trace's height on the count before any moves.
    m_shownAtStart = (int)m_shown.GetCount();
    PostFocusRequest(&m_shown);
    OnUpdateControls();
    return result;
}

int CShowHidePage::InsertTrace(TDM_ListBox& list, int trace)
{
    const SCOPE_Trace& t = m_data.traces[(size_t)trace];
    char text[LINE_TEXT_SIZE] = "";
    lstrcpynA(text, t.name, sizeof text);
    if (t.units[0]) {
        char label[UNIT_LABEL_SIZE] = "";
        TSU_FormatUnitLabel(label, t.units, sizeof label);
        const int used = lstrlenA(text);
        // _snprintf adds no terminator when it truncates; the zeroed last byte, left out of the
        // size, ends the text.
        _snprintf(text + used, sizeof text - used - 1, " %s", label);
    }
    int line = 0;
    const int count = (int)list.GetCount();
    while (line < count && m_data.traces[(size_t)list.GetItemData(line)].position <= t.position)
        ++line;
    line = (int)list.InsertString(line, text);
    list.SetItemData(line, trace);
    return line;
}

// Returns line numbers, not trace indexes; callers translate them through the item data. An error
// count of -1 gives an empty vector.
std::vector<int> CShowHidePage::SelectedTraces(TDM_ListBox& list)
{
    std::vector<int> lines((size_t)std::max((int)list.GetSelCount(), 0));
    if (!lines.empty())
        list.GetSelItems((int)lines.size(), lines.data());
    return lines;
}

void CShowHidePage::MoveSelection(TDM_ListBox& from, TDM_ListBox& to)
{
    const std::vector<int> lines = SelectedTraces(from);
    if (lines.empty())
        return;
    // Trace indexes are collected first because deleting lines discards their item data.
    std::vector<int> traces;
    for (int line : lines)
        traces.push_back((int)from.GetItemData(line));
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        from.DeleteString(*it);
    to.SetSel(FALSE, -1);
    for (int trace : traces)
        to.SetSel(TRUE, InsertTrace(to, trace));
    to.SetFocus();
    SetModified(TRUE);
}

void CShowHidePage::MoveShown(int step)
{
    const std::vector<int> lines = SelectedTraces(m_shown);
    const int count = (int)m_shown.GetCount();
    if (lines.size() != 1 || lines[0] + step < 0 || lines[0] + step >= count)
        return;
    const int line = lines[0];
    const int other = line + step;
    SCOPE_Trace& a = m_data.traces[(size_t)m_shown.GetItemData(line)];
    SCOPE_Trace& b = m_data.traces[(size_t)m_shown.GetItemData(other)];
    // The neighbouring line need not hold the next position: with a hidden trace between them,
    // positions 1 and 3 simply change places.
    std::swap(a.position, b.position);
    // The line moves: taken out and put back at the neighbour's place.
    char text[LINE_TEXT_SIZE] = "";
    m_shown.GetText(line, text);
    const LPARAM trace = m_shown.GetItemData(line);
    m_shown.DeleteString(line);
    m_shown.InsertString(other, text);
    m_shown.SetItemData(other, trace);
    m_shown.SetSel(TRUE, other);
    SetModified(TRUE);
}

BOOL CShowHidePage::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = CScopePropertyPage::OnControlEvent(source, itemId, event, data);
    TDM_ListBox* list = source == &m_hidden ? &m_hidden : source == &m_shown ? &m_shown : nullptr;
    TDM_ListBox* other = list == &m_hidden ? &m_shown : &m_hidden;
    if (list && event == TDM_EV_SETFOCUS)
        other->SetSel(FALSE, -1);
    else if (list && event == TDM_EV_LIST_DBLCLK)
        MoveSelection(*list, *other);
    else if (source == &m_move && event == TDM_EV_BUTTON_CLICKED)
        m_hidden.GetSelCount() > 0 ? MoveSelection(m_hidden, m_shown) : MoveSelection(m_shown, m_hidden);
    else if (source == &m_up && event == TDM_EV_BUTTON_CLICKED)
        MoveShown(-1);
    else if (source == &m_down && event == TDM_EV_BUTTON_CLICKED)
        MoveShown(1);
    else
        return result;
    OnUpdateControls();
    return result;
}

void CShowHidePage::Enable(int id, BOOL on)
{
    EnableWindow(GetDlgItem(GetWindow(), id), on);
}

void CShowHidePage::OnUpdateControls()
{
    if (!GetWindow())
        return;
    const int hiddenSelected = (int)m_hidden.GetSelCount();
    const int shownSelected = (int)m_shown.GetSelCount();
    m_move.SetIcon(m_icons[hiddenSelected > 0 ? 1 : 0]);
    Enable(IDC_SH_MOVE, hiddenSelected > 0 || shownSelected > 0);
    const BOOL single = shownSelected == 1 && m_shown.GetCount() > 1;
    Enable(IDC_SH_UP, single);
    Enable(IDC_SH_DOWN, single);
}

void CShowHidePage::OnApply()
{
    for (int line = 0; line < (int)m_hidden.GetCount(); ++line) {
        SCOPE_Trace& t = m_data.traces[(size_t)m_hidden.GetItemData(line)];
        // Traces that already carry flags keep them; only newly hidden ones get both bits.
        if (t.flags == 0)
            t.flags = HIDDEN_FLAGS;
    }
    // With four traces shown at the start, a newly shown one gets a share of 0.25; with none, it
    // gets 1. Traces whose flags are already 0 keep their own share.
    const float share = m_shownAtStart > 0 ? 1.0f / (float)m_shownAtStart : 1.0f;
    for (int line = 0; line < (int)m_shown.GetCount(); ++line) {
        SCOPE_Trace& t = m_data.traces[(size_t)m_shown.GetItemData(line)];
        if (t.flags != 0) {
            t.heightShare = share;
            t.flags = 0;
        }
    }
}
