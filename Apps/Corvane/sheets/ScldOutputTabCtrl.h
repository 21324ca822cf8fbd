#pragma once
// The scaled-output sheet's tabs, drawn by the program: each output's caption in its colour,
// bold on the selected tab.
#include <windows.h>

#include "sheets/SheetTabCtrl.h"

class CQM417Controller;

class CScldOutputTabCtrl : public CSheetTabCtrl
{
public:
    explicit CScldOutputTabCtrl(CQM417Controller* pController) : m_pController(pController) {}

    void DrawItem(LPDRAWITEMSTRUCT pItem) override;

    static COLORREF GetTextColour(int nTab);

private:
    CQM417Controller* m_pController;
};
