#pragma once
// The "Options" sheet of the main window: General, Auto, Audio, Quick Select and About. It is
// made with the main window and lives as long as it, so that the page last shown and the channel
// of the Auto page carry over from one opening to the next. While it is open, automatic mode
// switching is off on both channels; closing gives each channel back what it had and hands the
// quick-select entries to the application. Its pages exist only during one run.
#include <windows.h>

#include <memory>

#include "Framework.h"

class CAboutPage;
class CAudioPage;
class CAutoPage;
class CCorvaneApp;
class CGeneralPage;
class CQM417Controller;
class CQSlctPage;

class COptionsSheet : public CPropertySheet
{
public:
    COptionsSheet(CCorvaneApp* pApp, CWnd* pMainWnd);
    ~COptionsSheet() override;

    // Runs the sheet: IDCANCEL when it closed (its one button is "Close"), 0 while a run is on.
    INT_PTR DoModal() override;
    BOOL DestroyWindow() override;

    // The dialog id of the page to open with.
    void SetLastPage(UINT nDialogId) { m_nLastPage = nDialogId; }
    UINT GetLastPage() const { return m_nLastPage; }
    // The channel whose automatic switching the Auto page shows.
    void SetAutoSwitchChannel(int nChannel) { m_nAutoSwitchChannel = nChannel; }
    int GetAutoSwitchChannel() const { return m_nAutoSwitchChannel; }

    CCorvaneApp* GetApp() const { return m_pApp; }
    // The pages of the run under way; NULL outside one.
    CGeneralPage* GetGeneralPage() const { return m_pGeneral.get(); }
    CAutoPage* GetAutoPage() const { return m_pAuto.get(); }
    CAudioPage* GetAudioPage() const { return m_pAudio.get(); }
    CQSlctPage* GetQuickSelectPage() const { return m_pQuickSelect.get(); }
    CAboutPage* GetAboutPage() const { return m_pAbout.get(); }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreatePages();
    void DeletePages();
    // The largest raw audio gain, 0 when the range cannot be read (shown).
    int ReadMaxAudioGain();
    void SuspendAutoSwitching();
    void RestoreAutoSwitching();

    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;
    BOOL m_bPagesCreated = FALSE;
    UINT m_nLastPage = 504;
    int m_nAutoSwitchChannel = 0;
    BOOL m_bSavedAutoEnable[2] = {FALSE, FALSE};
    std::unique_ptr<CGeneralPage> m_pGeneral;
    std::unique_ptr<CAutoPage> m_pAuto;
    std::unique_ptr<CAudioPage> m_pAudio;
    std::unique_ptr<CQSlctPage> m_pQuickSelect;
    std::unique_ptr<CAboutPage> m_pAbout;
};
