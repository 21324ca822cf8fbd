// Tool-tip texts of the main window's controls: a text and a shortcut key from the string
// table, chosen by the control and, for some, by what the amplifier allows now.
#include "mainwindow/CorvaneDlg.h"

#include <cstring>

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "resource.h"

// Searches the fixed table, then the guarded table, then the two automatic-mode buttons. No id is
// in both tables, so the first match ends the search. A control found nowhere leaves both outputs
// at 0, which OnToolTipText turns into an empty text rather than a refusal.
void CCorvaneDlg::GetToolTip(int nId, UINT* pnText, UINT* pnShortcut)
{
    // Controls whose tip is the same whatever the state.
    static const struct
    {
        int nId;
        UINT nText, nShortcut;
    } kFixed[] = {
        {IDC_RESIZE_WINDOW, IDS_TIP_RESIZE_WINDOW, IDS_KEY_F2},
        {IDC_ALWAYS_ON_TOP, IDS_TIP_ALWAYS_ON_TOP, IDS_KEY_F3},
        {IDC_LOAD_CONFIG, IDS_TIP_LOAD_CONFIG, IDS_KEY_F4},
        {IDC_SAVE_CONFIG, IDS_TIP_SAVE_CONFIG, IDS_KEY_F5},
        {IDC_RESET_DEFAULTS, IDS_TIP_RESET_DEFAULTS, IDS_KEY_F6},
        {IDC_SELECT_DEVICE, IDS_TIP_SELECT_DEVICE, IDS_KEY_F7},
        {IDC_CONFIG_DIALBANK, IDS_TIP_CONFIG_DIALBANK, IDS_KEY_F8},
        {IDC_AUDIO_OPTIONS, IDS_TIP_AUDIO_OPTIONS, IDS_KEY_F9},
        {IDC_OPTIONS, IDS_TIP_OPTIONS, IDS_KEY_F10},
        {IDC_QUICK_SELECT_1, IDS_TIP_QUICK_SELECT_1, IDS_KEY_CTRL_1},
        {IDC_QUICK_SELECT_2, IDS_TIP_QUICK_SELECT_2, IDS_KEY_CTRL_2},
        {IDC_QUICK_SELECT_3, IDS_TIP_QUICK_SELECT_3, IDS_KEY_CTRL_3},
        {IDC_HELP_MANUAL, IDS_TIP_HELP, IDS_KEY_F1},
        {IDC_MONITOR_SCOPE, IDS_TIP_MONITOR_SCOPE, IDS_KEY_F11},
        {IDC_TOTAL_RESISTANCE_1, IDS_TIP_TOTAL_RESISTANCE, IDS_KEY_CTRL_R},
        {IDC_TOTAL_RESISTANCE_2, IDS_TIP_TOTAL_RESISTANCE, IDS_KEY_SHIFT_R},
        {IDC_MODE_1_IZERO, IDS_TIP_IZERO, IDS_KEY_CTRL_Z},
        {IDC_MODE_2_IZERO, IDS_TIP_IZERO, IDS_KEY_SHIFT_Z},
        {IDC_MODE_2_ICLAMP, IDS_TIP_ICLAMP, IDS_KEY_SHIFT_I},
    };
    // Mode buttons that name the condition under which they are available instead, without a
    // shortcut, while the other channel's mode excludes them.
    const struct
    {
        int nId;
        // Copied from the dialog's flags each time the table is built, so this table must not
        // become static like kFixed: the flags of the first call would then be kept for good. DCC
        // and dSEVC share one condition, as do HVIC and TEVC.
        BOOL bAllowed;
        UINT nText, nUnavailable, nShortcut;
    } kGuarded[] = {
        {IDC_MODE_1_ICLAMP, m_bIClamp1Allowed, IDS_TIP_ICLAMP, IDS_TIP_ICLAMP_UNAVAILABLE, IDS_KEY_CTRL_I},
        {IDC_MODE_1_DCC, m_bDCCAllowed && m_bDSEVCAllowed, IDS_TIP_DCC, IDS_TIP_DCC_UNAVAILABLE, IDS_KEY_CTRL_D},
        {IDC_MODE_1_DSEVC, m_bDCCAllowed && m_bDSEVCAllowed, IDS_TIP_DSEVC, IDS_TIP_DSEVC_UNAVAILABLE,
         IDS_KEY_CTRL_S},
        {IDC_MODE_2_HVIC, m_bHVICAllowed && m_bTEVCAllowed, IDS_TIP_HVIC, IDS_TIP_HVIC_UNAVAILABLE,
         IDS_KEY_SHIFT_H},
        {IDC_MODE_2_TEVC, m_bHVICAllowed && m_bTEVCAllowed, IDS_TIP_TEVC, IDS_TIP_TEVC_UNAVAILABLE,
         IDS_KEY_SHIFT_T},
    };
    *pnText = *pnShortcut = 0;
    for (const auto& tip : kFixed)
        if (tip.nId == nId) {
            *pnText = tip.nText;
            *pnShortcut = tip.nShortcut;
            return;
        }
    for (const auto& tip : kGuarded)
        if (tip.nId == nId) {
            *pnText = tip.bAllowed ? tip.nText : tip.nUnavailable;
            *pnShortcut = tip.bAllowed ? tip.nShortcut : 0;
            return;
        }
    if (nId == IDC_EXTERNAL_MODE_1 || nId == IDC_EXTERNAL_MODE_2) {
        const int nChannel = nId == IDC_EXTERNAL_MODE_1 ? 0 : 1;
        UINT uPolarity = 0, uSource = 0;
        m_pController->GetAutoPolarity(&uPolarity, nChannel);
        m_pController->GetAutoSource(&uSource, nChannel);
        // Texts per channel: input low, input high, threshold downwards, threshold upwards.
        UINT nIndex = uPolarity == 1 ? 0 : 1;
        // Polarity picks within a pair and the source picks the pair, so a channel's four string
        // ids must stay consecutive. For the second channel with source 1 and polarity 0 the index
        // is 1 + 2 = 3, and 20134 + 3 is IDS_TIP_AUTO_2_THRESHOLD_UP.
        if (uSource == 1)
            nIndex += 2;
        *pnText = (nChannel == 0 ? IDS_TIP_AUTO_1_INPUT_LOW : IDS_TIP_AUTO_2_INPUT_LOW) + nIndex;
        *pnShortcut = nChannel == 0 ? IDS_KEY_CTRL_A : IDS_KEY_SHIFT_A;
    }
}

BOOL CCorvaneDlg::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTTDISPINFOA* pInfo = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    // Without this flag idFrom is not a window handle and the cast below would be wrong. FALSE
    // lets the notification go on to other handlers.
    if ((pInfo->uFlags & TTF_IDISHWND) == 0)
        return FALSE;
    const int nId = ::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom));
    UINT nText = 0, nShortcut = 0;
    GetToolTip(nId, &nText, &nShortcut);
    // A missing string gives an empty text.
    CString text, shortcut;
    if (nText != 0)
        text.LoadString(nText);
    if (nShortcut != 0)
        shortcut.LoadString(nShortcut);

    // The range test and the subtraction rely on consecutive ids: 141 to 143 become indexes 0 to
    // 2.
    if (nId >= IDC_QUICK_SELECT_1 && nId <= IDC_QUICK_SELECT_3) {
        // An assigned button names its target's file.
        const CString& path = m_pApp->GetQuickSelectPath(nId - IDC_QUICK_SELECT_1);
        if (path.IsEmpty()) {
            // An unassigned button keeps its general tip but is shown without a key.
            shortcut.Empty();
        } else {
            const char* pszPath = path;
            const char* pszName = std::strrchr(pszPath, '\\');
            // A path without a backslash is already a bare name and is taken whole. The shortcut
            // loaded above stays.
            text = pszName ? pszName + 1 : pszPath;
        }
    }
    if (!shortcut.IsEmpty())
        text += "  (" + shortcut + ")";

    // Clearing the buffer and copying at most one byte less than its size leaves a terminating
    // zero even when the text is cut, which strncpy alone would not do.
    std::memset(m_toolTipText, 0, sizeof m_toolTipText);
    std::strncpy(m_toolTipText, text, sizeof m_toolTipText - 1);
    // The tool tip uses this pointer after the handler has returned, so the text must sit in a
    // member and not in the local CString.
    pInfo->lpszText = m_toolTipText;
    *pResult = 0;
    return TRUE;
}
