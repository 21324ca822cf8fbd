// A soak of the scope monitor, run by hand beside QM417Scope.exe in the simulated kit's folder:
//   qm417scope_soak.exe [minutes] [monitors] [seed] [folder]
// Starts up to three monitors, each with a registry root and a scenario of its own (its device
// unplugged and plugged again at random times), and gives them a user's input at random every
// 0.2-3 s: frame drags, maximise, minimise and restore, rate spinner, Persistance, Auto Y Scale,
// Copy, the display's menu, the About box, a second monitor on the same scenario, a close and a new
// start. Boxes are read and answered. It prints every end that no action asked for, with the exit
// code, the last actions and the tail of that monitor's kit log, and a monitor that stops
// answering; then the totals (every action too when QM417SOAK_VERBOSE is set). The folder (a
// Windows path, default the temporary folder) takes the scenarios and the kit's logs. Frames are
// dragged only where Wine draws them: in a prefix with its virtual desktop
// (cmake/wine-settings.reg), on a display of its own, e.g. from build/x86_64/bin/simscope:
//   DISPLAY=:181 WINEPREFIX=... WINEDEBUG=+seh wine64 qm417scope_soak.exe 10 3 1 Z:\tmp\soak
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ProgramInput.h"

namespace {

const char kMainCaption[] = "Corvane 417A Scope";
const char kDevices[] =
    "add serial=1234;ramware=S3.1.5;maker=Tessel Instruments;product=Corvane 417A Scope;waveform=sine";
const char kSecondDevice[] =
    "add serial=5678;ramware=S3.1.5;maker=Tessel Instruments;product=Corvane 417A Scope;waveform=sine;mindiv=191";
enum { kScopeId = 1000, kSpinnerId = 1087, kAutoscaleId = 1019, kPersistanceId = 1025, kCopyId = 1018, kAboutId = 1017 };

std::mt19937 g_random;
bool g_verbose = false;   // every action printed, not only the ends
int g_secondEnds = 0;     // second monitors that ended without a box before they were closed

int Random(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(g_random);
}

DWORD g_start = GetTickCount();

double Seconds()
{
    return (GetTickCount() - g_start) / 1000.0;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string CaptionOf(HWND window)
{
    WCHAR text[256] = L"";
    InternalGetWindowText(window, text, 256);
    char narrow[256] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, NULL, NULL);
    return narrow;
}

struct Search {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM parameter)
{
    Search& search = *reinterpret_cast<Search*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search.processId && IsWindowVisible(window) && ClassOf(window) == "#32770")
        search.found.push_back(window);
    return TRUE;
}

// The process's visible dialogs (its main window, boxes, About, Choose Device).
std::vector<HWND> Dialogs(DWORD processId)
{
    Search search = {processId, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string BoxText(HWND box)
{
    char text[512] = "";
    DWORD_PTR length = 0;
    SendMessageTimeoutA(GetDlgItem(box, 0xFFFF), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &length);
    return text;
}

// A right click with Shift held, let go after it.
void ShiftRightClick(HWND window, POINT screen)
{
    ClicksWindowAt(window, screen, 1, VK_SHIFT, true);
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_SHIFT;
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &key, sizeof key);
}

std::vector<std::string> Tail(const std::string& path, size_t lines)
{
    std::ifstream file(path);
    std::deque<std::string> last;
    for (std::string line; std::getline(file, line);) {
        last.push_back(line);
        if (last.size() > lines)
            last.pop_front();
    }
    return std::vector<std::string>(last.begin(), last.end());
}

class CMonitor {
public:
    CMonitor(int slot, const std::string& folder, int minutes) : m_slot(slot)
    {
        const std::string stem = folder + "soak" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(slot);
        m_root = "QM417Soak_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(slot);
        m_scenario = stem + "_scenario.txt";
        m_log = stem + "_kit.log";
        std::ofstream scenario(m_scenario, std::ios::binary | std::ios::trunc);
        scenario << "logfile path=" << m_log << "\r\n" << kDevices << "\r\n";
        // One monitor in three has two devices, so that its start offers the Choose Device box.
        if (slot == 2)
            scenario << kSecondDevice << "\r\n";
        // The device goes away every 10-90 s of a run for 0.2-20 s; the kit's clock starts with
        // each process, so a monitor started later meets the script from its beginning.
        for (int ms = Random(3000, 60000); ms < minutes * 60000; ms += Random(10000, 90000)) {
            const int away = Random(200, 20000);
            scenario << "unplug serial=1234;replugged=1;after=" << ms << "\r\n";
            scenario << "plug serial=1234;after=" << ms + away << "\r\n";
            ms += away;
        }
    }
    ~CMonitor()
    {
        Close(m_process);
        Close(m_second);
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
    }

    int Slot() const { return m_slot; }
    bool Running() const { return m_process.hProcess != NULL && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }

    bool Start()
    {
        if (!Launch(&m_process))
            return false;
        m_asked = false;
        ++m_starts;
        Note("start");
        return true;
    }

    // The main window once it shows, placed in the slot's column so that the three do not cover
    // each other.
    HWND Main()
    {
        if (m_main != NULL && IsWindow(m_main))
            return m_main;
        m_main = NULL;
        for (HWND window : Dialogs(m_process.dwProcessId))
            if (CaptionOf(window).find(kMainCaption) != std::string::npos)
                m_main = window;
        if (m_main != NULL)
            SetWindowPos(m_main, NULL, 10 + 420 * m_slot, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return m_main;
    }

    // Boxes are read and answered; the Choose Device box gets its first row once rows show.
    void AnswerBoxes(int* boxes)
    {
        for (HANDLE process : {m_process.hProcess, m_second.hProcess}) {
            if (process == NULL)
                continue;
            for (HWND window : Dialogs(GetProcessId(process))) {
                const std::string caption = CaptionOf(window);
                if (GetDlgItem(window, 0xFFFF) != NULL) {
                    ++*boxes;
                    m_secondBoxed = m_secondBoxed || process == m_second.hProcess;
                    if (process == m_process.hProcess)
                        m_boxedAt = Seconds();
                    Note("box \"" + caption + "\": " + BoxText(window), true);
                    PostMessageA(window, WM_COMMAND, IDOK, 0);
                } else if (caption == "Choose Device") {
                    ChooseFirst(window);
                }
            }
        }
    }

    // Ended without an action's asking: what came before it.
    bool EndedUnasked()
    {
        if (m_process.hProcess == NULL || Running())
            return false;
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        // A box that said why, just before a normal end, explains it (no device to open).
        const bool explained = m_asked || (code == 0 && Seconds() - m_boxedAt < kExplainedWithinS);
        Close(m_process);
        m_main = NULL;
        if (explained) {
            if (!m_asked)
                Note("ended after its box", true);
            return false;
        }
        printf("%8.1f s  monitor %d ENDED UNASKED, exit code 0x%08lX, %.0f s after its start\n", Seconds(), m_slot, code,
               Seconds() - m_startedAt);
        for (const std::string& line : m_history)
            printf("    %s\n", line.c_str());
        printf("    kit log tail:\n");
        for (const std::string& line : Tail(m_log, 15))
            printf("      %s\n", line.c_str());
        fflush(stdout);
        return true;
    }

    // True when its main window does not answer within 20 s (one that has gone, as the program
    // ends after a box, is no hang).
    bool Hung()
    {
        HWND main = Main();
        DWORD_PTR result = 0;
        SetLastError(0);
        return main != NULL && !SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result) &&
               GetLastError() == ERROR_TIMEOUT && IsWindow(main) && Running();
    }
    void Kill()
    {
        Note("killed");
        m_asked = true;
        TerminateProcess(m_process.hProcess, 0xDEAD);
    }

    // One random action of a user; false when the monitor shows no main window yet.
    bool Act()
    {
        if (m_second.hProcess != NULL && Seconds() > m_secondUntil) {
            // It may end with a box that said why (no device to open); without one it counts.
            DWORD code = STILL_ACTIVE;
            GetExitCodeProcess(m_second.hProcess, &code);
            if (code != STILL_ACTIVE && !m_secondBoxed) {
                printf("%8.1f s  monitor %d's second monitor ENDED UNASKED, exit code 0x%08lX\n", Seconds(), m_slot, code);
                ++g_secondEnds;
            }
            Note("second monitor closed");
            for (HWND window : Dialogs(m_second.dwProcessId))
                PostMessageA(window, WM_CLOSE, 0, 0);
            WaitForSingleObject(m_second.hProcess, 10000);
            Close(m_second);
        }
        HWND main = Main();
        if (main == NULL)
            return false;
        if (IsIconic(main) || IsZoomed(main)) {
            Note(IsIconic(main) ? "restore from minimised" : "restore from maximised");
            PostMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
            return true;
        }
        // Input goes to the front window; a box of this monitor in front takes it instead.
        if (Dialogs(m_process.dwProcessId).size() > 1 || !BringToFront(main))
            return true;
        const int action = Random(0, 99);
        if (action < 22) {
            const RECT r = ScreenRect(main);
            const POINT corner = {r.right - 3, r.bottom - 3};
            const POINT to = {corner.x + Random(-150, 150), corner.y + Random(-120, 120)};
            Note("drag frame corner by " + std::to_string(to.x - corner.x) + "," + std::to_string(to.y - corner.y));
            DragScreenPoint(corner, to);
        } else if (action < 30) {
            Note("maximise");
            PostMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        } else if (action < 38) {
            Note("minimise");
            PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else if (action < 54) {
            const bool up = Random(0, 1) == 1;
            Note(up ? "rate up" : "rate down");
            const RECT r = ScreenRect(GetDlgItem(main, kSpinnerId));
            const int width = r.right - r.left;
            ClickScreenPoint({up ? r.right - width / 4 : r.left + width / 4, (r.top + r.bottom) / 2});
        } else if (action < 62) {
            Click(main, kPersistanceId, "Persistance");
        } else if (action < 70) {
            Click(main, kAutoscaleId, "Auto Y Scale");
        } else if (action < 76) {
            Click(main, kCopyId, "Copy");
        } else if (action < 80) {
            // The display's menu, with the ticks running under its loop; left by a click beside
            // every window, which does nothing where no menu opened.
            Note("Shift + right click on the display");
            HWND display = GetDlgItem(main, kScopeId);
            ShiftRightClick(display, PointAt(display));
            Sleep(Random(200, 3000));
            ClickScreenPoint({GetSystemMetrics(SM_CXSCREEN) - 40, GetSystemMetrics(SM_CYSCREEN) / 2});
            Note("menu left");
        } else if (action < 88) {
            Click(main, kAboutId, "About");
            Sleep(Random(0, 3) == 0 ? Random(4000, 15000) : Random(200, 4000));
            for (HWND window : Dialogs(m_process.dwProcessId))
                if (CaptionOf(window) == "About...")
                    PostMessageA(window, WM_COMMAND, IDOK, 0);
            Note("About closed");
        } else if (action < 94) {
            if (m_second.hProcess == NULL && Launch(&m_second)) {
                m_secondBoxed = false;
                m_secondUntil = Seconds() + Random(2, 30);
                Note("second monitor started on the same scenario");
            }
        } else {
            Note("closed by the close box");
            m_asked = true;
            PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
            if (WaitForSingleObject(m_process.hProcess, 20000) == WAIT_OBJECT_0)
                EndedUnasked();
            return true;
        }
        ++m_actions;
        return true;
    }

    int Actions() const { return m_actions; }
    int Starts() const { return m_starts; }

private:
    void Note(const std::string& what, bool print = false)
    {
        char stamp[32];
        snprintf(stamp, sizeof stamp, "%8.1f s ", Seconds());
        m_history.push_back(stamp + what);
        if (m_history.size() > 12)
            m_history.pop_front();
        if (print || g_verbose) {
            printf("%s (monitor %d)\n", m_history.back().c_str(), m_slot);
            fflush(stdout);
        }
    }

    void Click(HWND main, int id, const char* name)
    {
        Note(std::string("click ") + name);
        ClickWindow(GetDlgItem(main, id));
    }

    void ChooseFirst(HWND chooser)
    {
        HWND list = GetDlgItem(chooser, 1015);
        if (list == NULL || ListView_GetItemCount(list) == 0)
            return;
        // A user reads the list first; the device may go meanwhile.
        Sleep(Random(0, 5000));
        Note("Choose Device: first row, OK");
        BringToFront(chooser);
        ClickScreenPoint([&] {
            RECT row = ListViewRowScreenRect(list, 0);
            return POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        }());
        ClickWindow(GetDlgItem(chooser, IDOK));
    }

    bool Launch(PROCESS_INFORMATION* process)
    {
        char own[MAX_PATH] = "";
        GetModuleFileNameA(NULL, own, MAX_PATH);
        std::string folder = own;
        folder.erase(folder.find_last_of('\\') + 1);
        const std::string program = folder + "QM417Scope.exe";
        std::string commandLine = "\"" + program + "\"";
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", m_root.c_str());
        SetEnvironmentVariableA("TSSIM_SCOPE_SCENARIO", m_scenario.c_str());
        STARTUPINFOA startup = {sizeof startup};
        if (!CreateProcessA(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL, folder.c_str(), &startup,
                            process))
            return false;
        if (process == &m_process)
            m_startedAt = Seconds();
        return true;
    }

    static void Close(PROCESS_INFORMATION& process)
    {
        if (process.hProcess == NULL)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 0);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        process = {};
    }

    int m_slot;
    std::string m_root, m_scenario, m_log;
    PROCESS_INFORMATION m_process = {}, m_second = {};
    HWND m_main = NULL;
    bool m_asked = false;
    static constexpr double kExplainedWithinS = 15;
    double m_startedAt = 0, m_secondUntil = 0, m_boxedAt = -1e9;
    bool m_secondBoxed = false;   // a box of the second monitor was answered
    std::deque<std::string> m_history;
    int m_actions = 0, m_starts = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const int minutes = argc > 1 ? atoi(argv[1]) : 10;
    const int count = argc > 2 ? std::max(1, std::min(3, atoi(argv[2]))) : 3;
    const unsigned seed = argc > 3 ? strtoul(argv[3], NULL, 10) : GetTickCount();
    std::string folder;
    if (argc > 4) {
        folder = argv[4];
    } else {
        char temp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, temp);
        folder = temp;
    }
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    g_random.seed(seed);
    g_verbose = GetEnvironmentVariableA("QM417SOAK_VERBOSE", NULL, 0) != 0;
    printf("soak: %d min, %d monitors, seed %u, files in %s\n", minutes, count, seed, folder.c_str());
    fflush(stdout);

    std::vector<std::unique_ptr<CMonitor>> monitors;
    for (int slot = 0; slot < count; ++slot) {
        monitors.push_back(std::make_unique<CMonitor>(slot, folder, minutes));
        if (!monitors.back()->Start()) {
            printf("cannot start QM417Scope.exe beside this program\n");
            return 1;
        }
    }
    int unasked = 0, hangs = 0, boxes = 0;
    while (Seconds() < minutes * 60.0) {
        for (const auto& monitor : monitors) {
            monitor->AnswerBoxes(&boxes);
            if (monitor->EndedUnasked())
                ++unasked;
            if (!monitor->Running()) {
                monitor->Start();
            } else if (monitor->Hung()) {
                ++hangs;
                printf("%8.1f s  monitor %d HUNG (no answer in 20 s); ended\n", Seconds(), monitor->Slot());
                monitor->Kill();
            }
        }
        monitors[Random(0, count - 1)]->Act();
        ParkPointer();
        Sleep(Random(200, 3000) / count);
    }
    int actions = 0, starts = 0;
    for (const auto& monitor : monitors) {
        actions += monitor->Actions();
        starts += monitor->Starts();
    }
    monitors.clear();   // closed before the totals print
    unasked += g_secondEnds;
    printf("soak: %d min, %d monitors, %d starts, %d actions, %d boxes, %d unasked ends, %d hangs\n", minutes, count,
           starts, actions, boxes, unasked, hangs);
    return unasked + hangs != 0 ? 2 : 0;
}
