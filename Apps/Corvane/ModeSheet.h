#pragma once
// The mode sheet below the main window's headstage groups: one page per channel and mode family.
// Until its pages exist the sheet cannot be created and selects no mode.
#include <windows.h>

#include "Framework.h"

class CCorvaneApp;

class CModeSheet : public CPropertySheet
{
public:
    CModeSheet(CCorvaneApp* pApp, CWnd* pMainWnd);

    BOOL Create(CWnd* pParent = NULL, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    BOOL SelectMode(int nChannel, int nMode);
    BOOL IsCreated() const { return m_bCreated; }

private:
    CCorvaneApp* m_pApp;
    BOOL m_bCreated = FALSE;
};
