/*
 * Builds and takes down the pair of output pages and brings back the output last used. Create
 * refuses to run over existing pages, then adds the new ones in output order, so that page index
 * and output number agree; the lookup and selection methods depend on that. The pages belong to
 * m_pages, and the sheet merely refers to them while they are added.
 */
#include "sheets/ScldOutputSheet.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "sheets/ScldOutputPage.h"
#include "sheets/ScldOutputPageIds.h"

namespace {

// Both pages start in I-Clamp; the active mode takes over once they are shown.
const struct
{
    UINT captionId;
    int output;
} kPages[2] = {{IDS_TAB_OUTPUT1, 0}, {IDS_TAB_OUTPUT2, 1}};
const int kStartMode = TSC_MODE_ICLAMP;

}  // namespace

BEGIN_MESSAGE_MAP(CScldOutputSheet, CChildSheet)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CScldOutputSheet::CScldOutputSheet(CCorvaneApp* pApp, CWnd* pMainWnd)
    : CChildSheet(pMainWnd), m_pApp(pApp), m_tabs(&pApp->GetController())
{
}

CScldOutputSheet::~CScldOutputSheet()
{
    if (m_bPagesCreated)
        DestroyWindow();
    DeletePages();
}

BOOL CScldOutputSheet::IsAnyHeadstagePresent()
{
    // A query that fails counts as no headstage; it is not reported.
    CQM417Controller& controller = m_pApp->GetController();
    // Both channels are asked without the auxiliary flag first, then with it; the first headstage
    // found ends the search.
    for (BOOL auxiliary : {FALSE, TRUE}) {
        for (UINT channel = 0; channel < 2; ++channel) {
            BOOL present = FALSE;
            if (controller.IsHeadstagePresent(&present, channel, auxiliary) && present)
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CScldOutputSheet::Create(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle)
{
    if (m_bPagesCreated || !IsAnyHeadstagePresent())
        return FALSE;
    DeletePages();
    for (int i = 0; i < 2; ++i) {
        m_pages[i].reset(new CScldOutputPage(m_pApp, kPages[i].captionId, kPages[i].output, kStartMode));
        AddPage(m_pages[i].get());
    }
    int remembered = m_pApp->GetActiveScaledOutputChannel();
    // Each page stores its output in the application when it becomes active. Anything but 1 opens
    // the first page.
    SetActivePage(remembered == 1 ? 1 : 0);
    // Set before the window is made, so that code running during its creation already finds the
    // pages; a failure takes it back.
    m_bPagesCreated = TRUE;
    if (!CPropertySheet::Create(pParent, dwStyle, dwExStyle)) {
        DeletePages();
        m_bPagesCreated = FALSE;
        return FALSE;
    }
    return TRUE;
}

void CScldOutputSheet::DeletePages()
{
    // The sheet must let go of the pages before their objects are freed.
    RemovePages();
    for (int i = 1; i >= 0; --i)
        m_pages[i].reset();
}

CScldOutputPage* CScldOutputSheet::GetOutputPage(int nOutput) const
{
    return nOutput >= 0 && nOutput < 2 ? m_pages[nOutput].get() : NULL;
}

CScldOutputPage* CScldOutputSheet::GetActiveOutputPage() const
{
    if (!m_bPagesCreated || m_hWnd == NULL)
        return NULL;
    CPropertyPage* active = GetActivePage();
    for (const auto& page : m_pages) {
        if (page && page.get() == active)
            return page.get();
    }
    return NULL;
}

BOOL CScldOutputSheet::SelectOutputPage(int nOutput)
{
    CScldOutputPage* page = GetOutputPage(nOutput);
    return page != NULL && SetActivePage(page);
}

// A size grip in the bottom right corner: drawn only, the main window does the resizing.
void CScldOutputSheet::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    // In a client area of 800 by 300 with scroll bar metrics of 17, the grip spans 783 to 801
    // across and 283 to 300 down.
    RECT grip = {client.right - ::GetSystemMetrics(SM_CXHSCROLL), client.bottom - ::GetSystemMetrics(SM_CYHSCROLL),
                 client.right + 1, client.bottom};
    ::DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}
