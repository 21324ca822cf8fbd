#pragma once
// QM417Scope.exe run by a test from the simulated scope kit's folder: started with its own
// registry root and a scenario for the simulated devices (whose log goes to a file the test
// reads), its windows found by process id, its texts read, its settings read afterwards.
#include <windows.h>

#include <string>
#include <vector>

class CScopeProgram {
public:
    CScopeProgram();
    ~CScopeProgram();
    CScopeProgram(const CScopeProgram&) = delete;
    CScopeProgram& operator=(const CScopeProgram&) = delete;

    // The scenario's commands, run when the program first uses the kit (the log file is added).
    void Scenario(const std::vector<std::string>& commands) { m_scenario = commands; }
    // Starts the program with the arguments after its path.
    bool Start(const std::string& arguments = "");

    // A monitor that another program starts (the control program, whose environment it takes):
    // the scenario file written for that program's TSSIM_SCOPE_SCENARIO, the settings read under
    // that program's registry root, and the monitor followed once it runs, as if started here.
    std::string WriteScenario();
    void UseRegistryRoot(const std::string& root) { m_root = root; }
    bool Attach(DWORD processId);

    // The program's visible top-level windows.
    std::vector<HWND> Windows() const;
    // Waits for a visible top-level window of the program of the class whose caption holds the
    // text ("" any), message boxes left out; NULL after the limit or when the program has ended.
    HWND WaitForWindow(const char* className, const char* captionPart, DWORD limitMs = 60000) const;
    // The main dialog: the visible dialog with the caption.
    HWND WaitForMain(const char* caption = "Corvane 417A Scope", DWORD limitMs = 60000) const;
    // How long a check that nothing happens watches: each test that relies on it first sees the
    // event it watches for arrive within the same watch where the event does happen.
    static const DWORD kWatchMs = 1500;
    // A message box (a dialog with static 0xFFFF): its caption and text.
    HWND WaitForBox(std::string* caption, std::string* text, DWORD limitMs = 60000) const;
    // Waits until the control's text matches the pattern (std::regex, whole text); false after
    // the limit, with the last text read in *last.
    static bool WaitForText(HWND dialog, int id, const std::string& pattern, DWORD limitMs = 30000,
                            std::string* last = nullptr);
    static std::string Text(HWND window);
    // The text the system keeps for the window, read without asking the program (which may be
    // busy).
    static std::string StoredText(HWND window);
    static std::string ItemText(HWND dialog, int id);
    // A button of a dialog pressed as a click on it would (for boxes, whose buttons have no
    // other use here).
    static void Press(HWND dialog, int id);

    // The simulated devices' log so far, one line an element.
    std::vector<std::string> Log() const;
    // The log lines from the index on that hold the text.
    std::vector<std::string> LogLines(const std::string& part, size_t from = 0) const;
    // Waits until the log, from the index on, holds a line with the text, count times.
    bool WaitForLog(const std::string& part, size_t from = 0, DWORD limitMs = 30000, size_t count = 1) const;

    bool WaitForExit(DWORD limitMs = 60000);
    DWORD ExitCode() const { return m_exitCode; }
    bool Running() const;
    DWORD ProcessId() const { return m_process.dwProcessId; }
    DWORD ThreadId() const { return m_process.dwThreadId; }
    HANDLE Process() const { return m_process.hProcess; }

    // A value of the program's profile, "<missing>" when absent.
    std::string Setting(const std::string& section, const char* key) const;
    void WriteSetting(const std::string& section, const char* key, const std::string& value);
    bool SectionExists(const std::string& section) const;

private:
    std::string ProfileKey(const std::string& section) const;

    std::string m_root;
    std::string m_scenarioPath;
    std::string m_logPath;
    std::vector<std::string> m_scenario;
    PROCESS_INFORMATION m_process = {};
    DWORD m_exitCode = STILL_ACTIVE;
};

// The driver's text for an error code, as the program shows it.
std::string DriverErrorText(int error);

// Scenario lines of the two devices the tests use: 1234 (100-1000 kHz) and 5678 (top rate
// 500 kHz), both running their firmware from the start and giving a sine.
extern const char kDevice1234[];
extern const char kDevice5678[];

// Control ids of the program's windows.
enum {
    kScopeId = 1000,
    kSweepRateId = 1015,
    kAnimationId = 1016,
    kPersistanceId = 1025,
    kSampleRateId = 1027,
    kSpinnerId = 1087,
    kDeviceListId = 1015,
    kPleaseWaitId = 1016,
};

// A real click on the rate spinner's right (up) or left (down) arrow, with Shift held when asked.
void ClickSpinner(HWND main, bool right, bool shift = false);

// The lines of the log that are control requests of the acquisition: "stop", "divider" (a 0x40
// settings request) and "start", in order, from the index on.
std::vector<std::string> AcquisitionSteps(const std::vector<std::string>& log, size_t from = 0);

// The rows of the display that hold the trace's blue, counted from the display's top: how tall
// the trace is drawn and about which row. Both -1 when no trace shows.
struct TraceRows {
    int top = -1, bottom = -1;
    int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};
// Read from the screen, which the windows of other tests share: once no other window covers the
// display (its window is raised while one does), or as it shows after waiting 20 s for that.
TraceRows ShownTrace(HWND scope);
int TraceHeight(HWND scope);
