/*
 * Builds a child property sheet for the headstages found at creation and translates a channel and
 * mode into a tab. Create adds the pages in slot order, picks a start pair and passes it to
 * SelectMode before the window exists; later mode changes can use the same method. Create counts
 * the tab positions while TabIndexOf computes them, so the two must agree. m_pages owns the pages,
 * and m_tabs records what each tab stands for.
 */
#include "sheets/ModeSheet.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "resource.h"
#include "sheets/IClampPage.h"
#include "sheets/VClampPage.h"

namespace {

struct PageSlot
{
    bool currentClamp;
    UINT captionId;
    int channel;
    int mode;
};

// The order must match the PAGE_ constants, since GetModePage indexes the pages by slot.
const PageSlot kSlots[CModeSheet::PAGE_SLOTS] = {
    {true, IDS_TAB_ICLAMP1, 0, TSC_MODE_ICLAMP},
    {false, IDS_TAB_DSEVC, 0, TSC_MODE_DSEVC},
    {true, IDS_TAB_ICLAMP2, 1, TSC_MODE_ICLAMP},
    {false, IDS_TAB_TEVC, 1, TSC_MODE_TEVC},
};

// The modes each channel offers, with the page they belong to: 0 current clamp, 1 voltage clamp.
int PageOfMode(int nChannel, int nMode)
{
    // -1 marks a mode without a page: mode 4 gives page 1 on channel 0 but -1 on channel 1.
    static const int kPages[2][6] = {
        {0, 0, 0, -1, 1, -1},
        {0, 0, -1, 0, -1, 1},
    };
    if (nChannel < 0 || nChannel > 1 || nMode < 0 || nMode > 5)
        return -1;
    return kPages[nChannel][nMode];
}

}  // namespace

CModeSheet::CModeSheet(CCorvaneApp* pApp, CWnd* pMainWnd)
    : CChildSheet(pMainWnd), m_pApp(pApp), m_pController(&pApp->GetController()),
      m_tabs(m_pController)
{
}

CModeSheet::~CModeSheet()
{
    // The window goes first, while the pages it uses still exist.
    if (m_bPagesCreated)
        DestroyWindow();
    DeletePages();
}

CModePage* CModeSheet::GetModePage(int nSlot) const
{
    return nSlot >= 0 && nSlot < PAGE_SLOTS ? m_pages[nSlot].get() : NULL;
}

BOOL CModeSheet::ReadPresence(BOOL present[2])
{
    // Both are cleared up front because the second read is skipped when the first fails.
    present[0] = present[1] = FALSE;
    if (m_pController->IsHeadstagePresent(&present[0], 0, FALSE) &&
        m_pController->IsHeadstagePresent(&present[1], 1, FALSE))
        return TRUE;
    return m_pController->ShowError();
}

int CModeSheet::TabIndexOf(int nChannel, int nMode, const BOOL present[2])
{
    int page = PageOfMode(nChannel, nMode);
    // A channel outside 0 and 1 also gives a negative page, so present is not indexed with it.
    if (page < 0 || !present[nChannel])
        return -1;
    // With both headstages, channel 1's page 1 is tab 3; with channel 1 alone it is tab 1.
    return nChannel == 1 && present[0] ? 2 + page : page;
}

void CModeSheet::AddModePage(int nSlot, int nChannel, int nMode, int nTabIndex)
{
    const PageSlot& slot = kSlots[nSlot];
    if (slot.currentClamp)
        m_pages[nSlot].reset(new CIClampPage(m_pApp, this, slot.captionId, nChannel, nMode));
    else
        m_pages[nSlot].reset(new CVClampPage(m_pApp, this, slot.captionId, nChannel, nMode));
    // The sheet gets a plain pointer; ownership stays in m_pages.
    AddPage(m_pages[nSlot].get());
    m_tabs.SetTab(nChannel, nMode, nTabIndex);
}

void CModeSheet::ChooseStartPair(const BOOL present[2], int* pnChannel, int* pnMode)
{
    int channel = m_pApp->GetActiveChannel();
    int mode = m_pApp->GetActiveMode();
    // A replaced channel skips the remembered mode. If channel 1 was remembered but only channel 0
    // is present, channel 0 starts in the mode the amplifier reports.
    if (channel < 0 || channel > 1 || !present[channel])
        channel = present[0] ? 0 : 1;
    else if (TabIndexOf(channel, mode, present) >= 0) {
        *pnChannel = channel;
        *pnMode = mode;
        return;
    }
    // A channel taken anew, or a remembered mode that the channel does not offer: the amplifier's.
    UINT presentMode = 0;
    if (!m_pController->GetMode(channel, &presentMode))
        m_pController->ShowError();
    *pnChannel = channel;
    *pnMode = static_cast<int>(presentMode);
}

BOOL CModeSheet::Create(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle)
{
    if (m_bPagesCreated)
        return FALSE;
    BOOL present[2];
    if (!ReadPresence(present) || (!present[0] && !present[1]))
        return FALSE;
    DeletePages();
    int tab = 0;
    for (int slot = 0; slot < PAGE_SLOTS; ++slot) {
        if (present[kSlots[slot].channel])
            AddModePage(slot, kSlots[slot].channel, kSlots[slot].mode, tab++);
    }
    int channel = 0, mode = 0;
    ChooseStartPair(present, &channel, &mode);
    // Without a window yet, SetActivePage only sets which page the sheet will open with.
    if (!SelectMode(channel, mode)) {
        DeletePages();
        return FALSE;
    }
    if (!CPropertySheet::Create(pParent, dwStyle, dwExStyle)) {
        DeletePages();
        return FALSE;
    }
    m_bPagesCreated = TRUE;
    return TRUE;
}

BOOL CModeSheet::SelectMode(int nChannel, int nMode)
{
    BOOL present[2];
    if (!ReadPresence(present) || (!present[0] && !present[1]))
        return FALSE;
    int index = TabIndexOf(nChannel, nMode, present);
    if (index < 0)
        return FALSE;
    BOOL selected = SetActivePage(index);
    // The tab takes the exact mode, so a current-clamp tab follows changes within its family.
    m_tabs.SetTab(nChannel, nMode, index);
    if (m_tabs.m_hWnd) {
        m_tabs.PostMessage(WM_SETREDRAW, TRUE);
        m_tabs.Invalidate();
    }
    // Only a pair that was shown is remembered: the next start builds its sheet from it.
    if (selected) {
        m_pApp->SetActiveChannel(nChannel);
        m_pApp->SetActiveMode(nMode);
    }
    return selected;
}

void CModeSheet::DeletePages()
{
    // The sheet must drop its pointers before the pages are deleted.
    RemovePages();
    for (int slot = PAGE_SLOTS - 1; slot >= 0; --slot)
        m_pages[slot].reset();
}
