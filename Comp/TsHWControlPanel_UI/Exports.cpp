// The exports beyond the variable list.
#include "ConfigureDialbankDlg.h"
#include "TsHWControlPanel_UI.h"

int WINAPI TSHWCP_UI_Initialize(void)
{
    return 1;
}

void WINAPI TSHWCP_UI_Configure(CDialbankInterface* client, const char* caption)
{
    if (client == NULL)
        return;
    // The dialog keeps both pointers uncopied; they need to last only until DoModal returns.
    CConfigureDialbankDlg dialog(client, caption != NULL ? caption : "");
    dialog.DoModal();
}
