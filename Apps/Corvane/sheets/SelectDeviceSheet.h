#pragma once
// The modal "Select Device" sheet: which amplifier the program drives (the demo or one by serial
// number) and on which port the Dialbank is used. Its pages exist for one run only, so that every
// run starts afresh. On OK the amplifier page has opened the chosen amplifier (unless it was the
// one open) and the Dialbank page has set the application's Dialbank port name; opening that
// port is the caller's.
#include <windows.h>

#include <memory>

#include "Framework.h"

class CCorvaneApp;
class CQM417Controller;
class CSelectCorvanePage;
class CSelectDialbankPage;

class CSelectDeviceSheet : public CPropertySheet
{
public:
    // The parent is the main window, or NULL at start-up.
    CSelectDeviceSheet(CCorvaneApp* pApp, CWnd* pParent);
    ~CSelectDeviceSheet() override;

    // IDOK or IDCANCEL; 0 without showing anything while a run has not ended.
    INT_PTR DoModal() override;
    BOOL DestroyWindow() override;

    BOOL IsDeviceOpen() const { return m_bDeviceOpen; }

protected:
    BOOL OnInitDialog() override;

private:
    // The sheet 1.15 times as wide as the amplifier page's frame, the tab control following.
    void FitWidthToFrame();
    // OK and Cancel as a pair in the middle of the button row.
    void CentreButtons();
    void DeletePages();

    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;
    BOOL m_bDeviceOpen = FALSE;
    BOOL m_bPagesCreated = FALSE;
    std::unique_ptr<CSelectCorvanePage> m_pCorvanePage;
    std::unique_ptr<CSelectDialbankPage> m_pDialbankPage;
};
