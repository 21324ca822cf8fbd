/*
 * Runs Corvane.exe as a child process and operates it from outside through its windows, the
 * registry and a named pipe. Unique names made at construction separate its registry root, pipe,
 * script and log from those of other runs, and Start passes them on in variables set around the
 * launch. Settings and script lines therefore have to be stored before Start, while pipe commands
 * and window searches need the running program. The waits repeat one look with short sleeps until
 * it succeeds or the limit passes. The destructor ends a program still running before it removes
 * the registry root and the files.
 */
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ChildProcess.h"
#include "SimAmplifierControl.h"
#include "TraceTestSupport.h"
#include "TestProcess.h"

namespace {

const char kAppKey[] = "Corvane 417A Commander";

struct WindowSearch
{
    DWORD processId;
    std::vector<HWND> found;
};

// EnumWindows offers the windows of all processes, so the owner is compared for each. Returning
// TRUE keeps the enumeration going, since a program may show several windows at once.
BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM search)
{
    WindowSearch* s = reinterpret_cast<WindowSearch*>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(hWnd, &owner);
    if (owner == s->processId && IsWindowVisible(hWnd))
        s->found.push_back(hWnd);
    return TRUE;
}

// Text beyond 4095 characters is cut. A failed call gives an empty string, so callers can search
// the result without a check.
std::string WindowText(HWND hWnd)
{
    char text[4096] = "";
    GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

std::string ClassOf(HWND hWnd)
{
    char name[256] = "";
    GetClassNameA(hWnd, name, sizeof name);
    return name;
}

// The pixels of a square of the screen, or of an icon drawn over that square's own pixels.
std::vector<COLORREF> Capture(const RECT& square, HICON drawn)
{
    int size = square.right - square.left;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose the colours that are compared.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, size, size, screen, square.left, square.top, SRCCOPY);
    if (drawn != NULL) {
        RECT all = {0, 0, size, size};
        // The top-left pixel stands for the box's background. Filling with it first makes the
        // transparent parts of the drawn icon match the same parts of the icon on the screen.
        HBRUSH face = CreateSolidBrush(GetPixel(memory, 0, 0));
        FillRect(memory, &all, face);
        DeleteObject(face);
        DrawIconEx(memory, 0, 0, drawn, size, size, 0, NULL, DI_NORMAL);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    // The screen's DC was borrowed with GetDC and is released, not deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return pixels;
}

// Icon handles do not cross processes under Wine: the icon a box shows is told by its pixels,
// as the closest of the system's box icons.
// The screen is shared with the windows of other tests: a square that another window covers
// at a corner or the middle reads as no icon, to be read again.
UINT IconKind(HWND iconStatic)
{
    RECT rect;
    GetWindowRect(iconStatic, &rect);
    int size = GetSystemMetrics(SM_CXICON);
    RECT square = {rect.left, rect.top, rect.left + size, rect.top + size};
    const HWND box = GetParent(iconStatic);
    // The right and bottom edges of a RECT lie outside it, hence the - 1 at those corners. A hit
    // on the box counts as uncovered too, because a static control can let the hit test through to
    // its parent.
    for (POINT at : {POINT{square.left, square.top}, POINT{square.right - 1, square.top},
                     POINT{square.left, square.bottom - 1}, POINT{square.right - 1, square.bottom - 1},
                     POINT{square.left + size / 2, square.top + size / 2}}) {
        const HWND shown = WindowFromPoint(at);
        if (shown != iconStatic && shown != box)
            return 0;
    }
    std::vector<COLORREF> shown = Capture(square, NULL);
    const struct {
        LPCSTR icon;
        UINT kind;
    } kinds[] = {{IDI_ERROR, MB_ICONERROR},
                 {IDI_WARNING, MB_ICONWARNING},
                 {IDI_INFORMATION, MB_ICONINFORMATION},
                 {IDI_QUESTION, MB_ICONQUESTION}};
    UINT best = 0;
    // For a 32 by 32 icon there are 1024 pixels and the bound starts at 256: a candidate with 255
    // differing pixels is accepted, one with 256 is not. Each match lowers the bound, so only a
    // closer candidate replaces it, and 0 is returned when none comes close enough.
    size_t bestDifferent = shown.size() / 4;   // a quarter of the pixels at most
    for (const auto& kind : kinds) {
        std::vector<COLORREF> drawn = Capture(square, LoadIconA(NULL, kind.icon));
        size_t different = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            different += shown[i] != drawn[i];
        if (different < bestDifferent) {
            bestDifferent = different;
            best = kind.kind;
        }
    }
    return best;
}

// Looks at the style alone, not at pixels. This lets FindBox tell a box without an icon, which
// needs no second reading, from one whose icon cannot be read yet.
bool HasIcon(HWND hBox)
{
    for (HWND child = GetWindow(hBox, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
            return true;
    }
    return false;
}

// The program's own libraries, copied with it; those the layout's folder lacks are left out.
const char* const kProgramLibraries[] = {"CorvaneDriver.dll", "TsHIDManager.dll",
                                         "TsHWControlPanel.dll", "TsHWControlPanel_UI.dll",
                                         "TsSerialManager32.dll"};

}  // namespace

CProgramRunner::CProgramRunner(Layout layout)
    : m_layout(layout), m_root(UniqueTestName("CorvaneProgramTest")),
      m_pipe("\\\\.\\pipe\\" + UniqueTestName("CorvaneSimAmplifier")),
      m_scriptPath(TempPath(UniqueTestName("CorvaneSimScript") + ".txt")),
      m_logPath(TempPath(UniqueTestName("CorvaneSimLog") + ".txt"))
{
}

CProgramRunner::~CProgramRunner()
{
    // A limit of 0 ends the program at once if it still runs. This comes first so that it cannot
    // write settings or log lines after they are deleted.
    if (m_process.hProcess != NULL)
        WaitForExit(0);
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
    DeleteFileA(m_scriptPath.c_str());
    DeleteFileA(m_logPath.c_str());
}

std::vector<std::string> CProgramRunner::AmplifierScript(const std::string& serial,
                                                         const std::string& presence,
                                                         const std::string& type0,
                                                         const std::string& type1)
{
    // The meter frame's status word carries the same presence bits as the <DO?> answer.
    std::vector<std::string> script = {"add serial=" + serial + ";status=0x00" + presence};
    // Types 2 and 4 for the last two inputs are fixed here; only the first two come from the
    // caller. With the default presence "0F" the add line above carries status=0x000F and the
    // <DO?> answer is 0F, so both sources agree.
    const std::string answers[][2] = {{"<DO?>", presence}, {"<DH0?>", type0}, {"<DH1?>", type1},
                                      {"<DH2?>", "2"},     {"<DH3?>", "4"},   {"<I0BK?>", "10"},
                                      {"<I1BK?>", "10"},   {"<S?>", "417A"},  {"<SF?>", "2026-03"},
                                      {"<SR0?>", "1.00"},  {"<SR1?>", "2.04"}};
    for (const auto& answer : answers)
        script.push_back(Reply(serial, answer[0], answer[1]));
    return script;
}

std::string CProgramRunner::Reply(const std::string& serial, const std::string& query,
                                  const std::string& text)
{
    return "reply serial=" + serial + ";command=" + query + ";text=" + text;
}

std::string CProgramRunner::ProgramFolder() const
{
    // A copy takes precedence over the layout. Callers append file names directly, so the result
    // has to end with a backslash.
    if (!m_copyFolder.empty())
        return m_copyFolder;
    return TestBinFolder() + (m_layout == SimulatedLayout ? "simamp\\" : "");
}

bool CProgramRunner::CopyProgramTo(const std::string& folder)
{
    // Forgetting an earlier copy makes ProgramFolder name the layout's folder again, so the source
    // is the original even on a second call. After a failure the member stays empty and later
    // starts use the layout's folder.
    m_copyFolder.clear();
    const std::string from = ProgramFolder();
    std::string to = folder;
    if (to.empty() || to.back() != '\\')
        to += '\\';
    // FALSE lets the copy overwrite a file already there, so the same folder can be used again.
    if (!CopyFileA((from + "Corvane.exe").c_str(), (to + "Corvane.exe").c_str(), FALSE))
        return false;
    for (const char* library : kProgramLibraries) {
        if (GetFileAttributesA((from + library).c_str()) != INVALID_FILE_ATTRIBUTES &&
            !CopyFileA((from + library).c_str(), (to + library).c_str(), FALSE))
            return false;
    }
    // Set only once all files are in place, so that no start runs from a half-filled folder.
    m_copyFolder = to;
    return true;
}

bool CProgramRunner::Start(const std::string& arguments, const std::string& currentFolder)
{
    {
        // The inner block closes the stream, which flushes the script to disk before the program
        // is created and can open it.
        std::ofstream script(m_scriptPath);
        for (const std::string& command : m_script)
            script << command << "\n";
    }
    // No Dialbank unless the test names one: an empty id would scan the COM ports and hold the
    // panel found there, under the feet of the serial tests running beside this one.
    if (Setting("Settings", "Dialbank ID") == "<missing>")
        WriteSetting("Settings", "Dialbank ID", "(None)");
    std::string program = ProgramFolder() + "Corvane.exe";
    std::string commandLine = "\"" + program + "\" " + arguments;
    // These objects live until the function returns, so the variables are still set when the
    // process is created below.
    CScopedVariable root("TSU_REGISTRY_ROOT", m_root.c_str());
    CScopedVariable script(TSSIM_SCRIPT_VARIABLE, m_scriptPath.c_str());
    CScopedVariable pipe(TSSIM_PIPE_VARIABLE, m_pipe.c_str());
    CScopedVariable log(TSSIM_LOG_VARIABLE, m_logPath.c_str());
    CScopedVariable noAsserts("TESSDBG_NO_ASSERT_DIALOGS", "1");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string folder = currentFolder.empty() ? ProgramFolder() : currentFolder;
    // The command line is passed as a writable buffer, as CreateProcess requires; c_str() would
    // not do. The quotes around the program keep a path with spaces in one piece.
    if (!CreateTestProcess(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                        folder.c_str(), &startup, &m_process))
        return false;
    // Resets the code of an earlier run, so that ExitCode does not report it for this one.
    m_exitCode = STILL_ACTIVE;
    return true;
}

std::string CProgramRunner::Sim(const std::string& command)
{
    char reply[1 << 16] = "";
    DWORD read = 0;
    // Start returns without waiting for the pipe, so a failed call is repeated: 100 tries with 100
    // ms between them, at least ten seconds in all. Each try may itself wait up to 5000 ms for a
    // busy pipe.
    for (int tries = 0; tries < 100; ++tries) {
        if (CallNamedPipeA(m_pipe.c_str(), (void*)command.data(), (DWORD)command.size(), reply,
                           sizeof reply - 1, &read, 5000)) {
            // The call was given one byte less than the buffer holds, so there is room for this
            // terminator even after the longest reply.
            reply[read] = '\0';
            return reply;
        }
        Sleep(100);
    }
    // Shaped like a refusal, so callers that look for a leading "OK" need no separate case for a
    // pipe that never answered.
    return "ERROR no pipe";
}

std::vector<std::string> CProgramRunner::SimWrites()
{
    std::string log = Sim("log");
    EXPECT_EQ(0u, log.rfind("OK ", 0)) << log;
    // Drops the three characters of "OK ". The min keeps substr from throwing on a shorter reply,
    // since the failed EXPECT above does not leave the function.
    return SimLogWrites(log.substr(std::min<size_t>(3, log.size())));
}

bool CProgramRunner::WaitForSimWrite(const std::string& command, DWORD limitMs, int times)
{
    // The unsigned difference of two tick counts stays right when the counter wraps: from
    // 0xFFFFFFF0 to 0x10 it gives 32 ms. The other waits measure time in the same way.
    DWORD start = GetTickCount();
    for (;;) {
        // The whole log is fetched and counted anew at each look, so a command received before
        // this call counts too. Call ClearSimLog first to wait for a fresh one.
        std::vector<std::string> writes = SimWrites();
        if (std::count(writes.begin(), writes.end(), command) >= times)
            return true;
        if (GetTickCount() - start >= limitMs) {
            std::string all;
            // Entries starting with "hex:" are left out of the failure message, though they can
            // still match the command waited for.
            for (const std::string& write : writes)
                if (write.rfind("hex:", 0) != 0)
                    all += write + " ";
            ADD_FAILURE() << "the amplifier did not receive " << command << " " << times
                          << " time(s); it received: " << all;
            return false;
        }
        Sleep(50);
    }
}

// LoadLibraryA takes one pointer and returns a value, as a thread routine does. So the path is
// written into the program's own memory, where the new thread can read it, and the thread's exit
// code tells whether the load worked.
bool CProgramRunner::LoadLibraryInto(const std::string& path)
{
    HANDLE process = m_process.hProcess;
    void* remote = VirtualAllocEx(process, NULL, path.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    if (remote == NULL)
        return false;
    bool loaded = false;
    // kernel32 lies at the same address in every process of a session.
    auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
    if (WriteProcessMemory(process, remote, path.c_str(), path.size() + 1, NULL)) {
        HANDLE thread = CreateRemoteThread(process, NULL, 0, loadLibrary, remote, 0, NULL);
        if (thread != NULL) {
            DWORD module = 0;  // the low half of the module handle: not 0 when loaded
            loaded = WaitForSingleObject(thread, 30000) == WAIT_OBJECT_0 &&
                     GetExitCodeThread(thread, &module) && module != 0;
            CloseHandle(thread);
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return loaded;
}

std::string CProgramRunner::SimLog() const
{
    return ReadFileBytes(m_logPath);
}

std::vector<HWND> CProgramRunner::Windows() const
{
    WindowSearch search = {m_process.dwProcessId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A NULL class accepts windows of any class. The windows are looked at before the limit is tested,
// so even a limit of 0 gives one look.
HWND CProgramRunner::WaitForWindow(const char* className, const char* captionPart,
                                   DWORD limitMs) const
{
    DWORD start = GetTickCount();
    for (;;) {
        for (HWND hWnd : Windows()) {
            if ((className == NULL || ClassOf(hWnd) == className) &&
                WindowText(hWnd).find(captionPart) != std::string::npos)
                return hWnd;
        }
        if (GetTickCount() - start > limitMs ||
            WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0)
            return NULL;
        Sleep(50);
    }
}

HWND CProgramRunner::FindMainWindow(const char* captionPart) const
{
    for (HWND hWnd : Windows()) {
        // The main window is the one with the mode buttons (1181: channel 1's I=0).
        if (ClassOf(hWnd) == "#32770" && GetDlgItem(hWnd, 1181) != NULL &&
            WindowText(hWnd).find(captionPart) != std::string::npos)
            return hWnd;
    }
    return NULL;
}

HWND CProgramRunner::WaitForMainWindow(const char* captionPart, DWORD limitMs) const
{
    DWORD start = GetTickCount();
    for (;;) {
        if (HWND main = FindMainWindow(captionPart))
            return main;
        if (GetTickCount() - start > limitMs ||
            WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0)
            return NULL;
        Sleep(20);
    }
}

// Only the first box found is reported. One whose icon stays unreadable is read again up to 200
// times, 50 ms apart, and then returned with icon 0. That can take ten seconds or more inside one
// call, and callers test their limit only between calls.
bool CProgramRunner::FindBox(ProgramBox* box) const
{
    for (HWND hWnd : Windows()) {
        if (ClassOf(hWnd) == "#32770" && GetDlgItem(hWnd, 0xFFFF) != NULL) {
            // Above the other tests' windows, so that its icon can be read from the screen.
            SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            *box = ReadBox(hWnd);
            // A box found at once may not have painted its icon yet, or may still be covered:
            // read it again until the icon shows, for a while, before taking "no icon" for an
            // answer.
            for (int tries = 0; tries < 200 && box->icon == 0 && HasIcon(hWnd); ++tries) {
                Sleep(50);
                RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                *box = ReadBox(hWnd);
            }
            return true;
        }
    }
    return false;
}

bool CProgramRunner::WaitForBox(ProgramBox* box, DWORD limitMs) const
{
    DWORD start = GetTickCount();
    for (;;) {
        if (FindBox(box))
            return true;
        if (GetTickCount() - start > limitMs ||
            WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0)
            return false;
        Sleep(50);
    }
}

// Two clocks run in turn: limitMs counts from the call until the main window is seen, then only
// kQuietMs counts. With the main window first seen after 4000 ms, the watch ends without a box
// just past 7000 ms, even if limitMs is smaller than that.
bool CProgramRunner::WatchStartForBox(ProgramBox* box, const char* captionPart, DWORD limitMs) const
{
    const DWORD start = GetTickCount();
    DWORD mainShown = 0;
    bool main = false;
    for (;;) {
        // The box is looked for before the limits are tested, so one that shows in the last period
        // is still reported.
        if (FindBox(box))
            return true;
        if (!main && FindMainWindow(captionPart) != NULL) {
            main = true;
            mainShown = GetTickCount();
        }
        const DWORD now = GetTickCount();
        if ((main ? now - mainShown > kQuietMs : now - start > limitMs) ||
            WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0)
            return false;
        Sleep(50);
    }
}

bool CProgramRunner::SplashShown() const
{
    for (HWND hWnd : Windows()) {
        // Only direct children are visited, and the text has to match in full.
        for (HWND child = GetWindow(hWnd, GW_CHILD); child != NULL;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (WindowText(child) == "Connecting to Corvane 417A")
                return true;
        }
    }
    return false;
}

ProgramBox CProgramRunner::ReadBox(HWND hWnd)
{
    ProgramBox box;
    box.hWnd = hWnd;
    box.caption = WindowText(hWnd);
    box.text = WindowText(GetDlgItem(hWnd, 0xFFFF));
    // The walk stops at the first icon static whose picture is recognised; an unreadable one
    // leaves icon at 0 and the search goes on.
    for (HWND child = GetWindow(hWnd, GW_CHILD); child != NULL && box.icon == 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box.icon = IconKind(child);
    }
    // Buttons are listed in this fixed order, not as they stand on the screen: a Yes, No, Cancel
    // box gives IDCANCEL, IDYES, IDNO. Expected lists in tests have to follow it.
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
        HWND hButton = GetDlgItem(hWnd, id);
        if (hButton != NULL && IsWindowVisible(hButton))
            box.buttons.push_back(id);
    }
    return box;
}

// Posted, not sent: a handler that opens another modal box would otherwise hold the test until
// that box closed. The message arrives even when the button is disabled, so callers check that
// themselves where it matters.
void CProgramRunner::Press(HWND hDialog, int buttonId)
{
    PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 (LPARAM)GetDlgItem(hDialog, buttonId));
}

// Passing the last page back to FindWindowExA continues the search after it. Hidden pages are
// found as well, so the control need not be on the page in front.
HWND CProgramRunner::PageWithControl(HWND hSheet, int controlId)
{
    for (HWND page = FindWindowExA(hSheet, NULL, "#32770", NULL); page != NULL;
         page = FindWindowExA(hSheet, page, "#32770", NULL)) {
        if (GetDlgItem(page, controlId) != NULL)
            return page;
    }
    return NULL;
}

// The limit applies to the wait for the sheet and again to the scan, so the call can take about
// twice as long.
bool CProgramRunner::ConfirmDeviceSelection(const std::string& beforeOk, DWORD limitMs)
{
    const int kScanButton = 1006;
    HWND sheet = WaitForWindow("#32770", "Select Device", limitMs);
    if (sheet == NULL)
        return false;
    HWND ok = GetDlgItem(sheet, IDOK);
    if (!IsWindowEnabled(ok)) {
        HWND page = PageWithControl(sheet, kScanButton);
        if (page == NULL)
            return false;
        Press(page, kScanButton);
        DWORD start = GetTickCount();
        while (!IsWindowEnabled(ok)) {
            // The sheet may be closed during the scan; without this test the loop would run on to
            // the limit.
            if (!IsWindow(sheet) || GetTickCount() - start > limitMs)
                return false;
            Sleep(50);
        }
    }
    // Runs after OK is enabled, so the change meets a selection already made. If the simulated
    // amplifier refuses it, the sheet is left open and the result is false.
    if (!beforeOk.empty() && Sim(beforeOk).rfind("OK", 0) != 0)
        return false;
    Press(sheet, IDOK);
    return true;
}

void CProgramRunner::Close(HWND hWnd)
{
    PostMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool CProgramRunner::WaitForExit(DWORD limitMs)
{
    // With no process there is nothing to wait for, and m_exitCode keeps its value.
    if (m_process.hProcess == NULL)
        return true;
    return WaitForChildExit(m_process, limitMs, &m_exitCode);
}

std::string CProgramRunner::StartState() const
{
    DWORD code = 0;
    if (m_process.hProcess == NULL || !GetExitCodeProcess(m_process.hProcess, &code))
        return "the program was not started";
    const std::string log = SimLog();
    std::string state = code == STILL_ACTIVE ? "the program still runs"
                                             : "the program ended with exit code " + std::to_string(code);
    // A crash leaves its report beside the program, which begins with the fault.
    WIN32_FIND_DATAA found;
    // One report is enough: the first file that matches is quoted, up to 300 bytes, with its line
    // breaks turned into spaces to fit the message.
    HANDLE search = FindFirstFileA((ProgramFolder() + "StackDump_*.log").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        std::string report = ReadFileBytes(ProgramFolder() + found.cFileName).substr(0, 300);
        std::replace(report.begin(), report.end(), '\r', ' ');
        std::replace(report.begin(), report.end(), '\n', ' ');
        state += "; a crash report begins: " + report;
        FindClose(search);
    }
    // Keeps the last 600 bytes: a log of 1000 is cut from offset 400, a shorter one is shown
    // whole.
    return state + "; the simulated amplifier's log ends:\n" + log.substr(log.size() > 600 ? log.size() - 600 : 0);
}

// The section may itself hold a backslash, which makes it a nested key: "123\\DIALBANK_ICLAMP"
// lies below the key "123".
std::string CProgramRunner::ProfileKey(const std::string& section) const
{
    return "Software\\" + m_root + "\\" + kAppKey + "\\" + section;
}

std::string CProgramRunner::Setting(const std::string& section, const char* key) const
{
    char value[2048] = "";
    DWORD size = sizeof value;
    // Absence is not the only cause of "<missing>": a value that is not a string, or one that does
    // not fit the buffer with its terminator, gives it too.
    if (RegGetValueA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), key, RRF_RT_REG_SZ, NULL,
                     value, &size) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

void CProgramRunner::WriteSetting(const std::string& section, const char* key,
                                  const std::string& value)
{
    // Creates the key when it does not exist, so settings can be stored before the first start.
    // The size includes the terminator, as REG_SZ data requires.
    RegSetKeyValueA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), key, REG_SZ, value.c_str(),
                    (DWORD)value.size() + 1);
}

// Opening the key is enough, so a section without values exists too, which Setting could not tell.
bool CProgramRunner::SectionExists(const std::string& section) const
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
