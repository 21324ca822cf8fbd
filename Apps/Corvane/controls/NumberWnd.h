#pragma once
// Number displays: a value drawn with a number format (significant digits, SI prefix, unit) on
// the button face. CRfWnd shows a headstage resistance as "Ro: ...", CMOhmsWnd is a megohm unit
// label; the meters are in MeterWnd.h.
#include <windows.h>

#include "controller/ValueText.h"
#include "Framework.h"

#pragma pack(push, 4)

// Copied by value into every number window.
struct NumberFormat
{
    LOGFONTA lfNumber;  // lfHeight in tenths of a point
    LOGFONTA lfUnits;   // the unit symbol's font ("Symbol": "W" shows as the ohm sign)
    int nSigDigits;     // the FormatNumber arguments
    UINT uMaxDecimals;
    int nWidth;
    BOOL bFixedDecimals;
    BOOL bZeroPad;
    BOOL bKeepZeros;
    int nUnits;         // GliderUnits
    BOOL bFixedPrefix;  // TRUE: always fixedPrefix; FALSE: by magnitude, fixedPrefix the floor
    SIPrefix fixedPrefix;
};

#pragma pack(pop)

static_assert(sizeof(NumberFormat) == 164, "NumberFormat layout");

// A font description for a number format: face, tenths of a point, weight, character set 1.
LOGFONTA NumberFont(const char* face, int tenthsOfPoint, int weight);

class CNumberWnd : public CWnd
{
public:
    static const char* const kClassName;  // "NumberCtrl"

    CNumberWnd();

    // Copies the format and makes its two fonts.
    void SetFormat(const NumberFormat& format);
    // Copies the format (the fonts stay) and redraws.
    void SetFormatAndRedraw(const NumberFormat& format);
    void GetFormat(NumberFormat* pFormat) const;
    void SetValue(double dValue);
    double GetValue() const { return m_dValue; }

    virtual void FormatNumber(CString& text);
    virtual void Draw();

protected:
    // The value's text with the format's prefix and unit (the ohm sign is drawn, not written).
    void FormatWithPrefix(CString& text, const SIPrefix& prefix);
    SIPrefix ChoosePrefix() const;
    // Draws the text at the left or right of the client area, with the ohm sign after it when
    // the unit is ohm; returns the width drawn.
    int DrawNumberText(CDC& dc, const CRect& client, const CString& text, bool rightAligned);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    NumberFormat m_format;
    double m_dValue = 0.0;
    CFont m_numberFont;
    CFont m_unitFont;
};

// A headstage resistance, "Ro: 10 MΩ", against the right edge.
class CRfWnd : public CNumberWnd
{
public:
    void Draw() override;
};

// The letter M with the ohm sign, whatever the value: a unit label.
class CMOhmsWnd : public CNumberWnd
{
public:
    void FormatNumber(CString& text) override;
};
