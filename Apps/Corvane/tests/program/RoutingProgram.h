#pragma once
// Corvane.exe on the simulated amplifier (both main inputs with a headstage), with the Dialbank
// assignments a test gives, driven as other programs drive it: the Dialbank's registered
// messages sent to its main window from this process or from the message sender program. What
// it writes to the amplifier is read from the simulated amplifier's log.
#include <windows.h>

#include <string>
#include <vector>

#include "ProgramRunner.h"

class CRoutingProgram
{
public:
    // Functions of panel buttons 0-7 (0: the default) on the current-clamp and voltage-clamp
    // pages, and variables of knobs 0-7.
    struct Assignments
    {
        int iclampButtons[8];
        int vclampButtons[8];
        int iclampKnobs[8];
    };

    CRoutingProgram();
    ~CRoutingProgram();

    // Starts the program and waits for its main window and mode sheet. Script lines are added
    // to the amplifier's.
    bool Start(const Assignments& assignments, const std::vector<std::string>& script = {},
               const char* dialbankId = "(None)");
    // Closes the program as its close box does; false when it had to be ended.
    bool Close();
    CProgramRunner& Runner() { return m_program; }
    HWND Main() const { return m_main; }
    HWND Item(int id) const { return GetDlgItem(m_main, id); }
    static const char* Serial() { return "417A-0001"; }

    // The Dialbank's messages, sent as its driver sends them (synchronously); false when the
    // window did not answer.
    bool Button(WPARAM button, LPARAM pressed);
    bool Knob(WPARAM knob, LPARAM turn);
    bool Send(const char* message, WPARAM wParam, LPARAM lParam);
    // The message sender program: "send" or "fuzz" and their arguments after the window. Its
    // exit code, and what it printed; a sender that never ends is left to the run's time-out.
    DWORD RunSender(const std::string& mode, const std::string& arguments, std::string* output = nullptr);

    // Commands (not queries) written to the amplifier since the last call (or the start), in
    // order, and the same joined by blanks.
    std::vector<std::string> Writes();
    std::string WrittenText();
    // Waits until the commands written since the last look are the text given; false (the
    // text seen by then is lost) after the limit.
    bool WaitForWritten(const std::string& expected, DWORD limitMs = 10000);
    // Waits until the poll cycle has read the meters that many more times: the first ticks
    // learn the headstages, later ones see them change.
    bool WaitForPollTicks(int ticks);
    // A click of one of the main window's buttons, as its command arrives.
    void Command(int id);
    // The selected tab of the mode sheet (0) or of the scaled-output sheet (1); -1 without it.
    int SheetTab(int sheet) const;
    // Waits (pumping nothing: the program is another process) until the condition holds.
    template <typename Condition> static bool WaitUntil(Condition condition, DWORD limitMs = 10000)
    {
        DWORD start = GetTickCount();
        while (!condition()) {
            if (GetTickCount() - start > limitMs)
                return false;
            Sleep(20);
        }
        return true;
    }

    // After the panel's own loss, with Clear + and Shift held from it and the pipette offset
    // one Shift step up: Configure Dialbank (138) is disabled, Clear + is released, a turn
    // takes a normal step, and the program keeps no panel when it closes.
    void ExpectPanelLetGo();

private:
    std::vector<HWND> SheetTabs() const;

    CProgramRunner m_program;
    HWND m_main = NULL;
    size_t m_logSeen = 0;
};
