/*
 * Shows one reading of the amplifier's meter record as a right-aligned number: blue normally, red
 * on overload, grey when disabled. Init sets the fonts and a first format; Update then takes the
 * value on each poll, fits the format to the meter's signal, passes label and unit to the side
 * windows and redraws only on a change. Render draws for both Update and the paint message and
 * records what it drew, which Update compares with next time.
 */
#include "controls/MeterWnd.h"

#include <string.h>

#include "controller/QM417Controller.h"
#include "controls/BufferedPaint.h"

namespace {

enum SignalKind
{
    SIGNAL_OTHER,
    SIGNAL_CURRENT,
    SIGNAL_VOLTAGE,
    SIGNAL_RESISTANCE
};

// Sorts signal numbers by the quantity they are shown as. A number outside these lists, such as 0
// or the 25 that MeterSignal can return, is SIGNAL_OTHER and gets no label, unit or prefix of its
// own.
SignalKind KindOf(UINT signal)
{
    switch (signal) {
    case 2:
    case 12:
    case 13:
        return SIGNAL_CURRENT;
    case 3:
    case 7:
    case 14:
    case 15:
        return SIGNAL_VOLTAGE;
    case 8:
    case 9:
    case 18:
    case 19:
        return SIGNAL_RESISTANCE;
    default:
        return SIGNAL_OTHER;
    }
}

}  // namespace

// Only meters 0 and 2 react to bTotalResistance. Meter 2 in TEVC, for example, gives 18 with it
// on, which KindOf counts as a resistance, and 15 with it off, a voltage. A mode above
// TSC_MODE_TEVC or a meter outside 0 to 3 gives 0.
UINT MeterSignal(int nMeter, UINT uMode, BOOL bTotalResistance)
{
    if (uMode > TSC_MODE_TEVC)
        return 0;
    bool hvic = uMode == TSC_MODE_HVIC;
    bool tevc = uMode == TSC_MODE_TEVC;
    bool on = bTotalResistance != FALSE;
    switch (nMeter) {
    case 0:
        return on ? (CQM417Controller::IsVoltageClampMode(uMode) ? 8 : 9) : 3;
    case 1:
        // HVIC and TEVC belong to channel 2, so channel 1's second meter never sees them.
        return hvic || tevc ? 25 : 2;
    case 2:
        if (!on)
            return hvic || tevc ? 15 : 14;
        return tevc ? 18 : 19;
    case 3:
        return hvic || tevc ? 13 : 12;
    default:
        return 0;
    }
}

CMeterWnd::CMeterWnd(CQM417Controller* pController, int nMeter)
    : m_pController(pController), m_nMeter(nMeter), m_nChannel(nMeter < 2 ? 0 : 1)
{
}

// Either side window may be null. SetFormat makes the fonts once here; Update later assigns
// m_format directly, so polling creates no fonts.
void CMeterWnd::Init(CMeterUnitsWnd* pLabel, CMeterUnitsWnd* pUnits)
{
    m_pLabel = pLabel;
    m_pUnits = pUnits;
    NumberFormat format;
    memset(&format, 0, sizeof format);
    format.lfNumber = NumberFont("Arial", 120, 600);
    format.lfUnits = NumberFont("Arial", 120, 600);
    format.nSigDigits = 5;
    format.bFixedDecimals = TRUE;
    format.bZeroPad = TRUE;
    format.bKeepZeros = TRUE;
    format.bFixedPrefix = TRUE;
    format.fixedPrefix = SI_NONE;
    SetFormat(format);
    Update();
}

void CMeterWnd::Update()
{
    BOOL present = FALSE;
    if (!m_pController->IsHeadstagePresent(&present, m_nChannel, FALSE) || !present)
        return;  // the meter keeps its value and format
    TSC_MeterData data;
    m_pController->GetMeterData(&data);
    double value = data.dValue[m_nMeter];
    m_bOverload = data.bOverload[m_nMeter];

    NumberFormat format;
    GetFormat(&format);
    UINT mode = 0;
    UINT signal = 0;
    BOOL ok = m_pController->GetMode(m_nChannel, &mode);
    // The read stands before "&& ok" so that it runs even after a failed GetMode. Failures are
    // gathered and shown once at the end, after the meter has been updated.
    ok = m_pController->GetMeterSignal(m_nMeter, &signal, m_nChannel, mode) && ok;
    const char* label = nullptr;
    ok = FormatForSignal(&format, &label, signal, value) && ok;
    if (label != nullptr && m_pLabel)
        m_pLabel->SetLabel(label);
    format.nWidth = 0;
    format.bFixedDecimals = FALSE;
    format.bZeroPad = FALSE;
    format.bKeepZeros = TRUE;
    // Polled every 600 ms: the windows are drawn again only when what they show changed.
    m_format = format;
    // MeterText reads m_format, m_dValue and m_bOverload, so all three have to be new before it is
    // called.
    m_dValue = value;
    SIPrefix prefix;
    const CString text = MeterText(&prefix);
    if (m_pUnits)
        m_pUnits->SetUnits(prefix, m_format.nUnits, m_bOverload);
    if (m_hWnd != NULL && (text != m_drawnText || TextColour() != m_drawnColour)) {
        // Drawn at once rather than invalidated: a paint message costs the poll more window
        // system round trips (message, update and visible regions, caret) than the drawing. A
        // hidden meter is painted when it is shown.
        if (IsWindowVisible()) {
            CClientDC dc(this);
            Render(dc.m_hDC);
        } else {
            Invalidate(FALSE);
        }
    }
    if (!ok)
        m_pController->ShowError();
}

BOOL CMeterWnd::FormatForSignal(NumberFormat* pFormat, const char** ppszLabel, UINT uSignal,
                                double dValue)
{
    NumberFormat& format = *pFormat;
    switch (KindOf(uSignal)) {
    case SIGNAL_CURRENT: {
        *ppszLabel = "I";
        format.nUnits = UNITS_AMPERE;
        format.bFixedPrefix = TRUE;
        int digits = format.nSigDigits;
        int decimals = (int)format.uMaxDecimals;
        BOOL ok = m_pController->GetCurrentDisplayFormat(&digits, &decimals, &format.fixedPrefix, m_nChannel);
        format.nSigDigits = digits;
        format.uMaxDecimals = (UINT)decimals;
        return ok;
    }
    case SIGNAL_VOLTAGE:
        *ppszLabel = "V";
        format.nSigDigits = 5;
        format.uMaxDecimals = 1;
        format.nUnits = UNITS_VOLT;
        format.bFixedPrefix = TRUE;
        format.fixedPrefix = SI_MILLI;
        return TRUE;
    case SIGNAL_RESISTANCE:
        *ppszLabel = "R";
        format.nSigDigits = 4;
        // Mega is the smallest prefix allowed, so a multiplier above 1e6 means giga or more: 2.5
        // gigohms get up to three decimals, 10 megohms one.
        format.uMaxDecimals = ChooseSIPrefix(dValue, SI_MEGA).dMultiplier > 1e6 ? 3 : 1;
        format.nUnits = UNITS_OHM;
        format.bFixedPrefix = FALSE;
        format.fixedPrefix = SI_MEGA;
        return TRUE;
    case SIGNAL_OTHER:
        break;
    }
    return TRUE;
}

BOOL CMeterWnd::IsTotalResistance()
{
    UINT mode = 0;
    UINT signal = 0;
    if (!m_pController->GetMode(m_nChannel, &mode) ||
        !m_pController->GetMeterSignal(m_nMeter, &signal, m_nChannel, mode)) {
        m_pController->ShowError();
        return FALSE;
    }
    return KindOf(signal) == SIGNAL_RESISTANCE;
}

void CMeterWnd::SetTotalResistance(BOOL bOn)
{
    BOOL present = FALSE;
    if (!m_pController->IsHeadstagePresent(&present, m_nChannel, FALSE) || !present)
        return;
    UINT mode = 0;
    BOOL ok = m_pController->GetMode(m_nChannel, &mode);
    // The signal to set depends on the mode, so nothing is written when GetMode fails.
    ok = ok && m_pController->SetMeterSignal(m_nMeter, MeterSignal(m_nMeter, mode, bOn), m_nChannel, mode);
    // Channel 1's second meter shows channel 2's signals while channel 2 uses it.
    ShowWithWindows(m_pController->IsChannelStandalone(m_nMeter));
    if (!ok)
        m_pController->ShowError();
}

void CMeterWnd::ShowWithWindows(BOOL bShow)
{
    int command = bShow ? SW_SHOW : SW_HIDE;
    ShowWindow(command);
    if (m_pLabel)
        m_pLabel->ShowWindow(command);
    if (m_pUnits)
        m_pUnits->ShowWindow(command);
}

CString CMeterWnd::MeterText(SIPrefix* pPrefix)
{
    CString text;
    // On overload the prefix is the format's fixed one, not one chosen from the value, so the unit
    // beside "OVLD" does not jump about with the reading.
    if (m_bOverload) {
        *pPrefix = m_format.fixedPrefix;
        return "OVLD";
    }
    *pPrefix = ChoosePrefix();
    FormatWithPrefix(text, *pPrefix);
    return text;
}

// Disabled wins over overload: a disabled meter is grey even while its text is "OVLD".
COLORREF CMeterWnd::TextColour()
{
    return !IsWindowEnabled() ? GetSysColor(COLOR_GRAYTEXT) : m_bOverload ? RGB(255, 0, 0) : RGB(0, 0, 255);
}

// Unlike the base class, leaves the unit out of the text and hands it to the unit window, with the
// same prefix the number was divided by, so that the two agree.
void CMeterWnd::FormatNumber(CString& text)
{
    SIPrefix prefix;
    text = MeterText(&prefix);
    if (m_pUnits)
        m_pUnits->SetUnits(prefix, m_format.nUnits, m_bOverload);
}

void CMeterWnd::Draw()
{
    // CPaintDC clears the update region; with a plain client context here Windows would keep
    // sending the paint message.
    CPaintDC paint(this);
    Render(paint.m_hDC);
}

void CMeterWnd::Render(HDC target)
{
    CRect client;
    GetClientRect(&client);
    CDC dc(m_buffer.Prepare(target, client.Width(), client.Height()));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(&client, face);
    dc.SetBkColor(face);
    const COLORREF colour = TextColour();
    dc.SetTextColor(colour);
    m_buffer.KeepFont(m_numberFont);
    CString text;
    FormatNumber(text);
    // Single line, or DT_BOTTOM would be ignored.
    dc.DrawText(text, text.GetLength(), &client, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    BitBlt(target, 0, 0, client.Width(), client.Height(), dc.m_hDC, 0, 0, SRCCOPY);
    // Kept for the comparison in Update; without these two every poll would draw.
    m_drawnText = text;
    m_drawnColour = colour;
    ++m_nPaints;
}
