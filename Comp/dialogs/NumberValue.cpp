// Integer, float and double values: parsing, formatting, clamping, rounding and validation.
#include "Value.h"

#include "NumberFormat.h"
#include "StepArithmetic.h"
#include "StrUtil.h"
#include "ValidationText.h"
#include "ValueTests.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include <initializer_list>
#include <limits>
#include <new>
#include <type_traits>

namespace {

// Number texts are formatted and normalised within this many characters.
const int kNumberTextSize = 64;

// The overloads from here on let the templates below call one name and have the number's type pick
// the library function.
int ToText(float value, char* text, int mode, int decimals, int digits)
{
    return TSU_FloatToText(value, text, kNumberTextSize, mode, decimals, digits, NULL);
}
int ToText(double value, char* text, int mode, int decimals, int digits)
{
    return TSU_DoubleToText(value, text, kNumberTextSize, mode, decimals, digits, NULL);
}
int Normalize(char* text, float* value, int mode, int decimals, int digits)
{
    return TSU_NormalizeFloatText(text, kNumberTextSize, value, mode, decimals, digits, NULL);
}
int Normalize(char* text, double* value, int mode, int decimals, int digits)
{
    return TSU_NormalizeDoubleText(text, kNumberTextSize, value, mode, decimals, digits, NULL);
}
BOOL RoundToStep(float* value, float step) { return TDM_RoundToStepFloat(value, step); }
BOOL IsInList(INT32 value, const INT32* values, int count)
{
    return TDM_IsInListInt(value, values, count);
}
BOOL IsInList(float value, const float* values, int count)
{
    return TDM_IsInListFloat(value, values, count);
}
BOOL IsInList(double value, const double* values, int count)
{
    return TDM_IsInListDouble(value, values, count);
}
BOOL RoundToStep(double* value, double step) { return TDM_RoundToStepDouble(value, step); }

}  // namespace

// ---- range, list and rounding ----------------------------------------------------------------

template <class T>
TDM_NumberValue<T>::~TDM_NumberValue()
{
    delete[] m_allowed;
}

template <class T>
void TDM_NumberValue<T>::SetRange(T min, T max)
{
    m_min = min;
    m_max = max;
    m_rangeOn = TRUE;
    m_validationOn = TRUE;
    // Clamp does nothing while m_rangeOn is off, so the bounds and the flag have to be set first.
    // A number already stored is moved into the new range at once.
    Clamp();
}

template <class T>
void TDM_NumberValue<T>::GetRange(T* min, T* max) const
{
    if (min != nullptr)
        *min = m_min;
    if (max != nullptr)
        *max = m_max;
}

template <class T>
void TDM_NumberValue<T>::SetAllowedValues(const T* values, int count)
{
    // The object owns its copy of the list. The count stays 0 until the copy is complete, so it
    // never claims more elements than exist, even when the allocation fails. The list check is
    // switched on in either case.
    delete[] m_allowed;
    m_allowed = nullptr;
    m_allowedCount = 0;
    if (values != nullptr && count > 0) {
        m_allowed = new (std::nothrow) T[count];
        if (m_allowed != nullptr) {
            for (int i = 0; i < count; ++i)
                m_allowed[i] = values[i];
            m_allowedCount = count;
        }
    }
    m_listOn = TRUE;
    m_validationOn = TRUE;
}

template <class T>
void TDM_NumberValue<T>::SetRoundingStep(T step)
{
    // Only stored here: the current number is rounded the next time Parse runs.
    m_roundingStep = step;
    m_roundingOn = TRUE;
}

template <class T>
void TDM_NumberValue<T>::Clamp()
{
    if (!m_rangeOn)
        return;
    // Works on the number last parsed, so a caller with newer text must call Parse first. The
    // upper bound is tested last and wins if the bounds are crossed: with min 10 and max 5, a 7
    // becomes 10 and then 5.
    T value = m_value;
    if (value < m_min)
        value = m_min;
    if (value > m_max)
        value = m_max;
    // SetValue renews the text along with the number. It is skipped when nothing moved, which
    // leaves the text untouched.
    if (value != m_value)
        SetValue(value);
}

template <class T>
BOOL TDM_NumberValue<T>::Validate(const char* name, char* message, int messageSize, int* code)
{
    // The range is tested before the list, and the first failure ends the loop, so a number that
    // breaks both rules is reported as out of range.
    for (int check : {TDM_CHECK_RANGE, TDM_CHECK_LIST}) {
        BOOL result;
        // BeginCheck can settle the outcome by itself; its result is then returned without testing
        // the number.
        if (!BeginCheck(message, messageSize, code, &result))
            return result;
        Parse();
        if (Passes(check))
            continue;
        if (check == TDM_CHECK_RANGE)
            FormatRangeMessage(name, message, messageSize);
        else if (name != nullptr)
            TDM_FormatValidationMessage(message, messageSize, Ids().list, name);
        else
            TDM_FormatValidationMessage(message, messageSize, Ids().listUnnamed);
        if (code != nullptr)
            *code = check;
        return FALSE;
    }
    return TRUE;
}

template <class T>
bool TDM_NumberValue<T>::Passes(int check) const
{
    // A check that is switched off counts as passed.
    if (check == TDM_CHECK_RANGE)
        return !m_rangeOn || IsInShownRange();
    return !m_listOn || IsInList(m_value, m_allowed, m_allowedCount);
}

template class TDM_NumberValue<INT32>;
template class TDM_NumberValue<float>;
template class TDM_NumberValue<double>;

// ---- integers --------------------------------------------------------------------------------

BOOL TDM_IntValue::SetValue(INT32 value)
{
    if (!ReserveText(kNumberTextSize))
        return FALSE;
    // Parse reads m_text, so the number has to be printed before it can be rounded and stored.
    TSU_StrPrintf(m_text, kNumberTextSize, "%d", value);
    Parse();
    // Printed again so that a rounding step shows in the text.
    TSU_StrPrintf(m_text, kNumberTextSize, "%d", m_value);
    return TRUE;
}

INT32 TDM_IntValue::Parse()
{
    // Set again on each call, so a number that did not fit earlier leaves no trace. An empty text
    // counts as a fitting 0.
    m_fits = true;
    if (TDM_IsEmptyText(m_text)) {
        m_value = 0;
        return 0;
    }
    // The grammar of atol (blanks, a sign, digits), read wide enough to see a number that does
    // not fit; strtoll itself stops at its own limits.
    errno = 0;
    const long long number = strtoll(m_text, nullptr, 10);
    // "3000000000" is read whole, limited to 2147483647, and found to differ from what was read,
    // so m_fits becomes false while m_value holds the limit.
    const long long fitted = number < INT32_MIN ? INT32_MIN : number > INT32_MAX ? INT32_MAX : number;
    m_fits = errno != ERANGE && fitted == number;
    m_value = (INT32)fitted;
    // A number that did not fit is not rounded; m_value stays at the INT32 limit.
    if (m_roundingOn && m_fits)
        TDM_RoundToStepInt(&m_value, m_roundingStep);
    return m_value;
}

BOOL TDM_IntValue::SetText(const char* text)
{
    BOOL stored = TDM_Value::SetText(text);
    Parse();
    // The typed text is kept when its number does not fit. Printing m_value would turn
    // "3000000000" into "2147483647", which fits, and a later Validate could no longer tell that
    // the entry was too large.
    if (!m_fits)
        return stored;
    return SetValue(m_value) && stored;
}

const TDM_IntValue::MessageIds& TDM_IntValue::Ids() const
{
    static const MessageIds ids = {TDM_MSG_INT_RANGE, TDM_MSG_INT_RANGE_UNNAMED, TDM_MSG_INT_LIST,
                                   TDM_MSG_INT_LIST_UNNAMED};
    return ids;
}

BOOL TDM_IntValue::IsInShownRange() const
{
    // m_fits is needed besides the comparison: with a maximum of 2147483647, the limited value of
    // "3000000000" would otherwise pass.
    return m_fits && TDM_IsInRangeInt(m_value, m_min, m_max);
}

void TDM_IntValue::FormatRangeMessage(const char* name, char* message, int messageSize) const
{
    if (name != nullptr)
        TDM_FormatValidationMessage(message, messageSize, Ids().range, name, m_min, m_max);
    else
        TDM_FormatValidationMessage(message, messageSize, Ids().rangeUnnamed, m_min, m_max);
}

// ---- floats and doubles ----------------------------------------------------------------------

template <class T>
TDM_RealValue<T>::TDM_RealValue()
    : m_digits(std::is_same<T, float>::value ? 6 : 15)
{
}

template <class T>
void TDM_RealValue<T>::SetFormat(int mode, int decimals)
{
    // Only stored; the text takes the new format when it is next printed or normalised.
    m_mode = mode;
    m_decimals = decimals;
}

template <class T>
void TDM_RealValue<T>::SetDigits(int digits)
{
    m_digits = digits;
}

template <class T>
void TDM_RealValue<T>::Format(T value)
{
    ToText(value, this->m_text, m_mode, m_decimals, m_digits);
}

template <class T>
BOOL TDM_RealValue<T>::SetValue(T value)
{
    // Limited before printing, so the text is made from a number within the range. Clamp can
    // therefore call this method without a second correction.
    if (this->m_rangeOn) {
        if (value < this->m_min)
            value = this->m_min;
        if (value > this->m_max)
            value = this->m_max;
    }
    if (!this->ReserveText(kNumberTextSize))
        return FALSE;
    Format(value);
    // Reading the text back makes m_value the number that is shown: digits dropped by the format
    // are dropped from the value too.
    Parse();
    return TRUE;
}

template <class T>
T TDM_RealValue<T>::Parse()
{
    // An empty text means 0, unlike a text that is no number, which leaves m_value as it was.
    if (TDM_IsEmptyText(this->m_text)) {
        this->m_value = 0;
        return 0;
    }
    // A text that is no number stays as typed, with the previous number.
    Normalize(this->m_text, &this->m_value, m_mode, m_decimals, m_digits);
    // Rounding changes only the number, so it is printed and read once more to bring text and
    // value together again.
    if (this->m_roundingOn) {
        RoundToStep(&this->m_value, this->m_roundingStep);
        Format(this->m_value);
        Normalize(this->m_text, &this->m_value, m_mode, m_decimals, m_digits);
    }
    return this->m_value;
}

template <class T>
BOOL TDM_RealValue<T>::SetText(const char* text)
{
    // The result tells whether the text was stored, not whether it is a number.
    BOOL stored = TDM_Value::SetText(text);
    Parse();
    return stored;
}

template <class T>
T TDM_RealValue<T>::GetValue()
{
    // The first Parse brings m_value up to date with the text, since Clamp compares m_value. Clamp
    // may then replace both, and the second Parse returns the outcome.
    Parse();
    this->Clamp();
    return Parse();
}

template <class T>
const typename TDM_NumberValue<T>::MessageIds& TDM_RealValue<T>::Ids() const
{
    static const typename TDM_NumberValue<T>::MessageIds floatIds = {
        TDM_MSG_FLOAT_RANGE, TDM_MSG_FLOAT_RANGE_UNNAMED, TDM_MSG_FLOAT_LIST,
        TDM_MSG_FLOAT_LIST_UNNAMED};
    static const typename TDM_NumberValue<T>::MessageIds doubleIds = {
        TDM_MSG_DOUBLE_RANGE, TDM_MSG_DOUBLE_RANGE_UNNAMED, TDM_MSG_DOUBLE_LIST,
        TDM_MSG_DOUBLE_LIST_UNNAMED};
    return std::is_same<T, float>::value ? floatIds : doubleIds;
}

template <class T>
T TDM_RealValue<T>::ShownBound(T bound) const
{
    // The type's own limits stand for "no bound" and are compared as they are.
    const T largest = std::numeric_limits<T>::max();
    if (bound == largest || bound == -largest)
        return bound;
    char text[kNumberTextSize];
    // The bound takes the same way through text as the value, so both lose the same digits. If a
    // maximum of 2.999 shows as 3.00 with two decimals, a typed 3.00 is accepted.
    ToText(bound, text, m_mode, m_decimals, m_digits);
    Normalize(text, &bound, m_mode, m_decimals, m_digits);
    return bound;
}

template <class T>
BOOL TDM_RealValue<T>::IsInShownRange() const
{
    // Both ends belong to the range. A NaN fails either comparison and so counts as outside.
    return ShownBound(this->m_min) <= this->m_value && this->m_value <= ShownBound(this->m_max);
}

template <class T>
void TDM_RealValue<T>::FormatRangeMessage(const char* name, char* message, int messageSize) const
{
    // The bounds as the field would show them.
    TDM_RealValue<T> min, max;
    // Only the format is copied into these two values, not the rounding step, so the message names
    // the bounds themselves and not their nearest steps.
    for (TDM_RealValue<T>* bound : {&min, &max}) {
        bound->SetFormat(m_mode, m_decimals);
        if (m_mode == TSU_FORMAT_SIGNIFICANT)
            bound->SetDigits(m_digits);
    }
    max.SetValue(this->m_max);
    min.SetValue(this->m_min);
    // A bound whose text could not be made appears as an empty string, not as a null pointer.
    const char* minText = min.GetText() ? min.GetText() : "";
    const char* maxText = max.GetText() ? max.GetText() : "";
    if (name != nullptr)
        TDM_FormatValidationMessage(message, messageSize, Ids().range, name, minText, maxText);
    else
        TDM_FormatValidationMessage(message, messageSize, Ids().rangeUnnamed, minText, maxText);
}

template class TDM_RealValue<float>;
template class TDM_RealValue<double>;
