#pragma once
// The common base of the options sheet's pages: it hears the controller's change hints, knows
// which channels have a headstage (read when the page is made), shows failed driver calls and
// tells the sheet which page was shown last.
#include <windows.h>

#include "controller/DepServer.h"
#include "Framework.h"

class CCorvaneApp;
class COptionsSheet;
class CQM417Controller;

class COptionsPage : public CPropertyPage, public CDepClient
{
public:
    COptionsPage(UINT uTemplateId, CCorvaneApp* pApp, COptionsSheet* pSheet);
    ~COptionsPage() override;

    UINT GetDialogId() const { return m_uDialogId; }
    BOOL IsHeadstagePresent(int nChannel) const { return m_bHeadstagePresent[nChannel]; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // Reads whether channels 1 and 2 have a headstage; a failure is shown and counts as none.
    void ReadHeadstagePresence();
    // A failed controller call is shown, and the call's result passed on.
    BOOL Report(BOOL bResult);
    void ShowControl(int nId, BOOL bShow);
    void EnableControl(int nId, BOOL bEnable);
    BOOL IsChecked(int nId) const { return IsDlgButtonChecked(nId) == BST_CHECKED; }

    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;
    COptionsSheet* m_pSheet;

private:
    UINT m_uDialogId;
    BOOL m_bHeadstagePresent[2] = {FALSE, FALSE};
};
