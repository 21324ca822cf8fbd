#pragma once
// Edit fields bound to a number: the field filters the keys typed into it, shows the number in
// its normalised form when it loses the focus, asks the dialog to apply a change shortly after
// each edit, and validates itself with the library's message box.
#include "Edit.h"
#include "FieldValidation.h"
#include "Value.h"

// The part shared by the float and the integer field; Value is the value class, T its number.
template <class Value, class T>
class TDM_NumberField : public TDM_Edit {
public:
    TDM_NumberField();

    // Stores the range and clamps the value; the window is not updated.
    void SetRange(T min, T max) { m_value.SetRange(min, max); }
    void SetRoundingStep(T step) { m_value.SetRoundingStep(step); }
    // Clamped into the range, and shown.
    void SetValue(T value);
    // Reads the window first.
    T GetValue();

    void UpdateControl() override;
    void UpdateValue() override;
    void SaveBaseline() override;
    BOOL IsChanged() override;
    BOOL Validate(BOOL quiet, TDM_Control** failing) override;
    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;
    BOOL IsCharAllowed(HWND window, UINT c) override;

protected:
    // The number as GetValue, IsChanged and SaveBaseline read it.
    virtual T Number() = 0;
    // What an emptied window means: the text to take, or NULL to keep the previous number.
    virtual const char* EmptyText() const = 0;
    virtual const char* TypingSet() const = 0;
    virtual int TextLimit() const = 0;
    // Shows the value's text in the window.
    void ShowValue();
    // Shows what the field understood of the typed text.
    virtual void ShowUnderstood() { ShowValue(); }

    Value m_value;
    T m_baseline = 0;
    BOOL m_lengthLimited = FALSE;   // the edit's text limit has been applied once
};

class TDM_FloatField : public TDM_NumberField<TDM_FloatValue, float> {
public:
    // -1: 6 significant digits; else that many decimals. The window is read first.
    void SetFormat(int decimals);
    void SetDigits(int digits);

protected:
    float Number() override { return m_value.GetValue(); }   // parse, clamp, parse
    const char* EmptyText() const override { return "0"; }
    const char* TypingSet() const override { return "0123456789+-Ee. "; }
    int TextLimit() const override { return 13; }
    // A text that is no number shows the previous number again.
    void ShowUnderstood() override;
};

class TDM_IntField : public TDM_NumberField<TDM_IntValue, INT32> {
protected:
    INT32 Number() override { return m_value.Parse(); }   // no clamp
    const char* EmptyText() const override { return nullptr; }
    const char* TypingSet() const override { return "0123456789+- "; }
    int TextLimit() const override { return 11; }
};
