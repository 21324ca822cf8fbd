/*
 * Shows the controller's and the program's general settings on one page and writes each change
 * back as soon as its control is used. The tables at the top tie control ids to channels, modes
 * and values, and the same tables drive both directions: Refresh reads through them, and OnCommand
 * finds the clicked control in them and hands it to a handler. Channels without a headstage are
 * hidden and mostly skipped. The radios pass through m_nExtCmd and m_nSyncOutput, which reach the
 * screen at the UpdateData call that ends Refresh.
 */
#include "sheets/GeneralPage.h"

#include <math.h>

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "sheets/OptionsPageIds.h"

namespace {

// External command of a channel and mode: its radios and its box.
struct ExtCmdRow
{
    int offId;
    int onId;
    int groupId;
    UINT channel;
    UINT mode;
};

// The row order is fixed: row n belongs to m_nExtCmd[n], in DoDataExchange as in
// ReadExternalCommands. A new row needs a larger array and larger loop bounds there.
const ExtCmdRow kExtCmd[] = {
    {IDC_EXTCMD_IC1_OFF, IDC_EXTCMD_IC1_ON, IDC_EXTCMD_IC1_GROUP, 0, TSC_MODE_ICLAMP},
    {IDC_EXTCMD_IC2_OFF, IDC_EXTCMD_IC2_ON, IDC_EXTCMD_IC2_GROUP, 1, TSC_MODE_ICLAMP},
    {IDC_EXTCMD_VC_OFF, IDC_EXTCMD_VC_ON, IDC_EXTCMD_VC_GROUP, 0, TSC_MODE_DSEVC},
};

// The scaled-output lowpass type list of a channel (the output of the same index) and mode.
struct FilterRow
{
    int listId;
    UINT channel;
    UINT mode;
};

const FilterRow kFilters[] = {
    {IDC_LPF_1_VC, 0, TSC_MODE_DSEVC},
    {IDC_LPF_1_IC, 0, TSC_MODE_ICLAMP},
    {IDC_LPF_2_VC, 1, TSC_MODE_TEVC},
    {IDC_LPF_2_IC, 1, TSC_MODE_ICLAMP},
};

// The type number travels as the item data of each list entry, so reading and writing go by number
// and not by the entry's position.
const struct
{
    const char* name;
    int type;
} kFilterTypes[] = {{"Bessel", 0}, {"Butterworth", 1}};

// What each sync radio writes: automatic sync output, then the sync output unless it is -1.
struct SyncRow
{
    int id;
    UINT autoSync;
    int sync;
};

// The rows stand in the order of the radio positions that m_nSyncOutput counts: 0 and 1 for the
// channels, 2 for the selected channel, 3 for the mode.
const SyncRow kSync[] = {
    {IDC_SYNC_CHANNEL_1, FALSE, 0},
    {IDC_SYNC_CHANNEL_2, FALSE, 1},
    {IDC_SYNC_SELECTED, TRUE, -1},
    {IDC_SYNC_MODE, FALSE, 2},
};

// The controls of each channel, shown only with its headstage.
const int kChannel1Controls[] = {IDC_EXTCMD_IC1_GROUP, IDC_EXTCMD_IC1_OFF, IDC_EXTCMD_IC1_ON,
                                 IDC_EXTCMD_VC_GROUP,  IDC_EXTCMD_VC_OFF,  IDC_EXTCMD_VC_ON,
                                 IDC_LPF_1_GROUP,      IDC_LPF_1_VC_LABEL, IDC_LPF_1_VC,
                                 IDC_LPF_1_IC_LABEL,   IDC_LPF_1_IC};
const int kChannel2Controls[] = {IDC_EXTCMD_IC2_GROUP, IDC_EXTCMD_IC2_OFF, IDC_EXTCMD_IC2_ON,
                                 IDC_LPF_2_GROUP,      IDC_LPF_2_VC_LABEL, IDC_LPF_2_VC,
                                 IDC_LPF_2_IC_LABEL,   IDC_LPF_2_IC};

// Auxiliary inputs 1 and 2: model and gain texts, and the signal of their scale factor.
struct AuxRow
{
    int modelId;
    int gainId;
    UINT signal;
};

const AuxRow kAux[] = {
    {IDC_AUX_1_MODEL, IDC_AUX_1_GAIN, 14},
    {IDC_AUX_2_MODEL, IDC_AUX_2_GAIN, 15},
};

}  // namespace

CGeneralPage::CGeneralPage(CCorvaneApp* pApp, COptionsSheet* pSheet)
    : COptionsPage(IDD_GENERAL_PAGE, pApp, pSheet)
{
}

CString CGeneralPage::SensitivityText(double dSensitivity, BOOL bCurrentClamp)
{
    CString units;
    units.LoadString(bCurrentClamp ? IDS_SENSITIVITY_CURRENT : IDS_SENSITIVITY_VOLTAGE);
    // Scales to nA or mV per volt: 2e-9 in current clamp gives 2 and "2 nA/V", 0.02 in voltage
    // clamp gives 20 and "20 mV/V". Adding 0.5 before floor also absorbs a quotient that falls
    // just short of a whole number, which the cast alone would cut down by one.
    double scaled = dSensitivity / (bCurrentClamp ? 1e-9 : 0.001);
    CString text;
    text.Format("%d %s", static_cast<int>(floor(scaled + 0.5)), static_cast<const char*>(units));
    return text;
}

const char* CGeneralPage::AuxModelText(int nType)
{
    static const char* const kModels[] = {"Custom", "PH-4A x10", "PH-4A x1", "PH-4A x0.1", "RB-4A x10", "RB-4A x100"};
    // The six names cover types 0 to 5. Any other number, negative ones included, must be caught
    // before it is used as an index.
    if (nType < 0 || nType >= static_cast<int>(sizeof kModels / sizeof kModels[0]))
        return "Not Connected";
    return kModels[nType];
}

void CGeneralPage::DoDataExchange(CDataExchange* dx)
{
    COptionsPage::DoDataExchange(dx);
    for (int row = 0; row < 3; ++row) {
        // The off radio starts its pair, so the member holds 0 for off, 1 for on and -1 for
        // neither. The row of an absent headstage is passed over and its member keeps its value.
        if (IsHeadstagePresent(kExtCmd[row].channel))
            DDX_Radio(dx, kExtCmd[row].offId, m_nExtCmd[row]);
    }
    DDX_Radio(dx, IDC_SYNC_CHANNEL_1, m_nSyncOutput);
}

BOOL CGeneralPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    for (const FilterRow& row : kFilters) {
        for (const auto& type : kFilterTypes) {
            // The data is attached at the index the list returns, which stays right even if the
            // list sorts its entries.
            LRESULT index = SendDlgItemMessage(row.listId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.name));
            SendDlgItemMessage(row.listId, CB_SETITEMDATA, index, type.type);
        }
    }
    Refresh();
    return result;
}

void CGeneralPage::OnUpdate(int nHint, int, int)
{
    // Hints can come while the page has no window, and there is then nothing to refresh.
    if (nHint != HINT_HEADSTAGE_TYPE || !::IsWindow(m_hWnd))
        return;
    ReadHeadstagePresence();
    Refresh();
}

/* ---- Reading the settings --------------------------------------------------------------------- */

void CGeneralPage::Refresh()
{
    if (!::IsWindow(m_hWnd))
        return;
    const BOOL first = IsHeadstagePresent(0), second = IsHeadstagePresent(1);
    for (int id : kChannel1Controls)
        ShowControl(id, first);
    for (int id : kChannel2Controls)
        ShowControl(id, second);

    UINT autoSync = 0, sync = 0;
    Report(m_pController->GetAutoSyncOutput(&autoSync) && m_pController->GetSyncOutput(&sync));
    // Without a headstage the channel settings cannot be had: the rest stays as it was.
    if (!first && !second)
        return;
    // With exactly one headstage the sync output may be moved, so the automatic flag read above
    // can be out of date and is read again. The output number needs no second read here, since
    // ReadSyncRadio fetches it itself.
    if (first != second) {
        FollowSingleHeadstage(autoSync, sync);
        Report(m_pController->GetAutoSyncOutput(&autoSync));
    }
    ReadSyncRadio(autoSync);
    EnableControl(IDC_SYNC_CHANNEL_1, first);
    EnableControl(IDC_SYNC_CHANNEL_2, second);
    EnableControl(IDC_SYNC_SELECTED, first && second);
    EnableControl(IDC_SYNC_MODE, first || second);

    ReadExternalCommands();
    ReadFilterTypes();
    ReadAuxHeadstages();
    CheckDlgButton(IDC_SHOW_MONITOR_SCOPE, m_pApp->GetAutoLaunchMonitor() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SHOW_ADVANCED_SIGNALS, m_pApp->GetAdvancedSignals() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SHOW_OSC_WARNING, m_pApp->GetOscKillerWarning() ? BST_CHECKED : BST_UNCHECKED);
    // Has to follow the Read calls: it carries the members they filled to the radios.
    UpdateData(FALSE);
}

// Uses the same path as a click on the radio. With only channel 2 present and automatic sync on,
// it writes automatic off and output 1. Output 2, which follows the mode, is left alone when
// automatic sync is off.
void CGeneralPage::FollowSingleHeadstage(UINT uAutoSync, UINT uSync)
{
    // A sync output on the channel without headstage, or following the selection, goes to the
    // channel that has one.
    if (IsHeadstagePresent(1) && (uAutoSync || uSync == 0))
        OnSyncOutput(IDC_SYNC_CHANNEL_2);
    else if (IsHeadstagePresent(0) && (uAutoSync || uSync == 1))
        OnSyncOutput(IDC_SYNC_CHANNEL_1);
}

void CGeneralPage::ReadSyncRadio(UINT uAutoSync)
{
    if (uAutoSync) {
        m_nSyncOutput = 2;
        return;
    }
    UINT sync = 0;
    if (!Report(m_pController->GetSyncOutput(&sync)))
        return;
    // Outputs 0, 1 and 2 sit at radio positions 0, 1 and 3, because position 2 is the automatic
    // choice handled above. An output of 3 or more checks no radio.
    static const int kRadioOfSync[] = {0, 1, 3};
    m_nSyncOutput = sync < 3 ? kRadioOfSync[sync] : -1;
}

void CGeneralPage::ReadExternalCommands()
{
    for (int row = 0; row < 3; ++row) {
        const ExtCmdRow& cmd = kExtCmd[row];
        if (!IsHeadstagePresent(cmd.channel))
            continue;
        BOOL enabled = FALSE;
        // A failed read keeps the radio as it was instead of showing a guessed state.
        if (Report(m_pController->GetExtCmdEnable(&enabled, cmd.channel, cmd.mode)))
            m_nExtCmd[row] = enabled ? 1 : 0;
        double sensitivity = 0.0;
        Report(m_pController->GetExtCmdSensit(&sensitivity, cmd.channel, cmd.mode));
        SetDlgItemText(cmd.onId, SensitivityText(sensitivity, CQM417Controller::IsCurrentClampMode(cmd.mode)));
    }
}

void CGeneralPage::ReadFilterTypes()
{
    for (const FilterRow& row : kFilters) {
        if (!IsHeadstagePresent(row.channel))
            continue;
        UINT type = 0;
        if (!Report(m_pController->GetScaledOutputLPFType(&type, row.channel, row.mode)))
            continue;
        int count = static_cast<int>(SendDlgItemMessage(row.listId, CB_GETCOUNT));
        // Stays -1 if no entry carries the controller's type, and CB_SETCURSEL with -1 then clears
        // the selection.
        int selected = -1;
        for (int index = 0; index < count && selected < 0; ++index) {
            if (static_cast<UINT>(SendDlgItemMessage(row.listId, CB_GETITEMDATA, index)) == type)
                selected = index;
        }
        SendDlgItemMessage(row.listId, CB_SETCURSEL, selected);
    }
}

void CGeneralPage::ReadAuxHeadstages()
{
    for (UINT input = 0; input < 2; ++input) {
        const AuxRow& aux = kAux[input];
        int type = HEADSTAGE_NONE;
        Report(m_pController->ReadHeadstageType(&type, input, TRUE));
        SetDlgItemText(aux.modelId, AuxModelText(type));
        double scale = 0.0, value = 0.0;
        int units = SCALE_NOT_AVAILABLE;
        // The units are asked for only once the scale factor has been read. The gain text is set
        // in either case, from the starting values if nothing was obtained, and the error is
        // reported after that.
        BOOL ok = m_pController->GetSignalScaleFactor(&scale, aux.signal) &&
                  m_pController->GetScaleFactorUnits(&value, &units, scale, aux.signal);
        CString gain;
        FormatGainText(value, units, TRUE, gain);
        SetDlgItemText(aux.gainId, gain);
        Report(ok);
    }
}

/* ---- Commands --------------------------------------------------------------------------------- */

BOOL CGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Lists answer to a changed selection, radios and boxes to a click. Whatever no table or test
    // claims goes on to the base class.
    if (code == CBN_SELCHANGE) {
        for (const FilterRow& row : kFilters) {
            if (row.listId == id) {
                OnFilterType(id);
                return TRUE;
            }
        }
    }
    if (code == BN_CLICKED) {
        for (const ExtCmdRow& row : kExtCmd) {
            if (row.offId == id || row.onId == id) {
                OnExternalCommand(id);
                return TRUE;
            }
        }
        for (const SyncRow& row : kSync) {
            if (row.id == id) {
                OnSyncOutput(id);
                return TRUE;
            }
        }
        if (id == IDC_SHOW_MONITOR_SCOPE || id == IDC_SHOW_ADVANCED_SIGNALS || id == IDC_SHOW_OSC_WARNING) {
            OnDisplayOption(id);
            return TRUE;
        }
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

void CGeneralPage::OnExternalCommand(int nId)
{
    UpdateData(TRUE);
    for (const ExtCmdRow& row : kExtCmd) {
        // Both radios of a pair find the same row, and the comparison with onId supplies the new
        // state: the on radio writes TRUE, the off radio FALSE.
        if (row.offId == nId || row.onId == nId)
            Report(m_pController->SetExtCmdEnable(row.onId == nId, row.channel, row.mode));
    }
}

void CGeneralPage::OnSyncOutput(int nId)
{
    for (const SyncRow& row : kSync) {
        if (row.id != nId)
            continue;
        Report(m_pController->SetAutoSyncOutput(row.autoSync));
        // The radio for the selected channel has -1 here, so it turns automatic sync on and leaves
        // the output number untouched. The other three turn automatic sync off first and then name
        // their output.
        if (row.sync >= 0)
            Report(m_pController->SetSyncOutput(static_cast<UINT>(row.sync)));
    }
}

void CGeneralPage::OnFilterType(int nId)
{
    for (const FilterRow& row : kFilters) {
        if (row.listId != nId || !IsHeadstagePresent(row.channel))
            continue;
        LRESULT index = SendDlgItemMessage(nId, CB_GETCURSEL);
        if (index == CB_ERR)
            return;
        LRESULT type = SendDlgItemMessage(nId, CB_GETITEMDATA, index);
        // CB_GETITEMDATA answers -1 on failure, which must not reach the controller as a filter
        // type.
        if (type == -1)
            return;
        Report(m_pController->SetScaledOutputLPFType(static_cast<UINT>(type), row.channel, row.mode));
    }
}

void CGeneralPage::OnDisplayOption(int nId)
{
    UpdateData(TRUE);
    const BOOL checked = IsChecked(nId);
    if (nId == IDC_SHOW_MONITOR_SCOPE)
        m_pApp->SetAutoLaunchMonitor(checked);
    else if (nId == IDC_SHOW_ADVANCED_SIGNALS)
        m_pApp->SetAdvancedSignals(checked);
    else
        m_pApp->SetOscKillerWarning(checked);
}
