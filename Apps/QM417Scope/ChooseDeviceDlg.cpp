#include "ChooseDeviceDlg.h"

#include <stdio.h>

#include <vector>

#include "DeviceInfoText.h"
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

// Each column at least as wide as its heading, measured in the heading's own font with the
// header's margins: the list's own sizing measures the heading in the list's font, which can be
// narrower, and the heading is then cut.
void CChooseDeviceDlg::SizeColumnsToHeaders()
{
    HWND header = reinterpret_cast<HWND>(m_list.SendMessage(LVM_GETHEADER));
    HDC dc = ::GetDC(header);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(header, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font != NULL ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    // The header leaves three edges' width on each side of its text.
    const int margins = 6 * ::GetSystemMetrics(SM_CXEDGE);
    for (int i = 0; i < 3; ++i) {
        m_list.SetColumnWidth(i, LVSCW_AUTOSIZE_USEHEADER);
        SIZE text = {};
        ::GetTextExtentPoint32A(dc, kColumns[i], lstrlenA(kColumns[i]), &text);
        if (m_list.GetColumnWidth(i) < text.cx + margins)
            m_list.SetColumnWidth(i, text.cx + margins);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(header, dc);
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
        m_list.SetItemText(row, 1, FieldText(infos[i].szFirmware).c_str());
        m_list.SetItemText(row, 2, FieldText(infos[i].szName).c_str());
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
