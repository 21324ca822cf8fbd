/*
 * Turns a static control into a link by subclassing it once the dialog exists, with its address
 * and cursor taken from the resources.
 */
#include "dialogs/NoPdfReader.h"

#include "resource.h"

CNoPdfReader::CNoPdfReader(CWnd* pParent) : CDialog(IDD_NO_PDF_READER, pParent) {}

BOOL CNoPdfReader::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString url;
    url.LoadString(IDS_PDF_READER_URL);
    m_link.SubclassDlgItem(IDC_PDF_READER_LINK, this);
    m_link.SetLinkCursor(::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDC_LINK_CURSOR)));
    m_link.SetLinkUrl(url);
    return TRUE;
}
