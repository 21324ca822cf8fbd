#pragma once
// The Choose Device dialog: lists the scope devices found (serial number, firmware, name) and
// gives back the serial number of the one chosen.
#include "Framework.h"

class CChooseDeviceDlg : public CDialog {
public:
    enum { WM_FIND_DEVICES = WM_APP + 0xC8 };   // posted by the first paint

    // count: the devices counted, the most that are listed.
    CChooseDeviceDlg(int count, CWnd* parent = NULL);

    // The chosen device's serial number after IDOK.
    int GetSerial() const { return m_serial; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnPaint();
    afx_msg LRESULT OnFindDevices(WPARAM, LPARAM);
    afx_msg void OnDoubleClick(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    void SizeColumnsToHeaders();

    int m_count;
    int m_serial = -1;
    bool m_painted = false;
    CListCtrl m_list;
};
