#pragma once
// Corvane.exe run by a test: started with its own registry root (and, in the simulated layout,
// a script for the simulated amplifier and a pipe to change it while it runs), its windows found
// by process id, its boxes read and answered, closed as a user closes it, and its settings read
// afterwards.
#include <windows.h>

#include <string>
#include <vector>

// A message box or dialog of the program.
struct ProgramBox
{
    HWND hWnd = NULL;
    std::string caption;
    std::string text;        // static 0xFFFF of a message box
    UINT icon = 0;           // MB_ICONERROR, MB_ICONWARNING, ...; 0 for none
    std::vector<int> buttons;
};

class CProgramRunner
{
public:
    enum Layout
    {
        DemoLayout,       // bin/: the real TsHIDManager.dll
        SimulatedLayout,  // bin/simamp/: beside the simulated amplifier
    };

    explicit CProgramRunner(Layout layout = DemoLayout);
    ~CProgramRunner();
    // The registry root of another runner: two copies of the program as one user runs them.
    void ShareRegistryWith(const CProgramRunner& other) { m_root = other.m_root; }
    CProgramRunner(const CProgramRunner&) = delete;
    CProgramRunner& operator=(const CProgramRunner&) = delete;

    // The script of a simulated amplifier with the serial: headstages present as the bits say
    // (hex, as the amplifier answers), of the types given for the four inputs, and the answers
    // the program asks for at start-up.
    static std::vector<std::string> AmplifierScript(const std::string& serial,
                                                    const std::string& presence = "0F",
                                                    const std::string& type0 = "2",
                                                    const std::string& type1 = "3");
    // A command giving the simulated amplifier a standing answer to a query.
    static std::string Reply(const std::string& serial, const std::string& query,
                             const std::string& text);
    // Commands for the simulated amplifier, run before the program first opens it.
    void Script(const std::vector<std::string>& commands) { m_script = commands; }
    // The simulated amplifier's log, as far as the program got (also after it has ended).
    std::string SimLog() const;
    // Starts the program with the arguments (current folder: the given one, else the program's),
    // with no Dialbank port unless the test has stored one.
    bool Start(const std::string& arguments, const std::string& currentFolder = "");
    // Later starts run a copy of the program in the folder, with the libraries of the layout
    // beside it, as an installation elsewhere is (the scope program or the manual beside it).
    // False when the copy failed.
    bool CopyProgramTo(const std::string& folder);
    // A command for the simulated amplifier of the running program; the reply, "ERROR ..." when
    // refused.
    std::string Sim(const std::string& command);

    // The commands the simulated amplifier received since the last ClearSimLog, in order.
    std::vector<std::string> SimWrites();
    void ClearSimLog() { Sim("clearlog"); }
    // Waits until the simulated amplifier received the command that many times; a miss fails
    // the test with the commands received.
    bool WaitForSimWrite(const std::string& command, DWORD limitMs = 20000, int times = 1);

    // Loads the library into the running program (a thread of the program runs LoadLibraryA),
    // for a helper that must act from inside it; false when it was not loaded.
    bool LoadLibraryInto(const std::string& path);

    DWORD ProcessId() const { return m_process.dwProcessId; }
    HANDLE Process() const { return m_process.hProcess; }
    // The program's visible top-level windows.
    std::vector<HWND> Windows() const;
    // Waits for a visible window of the class ("#32770" for boxes and dialogs) whose caption
    // holds the text; NULL after the limit or when the program has ended.
    HWND WaitForWindow(const char* className, const char* captionPart, DWORD limitMs = 60000) const;
    // Waits for the main window: the visible dialog with the caption, the splash left out.
    HWND WaitForMainWindow(const char* captionPart = "Corvane 417A", DWORD limitMs = 60000) const;
    // Waits for a message box (a dialog with static 0xFFFF).
    bool WaitForBox(ProgramBox* box, DWORD limitMs = 60000) const;
    // How long a check that no box comes waits once the main window shows: five poll periods, so
    // that a box of the start-up's last steps or of the first ticks is up by then (the power
    // failure test sees a tick's box within it).
    static const DWORD kQuietMs = 3000;
    // Watches a start-up for a message box, from now until the main window (the caption's) has
    // shown for kQuietMs: true with the box as soon as one shows, false when none came by then
    // (or no main window within the limit, or the program ended). A test that checks with it
    // that no box comes first sees with it the box of a start-up that shows one.
    bool WatchStartForBox(ProgramBox* box, const char* captionPart = "Corvane 417A",
                          DWORD limitMs = 60000) const;
    static ProgramBox ReadBox(HWND hWnd);
    // The start-up splash is on the screen.
    bool SplashShown() const;
    static void Press(HWND hDialog, int buttonId);
    // Waits for the "Select Device" sheet; when it offers no amplifier yet, scans first; then
    // presses OK. Between the scan and OK the amplifier can be changed by beforeOk. False when no
    // sheet came or OK stayed disabled.
    bool ConfirmDeviceSelection(const std::string& beforeOk = "", DWORD limitMs = 60000);
    // The page of a property sheet that holds the control.
    static HWND PageWithControl(HWND hSheet, int controlId);
    // Closes the window as its close box does.
    static void Close(HWND hWnd);
    // Waits for the program to end; false (and it is ended) after the limit.
    bool WaitForExit(DWORD limitMs = 60000);
    DWORD ExitCode() const { return m_exitCode; }
    // For a failed start: the program's exit code or that it still runs, and the end of the
    // simulated amplifier's log.
    std::string StartState() const;

    // A value of the program's profile store, "<missing>" when absent.
    std::string Setting(const std::string& section, const char* key) const;
    void WriteSetting(const std::string& section, const char* key, const std::string& value);
    bool SectionExists(const std::string& section) const;
    const std::string& RegistryRoot() const { return m_root; }
    // Where the program runs from: the layout's folder, or the copy's.
    std::string ProgramFolder() const;

private:
    // One look each: the main window with the caption, a box (read once its icon shows).
    HWND FindMainWindow(const char* captionPart) const;
    bool FindBox(ProgramBox* box) const;
    std::string ProfileKey(const std::string& section) const;

    Layout m_layout;
    std::string m_root;
    std::string m_pipe;
    std::string m_copyFolder;  // with a trailing backslash; empty: the layout's folder
    std::string m_scriptPath;
    std::string m_logPath;
    std::vector<std::string> m_script;
    PROCESS_INFORMATION m_process = {};
    DWORD m_exitCode = STILL_ACTIVE;
};
