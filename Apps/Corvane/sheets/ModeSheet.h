#pragma once
// The mode sheet: the main window's child property sheet with, for each channel that has a
// headstage, a page of its current-clamp modes and a page of its voltage-clamp mode. Its tabs are
// drawn by CModeTabCtrl. The sheet is rebuilt whenever the headstages change.
#include <windows.h>

#include <memory>

#include "sheets/ChildSheet.h"
#include "sheets/ModeTabCtrl.h"

class CCorvaneApp;
class CModePage;
class CQM417Controller;

class CModeSheet : public CChildSheet
{
public:
    // The page slots: current clamp and voltage clamp of channel 0, then of channel 1.
    enum
    {
        PAGE_ICLAMP1,
        PAGE_DSEVC,
        PAGE_ICLAMP2,
        PAGE_TEVC,
        PAGE_SLOTS
    };

    CModeSheet(CCorvaneApp* pApp, CWnd* pMainWnd);
    ~CModeSheet() override;

    // Builds the pages of the headstages present now and creates the sheet window; FALSE when it
    // exists already, when no headstage is present or when no page could be selected.
    BOOL Create(CWnd* pParent = NULL, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    BOOL IsCreated() const { return m_bPagesCreated; }

    // Shows the page of a channel's mode and marks its tab. FALSE for a mode the channel does not
    // offer or a channel without headstage; the active channel and mode change only on success.
    BOOL SelectMode(int nChannel, int nMode);

    CModeTabCtrl& GetModeTabs() { return m_tabs; }
    // A page slot's page, NULL when the slot has none.
    CModePage* GetModePage(int nSlot) const;

protected:
    CSheetTabCtrl& SheetTabs() override { return m_tabs; }
    void DeletePages() override;

private:
    BOOL ReadPresence(BOOL present[2]);
    // The tab index of a channel's mode, -1 when the channel has no page for it.
    static int TabIndexOf(int nChannel, int nMode, const BOOL present[2]);
    void AddModePage(int nSlot, int nChannel, int nMode, int nTabIndex);
    // The channel and mode to show first: the remembered pair when its channel has a headstage,
    // else the present mode of a channel that has one.
    void ChooseStartPair(const BOOL present[2], int* pnChannel, int* pnMode);

    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;
    CModeTabCtrl m_tabs;
    std::unique_ptr<CModePage> m_pages[PAGE_SLOTS];
};
