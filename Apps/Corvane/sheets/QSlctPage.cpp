/*
 * Lets the user edit the quick-select paths in plain edit boxes and hands them over in one go.
 * OnInitDialog fills the boxes from the application, Browse changes only the text of a box, and
 * nothing reaches the application until CommitEntries reads the boxes, so the page's window must
 * still exist at that point.
 */
#include "sheets/QSlctPage.h"

#include <string.h>

#include "app/CorvaneApp.h"
#include "resource.h"
#include "sheets/OptionsPageIds.h"

namespace {

struct QuickSelectIds
{
    int path;
    int browse;
};

const QuickSelectIds kEntries[CCorvaneApp::QUICK_SELECT_COUNT] = {
    {IDC_QSB_PATH_1, IDC_QSB_BROWSE_1},
    {IDC_QSB_PATH_2, IDC_QSB_BROWSE_2},
    {IDC_QSB_PATH_3, IDC_QSB_BROWSE_3},
};

}  // namespace

CQSlctPage::CQSlctPage(CCorvaneApp* pApp, COptionsSheet* pSheet)
    : COptionsPage(IDD_QUICK_SELECT_PAGE, pApp, pSheet)
{
}

BOOL CQSlctPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    for (int index = 0; index < CCorvaneApp::QUICK_SELECT_COUNT; ++index)
        SetDlgItemText(kEntries[index].path, m_pApp->GetQuickSelectPath(index));
    return result;
}

BOOL CQSlctPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int index = 0; index < CCorvaneApp::QUICK_SELECT_COUNT; ++index) {
            if (LOWORD(wParam) == kEntries[index].browse) {
                Browse(index);
                return TRUE;
            }
        }
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

void CQSlctPage::Browse(int nIndex)
{
    CString path;
    // Any result other than a chosen file leaves the typed text alone.
    if (m_pApp->BrowseLoadConfiguration(this, path) == CCorvaneApp::BROWSE_CHOSEN)
        SetDlgItemText(kEntries[nIndex].path, path);
}

void CQSlctPage::ResolveEntry(const char* pszTyped, CString& path, int& nType)
{
    char full[MAX_PATH] = "";
    DWORD length = ::GetFullPathNameA(pszTyped, MAX_PATH, full, NULL);
    // GetFullPathNameA returns 0 on failure and, when the buffer is too small, the size it needs.
    // A path of MAX_PATH - 1 characters is the longest that fits with its terminator.
    if (length == 0 || length >= MAX_PATH) {
        path = "";
        nType = CCorvaneApp::QSB_NONE;
        return;
    }
    CString extension;
    extension.LoadString(IDS_CONFIG_EXTENSION);
    path = full;
    nType = strstr(pszTyped, extension) != NULL ? CCorvaneApp::QSB_CONFIG_FILE : CCorvaneApp::QSB_PROGRAM;
}

void CQSlctPage::CommitEntries()
{
    for (int index = 0; index < CCorvaneApp::QUICK_SELECT_COUNT; ++index) {
        // Every entry is written, changed or not, so a box the user has emptied also clears its
        // old assignment.
        CString typed, path;
        GetDlgItemText(kEntries[index].path, typed);
        int type = CCorvaneApp::QSB_NONE;
        ResolveEntry(typed, path, type);
        m_pApp->SetQuickSelect(index, path, type);
    }
}
