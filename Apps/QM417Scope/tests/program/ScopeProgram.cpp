/*
 * Runs the scope program as a child process and watches it from outside, through its windows, its
 * registry settings and the log of the simulated devices. Each object picks its own registry root
 * and file names, writes the scenario, and passes them to the child in environment variables. The
 * waits poll until their condition holds, and those for windows also stop when the process has
 * ended. The free functions at the end click the rate spinner, reduce a log to its acquisition
 * steps and measure the drawn trace on the screen.
 */
#include "ScopeProgram.h"

#include <stdio.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "ChildProcess.h"
#include "ProgramInput.h"
#include "TsQM417Scope.h"
#include "RunUnique.h"
#include "TestProcess.h"

namespace {

std::string OwnFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// The run's tag and the tick count separate test runs; the counter separates calls within one
// tick, which would otherwise get the same name. Two such calls end in _1 and _2.
std::string UniqueName(const char* stem)
{
    static LONG counter = 0;
    char name[128];
    snprintf(name, sizeof name, "%s_%s_%lu_%ld", stem, RunUniqueTag().c_str(), GetTickCount(),
             InterlockedIncrement(&counter));
    return name;
}

// GetTempPathA ends its result with a backslash, so the name is appended as it is.
std::string TempFile(const std::string& name)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace

namespace {

struct WindowsOfProcess {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM parameter)
{
    WindowsOfProcess& search = *reinterpret_cast<WindowsOfProcess*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search.processId && IsWindowVisible(window))
        search.found.push_back(window);
    // TRUE keeps the enumeration going, so all of the process's visible windows are collected,
    // topmost first.
    return TRUE;
}

}  // namespace

std::vector<HWND> CScopeProgram::Windows() const
{
    WindowsOfProcess search = {m_process.dwProcessId, {}};
    EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string DriverErrorText(int error)
{
    char text[256] = "";
    QM417S_GetErrorText(error, text, sizeof text);
    return text;
}

// Only names are chosen here; the files come into being when the scenario is written and the
// program logs.
CScopeProgram::CScopeProgram()
    : m_root(UniqueName("QM417ScopeTest")), m_scenarioPath(TempFile(UniqueName("scope_scenario") + ".txt")),
      m_logPath(TempFile(UniqueName("scope_log") + ".txt"))
{
}

// The process has to go first: while it runs it could write its settings again or hold the log
// open.
CScopeProgram::~CScopeProgram()
{
    if (m_process.hProcess != NULL)
        WaitForExit(0);
    // After UseRegistryRoot this is the other program's root, so that tree is deleted with this
    // object.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
    DeleteFileA(m_scenarioPath.c_str());
    DeleteFileA(m_logPath.c_str());
}

std::string CScopeProgram::WriteScenario()
{
    {
        // The inner block closes the stream, so the whole scenario is on disk before the path is
        // handed out. Binary mode keeps the written line ends from being expanded a second time.
        std::ofstream scenario(m_scenarioPath, std::ios::binary | std::ios::trunc);
        scenario << "logfile path=" << m_logPath << "\r\n";
        for (const auto& command : m_scenario)
            scenario << command << "\r\n";
    }
    // Lines of an earlier run would otherwise satisfy a wait on the new log.
    DeleteFileA(m_logPath.c_str());
    return m_scenarioPath;
}

bool CScopeProgram::Attach(DWORD processId)
{
    if (m_process.hProcess != NULL)
        WaitForExit(0);
    // Waiting needs SYNCHRONIZE, reading the exit code needs the query right, and ending a program
    // that overruns its limit needs the terminate right.
    m_process.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId);
    if (m_process.hProcess == NULL)
        return false;
    // Only the process handle and id are filled in. The main thread's id isn't looked up, so
    // ThreadId() doesn't serve for an attached monitor.
    m_process.dwProcessId = processId;
    m_exitCode = STILL_ACTIVE;
    return true;
}

bool CScopeProgram::Start(const std::string& arguments)
{
    WriteScenario();
    const std::string program = OwnFolder() + "QM417Scope.exe";
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    // A child gets its copy of the environment when it is created, so the variables have to be set
    // before the call below and matter only up to it.
    CScopedVariable root("TSU_REGISTRY_ROOT", m_root.c_str());
    CScopedVariable scenario("TSSIM_SCOPE_SCENARIO", m_scenarioPath.c_str());
    CScopedVariable noAsserts("TESSDBG_NO_ASSERT_DIALOGS", "1");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateTestProcess(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL, OwnFolder().c_str(),
                        &startup, &m_process))
        return false;
    m_exitCode = STILL_ACTIVE;
    return true;
}

bool CScopeProgram::Running() const
{
    // A wait of 0 ms is a poll: a time-out means that the process handle isn't signalled yet, so
    // the program still runs.
    return m_process.hProcess != NULL && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

// The result is cleared on each poll, so a window that has closed meanwhile isn't returned. The
// check on Running() spares a test the full limit when the program has crashed. Captions are read
// with StoredText because a busy program would hold up a message on every poll.
HWND CScopeProgram::WaitForWindow(const char* className, const char* captionPart, DWORD limitMs) const
{
    HWND found = NULL;
    WaitUntil(
        [&] {
            found = NULL;
            for (HWND window : Windows())
                if (ClassOf(window) == className && StoredText(window).find(captionPart) != std::string::npos &&
                    GetDlgItem(window, 0xFFFF) == NULL)
                    found = window;
            return found != NULL || !Running();
        },
        limitMs);
    return found;
}

HWND CScopeProgram::WaitForMain(const char* caption, DWORD limitMs) const
{
    // #32770 is the system's window class for dialogs. Message boxes have it too, hence the test
    // for item 0xFFFF in both window waits.
    return WaitForWindow("#32770", caption, limitMs);
}

// Caption and text are optional, and both are left untouched when no box appears.
HWND CScopeProgram::WaitForBox(std::string* caption, std::string* text, DWORD limitMs) const
{
    HWND box = NULL;
    WaitUntil(
        [&] {
            box = NULL;
            for (HWND window : Windows())
                if (ClassOf(window) == "#32770" && GetDlgItem(window, 0xFFFF) != NULL)
                    box = window;
            return box != NULL || !Running();
        },
        limitMs);
    if (box != NULL) {
        if (caption != nullptr)
            *caption = StoredText(box);
        if (text != nullptr)
            *text = ItemText(box, 0xFFFF);
    }
    return box;
}

std::string CScopeProgram::Text(HWND window)
{
    // Stays empty when the program doesn't answer in time, so a caller can't tell that from a
    // control without text.
    char text[1024] = "";
    // WM_GETTEXT through a time-out: a program that hangs fails the test instead of stopping it.
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &length);
    return text;
}

std::string CScopeProgram::StoredText(HWND window)
{
    WCHAR text[1024] = L"";
    InternalGetWindowText(window, text, 1024);
    char narrow[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, NULL, NULL);
    return narrow;
}

std::string CScopeProgram::ItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    // The marker keeps a missing control apart from one whose text is empty.
    return item == NULL ? "<none>" : Text(item);
}

bool CScopeProgram::WaitForText(HWND dialog, int id, const std::string& pattern, DWORD limitMs, std::string* last)
{
    const std::regex expected(pattern);
    // Declared outside the lambda so that the last text read survives the wait and can be
    // reported, on success as well as on failure.
    std::string text;
    bool matched = WaitUntil(
        [&] {
            text = ItemText(dialog, id);
            return std::regex_match(text, expected);
        },
        limitMs);
    if (last != nullptr)
        *last = text;
    return matched;
}

void CScopeProgram::Press(HWND dialog, int id)
{
    // Posted rather than sent: the press may close the dialog or open another one, and the test
    // must not block until that is over.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Reads the whole file anew on each call and returns only finished lines, so the size of one
// result can serve as the start index of a later search. A file holding "a", a line end and an
// unfinished "b" gives just "a". A log that doesn't exist yet gives an empty list.
std::vector<std::string> CScopeProgram::Log() const
{
    std::vector<std::string> lines;
    // The program appends while the test reads: open it shared.
    HANDLE file = CreateFileA(m_logPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        // getline removes only the line feed, so the carriage return before it has to go here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    // A line being written has no end yet.
    if (!text.empty() && text.back() != '\n' && !lines.empty())
        lines.pop_back();
    return lines;
}

// An index at or past the end finds nothing, which is what a wait for lines yet to come starts
// with.
std::vector<std::string> CScopeProgram::LogLines(const std::string& part, size_t from) const
{
    std::vector<std::string> all = Log(), found;
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].find(part) != std::string::npos)
            found.push_back(all[i]);
    return found;
}

// Counts matching lines, not matches within a line, and more than the count asked for also
// satisfies it.
bool CScopeProgram::WaitForLog(const std::string& part, size_t from, DWORD limitMs, size_t count) const
{
    return WaitUntil([&] { return LogLines(part, from).size() >= count; }, limitMs);
}

bool CScopeProgram::WaitForExit(DWORD limitMs)
{
    // With no process there is nothing to wait for, and the exit code keeps its last value.
    if (m_process.hProcess == NULL)
        return true;
    return WaitForChildExit(m_process, limitMs, &m_exitCode);
}

// The section "Scope" gives Software\<root>\QM417Scope\Scope, the key that Setting, WriteSetting
// and SectionExists all work on.
std::string CScopeProgram::ProfileKey(const std::string& section) const
{
    return "Software\\" + m_root + "\\QM417Scope\\" + section;
}

std::string CScopeProgram::Setting(const std::string& section, const char* key) const
{
    char value[2048] = "";
    DWORD size = sizeof value;
    // Any failure reads as missing: besides an absent value, also one that isn't a string or
    // doesn't fit the buffer.
    if (RegGetValueA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), key, RRF_RT_REG_SZ, NULL, value, &size) !=
        ERROR_SUCCESS)
        return "<missing>";
    return value;
}

void CScopeProgram::WriteSetting(const std::string& section, const char* key, const std::string& value)
{
    // The size of a registry string includes its terminating zero: "100" is stored as 4 bytes.
    RegSetKeyValueA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), key, REG_SZ, value.c_str(),
                    (DWORD)value.size() + 1);
}

bool CScopeProgram::SectionExists(const std::string& section) const
{
    HKEY key = NULL;
    // Opening, unlike creating, leaves an absent key absent, so the check doesn't change what it
    // tests.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

const char kDevice1234[] =
    "add serial=1234;ramware=S3.1.5;maker=Tessel Instruments;product=Corvane 417A Scope;waveform=sine";
// Differs from the first device only in its serial number and the added mindiv entry.
const char kDevice5678[] =
    "add serial=5678;ramware=S3.1.5;maker=Tessel Instruments;product=Corvane 417A Scope;waveform=sine;mindiv=191";

void ClickSpinner(HWND main, bool right, bool shift)
{
    // Input goes where the program's thread has taken the activation, which comes after the
    // system names the foreground window.
    WaitUntil([&] {
        GUITHREADINFO info = {sizeof info};
        return GetGUIThreadInfo(GetWindowThreadProcessId(main, NULL), &info) && info.hwndActive == main;
    }, 5000);
    HWND spinner = GetDlgItem(main, kSpinnerId);
    RECT rect = ScreenRect(spinner);
    const int width = rect.right - rect.left;
    // Aims at the middle of one half of the spinner, whose arrows lie side by side. With left 100
    // and right 140, the points are 130 for the right arrow and 110 for the left.
    POINT point = {right ? rect.right - width / 4 : rect.left + width / 4, (rect.top + rect.bottom) / 2};
    // Shift goes down in the clicks' own batch, once the pointer is there: a Shift sent before
    // the pointer enters the window can be dropped on the way.
    ClicksWindowAt(spinner, point, 1, shift ? VK_SHIFT : 0);
    if (shift) {
        // The keyboard state is shared by the whole desktop, so a Shift left down would alter
        // later clicks and the input of other programs.
        INPUT key = {};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_SHIFT;
        key.ki.wScan = (WORD)MapVirtualKeyA(VK_SHIFT, MAPVK_VK_TO_VSC);
        key.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &key, sizeof key);
    }
}

// A 0x41 request counts only when its line reports ok, while a 0x40 request counts whatever its
// outcome. An accepted stop, a settings request and an accepted start give "stop", "divider",
// "start"; other lines are passed over.
std::vector<std::string> AcquisitionSteps(const std::vector<std::string>& log, size_t from)
{
    std::vector<std::string> steps;
    for (size_t i = from; i < log.size(); ++i) {
        const std::string& line = log[i];
        if (line.find("req=0x40") != std::string::npos)
            steps.push_back("divider");
        else if (line.find("req=0x41") != std::string::npos && line.find("-> ok stop") != std::string::npos)
            steps.push_back("stop");
        else if (line.find("req=0x41") != std::string::npos && line.find("-> ok start") != std::string::npos)
            steps.push_back("start");
    }
    return steps;
}

namespace {

// Whether the window shows whole: no visible window above its top-level window overlaps it, and
// it (or one of its own children, such as the display's scroll bars) is what lies under its
// corners and its middle.
bool ShownWhole(HWND window)
{
    const RECT rect = ScreenRect(window);
    // Walks upwards in the stacking order from the display's top-level window; windows below it
    // can't cover it.
    for (HWND above = GetWindow(GetAncestor(window, GA_ROOT), GW_HWNDPREV); above != NULL;
         above = GetWindow(above, GW_HWNDPREV)) {
        const RECT other = ScreenRect(above);
        RECT overlap;
        if (IsWindowVisible(above) && IntersectRect(&overlap, &other, &rect))
            return false;
    }
    // The right and bottom edges of a RECT lie just outside it, so 1 is taken off to stay on the
    // window's last pixel.
    const POINT points[] = {{rect.left, rect.top},
                            {rect.right - 1, rect.top},
                            {rect.left, rect.bottom - 1},
                            {rect.right - 1, rect.bottom - 1},
                            {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}};
    for (POINT at : points)
        if (WindowFromPoint(at) != window && !IsChild(window, WindowFromPoint(at)))
            return false;
    return true;
}

}  // namespace

TraceRows ShownTrace(HWND scope)
{
    WaitUntil([&] {
        if (ShownWhole(scope))
            return true;
        // Raises the window without activating it, so the input focus stays where it is. The false
        // that follows makes the wait test again, since another window may have come on top
        // meanwhile.
        SetWindowPos(GetAncestor(scope, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return false;
    });
    const RECT rect = ScreenRect(scope);
    const std::vector<COLORREF> pixels = ScreenPixels(rect);
    const int width = rect.right - rect.left;
    TraceRows rows;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] == RGB(0, 0, 255)) {
            // The pixels run row by row from the top: at a width of 200, index 1050 lies in row 5.
            // The first blue pixel therefore fixes the top, and the last one leaves the bottom.
            const int row = (int)(i / width);
            rows.top = rows.top < 0 ? row : rows.top;
            rows.bottom = row;
        }
    return rows;
}

// Both end rows count: a trace from row 10 to row 12 is 3 high, and no trace gives 0.
int TraceHeight(HWND scope)
{
    return ShownTrace(scope).Height();
}
