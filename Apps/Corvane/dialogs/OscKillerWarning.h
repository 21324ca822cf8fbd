#pragma once
// The warning that the oscillation killer has acted on a headstage, with a small animation and
// a check box to stop further warnings.
#include <windows.h>

#include "Framework.h"

struct OscKillerWarningInfo
{
    int nHeadstage;         // 0 or 1
    BOOL bDontTellAgain;    // out: the check box at OK
    char szText[512];       // the message, formatted by the caller
};

class COscKillerWarning : public CDialog
{
public:
    COscKillerWarning(OscKillerWarningInfo* pInfo, CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    OscKillerWarningInfo* m_pInfo;
    CString m_message;
    CButton m_dontTellAgain;
    CAnimateCtrl m_animation;
};
