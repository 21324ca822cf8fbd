#include "PropertySheet.h"

#include "ModalLoop.h"
#include "WinApp.h"
#include "WndMaps.h"

#include <algorithm>

namespace {

const DWORD kDefaultStyle = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | WS_POPUP |
                            WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
const int kStandardButtons[] = { IDOK, IDCANCEL, IDHELP, 0x3021 /* Apply */ };

thread_local CPropertySheet* t_creating = nullptr;

// The style fields of a dialog template, in either of its two forms.
struct TemplateStyle {
    DWORD* style;
    DWORD* exStyle;
};

TemplateStyle StyleOf(DLGTEMPLATE* dialogTemplate)
{
    WORD* words = reinterpret_cast<WORD*>(dialogTemplate);
    if (words[1] == 0xFFFF) {   // DLGTEMPLATEEX: version, signature, help id, ex style, style
        DWORD* fields = reinterpret_cast<DWORD*>(words + 2);
        return { fields + 2, fields + 1 };
    }
    return { &dialogTemplate->style, &dialogTemplate->dwExtendedStyle };
}

}  // namespace

CPropertySheet::CPropertySheet() : CPropertySheet(static_cast<const char*>(NULL)) {}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(static_cast<const char*>(NULL), parent, selectPage)
{
    m_caption.LoadString(captionId);
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : m_psh(), m_pParentWnd(parent), m_caption(caption), m_style(kDefaultStyle), m_exStyle(0),
      m_stacked(true)
{
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_DEFAULT;
    m_psh.nStartPage = selectPage;
}

void CPropertySheet::SetTitle(const char* title)
{
    m_caption = title;
    if (m_hWnd)
        PropSheet_SetTitle(m_hWnd, 0, title);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index] : NULL;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

// Whether the sheet can make the page's window: its template is there. The system's sheet
// would otherwise drop such a page when it first tries to show it and show another one.
static bool CanBeMade(const CPropertyPage* page)
{
    if (!page)
        return false;
    if (page->m_psp.dwFlags & PSP_DLGINDIRECT)
        return page->m_psp.pResource != NULL;
    return ::FindResourceA(AfxGetResourceHandle(), page->m_psp.pszTemplate, RT_DIALOG) != NULL;
}

// An empty page template. It stands in for a page that cannot be made, so that the system's
// sheet keeps one tab per page (it drops a page whose template it cannot load, and the indices
// of the pages after it would no longer match); the switch to it is refused.
alignas(4) const WORD kEmptyPage[] = {
    LOWORD(WS_CHILD | DS_CONTROL), HIWORD(WS_CHILD | DS_CONTROL), 0, 0,   // style, ex style
    0, 0, 0, 10, 10,                                                     // no items, 10 x 10
    0, 0, 0,                                                             // menu, class, title
};

static HPROPSHEETPAGE MakePage(CPropertyPage* page)
{
    page->m_psp.hInstance = AfxGetResourceHandle();
    if (CanBeMade(page))
        return ::CreatePropertySheetPageA(&page->m_psp);
    PROPSHEETPAGEA standIn = page->m_psp;
    standIn.dwFlags |= PSP_DLGINDIRECT;
    standIn.pResource = reinterpret_cast<const DLGTEMPLATE*>(kEmptyPage);
    return ::CreatePropertySheetPageA(&standIn);
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    m_pages.push_back(page);
    if (m_hWnd) {
        HPROPSHEETPAGE handle = MakePage(page);
        if (!handle || !PropSheet_AddPage(m_hWnd, handle)) {
            if (handle)
                ::DestroyPropertySheetPage(handle);
            m_pages.pop_back();
        }
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    // A running sheet destroys the page's window and shows a neighbour in place of an active
    // one. Once OK or Cancel has ended the sheet, that would create pages never shown: the
    // page then only leaves the list, and its window goes with the sheet's.
    if (m_hWnd && PropSheet_GetCurrentPageHwnd(m_hWnd))
        PropSheet_RemovePage(m_hWnd, index, NULL);
    m_pages.erase(m_pages.begin() + index);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (!m_hWnd)
        return GetPage(static_cast<int>(m_psh.nStartPage));
    return dynamic_cast<CPropertyPage*>(FromHandlePermanent(PropSheet_GetCurrentPageHwnd(m_hWnd)));
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    return TabCtrl_GetCurSel(PropSheet_GetTabControl(m_hWnd));
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return FALSE;
    if (m_hWnd)
        return PropSheet_SetCurSel(m_hWnd, NULL, index);
    m_psh.nStartPage = index;
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    HWND tabs = m_hWnd ? PropSheet_GetTabControl(m_hWnd) : NULL;
    if (!tabs)
        return NULL;
    if (auto* attached = dynamic_cast<CTabCtrl*>(FromHandlePermanent(tabs)))
        return attached;
    m_borrowedTabs.m_hWnd = tabs;
    return &m_borrowedTabs;
}

void CPropertySheet::AdjustTemplate(DLGTEMPLATE* dialogTemplate) const
{
    if (!(m_style & WS_CHILD))
        return;
    TemplateStyle fields = StyleOf(dialogTemplate);
    // Keep the template's font and look; frame, caption and pop-up style give way to ours.
    *fields.style = (*fields.style & (DS_SETFONT | DS_3DLOOK | DS_FIXEDSYS)) | m_style;
    *fields.exStyle = m_exStyle;
}

int CALLBACK CPropertySheet::SheetCallback(HWND, UINT message, LPARAM lParam)
{
    if (message == PSCB_PRECREATE && t_creating && lParam)
        t_creating->AdjustTemplate(reinterpret_cast<DLGTEMPLATE*>(lParam));
    return 0;
}

BOOL CPropertySheet::CreateSheet(HWND parent)
{
    if (m_hWnd || m_pages.empty())
        return FALSE;
    if (m_psh.nStartPage >= m_pages.size())
        m_psh.nStartPage = 0;
    if (!CanBeMade(m_pages[m_psh.nStartPage]))
        return FALSE;
    std::vector<HPROPSHEETPAGE> handles;
    for (CPropertyPage* page : m_pages) {
        HPROPSHEETPAGE handle = MakePage(page);
        if (!handle)
            break;
        handles.push_back(handle);
    }
    if (handles.size() != m_pages.size()) {
        for (HPROPSHEETPAGE handle : handles)
            ::DestroyPropertySheetPage(handle);
        return FALSE;
    }
    m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
    m_psh.dwFlags &= ~PSH_PROPSHEETPAGE;
    m_psh.hwndParent = parent;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_caption;
    m_psh.nPages = static_cast<UINT>(handles.size());
    m_psh.phpage = handles.data();
    m_psh.pfnCallback = SheetCallback;

    CPropertySheet* previous = t_creating;
    t_creating = this;
    HWND window;
    {
        fw::CreationHook hook(this);
        window = reinterpret_cast<HWND>(::PropertySheetA(&m_psh));
    }
    t_creating = previous;
    m_psh.phpage = NULL;
    if (window && window == m_hWnd)
        return TRUE;
    if (window)
        ::DestroyWindow(window);
    return FALSE;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    m_pParentWnd = parent;
    m_style = style == static_cast<DWORD>(-1) ? kDefaultStyle : style;
    m_exStyle = exStyle;
    return CreateSheet(parent ? parent->m_hWnd : NULL);
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd)
        return -1;
    fw::DisabledOwner owner(fw::ModalOwnerOf(this, m_pParentWnd));
    m_style = kDefaultStyle;
    m_exStyle = 0;
    bool created = CreateSheet(owner.Window()) != FALSE;
    bool ended = true;
    WPARAM quitCode = 0;
    if (created) {
        // The system's sheet has no current page once OK or Cancel has ended it.
        ended = fw::RunModalLoop(
            [this] { return !m_hWnd || !PropSheet_GetCurrentPageHwnd(m_hWnd); }, &quitCode);
    }
    INT_PTR result = m_hWnd && PropSheet_GetResult(m_hWnd) > 0 ? IDOK : IDCANCEL;
    owner.Restore();
    if (created)
        DestroyWindow();
    if (!ended) {
        ::PostQuitMessage(static_cast<int>(quitCode));
        return -1;
    }
    return created ? result : -1;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    // A switch to a page whose window cannot be made is refused; the current page stays.
    if (message == PSM_SETCURSEL) {
        const int index = lParam ? PropSheet_PageToIndex(m_hWnd, lParam) : static_cast<int>(wParam);
        if (!CanBeMade(GetPage(index)))
            return FALSE;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        HWND tabs = PropSheet_GetTabControl(m_hWnd);
        if (header->hwndFrom == tabs && header->code == TCN_SELCHANGE &&
            !CanBeMade(GetPage(TabCtrl_GetCurSel(tabs)))) {
            TabCtrl_SetCurSel(tabs, CurrentIndex());
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

int CPropertySheet::CurrentIndex() const
{
    return PropSheet_HwndToIndex(m_hWnd, PropSheet_GetCurrentPageHwnd(m_hWnd));
}

BOOL CPropertySheet::SwitchPastUnmadePages(const MSG* msg)
{
    // Ctrl+Tab and Ctrl+Page Up/Down go to the neighbouring page, which the system's sheet
    // would try to make on its own: past a page that cannot be made, the next one is chosen
    // here.
    if (msg->message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0 ||
        (msg->wParam != VK_TAB && msg->wParam != VK_PRIOR && msg->wParam != VK_NEXT))
        return FALSE;
    const int count = GetPageCount();
    const int current = CurrentIndex();
    if (count < 2 || current < 0)
        return FALSE;
    const bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && ::GetKeyState(VK_SHIFT) < 0);
    const int step = back ? count - 1 : 1;
    int next = (current + step) % count;
    if (CanBeMade(GetPage(next)))
        return FALSE;
    while (next != current && !CanBeMade(GetPage(next)))
        next = (next + step) % count;
    SetActivePage(next);
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    BOOL result = static_cast<BOOL>(Default());
    if (!m_stacked) {
        HWND tabs = PropSheet_GetTabControl(m_hWnd);
        ::SetWindowLongPtrA(tabs, GWL_STYLE, ::GetWindowLongPtrA(tabs, GWL_STYLE) & ~TCS_MULTILINE);
    }
    if (GetStyle() & WS_CHILD)
        RemoveButtonStrip();
    return result;
}

void CPropertySheet::RemoveButtonStrip()
{
    for (int id : kStandardButtons) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        if (button) {
            ::ShowWindow(button, SW_HIDE);
            ::EnableWindow(button, FALSE);
        }
    }
    // The sheet ends below its tab control, with the same margin as at its left.
    HWND tabs = PropSheet_GetTabControl(m_hWnd);
    CRect tabRect, sheetRect;
    ::GetWindowRect(tabs, &tabRect);
    ScreenToClient(&tabRect);
    GetWindowRect(&sheetRect);
    CRect client;
    GetClientRect(&client);
    int strip = client.bottom - (tabRect.bottom + tabRect.left);
    if (strip > 0)
        SetWindowPos(NULL, 0, 0, sheetRect.Width(), sheetRect.Height() - strip,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    CWnd::PreTranslateMessage(msg);
    if (!m_hWnd || !msg->hwnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    if (GetStyle() & WS_CHILD) {
        // In a dialog: the sheet switches pages (Ctrl+Tab, Ctrl+Page Up/Down); everything else
        // is the dialog's, so that Tab and Enter work across the dialog and the page.
        bool pageKey = msg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
                       (msg->wParam == VK_TAB || msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT);
        return pageKey && (SwitchPastUnmadePages(msg) || PropSheet_IsDialogMessage(m_hWnd, msg));
    }
    return SwitchPastUnmadePages(msg) || PropSheet_IsDialogMessage(m_hWnd, msg);
}
