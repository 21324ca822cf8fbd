// The Signals page of the properties sheet.
#include "dialogs/SignalsPage.h"

#include <cmath>
#include <cstdio>

#include "dialogs/ScopeDialogIds.h"
#include "MessageBox.h"
#include "NumberFormat.h"
#include "window/ScopeLibrary.h"

namespace {

// Edits one trace at a time through a single set of controls. LoadTrace fills the controls from
// the current trace and StoreTrace copies them back, on each edit, before another trace is chosen
// and on apply. m_loading keeps the event handler out while the controls are only partly filled.
// Validate limits the distance between top and bottom, and OnApply can spread the line style to
// all traces.
const int HELP_SIGNALS = 12;
const int MAX_LINE_WIDTH = 5;
// A span may exceed the full-scale span by this factor (rounding of the limits shown).
const float SPAN_TOLERANCE = 1.0001f;
const int UNIT_LABEL_SIZE = 35;

// The absolute value allows a full scale whose maximum lies below its minimum.
double FullScaleSpan(const SCOPE_Trace& trace)
{
    return std::fabs((double)trace.fullScaleMax - trace.fullScaleMin);
}

}  // namespace

CSignalsPage::CSignalsPage(CScopeSheetData& data) : CScopePropertyPage(data, IDD_PAGE_SIGNALS, IDS_TAB_SIGNALS, HELP_SIGNALS)
{
    const struct {
        int id;
        TDM_Control* control;
    } controls[] = {{IDC_SIG_TRACE, &m_trace},         {IDC_SIG_HIDDEN, &m_hidden},
                    {IDC_SIG_DOTS, &m_dots},           {IDC_SIG_WIDTH, &m_width},
                    {IDC_SIG_WIDTH_SPINNER, &m_widthSpinner}, {IDC_SIG_COLOR, &m_color},
                    {IDC_SIG_APPLY_ALL, &m_applyToAll}, {IDC_SIG_TOP_LABEL, &m_topLabel},
                    {IDC_SIG_BOTTOM_LABEL, &m_bottomLabel}, {IDC_SIG_SPAN, &m_span},
                    {IDC_SIG_TOP, &m_top},             {IDC_SIG_BOTTOM, &m_bottom},
                    {IDC_TRACE_PREVIEW, &m_preview}};
    for (const auto& c : controls)
        AddControl(c.id, c.control);
    m_width.AttachSpinner(&m_widthSpinner);
    m_widthSpinner.SetTrackChanges(FALSE);
    m_applyToAll.SetCheck((data.flags & SCOPE_FLAG_APPLY_TO_ALL) ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CSignalsPage::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = CScopePropertyPage::OnInitDialog(dialog, wParam, lParam);
    m_width.BindSpinnerEvents();
    // The colour lines exist before a trace's colour is looked up among them.
    m_color.UpdateControl();
    for (size_t i = 0; i < m_data.traces.size(); ++i) {
        if (!IsListedTrace(m_data.traces[i]))
            continue;
        const int line = (int)m_trace.AddString(m_data.traces[i].name);
        m_trace.SetItemData(line, (LPARAM)i);
    }
    // The current trace may be one that is not listed. The first listed trace then takes its
    // place, also in the shared data, so it becomes the one made active on OK.
    if (m_trace.SelectItemData(0, m_data.currentTrace) < 0 && m_trace.GetCount() > 0) {
        m_trace.SetCurSel(0);
        m_data.currentTrace = (int)m_trace.GetItemData(0);
    }
    LoadTrace();
    return result;
}

void CSignalsPage::LoadTrace()
{
    // An event handled during loading would call StoreTrace and overwrite the trace with values
    // left from the previous one.
    m_loading = TRUE;
    const SCOPE_Trace t = Current();
    m_dots.SetCheck(t.drawDots ? BST_CHECKED : BST_UNCHECKED);
    m_width.SetRange(1, MAX_LINE_WIDTH, 1);
    // A stored width of 0 is shown as 1, the lowest value in the range, and is saved as 1 by the
    // next StoreTrace.
    m_width.SetValue(t.lineWidth == 0 ? 1 : (INT32)t.lineWidth);
    m_color.SelectColor(t.color);
    // The fields accept twice the full-scale span around its centre: for -10 to 10, the range is
    // -20 to 20. This lets the view be shifted, while Validate still limits its width.
    const double centre = ((double)t.fullScaleMax + t.fullScaleMin) / 2.0;
    const double span = FullScaleSpan(t);
    for (TDM_FloatField* field : {&m_top, &m_bottom})
        field->SetRange((float)(centre - span), (float)(centre + span));
    m_top.SetValue(t.yMax);
    m_bottom.SetValue(t.yMin);
    char label[UNIT_LABEL_SIZE] = "";
    TSU_FormatUnitLabel(label, t.units, sizeof label);
    m_topLabel.SetArg(0, label);
    m_bottomLabel.SetArg(0, label);
    m_hidden.Show((t.flags & SCOPE_TRACE_NOT_SHOWN) ? SW_SHOW : SW_HIDE);
    m_data.preview = t;
    m_loading = FALSE;
    OnUpdateControls();
}

void CSignalsPage::StoreTrace()
{
    SCOPE_Trace& t = Current();
    t.drawDots = m_dots.GetCheck() == BST_CHECKED;
    t.lineWidth = (UINT)m_width.GetValue();
    t.yMax = m_top.GetValue();
    t.yMin = m_bottom.GetValue();
    t.color = m_color.GetSelectedColor();
    m_data.preview = t;
}

BOOL CSignalsPage::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = CScopePropertyPage::OnControlEvent(source, itemId, event, data);
    if (m_loading)
        return result;
    if (source == &m_trace && event == TDM_EV_COMBO_SELCHANGE) {
        // Saved before currentTrace changes, or the old trace's values would go to the newly
        // chosen one.
        StoreTrace();
        SetModified(TRUE);
        const int line = m_trace.GetCurSel();
        if (line >= 0) {
            m_data.currentTrace = (int)m_trace.GetItemData(line);
            LoadTrace();
        }
    } else if (event == TDM_EV_COMBO_SELCHANGE || event == TDM_EV_BUTTON_CLICKED || event == TDM_EV_EDIT_CHANGE) {
        StoreTrace();
        OnUpdateControls();
    }
    return result;
}

void CSignalsPage::OnUpdateControls()
{
    StylePreview(m_preview);
    // Uses the field values, so the span shown follows typing.
    m_span.SetArgDouble(0, std::fabs((double)m_top.GetValue() - m_bottom.GetValue()), -1, 6);
    m_span.SetArg(1, Current().units);
}

// For a full scale of -10 to 10, limits of 20 and 0 pass, but 20 and -20 give 40 against about
// 20.002 and fail. The message appears only when quiet is FALSE, and failing may be null.
BOOL CSignalsPage::Validate(BOOL quiet, TDM_Control** failing)
{
    if (!CScopePropertyPage::Validate(quiet, failing))
        return FALSE;
    const SCOPE_Trace& t = Current();
    const double fullScale = FullScaleSpan(t);
    // In floats, as the limits are held: 1.0001 times the span is accepted exactly.
    if (std::fabs(m_top.GetValue() - m_bottom.GetValue()) <= (float)fullScale * SPAN_TOLERANCE)
        return TRUE;
    if (!quiet) {
        char format[128] = "";
        char text[256] = "";
        LoadStringA(ScopeModule(), IDS_Y_SPAN_TOO_WIDE, format, sizeof format);
        _snprintf(text, sizeof text - 1, format, fullScale, t.units);
        TDM_ShowMessageBox(GetWindow(), (HINSTANCE)NULL, text, MB_ICONERROR);
    }
    if (failing)
        *failing = &m_top;
    return FALSE;
}

void CSignalsPage::OnApply()
{
    StoreTrace();
    if (m_applyToAll.GetCheck() == BST_CHECKED) {
        m_data.flags |= SCOPE_FLAG_APPLY_TO_ALL;
        // Copied by value because the loop also writes to the current trace. Dots, width and
        // colour go to every trace, including unlisted ones; the limits stay individual.
        const SCOPE_Trace current = Current();
        for (SCOPE_Trace& t : m_data.traces) {
            t.drawDots = current.drawDots;
            t.lineWidth = current.lineWidth;
            t.color = current.color;
        }
    } else {
        m_data.flags &= ~SCOPE_FLAG_APPLY_TO_ALL;
    }
}
