#pragma once
// What the end-to-end scenarios share: waits on events with a deadline and a message saying what
// was expected, the program copied into a scratch folder of the scenario's own, the trace viewer,
// the simulated amplifier's log, and both written into the test output when a scenario fails.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "ProgramInput.h"
#include "ProgramRunner.h"
#include "ScratchFolder.h"
#include "TelegraphClientProcess.h"
#include "TraceTestSupport.h"

// Generous: program starts and boxes under Wine on a busy machine take seconds.
const DWORD kScenarioDeadline = 60000;

// Waits until the condition holds; the failure says what was expected and how long it was awaited.
::testing::AssertionResult WaitFor(const std::function<bool()>& condition,
                                   const std::string& expected, DWORD limitMs = kScenarioDeadline);

// One event of the simulated amplifier's log: "<ms> <event> <serial> <detail>".
struct SimEvent
{
    double ms = 0;
    std::string event;
    std::string serial;
    std::string detail;
};
std::vector<SimEvent> ParseSimLog(const std::string& log);

// Real input, as a person gives it: the window's top-level window brought to the front first,
// the control clicked once it is shown and enabled (a failure says what it met).
::testing::AssertionResult ClickControl(HWND control);
// A right click on the control, as ClickControl clicks (a glider's sensitivity menu).
::testing::AssertionResult RightClickControl(HWND control);
// A click on a tab of a tab control of another program, until the tab is chosen.
::testing::AssertionResult ClickTab(HWND tabs, int index);
// What a click on the control met: its state, where it is, where the pointer is, what is in front.
std::string DescribeClickTarget(HWND control);
// The keys pressed in order and released in reverse (Ctrl+S: {VK_CONTROL, 'S'}).
void PressKeys(HWND window, std::initializer_list<WORD> keys);
// A control of a window, by id, that is shown; NULL otherwise.
HWND VisibleItem(HWND window, int id);
bool IsChecked(HWND window, int id);

// The telegraph packet's fields a scenario reads.
int PacketMode(const ReceivedPacket& packet);
double PacketGain(const ReceivedPacket& packet);
// What one window of the telegraph client received: packets, or reconnect broadcasts.
std::vector<ReceivedPacket> PacketsTo(const CTelegraphClientProcess& client, int window);
std::vector<ReceivedPacket> ReconnectsTo(const CTelegraphClientProcess& client, int window);
// The client does what an acquisition program does on the reconnect broadcast: once its first
// window has had that many, it subscribes window 0 to channel 1 and window 1 to channel 2 of the
// server (with the ids the broadcast gave) and gets each channel's packet at once (channel 1's
// only while channel 2 has no headstage).
::testing::AssertionResult SubscribeAfterReconnect(CTelegraphClientProcess& client, HWND server,
                                                   size_t reconnects, bool channel2Present = true);

// The message sender program run against a window: "send <message> <wParam> <lParam>" or
// "fuzz <seed> <count>" (see tests/messagesender). Started, not waited for.
PROCESS_INFORMATION StartSender(HWND window, const std::string& arguments);
// The same, waited for; its exit code (0: the window answered).
DWORD RunSender(HWND window, const std::string& arguments);

// The simulated knob panel on COM3 (a program's "Dialbank ID"): a knob turned by clicks, a
// button pressed or released, the panel gone silent or back (as the panel's next answers).
const char kPanelPortName[] = "COM3";
void TurnPanelKnob(int knob, int clicks);
void SetPanelButton(int button, bool down);
void SetPanelPresent(bool present);

// Bits of the meter frame's status word.
enum : UINT
{
    kStatusHeadstage1 = 0x1,
    kStatusHeadstage2 = 0x2,
    kStatusAux1 = 0x4,
    kStatusAux2 = 0x8,
    kStatusSwitch1 = 0x10,     // channel 1 held in dSEVC by the external input
    kStatusPowerFail = 0x80,
    kStatusOscillation1 = 0x100,
    kStatusAllHeadstages = 0xF,
};
// The status word of the meter frame and the presence answer, as the amplifier reports both.
void SetAmplifierStatus(CProgramRunner& program, const std::string& serial, UINT status);

// The mode sheet of the main window (the upper of its child sheets) and its tab control.
HWND ModeSheet(HWND main);
HWND SheetTabs(HWND sheet);
int TabCount(HWND sheet);
int SelectedTab(HWND sheet);
// The page a sheet shows.
HWND ShownPage(HWND sheet);
// The scaled-output sheet's tab control (its first tab names channel 1's output); NULL when
// none is shown.
HWND OutputTabs(HWND main);
// Holding switched on by a click on its check box on the mode sheet's current-clamp page.
const int kHoldingCheck = 1003;
::testing::AssertionResult SwitchHoldingOn(HWND main);
// Every text of a dialog's controls, joined by new lines.
std::string DialogText(HWND dialog);

class Scenario : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's folder copied into the scratch folder (the simulated or the real USB layer
    // beside it), with the stand-in scope program as QM417Scope.exe; a runner set up to use it.
    void PrepareProgram(CProgramRunner& program, const char* name);
    const std::string& ProgramCopy() const { return m_programCopy; }
    // Drops the files on the program's main window as the shell does (by the drop helper library
    // loaded into the program); false when the drop was not posted.
    bool DropFiles(CProgramRunner& program, const std::vector<std::string>& paths);

    // The simulated amplifier's log of a running program (kept for the failure report).
    std::vector<SimEvent> SimLog(CProgramRunner& program);
    // Meter reads in a log.
    static size_t CountMeterReads(const std::vector<SimEvent>& log);

    std::string TraceText() const;
    // The stand-in scope program's log in the program's folder, one line per entry; how many
    // times it was started.
    std::vector<std::string> ScopeLog() const;
    int ScopeStarts() const;

    ScratchFolder m_scratch;

private:
    // Whatever still runs from the program copy (the program, the stand-in scope program) is
    // ended: a process left behind would hold the test's output open.
    void EndProgramsInCopy();

    struct Watched
    {
        CProgramRunner* program;
        std::string lastLog;
    };
    std::map<std::string, Watched> m_watched;
    std::string m_programCopy;
    int m_drops = 0;
    std::string m_traceRecord;
    ViewerProcess m_viewer;
};
