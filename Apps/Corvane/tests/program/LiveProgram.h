#pragma once
// Corvane.exe running on the simulated amplifier as a person uses it: a copy of the program in a
// folder of its own beside the stand-in scope program, keys and clicks through SendInput, the
// amplifier scripted while the program runs and its commands read from the simulator's log.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ProgramInput.h"
#include "ProgramRunner.h"
#include "ScopeStubFolder.h"

// Status bits of the meter frame: the four inputs' headstages, the automatic switches, power
// failure and the oscillation alarms.
enum : UINT
{
    kHeadstage1 = 0x1,
    kHeadstage2 = 0x2,
    kAux1 = 0x4,
    kAux2 = 0x8,
    kAllHeadstages = 0xF,
    kPowerFail = 0x80,
    kOscillation1 = 0x100,
};

class LiveProgramTest : public ::testing::Test
{
protected:
    static const char kSerial[];
    using Settings = std::vector<std::pair<const char*, std::string>>;

    LiveProgramTest();
    void TearDown() override;

    // Starts the program on the amplifier (no Dialbank panel, no scope program started by a mode
    // unless the settings say otherwise) and waits for its main window. The current folder is
    // the program's unless another is given; the command line is the arguments given.
    void StartProgram(const Settings& settings = {}, const std::string& presence = "0F",
                      const std::string& currentFolder = "", const std::string& arguments = "");
    // Closes the main window as its close box does and waits for the program to end.
    void CloseProgram();

    HWND Control(int id) const { return ::GetDlgItem(m_main, id); }
    // The main window in front, then the keys (pressed in order, released in reverse).
    void Type(std::initializer_list<WORD> keys);
    // A real click on a control of the main window.
    void Click(int id);
    // The pointer held over a control of the main window: the tool tip's text once one shows,
    // "<none>" when none does.
    std::string HoverTip(int id);
    // Waits until the amplifier has received that many more meter reads: the poll timer's
    // message comes only when no input is queued, so every key and click typed before has been
    // handled by then.
    void WaitForTicks(int ticks);
    // The meter frame's status bits and the presence answer, as the amplifier reports both.
    void SetStatus(UINT status);
    // The commands received since the last clear, meter reads left out.
    std::vector<std::string> Commands();

    // Which of the mode buttons (1181-1188) and External Mode check boxes (2225, 2226) are
    // disabled now.
    std::set<int> DisabledModeControls() const;
    bool IsChecked(int id) const { return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // The mode sheet's tab control, NULL while there is none.
    HWND ModeTabs() const;
    int ModeTabCount() const;
    // A control with the id shows somewhere in the main window (on whichever page).
    bool ShownAnywhere(int id) const;
    // The program's boxes and dialogs open over the main window.
    int OpenDialogs() const;
    // Drops the files on the main window as the shell does (a drop list in the program's own
    // memory, built by a helper library loaded into it); true once the drop is posted.
    bool DropFiles(const std::vector<std::string>& files);

    CScopeStubFolder m_stub;
    CProgramRunner m_program{CProgramRunner::SimulatedLayout};
    HWND m_main = NULL;
    int m_dropHelpers = 0;
    // The serial number the amplifier reports, set before StartProgram.
    std::string m_serial = kSerial;
};
