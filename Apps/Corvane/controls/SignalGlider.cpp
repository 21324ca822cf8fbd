// The scaled-output signal glider: the offered signals, their names and gains, and the value
// menu grouped by separators.
#include <stdio.h>
#include <string.h>

#include "app/CorvaneApp.h"
#include "controls/ParameterGliderTables.h"
#include "controls/ParameterGliders.h"
#include "controller/QM417Controller.h"

namespace {

// Aux 2 must stay one above aux 1: SignalName gets the input number by subtraction, so 14 gives
// input 1 and 15 gives input 2.
const int kAux1Signal = 14;
const int kAux2Signal = 15;

// Offered only with the "Advanced Signals" setting.
bool IsAdvancedSignal(int signal)
{
    static const int kAdvanced[] = {0, 1, 4, 5, 6, 7, 12, 13, 16, 17};
    for (int advanced : kAdvanced)
        if (signal == advanced)
            return true;
    return false;
}

}  // namespace

CScldOutputSignalGlider::CScldOutputSignalGlider(CQM417Controller* pController, int nOutput, int nMode)
    : CQMGlider(pController, nOutput, nMode, GliderKind::ScldOutputSignal)
{
}

// A failed build does not always mean an unusable glider. When the build finds no signal, an
// earlier list stays in use; when only the controller call failed, the new list is used. Either
// way the error is reported, and only an empty m_signals sets the glider up as unusable.
BOOL CScldOutputSignalGlider::SetupRange()
{
    TSC_Range range = {};
    if (!BuildSignalList(&range))
        ReportError();
    if (m_signals.empty())
        return SetupWith(RowFormat(range), range, FALSE);
    // The range of the list in use, when this call left it as it was.
    TableRange(&range);
    return SetupWith(RowFormat(range), range, TRUE);
}

// Returns FALSE in two different cases. With no signal left after filtering, m_signals,
// m_separators and the glider's table are untouched; with a failed controller call but some
// signals left, they have all been replaced.
BOOL CScldOutputSignalGlider::BuildSignalList(TSC_Range* pRange)
{
    CCorvaneApp* app = GetCorvaneApp();
    BOOL advanced = app != NULL && app->GetAdvancedSignals();
    TSC_SignalInfo table[TSC_SIGNAL_COUNT];
    // The controller fills in a local copy, so what it changes for this channel and mode never
    // reaches the shared table.
    memcpy(table, TSC_SignalTable, sizeof table);
    BOOL ok = Controller()->GetScaledOutputSignalTable(table, m_nChannel, m_nMode);

    std::vector<TSC_SignalInfo> signals;
    for (const TSC_SignalInfo& signal : table)
        if (signal.bAvailable && (advanced || !IsAdvancedSignal(signal.nIndex)))
            signals.push_back(signal);
    if (signals.empty())
        return FALSE;

    m_signals = signals;
    m_separators.assign(signals.size(), FALSE);
    std::vector<double> numbers;
    for (size_t i = 0; i < signals.size(); ++i) {
        // Runs parallel to m_signals: TRUE means a separator belongs before that row. Groups 0, 0,
        // 1 give FALSE, FALSE, TRUE.
        m_separators[i] = i > 0 && signals[i].nGroup != signals[i - 1].nGroup;
        numbers.push_back(signals[i].nIndex);
    }
    // The table holds signal numbers, so the glider's value is a signal's nIndex while its
    // position is a row of m_signals. The early return above guarantees that front and back exist.
    SetTable(numbers);
    SetLoValue(numbers.front());
    SetHiValue(numbers.back());
    SetMaxPos((int)numbers.size() - 1);
    if (pRange != NULL)
        TableRange(pRange);
    return ok;
}

BOOL CScldOutputSignalGlider::WriteRow(double dValue)
{
    return Controller()->SetScaledOutputSignal((UINT)dValue, m_nChannel, m_nMode);
}

BOOL CScldOutputSignalGlider::ReadRow(double* pdValue)
{
    // The value is stored even when the call fails; it is then 0 unless the controller wrote
    // something.
    UINT signal = 0;
    BOOL ok = Controller()->GetScaledOutputSignal(&signal, m_nChannel, m_nMode);
    *pdValue = signal;
    return ok;
}

/* ---- Texts ------------------------------------------------------------------------------------- */

CString CScldOutputSignalGlider::SignalName(const TSC_SignalInfo& signal, BOOL* pbOk)
{
    CString name = signal.pszName;
    if (signal.nIndex != kAux1Signal && signal.nIndex != kAux2Signal)
        return name;
    // Signal 15 gives input 2 for the text and channel 1 for the headstage calls.
    int input = signal.nIndex - kAux1Signal + 1;
    UINT channel = (UINT)(input - 1);
    BOOL present = FALSE;
    // pbOk is only ever cleared, never set, so the caller has to start it at TRUE. A usable name
    // comes back even on failure.
    if (!Controller()->IsHeadstagePresent(&present, channel, TRUE)) {
        *pbOk = FALSE;
        return name;
    }
    if (!present)
        return name;
    int category = 0;
    if (!Controller()->GetHeadstageCategory(&category, channel, TRUE))
        *pbOk = FALSE;
    char text[64];
    snprintf(text, sizeof text, category == 1 ? "Auxiliary %d Current" : "Auxiliary %d Potential", input);
    return text;
}

void CScldOutputSignalGlider::AppendGain(int nPos, CString& text, BOOL* pbOk)
{
    CQM417Controller& controller = *Controller();
    // Formatting a text can change m_nMode: the mode found here is kept, and later reads and
    // writes of the signal use it too.
    UINT mode = (UINT)m_nMode;
    controller.GetModeInFamily((UINT)m_nChannel, &mode);
    m_nMode = (int)mode;
    UINT signal = (UINT)m_signals[nPos].nIndex;
    double scale = 0.0;
    BOOL ok = controller.GetSignalScaleFactor(&scale, signal);
    // The live gain of the signal in use; the remembered one of the others.
    double gain = 0.0;
    if (nPos == GetPos()) {
        // Each call stands left of the && so that it still runs after an earlier one has failed.
        ok = controller.GetScaledOutputGain(&gain, m_nChannel, m_nMode) && ok;
    } else {
        TSC_ScaledOutputCacheEntry entry = {};
        ok = controller.GetScaledOutputCacheSettings(&entry, signal, m_nChannel, m_nMode) && ok;
        gain = entry.dGain;
    }
    double value = 0.0;
    int units = SCALE_NOT_AVAILABLE;
    ok = controller.GetScaleFactorUnits(&value, &units, scale * gain, signal) && ok;
    FormatGainText(value, units, TRUE, text);
    if (!ok)
        *pbOk = FALSE;
}

void CScldOutputSignalGlider::FormatValue(int nPos, CString& text, BOOL bWithUnits)
{
    if (!IsSetUp() || !IsUsable()) {
        CQMGlider::FormatValue(nPos, text, bWithUnits);
        return;
    }
    // A position outside the range or beyond the list leaves the text as the caller passed it.
    if (nPos < GetMinPos() || nPos > GetMaxPos() || nPos >= (int)m_signals.size())
        return;
    BOOL ok = TRUE;
    text = SignalName(m_signals[nPos], &ok);
    if (bWithUnits)
        AppendGain(nPos, text, &ok);
    if (ok) {
        m_bShowingError = FALSE;
        return;
    }
    // Paints come again while the box is up, and after it for as long as the failure lasts:
    // one box, until the texts can be had again.
    if (m_bShowingError) {
        Controller()->SetLastError(0);
        return;
    }
    // Set before the box opens, because the box lets paints through that come back into this
    // method and would otherwise open further boxes.
    m_bShowingError = TRUE;
    ReportError();
}

BOOL CScldOutputSignalGlider::BuildValueMenu()
{
    if (!CQMGlider::BuildValueMenu())
        return FALSE;
    // From the end, so that the items before keep their places.
    for (int pos = GetMaxPos(); pos > GetMinPos(); --pos) {
        // With separators due at 3 and 5 and a lowest position of 0, 5 goes in first and 3 still
        // finds its item at 3. The lowest position never gets one.
        if (pos < (int)m_separators.size() && m_separators[pos] &&
            !InsertMenuA(GetMenu(), (UINT)(pos - GetMinPos()), MF_BYPOSITION | MF_SEPARATOR, 0, NULL))
            return FALSE;
    }
    return TRUE;
}
