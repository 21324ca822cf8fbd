#pragma once
// The mode sheet's tabs, drawn by the program: each tab's text in its channel's colour and, while
// the channel's present mode belongs to the tab's mode family, a square in the mode's colour.
#include <windows.h>

#include "sheets/SheetTabCtrl.h"

class CQM417Controller;

class CModeTabCtrl : public CSheetTabCtrl
{
public:
    static const int kTabCount = 4;

    explicit CModeTabCtrl(CQM417Controller* pController);

    // The channel and mode that a tab stands for.
    void SetTab(int nChannel, int nMode, int nIndex);
    int GetTabChannel(int nIndex) const;
    int GetTabMode(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT pItem) override;

    // The square's colour for a channel's present mode shown on a tab of tabMode; FALSE when the
    // tab shows no square.
    static BOOL GetModeColour(int nChannel, int nPresentMode, int nTabMode, COLORREF* pColour);
    static COLORREF GetTextColour(int nChannel);

private:
    CQM417Controller* m_pController;
    int m_nChannel[kTabCount] = {};
    int m_nMode[kTabCount] = {};
};
