#pragma once
// Number fields with a spinner: the spinner's positions 0..count map onto the number range
// (number = origin + position x spin step), the spinner, the Up and Down keys (Shift for large
// steps) and scroll bars step the number on the grid of multiples of the step, and spinner and
// text follow each other.
#include "NumberField.h"
#include "SpinControl.h"

template <class Field, class T>
class TDM_SpinField : public Field {
public:
    // The field listens to the spin control (not owned) from now on.
    void AttachSpinner(TDM_SpinControl* spinner);
    // Places a spinner window beside the field; call once the windows exist.
    void BindSpinnerEvents();
    TDM_SpinControl* GetSpinner() const { return m_spinner; }

    // The range, and the spinner's steps over it; an empty range disables field and spinner.
    void SetRange(T min, T max, T step);
    void SetValue(T value);
    T GetValue() { return Field::GetValue(); }

    // Enabled exactly when the range gives a spin step.
    void UpdateControl() override;
    void Enable(BOOL on) override;
    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;

protected:
    // The spinner position of the current number.
    int Position();
    void StepBy(int steps);
    // An integer field's number, brought within 32 bits and then into the range.
    void SetWholeNumber(INT64 value);
    void Step(int steps, void (TDM_SpinControl::*showArrow)(BOOL));
    void SyncSpinnerFromText();
    void SyncValueFromSpinner(TDM_Control* source);
    bool IsSpinnerStep(TDM_Control* source, int event) const;

    TDM_SpinControl* m_spinner = nullptr;
    BOOL m_syncing = FALSE;   // the number is being taken from the spinner
    T m_spinStep = 1;
    T m_origin = 0;
};

class TDM_FloatSpinField : public TDM_SpinField<TDM_FloatField, float> {};
class TDM_IntSpinField : public TDM_SpinField<TDM_IntField, INT32> {};
