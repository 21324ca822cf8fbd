#include "ChooseDeviceDlg.h"

#include <stdio.h>

#include <vector>

#include "TsQM417Scope.h"
#include "WaitIndicator.h"
#include "resource.h"

namespace {
const char* const kColumns[] = {"Serial", "Firmware", "Name"};
}

BEGIN_MESSAGE_MAP(CChooseDeviceDlg, CDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_FIND_DEVICES, OnFindDevices)
    ON_NOTIFY(NM_DBLCLK, IDC_DEVICE_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CChooseDeviceDlg::CChooseDeviceDlg(int count, CWnd* parent)
    : CDialog(IDD_CHOOSE_DEVICE, parent), m_count(count > 0 ? count : 0)
{
}

BOOL CChooseDeviceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_DEVICE_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 3; ++i)
        m_list.InsertColumn(i, kColumns[i], LVCFMT_LEFT);
    SizeColumnsToHeaders();
    return TRUE;
}

void CChooseDeviceDlg::SizeColumnsToHeaders()
{
    for (int i = 0; i < 3; ++i)
        m_list.SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
}

void CChooseDeviceDlg::OnPaint()
{
    if (!m_painted) {
        m_painted = true;
        PostMessage(WM_FIND_DEVICES);
    }
    Default();
}

// Finding opens every device (and loads its firmware): seconds, under the wait cursor.
LRESULT CChooseDeviceDlg::OnFindDevices(WPARAM, LPARAM)
{
    CWaitCursor wait;
    QM417S_Info initial = {};
    initial.nSerialNumber = -1;
    std::vector<QM417S_Info> infos(m_count, initial);
    int error = 0;
    int found = m_count > 0 ? QM417S_FindDevices(infos.data(), m_count, &error) : 0;
    if (found > m_count)
        found = m_count;
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_PLEASE_WAIT), SW_HIDE);
    for (int i = 0; i < found; ++i) {
        char serial[16];
        snprintf(serial, sizeof serial, "%d", infos[i].nSerialNumber);
        int row = m_list.InsertItem(i, serial, infos[i].nSerialNumber);
        // The record's texts fill their fields without a terminator when they are long.
        char firmware[sizeof infos[i].szFirmware + 1], name[sizeof infos[i].szName + 1];
        snprintf(firmware, sizeof firmware, "%.*s", (int)sizeof infos[i].szFirmware, infos[i].szFirmware);
        snprintf(name, sizeof name, "%.*s", (int)sizeof infos[i].szName, infos[i].szName);
        m_list.SetItemText(row, 1, firmware);
        m_list.SetItemText(row, 2, name);
    }
    // The keyboard starts from the first row: Down goes to the second.
    if (found > 0)
        m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    SizeColumnsToHeaders();
    return 0;
}

void CChooseDeviceDlg::OnOK()
{
    int row = m_list.GetFirstSelectedItem();
    if (row < 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    m_serial = static_cast<int>(m_list.GetItemData(row));
    EndDialog(IDOK);
}

void CChooseDeviceDlg::OnDoubleClick(NMHDR*, LRESULT* result)
{
    OnOK();
    *result = 0;
}
