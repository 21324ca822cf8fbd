// The X Axis page of the properties sheet.
#include "dialogs/XAxisPage.h"

#include <cfloat>

#include "dialogs/ScopeDialogIds.h"
#include "drawing/WholeCount.h"
#include "MessageBox.h"
#include "window/ScopeLibrary.h"

namespace {

const int HELP_XAXIS = 11;
const int SHOWN_DIGITS = 6;
const int COUNT_DIGITS = 15;

}  // namespace

CXAxisPage::CXAxisPage(CScopeSheetData& data, BOOL sweep)
    : CScopePropertyPage(data, sweep ? IDD_PAGE_XAXIS_SWEEP : IDD_PAGE_XAXIS_CONTINUOUS, IDS_TAB_XAXIS, HELP_XAXIS),
      m_sweep(sweep)
{
    const struct {
        int id;
        TDM_Control* control;
    } controls[] = {{IDC_X_LEFT_LABEL, &m_leftLabel}, {IDC_X_RIGHT_LABEL, &m_rightLabel},
                    {IDC_X_SPAN_LABEL, &m_spanLabel},  {IDC_X_FIRST_SAMPLE, &m_firstText},
                    {IDC_X_LAST_SAMPLE, &m_lastText},  {IDC_X_SPAN_TEXT, &m_spanText},
                    {IDC_X_SWEEP_TEXT, &m_sweepText},  {IDC_X_LEFT, &m_left},
                    {IDC_X_RIGHT, &m_right}};
    for (const auto& c : controls)
        AddControl(c.id, c.control);
}

// Converts for display. With units "s", a position at 2500 ms gives 2.5; units other than "s" and
// "ms" leave the number as a sequence. The library call takes a float, so very large counts lose
// their lowest digits.
double CXAxisPage::ToUnits(double sequences) const
{
    if (lstrcmpA(m_units, "s") == 0)
        return SCOPE_SequencesToMS(Scope(), (float)sequences) / 1000.0;
    if (lstrcmpA(m_units, "ms") == 0)
        return SCOPE_SequencesToMS(Scope(), (float)sequences);
    return sequences;
}

// The inverse of ToUnits: 2.5 in "s" is passed on as 2500 ms.
double CXAxisPage::ToSequences(double value) const
{
    if (lstrcmpA(m_units, "s") == 0)
        return SCOPE_MStoSequences(Scope(), (float)(value * 1000.0));
    if (lstrcmpA(m_units, "ms") == 0)
        return SCOPE_MStoSequences(Scope(), (float)value);
    return value;
}

BOOL CXAxisPage::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    // The units must be read before anything else here, since ToUnits chooses its conversion by
    // them.
    SCOPE_GetXAxisUnits(Scope(), m_units, sizeof m_units);
    for (TDM_FormattedStatic* label : {&m_leftLabel, &m_rightLabel, &m_spanLabel})
        label->SetArg(0, m_units);
    float xMin = 0.0f, xMax = 0.0f;
    SCOPE_GetDisplayLimits(Scope(), &xMin, &xMax);
    // The continuous variant has no natural upper limit, so its fields accept up to the largest
    // float; the sweep variant replaces this with the sweep's length.
    float top = FLT_MAX;
    if (m_sweep) {
        const UINT sweep = SCOPE_GetSequencesPerSweep(Scope());
        top = (float)ToUnits(sweep);
        m_sweepText.SetArgDouble(0, top, -1, SHOWN_DIGITS);
        m_sweepText.SetArg(1, m_units);
        m_sweepText.SetArgDouble(2, sweep, -1, COUNT_DIGITS);
    }
    for (TDM_FloatField* field : {&m_left, &m_right})
        field->SetRange(0.0f, top);
    m_left.SetValue((float)ToUnits(xMin));
    m_right.SetValue((float)ToUnits(xMax));
    // The base class runs last, when the fields already have their ranges and values.
    return CScopePropertyPage::OnInitDialog(dialog, wParam, lParam);
}

BOOL CXAxisPage::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = CScopePropertyPage::OnControlEvent(source, itemId, event, data);
    // Typing in either limit refreshes all derived texts, after the base class has handled the
    // event.
    if ((source == &m_left || source == &m_right) && event == TDM_EV_EDIT_CHANGE)
        OnUpdateControls();
    return result;
}

// Rounding outwards keeps everything the user typed inside the limits: 10.4 to 20.2 sequences
// becomes 10 to 21. The texts and OnApply both go through here, so the page shows the very limits
// it sets.
void CXAxisPage::GetSequenceLimits(double* first, double* last)
{
    *first = WholeCount(ToSequences(m_left.GetValue()), WholeRounding::Floor);
    *last = WholeCount(ToSequences(m_right.GetValue()), WholeRounding::Ceiling);
}

void CXAxisPage::OnUpdateControls()
{
    double first = 0.0, last = 0.0;
    GetSequenceLimits(&first, &last);
    m_spanText.SetArgDouble(0, last - first, -1, COUNT_DIGITS);
    // This span comes from the fields as typed, the one before it from the rounded limits: 10.4 to
    // 20.2 shows 11 sequences but a span of 9.8.
    m_spanText.SetArgDouble(1, (double)m_right.GetValue() - m_left.GetValue(), -1, SHOWN_DIGITS);
    m_spanText.SetArg(2, m_units);
    m_firstText.SetArgDouble(0, first, -1, COUNT_DIGITS);
    m_lastText.SetArgDouble(0, last, -1, COUNT_DIGITS);
}

BOOL CXAxisPage::Validate(BOOL quiet, TDM_Control** failing)
{
    if (!CScopePropertyPage::Validate(quiet, failing))
        return FALSE;
    // The comparison is strict, so equal limits, an empty span, are refused too.
    if (m_left.GetValue() < m_right.GetValue())
        return TRUE;
    // A quiet check leaves out only the message; the result and the failing control are the same.
    if (!quiet) {
        char text[128] = "";
        LoadStringA(ScopeModule(), IDS_X_ORDER, text, sizeof text);
        TDM_ShowMessageBox(GetWindow(), (HINSTANCE)NULL, text, MB_ICONERROR);
    }
    if (failing)
        *failing = &m_right;
    return FALSE;
}

void CXAxisPage::OnApply()
{
    double first = 0.0, last = 0.0;
    GetSequenceLimits(&first, &last);
    SCOPE_SetDisplayLimits(Scope(), (float)first, (float)last, NULL);
}
