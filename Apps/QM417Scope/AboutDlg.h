#pragma once
// The About dialog: the program's name and version from its version resource, and the open
// device's facts.
#include "Framework.h"
#include "TsQM417Scope.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg(const QM417S_Info& device, CWnd* parent = NULL);

protected:
    BOOL OnInitDialog() override;

private:
    void ShowVersion();
    void ShowDevice();

    QM417S_Info m_device;
    CFont m_productFont;
};
