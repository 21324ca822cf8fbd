// Float and integer fields.
#include "NumberField.h"

#include "ApplyRequest.h"
#include "DialogMessages.h"
#include "FieldValidation.h"
#include "NumberFormat.h"

namespace {

// The window text read into the value.
const int kMostFieldText = 63;

}  // namespace

template <class Value, class T>
TDM_NumberField<Value, T>::TDM_NumberField()
{
    // The value starts as 0 with a matching text, so a window bound later has something to show.
    m_value.SetValue(0);
}

template <class Value, class T>
void TDM_NumberField<Value, T>::ShowValue()
{
    if (m_value.GetText() != nullptr)
        SetText(m_value.GetText());
}

template <class Value, class T>
void TDM_NumberField<Value, T>::SetValue(T value)
{
    m_value.SetValue(value);
    // The integer value's SetValue does not apply the range: with 1 to 10, a 50 is stored first
    // and becomes 10 here, before it is shown.
    m_value.Clamp();
    ShowValue();
}

template <class Value, class T>
T TDM_NumberField<Value, T>::GetValue()
{
    UpdateValue();
    return Number();
}

template <class Value, class T>
void TDM_NumberField<Value, T>::UpdateControl()
{
    TDM_Edit::UpdateControl();
    if (!m_lengthLimited && GetWindow() != NULL) {
        LimitText(TextLimit());
        m_lengthLimited = TRUE;
    }
    ShowValue();
}

template <class Value, class T>
void TDM_NumberField<Value, T>::UpdateValue()
{
    if (GetWindow() == NULL)
        return;
    char text[kMostFieldText + 1];
    GetWindowTextA(GetWindow(), text, sizeof text);
    // An emptied float field is read as "0"; the integer field gives nullptr here and so keeps its
    // previous number and text.
    const char* taken = text[0] != '\0' ? text : EmptyText();
    if (taken != nullptr)
        m_value.SetText(taken);
}

template <class Value, class T>
void TDM_NumberField<Value, T>::SaveBaseline()
{
    // Taken from the stored value, not from the window, so typing counts only once UpdateValue has
    // read it.
    m_baseline = Number();
}

template <class Value, class T>
BOOL TDM_NumberField<Value, T>::IsChanged()
{
    return GetTrackChanges() && Number() != m_baseline;
}

template <class Value, class T>
BOOL TDM_NumberField<Value, T>::Validate(BOOL quiet, TDM_Control**)
{
    UpdateValue();
    return TDM_ValidateField(this, m_value, quiet);
}

template <class Value, class T>
BOOL TDM_NumberField<Value, T>::OnControlEvent(TDM_Control* source, int id, int event,
                                               LPARAM data)
{
    if (source == this && event == TDM_EV_EDIT_CHANGE)
        TDM_RequestApply(this, WM_TDM_APPLYLATER, event);
    if (source == this && event == TDM_EV_KILLFOCUS) {
        // Show what was understood: normalised, rounded, or the previous number.
        UpdateValue();
        ShowUnderstood();
    }
    return TDM_Edit::OnControlEvent(source, id, event, data);
}

template <class Value, class T>
BOOL TDM_NumberField<Value, T>::IsCharAllowed(HWND, UINT c)
{
    if (TDM_IsCharInSet((char)c, TypingSet()))
        return TRUE;
    MessageBeep(MB_OK);
    return FALSE;
}

// The template bodies are in this file, so the derived fields link against these two
// instantiations.
template class TDM_NumberField<TDM_FloatValue, float>;
template class TDM_NumberField<TDM_IntValue, INT32>;

void TDM_FloatField::ShowUnderstood()
{
    // For a text that is no number, Parse returns the previous one, and printing that replaces the
    // typing. After 2.5, a typed "+-" brings 2.5 back.
    if (TSU_ParseNumberText(m_value.GetText(), nullptr) != TSU_NUMBER_OK)
        m_value.SetValue(m_value.Parse());
    ShowValue();
}

// ---- float format ----------------------------------------------------------------------------

void TDM_FloatField::SetFormat(int decimals)
{
    // Typing still in the window is read before the format changes; otherwise UpdateControl would
    // write the old number over it.
    UpdateValue();
    if (decimals == -1)
        m_value.SetFormat(TSU_FORMAT_SIGNIFICANT, 0);
    else
        m_value.SetFormat(0, decimals);
    // The stored text is still in the old format; setting the number to itself prints it again in
    // the new one.
    m_value.SetValue(m_value.GetValue());
    UpdateControl();
}

void TDM_FloatField::SetDigits(int digits)
{
    m_value.SetDigits(digits);
    m_value.SetValue(m_value.GetValue());
    UpdateControl();
}
