// Float and integer spin fields.
#include "SpinField.h"

#include "StepArithmetic.h"
#include "StrUtil.h"

#include <math.h>
#include <stdlib.h>

#include <stdint.h>

#include <algorithm>
#include <type_traits>

namespace {

// A float number whose position lies more than this fraction above a whole position shows on
// the next one.
const double kPositionFraction = 0.1;
// A float step grows at most this many decades to reach the digits shown.
const int kMostStepGrowth = 6;

// step x 10^growth, taken from the step's decimal digits: 0.01 grows to 0.1 itself, not to a
// neighbour of it that lies off the grid of tenths.
float GrownStep(float step, int growth)
{
    char text[32];
    TSU_StrPrintf(text, sizeof text, "%.6e", step);
    return (float)(strtod(text, nullptr) * pow(10.0, growth));
}

}  // namespace

template <class Field, class T>
void TDM_SpinField<Field, T>::AttachSpinner(TDM_SpinControl* spinner)
{
    m_spinner = spinner;
    if (spinner == nullptr)
        return;
    if (m_spinStep != 0)
        spinner->SetPos(Position());
    spinner->SetListener(this);
    // The float field moves the spinner itself, so that a step keeps the typed precision.
    if (std::is_same<T, float>::value)
        spinner->SetFieldDriven(TRUE);
}

template <class Field, class T>
void TDM_SpinField<Field, T>::BindSpinnerEvents()
{
    if (m_spinner != nullptr)
        m_spinner->SetBuddy(this);
}

template <class Field, class T>
int TDM_SpinField<Field, T>::Position()
{
    if (m_spinStep == 0)
        return 0;
    if constexpr (std::is_same<T, float>::value) {
        double p = ((double)Field::GetValue() - m_origin) / m_spinStep;
        double whole = trunc(p);
        return (int)whole + (p - whole > kPositionFraction ? 1 : 0);
    }
    return (int)(((INT64)this->m_value.Parse() - m_origin) / m_spinStep);
}

template <class Field, class T>
void TDM_SpinField<Field, T>::SetRange(T min, T max, T step)
{
    Field::SetRange(min, max);
    if (m_spinner != nullptr && max > min) {
        // An integer field given no step steps by 1 over the whole range.
        if (std::is_integral<T>::value && step == 0)
            step = 1;
        int count = 1;
        double spinStep = step, origin = min;
        TDM_ComputeSpinSteps(min, max, step, &count, &spinStep, &origin);
        m_spinStep = (T)spinStep;
        m_origin = (T)origin;
        if (std::is_integral<T>::value && m_spinStep <= 0)
            m_spinStep = 1;
        m_spinner->SetRange(0, count);
        if (m_spinStep != 0)
            m_spinner->SetPos(Position());
    } else if (m_spinner != nullptr) {
        m_spinStep = 0;
        m_origin = 0;
        m_spinner->SetRange(0, 0);
    }
    UpdateControl();
}

template <class Field, class T>
void TDM_SpinField<Field, T>::SetValue(T value)
{
    Field::SetValue(value);
    if (m_spinner != nullptr && m_spinStep != 0)
        m_spinner->SetPos(Position());
}

template <class Field, class T>
void TDM_SpinField<Field, T>::UpdateControl()
{
    Field::UpdateControl();
    if (this->GetWindow() != NULL)
        this->Subclass();
    Enable(m_spinStep != 0);
}

template <class Field, class T>
void TDM_SpinField<Field, T>::Enable(BOOL on)
{
    if (this->GetWindow() != NULL)
        EnableWindow(this->GetWindow(), on);
    if (m_spinner != nullptr)
        m_spinner->Enable(on);
}

template <class Field, class T>
void TDM_SpinField<Field, T>::StepBy(int steps)
{
    this->UpdateValue();
    if constexpr (std::is_same<T, float>::value) {
        // A step finer than the digits shown would be lost in the text: it grows tenfold
        // until the shown number moves, or the step reaches the range's end.
        const float start = this->m_value.GetValue();
        float min = 0, max = 0;
        this->m_value.GetRange(&min, &max);
        for (int growth = 0; growth <= kMostStepGrowth; ++growth) {
            const float d = GrownStep(steps * m_spinStep, growth);
            float r = TDM_StepValue(start, d);
            TDM_RoundToStepFloat(&r, fabsf(d));
            this->m_value.SetValue(r);
            if (this->m_value.GetValue() != start || r <= min || r >= max)
                break;
        }
    } else {
        // Whole numbers in 64 bits: single precision would lose digits above 2^24, and the
        // step past a limit near the int32 maximum would wrap.
        SetWholeNumber(TDM_StepValueInt(this->m_value.Parse(), (INT64)steps * m_spinStep));
    }
    this->m_value.Clamp();
    UpdateControl();
    if (m_spinStep != 0)
        m_spinner->SetPos(Position());
}

template <class Field, class T>
void TDM_SpinField<Field, T>::SetWholeNumber(INT64 value)
{
    this->m_value.SetValue((INT32)std::clamp<INT64>(value, INT32_MIN, INT32_MAX));
    this->m_value.Clamp();
}

template <class Field, class T>
void TDM_SpinField<Field, T>::Step(int steps, void (TDM_SpinControl::*showArrow)(BOOL))
{
    if (m_spinner == nullptr)
        return;
    StepBy(steps);
    (m_spinner->*showArrow)(FALSE);
    OnControlEvent(m_spinner, m_spinner->GetID(), TDM_EV_SPIN_STEPPED, 0);
}

template <class Field, class T>
void TDM_SpinField<Field, T>::SyncSpinnerFromText()
{
    if (m_syncing)
        return;
    this->UpdateValue();
    if (m_spinner != nullptr && m_spinStep != 0)
        m_spinner->SetPos(Position());
}

template <class Field, class T>
void TDM_SpinField<Field, T>::SyncValueFromSpinner(TDM_Control* source)
{
    if (source != m_spinner || m_spinner == nullptr)
        return;
    int pos = m_spinner->GetPos();
    // An integer keeps the number its step produced unless the spinner was moved elsewhere:
    // re-deriving it from the position would round 100 of 0..100 step 3 down to 99.
    if (std::is_integral<T>::value && pos == Position())
        return;
    m_syncing = TRUE;
    if constexpr (std::is_same<T, float>::value) {
        this->m_value.SetValue((T)(m_origin + pos * m_spinStep));
        this->m_value.Clamp();
    } else {
        SetWholeNumber(m_origin + (INT64)pos * m_spinStep);
    }
    UpdateControl();
    m_syncing = FALSE;
}

template <class Field, class T>
bool TDM_SpinField<Field, T>::IsSpinnerStep(TDM_Control* source, int event) const
{
    return source == m_spinner && m_spinner != nullptr &&
           (event == TDM_EV_SPIN_STEPPED ||
            (event >= TDM_EV_SCROLL_LINEUP && event <= TDM_EV_SCROLL_PAGEDOWN));
}

template <class Field, class T>
BOOL TDM_SpinField<Field, T>::OnControlEvent(TDM_Control* source, int id, int event, LPARAM data)
{
    bool spinnerStep = IsSpinnerStep(source, event);
    if (spinnerStep && GetFocus() != this->GetWindow())
        this->SetFocus();
    switch (event) {
    case TDM_EV_EDIT_CHANGE: SyncSpinnerFromText(); break;
    case TDM_EV_EDIT_ARROW_RELEASED:
        if (m_spinner != nullptr)
            m_spinner->Release();
        break;
    case TDM_EV_EDIT_UP:
    case TDM_EV_SCROLL_LINEDOWN:
        if (m_spinner != nullptr)
            Step(m_spinner->GetSmallUp(), &TDM_SpinControl::LineUp);
        break;
    case TDM_EV_EDIT_DOWN:
    case TDM_EV_SCROLL_LINEUP:
        if (m_spinner != nullptr)
            Step(m_spinner->GetSmallDown(), &TDM_SpinControl::LineDown);
        break;
    case TDM_EV_EDIT_SHIFT_UP:
    case TDM_EV_SCROLL_PAGEDOWN:
        if (m_spinner != nullptr)
            Step(m_spinner->GetLargeUp(), &TDM_SpinControl::PageUp);
        break;
    case TDM_EV_EDIT_SHIFT_DOWN:
    case TDM_EV_SCROLL_PAGEUP:
        if (m_spinner != nullptr)
            Step(m_spinner->GetLargeDown(), &TDM_SpinControl::PageDown);
        break;
    case TDM_EV_SCROLL_THUMBPOSITION:
        if (std::is_same<T, float>::value && m_spinner != nullptr) {
            m_spinner->SetPos((int)data);
            SyncValueFromSpinner(source);
        }
        break;
    case TDM_EV_SPIN_STEPPED:
        if (std::is_integral<T>::value)
            SyncValueFromSpinner(source);
        break;
    }
    // The float field selects its text before the event goes on, the integer field after.
    bool selectFirst = std::is_same<T, float>::value;
    if (spinnerStep && selectFirst)
        this->SelectAllText();
    BOOL result = Field::OnControlEvent(source, id, event, data);
    if (spinnerStep && !selectFirst)
        this->SelectAllText();
    return result;
}

template class TDM_SpinField<TDM_FloatField, float>;
template class TDM_SpinField<TDM_IntField, INT32>;
