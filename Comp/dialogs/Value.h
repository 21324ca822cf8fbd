#pragma once
// Value objects: what a data-entry field shows, kept apart from any window. A number value holds
// its text, the parsed number, an optional range, allowed list and rounding step and, for
// floating-point numbers, a display format; it parses, re-formats, clamps and rounds, and
// validates itself into a ready-made "Validation Error" message. A text value checks character
// classes and path forms instead.
#include <windows.h>

// Codes written by Validate for the check that failed.
enum {
    TDM_CHECK_NO_TEXT = -1,     // the value has no text buffer (an allocation failed)
    TDM_CHECK_RANGE = 1,
    TDM_CHECK_LIST = 2,
    TDM_CHECK_REQUIRED = 3,
    TDM_CHECK_CHARACTERS = 4,
    TDM_CHECK_PRINTABLE = 5,
    TDM_CHECK_NUMBER = 6,
    TDM_CHECK_LETTERS = 7,
    TDM_CHECK_FILE_NAME = 8,
    TDM_CHECK_FILE_PATH = 9,
    TDM_CHECK_DIRECTORY = 10,
};

// A plain text without checks, and the root of the value classes.
class TDM_Value {
public:
    TDM_Value();
    virtual ~TDM_Value();
    TDM_Value(const TDM_Value&) = delete;
    TDM_Value& operator=(const TDM_Value&) = delete;

    // Takes the text as the new content (numbers parse and re-format it); a NULL text changes
    // nothing. FALSE when no buffer could be had: the value then has no text.
    virtual BOOL SetText(const char* text);
    // TRUE when every check that is switched on passes. On a failure the check's code is written
    // to code and its message to message (messageSize characters at most, always terminated),
    // naming the field when name is given; each output may be NULL.
    virtual BOOL Validate(const char* name, char* message, int messageSize, int* code);

    // The text, or NULL after a failed allocation; owned by the value.
    const char* GetText() const { return m_text; }
    // An empty buffer that holds at least length characters.
    BOOL ReserveText(int length);

protected:
    // The first steps of every check. Returns false with the check's result in *result when the
    // check ends here (validation off: TRUE; no text: code -1, FALSE); otherwise clears the
    // message and returns true.
    bool BeginCheck(char* message, int messageSize, int* code, BOOL* result) const;

    char* m_text = nullptr;
    BOOL m_validationOn = FALSE;   // every check setter switches it on; nothing switches it off
    int m_capacity = 0;            // characters the buffer holds, terminator not counted
};

// The flags shared by the number values.
class TDM_NumericValue : public TDM_Value {
protected:
    BOOL m_rangeOn = FALSE;
    BOOL m_listOn = FALSE;
    BOOL m_roundingOn = FALSE;
};

// Range, allowed list and rounding step of a number of type T (INT32, float or double).
template <class T>
class TDM_NumberValue : public TDM_NumericValue {
public:
    ~TDM_NumberValue() override;

    // Stores the range, switches range checking on and clamps the value into it.
    void SetRange(T min, T max);
    void GetRange(T* min, T* max) const;
    // A copy of count values; an empty list (count 0, or a failed copy) accepts no value.
    void SetAllowedValues(const T* values, int count);
    // Every parse rounds to a multiple of the step from now on.
    void SetRoundingStep(T step);

    virtual BOOL SetValue(T value) = 0;
    // Reads the text into the number and returns it.
    virtual T Parse() = 0;
    // Brings the stored number into the range (min first, so min > max gives max).
    void Clamp();
    // The range check, then the list check.
    BOOL Validate(const char* name, char* message, int messageSize, int* code) override;

protected:
    struct MessageIds {
        int range, rangeUnnamed, list, listUnnamed;
    };
    virtual const MessageIds& Ids() const = 0;
    virtual BOOL IsInShownRange() const = 0;
    virtual void FormatRangeMessage(const char* name, char* message, int messageSize) const = 0;

    T m_min = 0;
    T m_max = 0;
    T* m_allowed = nullptr;
    INT32 m_allowedCount = 0;
    T m_roundingStep = 1;
    T m_value = 0;

private:
    // Whether the number passes the range or list check (TRUE when that check is off).
    bool Passes(int check) const;
};

class TDM_IntValue : public TDM_NumberValue<INT32> {
public:
    // The number printed with %d; it is not clamped.
    BOOL SetValue(INT32 value) override;
    // The text's leading whole number (0 when empty), rounded to the step; the text is not
    // rewritten. A number beyond 32 bits gives the nearest limit and fails the range check.
    INT32 Parse() override;
    // A text whose number fits is shown as that number; any other stays as typed.
    BOOL SetText(const char* text) override;

protected:
    const MessageIds& Ids() const override;
    BOOL IsInShownRange() const override;
    void FormatRangeMessage(const char* name, char* message, int messageSize) const override;

private:
    bool m_fits = true;   // the text's number fits in 32 bits
};

// A float or double number shown by significant digits (mode 1) or fixed decimals (mode 0).
template <class T>
class TDM_RealValue : public TDM_NumberValue<T> {
public:
    TDM_RealValue();

    // Only store the format: the text follows at the next SetValue.
    void SetFormat(int mode, int decimals);
    void SetDigits(int digits);
    // Clamped into the range when one is set, then shown in the format.
    BOOL SetValue(T value) override;
    // Rewrites a number text in the format and takes its number; a text that is no number
    // keeps the previous number. An empty text is 0.
    T Parse() override;
    BOOL SetText(const char* text) override;
    // Parse, clamp, parse.
    T GetValue();

protected:
    const typename TDM_NumberValue<T>::MessageIds& Ids() const override;
    // The bounds are compared as shown, so a number that shows like a bound is in range.
    BOOL IsInShownRange() const override;
    void FormatRangeMessage(const char* name, char* message, int messageSize) const override;

    int m_mode = 1;
    int m_decimals = 0;
    int m_digits;

private:
    T ShownBound(T bound) const;
    void Format(T value);
};

class TDM_FloatValue : public TDM_RealValue<float> {};
class TDM_DoubleValue : public TDM_RealValue<double> {};

// A text checked for being filled in, its characters and its path form. The checks run in that
// order and stop at the first that fails.
class TDM_TextValue : public TDM_Value {
public:
    TDM_TextValue() = default;
    explicit TDM_TextValue(const char* text);
    ~TDM_TextValue() override;

    void SetRequired();
    // FALSE, and no character check, when the set cannot be copied.
    BOOL SetAllowedCharacters(const char* characters);
    void SetPrintable();
    void SetNumber();
    void SetLetters();
    // One path form at a time: each switches the other two off.
    void SetFileName();
    void SetFilePath();
    void SetDirectory();

    BOOL Validate(const char* name, char* message, int messageSize, int* code) override;
    // Whether a typed character passes the character checks that are on.
    BOOL IsCharAcceptable(char c) const;

private:
    enum PathForm { kNoPath, kFileName, kFilePath, kDirectory };
    void SetPathForm(PathForm form);
    // The check of a code (TDM_CHECK_REQUIRED to TDM_CHECK_DIRECTORY): whether it is switched
    // on, and whether the text passes it.
    bool IsOn(int check) const;
    bool Passes(int check, const char* text) const;

    BOOL m_required = FALSE;
    BOOL m_allowedOn = FALSE;
    char* m_allowedChars = nullptr;
    BOOL m_printable = FALSE;
    BOOL m_number = FALSE;
    BOOL m_letters = FALSE;
    PathForm m_pathForm = kNoPath;
};
