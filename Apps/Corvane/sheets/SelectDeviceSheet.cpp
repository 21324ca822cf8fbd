/*
 * Runs the sheet with a fresh pair of pages each time. DoModal creates and adds them, OnInitDialog
 * then lays out the window and captions Cancel, and DestroyWindow removes and deletes them.
 * DeletePages is reached from DestroyWindow, DoModal and the destructor, so it has to work on a
 * sheet that is already empty; m_bPagesCreated is TRUE just while the pages exist.
 */
#include "sheets/SelectDeviceSheet.h"

#include "app/CorvaneApp.h"
#include "sheets/SelectCorvanePage.h"
#include "sheets/SelectDialbankPage.h"
#include "resource.h"

CSelectDeviceSheet::CSelectDeviceSheet(CCorvaneApp* pApp, CWnd* pParent)
    : CPropertySheet(IDS_SELECT_DEVICE_CAPTION, pParent), m_pApp(pApp),
      m_pController(&pApp->GetController())
{
    // Without an Apply button the row holds OK and Cancel, the pair that CentreButtons places.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CSelectDeviceSheet::~CSelectDeviceSheet()
{
    if (m_hWnd != NULL)
        DestroyWindow();
    DeletePages();
}

INT_PTR CSelectDeviceSheet::DoModal()
{
    // A nested call would replace the page objects that the running sheet still points to.
    if (m_bPagesCreated)
        return 0;
    m_pCorvanePage.reset(new CSelectCorvanePage(m_pApp, this));
    AddPage(m_pCorvanePage.get());
    m_pDialbankPage.reset(new CSelectDialbankPage(m_pApp));
    AddPage(m_pDialbankPage.get());
    m_bPagesCreated = TRUE;

    INT_PTR result = CPropertySheet::DoModal();
    // A sheet that could not be made was never destroyed: its pages go here instead.
    DeletePages();
    return result;
}

BOOL CSelectDeviceSheet::DestroyWindow()
{
    // The sheet's window takes the pages' windows with it; the page objects go after it.
    BOOL result = CPropertySheet::DestroyWindow();
    DeletePages();
    return result;
}

void CSelectDeviceSheet::DeletePages()
{
    // The sheet holds plain pointers to the pages, so they are taken out before the objects are
    // deleted. Going from the last index down keeps the remaining indexes valid.
    for (int index = GetPageCount() - 1; index >= 0; --index)
        RemovePage(index);
    m_pDialbankPage.reset();
    m_pCorvanePage.reset();
    m_bPagesCreated = FALSE;
}

BOOL CSelectDeviceSheet::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    FitWidthToFrame();
    CentreButtons();
    CenterWindow();

    // Read once per run: IsDeviceOpen goes on returning this value, even after OK has opened an
    // amplifier.
    m_bDeviceOpen = FALSE;
    if (!m_pController->IsDeviceOpen(&m_bDeviceOpen))
        m_pController->ShowError();
    CString cancel;
    cancel.LoadString(m_bDeviceOpen ? IDS_SELECT_CANCEL : IDS_SELECT_EXIT);
    SetDlgItemText(IDCANCEL, cancel);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), TRUE);
    return result;
}

void CSelectDeviceSheet::FitWidthToFrame()
{
    // A page has no window until it is first shown; without one there is no frame to measure and
    // the sheet keeps its width.
    HWND frame = m_pCorvanePage->m_hWnd != NULL
                     ? ::GetDlgItem(m_pCorvanePage->m_hWnd, IDC_SELECT_FRAME)
                     : NULL;
    if (frame == NULL)
        return;
    CRect frameRect, sheetRect;
    ::GetWindowRect(frame, &frameRect);
    GetWindowRect(&sheetRect);
    // A frame 410 wide gives 471 (471.5 cut off). With a sheet 500 wide the change is -29, and the
    // tab control narrows by the same 29.
    const int width = static_cast<int>(frameRect.Width() * 1.15);
    const int change = width - sheetRect.Width();
    SetWindowPos(NULL, 0, 0, width, sheetRect.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND tabs = PropSheet_GetTabControl(m_hWnd)) {
        CRect tabRect;
        ::GetWindowRect(tabs, &tabRect);
        ::SetWindowPos(tabs, NULL, 0, 0, tabRect.Width() + change, tabRect.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Each page is shown once at the new size, then the page shown before comes back.
    const int active = GetActiveIndex();
    for (int index = 0; index < GetPageCount(); ++index)
        SetActivePage(index);
    SetActivePage(active);
}

void CSelectDeviceSheet::CentreButtons()
{
    HWND ok = ::GetDlgItem(m_hWnd, IDOK), cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (ok == NULL || cancel == NULL)
        return;
    CRect okRect, cancelRect, client;
    ::GetWindowRect(ok, &okRect);
    ::GetWindowRect(cancel, &cancelRect);
    ScreenToClient(&okRect);
    ScreenToClient(&cancelRect);
    GetClientRect(&client);
    const int width = okRect.Width();
    const int gap = cancelRect.left - okRect.right;
    // The pair counts as two buttons of OK's width plus the present gap: in a client area 400
    // wide, with buttons of 75 and a gap of 6, OK goes to 122 and Cancel to 203, leaving 122 free
    // on both sides.
    const int left = (client.left + client.right - 2 * width - gap) / 2;
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    ::SetWindowPos(ok, NULL, left, okRect.top, 0, 0, flags);
    ::SetWindowPos(cancel, NULL, left + width + gap, okRect.top, 0, 0, flags);
}
