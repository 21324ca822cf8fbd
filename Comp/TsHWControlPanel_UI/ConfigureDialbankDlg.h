#pragma once
// The configuration dialog: one tab per assignment page of the client's current table, with a
// Defaults button that loads the default table into the lists.
#include "ConfigureDialbankPage.h"

class CConfigureDialbankDlg : public TDM_TabbedDialog {
public:
    CConfigureDialbankDlg(CDialbankInterface* client, const char* caption);

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;

private:
    int PageCount() const;

    CDialbankInterface* m_client;
    DialbankVariable* m_variables;
    const char* m_caption;
    CConfigureDialbankPage m_pages[DIALBANK_PAGE_COUNT];
    TDM_Button m_defaultsButton;
};
