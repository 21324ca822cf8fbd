#pragma once
// A dialog holding the mode sheet as the main window does, on the application's controller, and
// the fixture of the mode sheet's tests: the amplifier (demo or simulated) opened on that
// controller, a pump that runs the framework's own loop (so that the pages see their tool-tip
// and key messages), and access to the pages' controls.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CorvaneApp.h"
#include "ControllerTestSupport.h"
#include "Framework.h"
#include "sheets/ModePage.h"
#include "sheets/ModeSheet.h"

class CSheetHost : public CDialog
{
public:
    CSheetHost();
    ~CSheetHost() override;

    // Creates the dialog and waits until it is in the foreground.
    bool Open();
    // A new sheet as the main window makes it; FALSE when the sheet was not created.
    BOOL CreateSheet();
    void DestroySheet();

    std::unique_ptr<CModeSheet> m_sheet;
};

class ModeSheetTest : public ControllerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static CCorvaneApp& App() { return *GetCorvaneApp(); }
    CQM417Controller& Controller() { return App().GetController(); }
    // The amplifier opened, then the host with its sheet.
    void Open(const SimAmplifierSetup& setup = SimAmplifierSetup());
    CModeSheet& Sheet() { return *m_host->m_sheet; }
    CModePage* Page(int slot) { return Sheet().GetModePage(slot); }
    HWND Item(int slot, int id);
    // The page's window made, as the sheet makes it when the page is first shown.
    CModePage* ShowPage(int channel, int mode);

    // Runs the framework's loop until done holds or the time is up; returns done().
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000);
    void Pump(DWORD ms = 100);
    // A real key going down or up, pumped until this thread's key state shows it.
    void Key(WORD key, bool down);
    // The pointer moved there, pumped until it rests there.
    void MoveMouseTo(POINT screen);
    // The pointer moved to the point of the window, pumped until the window is what lies under
    // it there: a press sent before then goes to whatever window was there. False after 20 s.
    bool PointerOn(HWND window, POINT screen);
    // A real press or release of the left button (MOUSEEVENTF_LEFTDOWN or _LEFTUP) at the point.
    void Button(POINT screen, DWORD flag);
    // The pointer taken away (so that a shown tip closes), then rested on the control's centre.
    void HoverOver(HWND control);

    // The simulated amplifier's commands caused by an action.
    std::vector<std::string> WritesOf(const std::function<void()>& action);

    std::unique_ptr<CSheetHost> m_host;
};

// The simulated amplifier with a headstage on the main input of channel 1 and/or channel 2 (none
// on the other), the auxiliary inputs as by default.
SimAmplifierSetup WithHeadstages(bool first, bool second);
