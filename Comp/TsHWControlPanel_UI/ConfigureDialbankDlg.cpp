/*
 * Builds the tabbed dialog that edits a client's current assignment table. The constructor hands
 * that table and the variable list to the pages, then adds a tab for each page in use. The pages
 * write their own selections back when applied, while the Defaults button only passes the client's
 * default table to their lists.
 */
#include "ConfigureDialbankDlg.h"

#include "AppCommand.h"
#include "resource.h"
#include "VariableList.h"

extern HINSTANCE g_module;

namespace {
const char kHelpTopic[] = "TSHWCP_UI";
const int kHelpContext = 1;
}  // namespace

CConfigureDialbankDlg::CConfigureDialbankDlg(CDialbankInterface* client, const char* caption)
    : TDM_TabbedDialog(g_module, MAKEINTRESOURCEA(IDD_CONFIGURE_DIALBANK),
                       client->GetCurrentTable()->window, IDC_DIALBANK_TABS),
      m_client(client), m_variables(DialbankVariableHead()), m_caption(caption)
{
    DialbankAssignments* table = client->GetCurrentTable();
    // Sets up all ten pages, even those past the table's page count, so that no page object keeps
    // its initial null table.
    for (int i = 0; i < DIALBANK_PAGE_COUNT; ++i)
        m_pages[i].Setup(table, m_variables, i);
    for (int i = 0; i < PageCount(); ++i)
        AddPage(&m_pages[i], TRUE);
    AddControl(IDC_DIALBANK_DEFAULTS, &m_defaultsButton);
}

int CConfigureDialbankDlg::PageCount() const
{
    // Clamps the count to the size of m_pages: -3 gives 0, and 12 gives 10.
    const int count = m_client->GetCurrentTable()->pageCount;
    return count < 0 ? 0 : count > DIALBANK_PAGE_COUNT ? DIALBANK_PAGE_COUNT : count;
}

BOOL CConfigureDialbankDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_TabbedDialog::OnInitDialog(dialog, wParam, lParam);
    // Only the pointer is kept, so the caption must outlive the dialog.
    SetWindowTextA(dialog, m_caption);
    return result;
}

BOOL CConfigureDialbankDlg::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = TDM_TabbedDialog::OnControlEvent(source, itemId, event, data);
    if (itemId == IDC_DIALBANK_HELP) {
        TSU_AppShowHelp(GetWindow(), kHelpTopic, kHelpContext);
    } else if (itemId == IDC_DIALBANK_DEFAULTS && event == TDM_EV_BUTTON_CLICKED && m_client->IsActive()) {
        // Shown in the lists only; the table changes on OK.
        for (int i = 0; i < PageCount(); ++i)
            m_pages[i].SelectAssignments(m_client->GetDefaultTable());
    }
    return result;
}
