/*
 * Drives running programs from a test the way a person would and reads back what they did. The
 * free functions wait, click, type, send messages and steer the simulated panel and amplifier; the
 * Scenario fixture owns the program folder, the trace viewer and the logs. Nearly all waiting goes
 * through WaitFor, which polls a condition while serving the test's own windows. PrepareProgram
 * has to come before DropFiles, because it sets the folder that the drop request, the helper
 * copies and the scope log lie in. TearDown prints the evidence of a failed test before it ends
 * the programs.
 */
#include "ScenarioSupport.h"

#include <stdio.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>

#include <commctrl.h>
#include <tlhelp32.h>

#include "ChildProcess.h"
#include "DialogTestKit.h"
#include "SimulatedPorts.h"
#include "TestProcess.h"

namespace {

const char kMeterQuery[] = "<D>";   // the poll cycle's meter frame

// Empties this thread's message queue without blocking, so that windows owned by the test go on
// answering while it waits.
void PumpPending()
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A wait of zero milliseconds asks without waiting: WAIT_TIMEOUT means the process handle is not
// signalled yet, so the process lives. A runner with no process counts as not running.
bool Running(const CProgramRunner& program)
{
    return program.Process() != NULL && WaitForSingleObject(program.Process(), 0) == WAIT_TIMEOUT;
}

}  // namespace

::testing::AssertionResult WaitFor(const std::function<bool()>& condition,
                                   const std::string& expected, DWORD limitMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        PumpPending();
        // The condition is tested before the clock, so it gets at least one try even with a limit
        // of 0, and a slow test that comes out true still succeeds.
        if (condition())
            return ::testing::AssertionSuccess();
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 gives 32 ms.
        DWORD waited = GetTickCount() - start;
        if (waited > limitMs)
            return ::testing::AssertionFailure()
                   << "waited " << waited << " ms for: " << expected;
        Sleep(50);
    }
}

namespace {

// Only when it is not in front already: activating the front window again gives the focus back
// to the control that had it when the window was last deactivated.
void FrontIfNeeded(HWND window)
{
    // The foreground window is a top-level one, so a control has to be traced to its root before
    // the two can be compared.
    HWND top = GetAncestor(window, GA_ROOT);
    if (GetForegroundWindow() != top)
        BringToFront(top);
}

}  // namespace

namespace {

// A person waits until the control can be used, and clicks it where it is: the press waits until
// the pointer is over it (a press sent with the move may land where the pointer was).
::testing::AssertionResult ClickWith(HWND control, bool right)
{
    ::testing::AssertionResult usable = WaitFor(
        [control] { return IsWindowVisible(control) && IsWindowEnabled(control); },
        "the control shown and enabled");
    if (!usable)
        return usable << "; " << DescribeClickTarget(control);
    FrontIfNeeded(control);
    if (right)
        RightClickWindow(control);
    else
        ClickWindow(control);
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult ClickControl(HWND control)
{
    return ClickWith(control, false);
}

::testing::AssertionResult RightClickControl(HWND control)
{
    return ClickWith(control, true);
}

::testing::AssertionResult ClickTab(HWND tabs, int index)
{
    // The press waits until the tab control lies under the pointer; a person whose click on a
    // tab was still not taken clicks it again (a tab already chosen stays chosen).
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The rectangle is read afresh for each attempt, since the window may have moved or come
        // to the front meanwhile. An empty one means there is no such tab, and further clicks
        // would not help.
        RECT tab = TabScreenRect(tabs, index);
        if (IsRectEmpty(&tab))
            return ::testing::AssertionFailure() << "no tab " << index;
        FrontIfNeeded(tabs);
        // The click goes to the tab's middle in screen coordinates: a tab from 100 to 160 is
        // pressed at 130.
        ClickWindowAt(tabs, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
        if (WaitFor([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == index; },
                    "the tab chosen", 5000))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "tab " << index << " not chosen by three clicks; "
                                         << DescribeClickTarget(tabs);
}

std::string DescribeClickTarget(HWND control)
{
    // Zeroed first, so a control that no longer exists is reported at 0,0-0,0 rather than with
    // stray numbers.
    RECT rect = {};
    GetWindowRect(control, &rect);
    POINT cursor = {};
    GetCursorPos(&cursor);
    char front[256] = "";
    GetWindowTextA(GetForegroundWindow(), front, sizeof front);
    char text[512];
    snprintf(text, sizeof text,
             "control %s, %s, at %ld,%ld-%ld,%ld; pointer at %ld,%ld; in front: \"%s\"",
             IsWindow(control) ? "exists" : "gone", IsWindowEnabled(control) ? "enabled" : "disabled",
             rect.left, rect.top, rect.right, rect.bottom, cursor.x, cursor.y, front);
    return text;
}

// The keys carry no target window: they go to whatever has the focus, so the window must be in
// front first.
void PressKeys(HWND window, std::initializer_list<WORD> keys)
{
    FrontIfNeeded(window);
    TypeKeys(keys);
}

// Treats a hidden item as absent. An item inside a hidden parent counts as hidden too.
HWND VisibleItem(HWND window, int id)
{
    HWND item = GetDlgItem(window, id);
    return item != NULL && IsWindowVisible(item) ? item : NULL;
}

// A missing button gives false as well: the message then has no window to go to and returns 0,
// which is not BST_CHECKED.
bool IsChecked(HWND window, int id)
{
    return SendMessageA(GetDlgItem(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The mode is the 32-bit integer in bytes 16 to 19, hence the least size of 20. A shorter packet
// gives -1.
int PacketMode(const ReceivedPacket& packet)
{
    int32_t mode = -1;
    if (packet.bytes.size() >= 20)
        memcpy(&mode, &packet.bytes[16], sizeof mode);
    return mode;
}

// The gain is the double in bytes 24 to 31, hence the least size of 32. A shorter packet gives 0,
// which a caller cannot tell from a stored gain of 0.
double PacketGain(const ReceivedPacket& packet)
{
    double gain = 0;
    if (packet.bytes.size() >= 32)
        memcpy(&gain, &packet.bytes[24], sizeof gain);
    return gain;
}

namespace {

// Splits one client window's packets by their reconnect flag, in the order received, so PacketsTo
// and ReconnectsTo never share a packet.
std::vector<ReceivedPacket> Select(const CTelegraphClientProcess& client, int window, bool reconnect)
{
    std::vector<ReceivedPacket> selected;
    for (const ReceivedPacket& packet : client.Received())
        if (packet.window == window && packet.reconnect == reconnect)
            selected.push_back(packet);
    return selected;
}

}  // namespace

std::vector<ReceivedPacket> PacketsTo(const CTelegraphClientProcess& client, int window)
{
    return Select(client, window, false);
}

std::vector<ReceivedPacket> ReconnectsTo(const CTelegraphClientProcess& client, int window)
{
    return Select(client, window, true);
}

::testing::AssertionResult SubscribeAfterReconnect(CTelegraphClientProcess& client, HWND server,
                                                   size_t reconnects, bool channel2Present)
{
    ::testing::AssertionResult broadcast = WaitFor(
        [&] { return ReconnectsTo(client, 0).size() >= reconnects; },
        "the reconnect broadcast (" + std::to_string(reconnects) + " in all)");
    if (!broadcast)
        return broadcast;
    // The broadcast's lParam is the client id: the channel number in its top four bits.
    LPARAM ids[2] = {0, 0};
    // A later broadcast overwrites an earlier one, so each channel ends with its latest id. A
    // sender of 0x20000005 shifted right by 28 gives 2 and fills ids[1]; a channel not heard from
    // keeps 0.
    for (const ReceivedPacket& reconnect : ReconnectsTo(client, 0)) {
        const uint64_t channel = reconnect.sender >> 28;
        if (reconnect.data == 417 && (channel == 1 || channel == 2))
            ids[channel - 1] = (LPARAM)reconnect.sender;
    }
    // Counted before the subscription, so that packets from an earlier one cannot pass for the
    // answer to this one.
    const size_t before[2] = {PacketsTo(client, 0).size(), PacketsTo(client, 1).size()};
    if (!client.Act(0, kServer, (LPARAM)server) || !client.Act(0, kOpen, ids[0]) ||
        !client.Act(1, kOpen, ids[1]))
        return ::testing::AssertionFailure() << "the client did not act";
    return WaitFor(
        [&] {
            // Channel 2 is opened in either case, but its packet is waited for only when the
            // caller says the channel is present.
            return PacketsTo(client, 0).size() > before[0] &&
                   (!channel2Present || PacketsTo(client, 1).size() > before[1]);
        },
        "a packet of each channel at the subscription");
}

// Puts the window handle, in hexadecimal, after the first word of the arguments: "post 16 0" for
// window 0x50A2 becomes "post 50a2 16 0". The arguments must hold a space, or the second substr
// throws. If the start fails, the failure is recorded and the process handle stays NULL.
PROCESS_INFORMATION StartSender(HWND window, const std::string& arguments)
{
    char target[32];
    snprintf(target, sizeof target, "%llx", (unsigned long long)(uintptr_t)window);
    std::string line = "\"" + TestBinFolder() + "simamp\\message_sender.exe\" " +
                       arguments.substr(0, arguments.find(' ')) + " " + target +
                       arguments.substr(arguments.find(' '));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateTestProcess(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        ADD_FAILURE() << "the message sender did not start: " << line;
    return process;
}

// Waits without a limit for the sender to end. A sender that did not start gives 0xFFFFFFFF.
DWORD RunSender(HWND window, const std::string& arguments)
{
    PROCESS_INFORMATION process = StartSender(window, arguments);
    DWORD exitCode = ~0u;
    if (process.hProcess != NULL)
        WaitForChildExit(process, INFINITE, &exitCode);
    return exitCode;
}

// Knobs count from 0 here and from 1 in the frame, and the clicks are padded to six places: knob 0
// turned by -3 queues "K11    -3". The backslash and r go out as two characters; the real newline
// ends the control line.
void TurnPanelKnob(int knob, int clicks)
{
    char line[64];
    snprintf(line, sizeof line, "%s queue K K1%d%6d\\r>\n", kPanelPortName, knob + 1, clicks);
    SimPorts::Control(line);
}

// Buttons count from 0 here and from 1 in the frame: button 1 pressed queues "B0121", released
// "B0120".
void SetPanelButton(int button, bool down)
{
    char line[64];
    snprintf(line, sizeof line, "%s queue B B01%d%d\\r>\n", kPanelPortName, button + 1, down ? 1 : 0);
    SimPorts::Control(line);
}

void SetPanelPresent(bool present)
{
    SimPorts::Control(std::string(kPanelPortName) + (present ? " role panel\n" : " role silent\n"));
}

// Sets the status in two places that must agree: the simulated amplifier's status word, and its
// fixed reply to <DO?>, which carries just the headstage bits.
void SetAmplifierStatus(CProgramRunner& program, const std::string& serial, UINT status)
{
    char text[64];
    snprintf(text, sizeof text, ";status=0x%04X", status);
    program.Sim("set serial=" + serial + text);
    snprintf(text, sizeof text, "%02X", status & kStatusAllHeadstages);
    program.Sim("reply serial=" + serial + ";command=<DO?>;text=" + text);
}

// The NULL check matters: FindWindowExA with no parent searches the desktop's children and could
// return some other program's window.
HWND SheetTabs(HWND sheet)
{
    return sheet != NULL ? FindWindowExA(sheet, NULL, "SysTabControl32", NULL) : NULL;
}

// Among the direct child dialogs that hold a tab control, picks the one highest on the screen,
// whatever the order of the children. Gives NULL when there is none.
HWND ModeSheet(HWND main)
{
    HWND upper = NULL;
    LONG upperTop = LONG_MAX;
    for (HWND child = GetWindow(main, GW_CHILD); child != NULL;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        RECT rect;
        GetWindowRect(child, &rect);
        if (strcmp(name, "#32770") == 0 && SheetTabs(child) != NULL && rect.top < upperTop) {
            upper = child;
            upperTop = rect.top;
        }
    }
    return upper;
}

int TabCount(HWND sheet)
{
    return (int)SendMessageA(SheetTabs(sheet), TCM_GETITEMCOUNT, 0, 0);
}

// Means something only for a sheet that has tabs: without a tab control the message returns 0, the
// same as for the first tab.
int SelectedTab(HWND sheet)
{
    return (int)SendMessageA(SheetTabs(sheet), TCM_GETCURSEL, 0, 0);
}

// Hidden pages are passed over. A NULL sheet has no children and gives NULL, which SwitchHoldingOn
// relies on when there is no mode sheet.
HWND ShownPage(HWND sheet)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        if (strcmp(name, "#32770") == 0 && IsWindowVisible(child))
            return child;
    }
    return NULL;
}

namespace {

// TRUE goes on to the next window and FALSE ends the search, so the first match stays in the
// caller's variable. The first tab's text must begin with the wanted words, not merely contain
// them.
BOOL CALLBACK FindOutputTabs(HWND child, LPARAM found)
{
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (strcmp(name, WC_TABCONTROLA) != 0 || !IsWindowVisible(child) ||
        TabText(child, 0).find("Channel 1 Scaled Output") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

}  // namespace

HWND OutputTabs(HWND main)
{
    HWND found = NULL;
    EnumChildWindows(main, FindOutputTabs, reinterpret_cast<LPARAM>(&found));
    return found;
}

::testing::AssertionResult SwitchHoldingOn(HWND main)
{
    HWND page = ShownPage(ModeSheet(main));
    if (page == NULL)
        return ::testing::AssertionFailure() << "no mode page shown";
    ::testing::AssertionResult clicked = ClickControl(GetDlgItem(page, kHoldingCheck));
    // Holding must be off beforehand: the box is clicked without a look at its state, and a click
    // on a ticked box would clear it.
    if (!clicked)
        return clicked;
    return WaitFor([&] { return IsChecked(page, kHoldingCheck); }, "holding on");
}

std::string DialogText(HWND dialog)
{
    std::string text;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != NULL;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char line[2048] = "";
        GetWindowTextA(child, line, sizeof line);
        text += std::string(line) + "\n";
    }
    return text;
}

// Each line is time, event, serial and the rest as detail: "120 write A1234 <D>" gives 120,
// "write", "A1234" and "<D>". A line without the first three fields is dropped; one without a
// detail is kept with an empty one.
std::vector<SimEvent> ParseSimLog(const std::string& log)
{
    std::vector<SimEvent> events;
    // The pipe's answer starts with "OK ".
    std::istringstream lines(log.compare(0, 3, "OK ") == 0 ? log.substr(3) : log);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream fields(line);
        SimEvent e;
        if (!(fields >> e.ms >> e.event >> e.serial))
            continue;
        std::getline(fields >> std::ws, e.detail);
        events.push_back(e);
    }
    return events;
}

void Scenario::SetUp()
{
    // The simulated ports as at their start: a knob panel on COM3, no replies queued.
    SimPorts::ResetAll();
    m_traceRecord = m_scratch.Path("trace.bin");
    ASSERT_TRUE(m_viewer.Start("normal", m_traceRecord)) << "the trace viewer did not start";
}

void Scenario::TearDown()
{
    // Comes before the programs are ended, because a running one is asked for its newest log. One
    // that has already ended is shown with the log that SimLog last kept.
    if (HasFailure()) {
        for (auto& watched : m_watched) {
            if (Running(*watched.second.program))
                SimLog(*watched.second.program);
            printf("---- simulated amplifier log of %s ----\n%s\n", watched.first.c_str(),
                   watched.second.lastLog.c_str());
        }
        for (const std::string& line : ScopeLog())
            printf("scope: %s\n", line.c_str());
        printf("---- trace ----\n%s\n---- end of trace ----\n", TraceText().c_str());
    }
    m_viewer.Close();
    EndProgramsInCopy();
}

void Scenario::EndProgramsInCopy()
{
    // With an empty folder name the comparison below would cover zero characters and match each
    // process, so nothing may be ended before a folder exists.
    if (m_programCopy.empty())
        return;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE |
                                     SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (process == NULL)
            continue;
        char path[MAX_PATH] = "";
        DWORD size = sizeof path;
        // Matches by folder, so a program started from the copy by another program is ended too.
        // The folder name ends in a backslash, which keeps a neighbour such as "program2" from
        // matching.
        if (QueryFullProcessImageNameA(process, 0, path, &size) &&
            _strnicmp(path, m_programCopy.c_str(), m_programCopy.size()) == 0) {
            TerminateProcess(process, 1);
            // TerminateProcess returns before the process is gone, and its files stay in use until
            // then.
            WaitForSingleObject(process, 10000);
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

void Scenario::PrepareProgram(CProgramRunner& program, const char* name)
{
    // The first call makes the folder and puts the scope stub in it; programs prepared later share
    // both.
    if (m_programCopy.empty()) {
        m_programCopy = m_scratch.MakeFolder("program") + "\\";
        ASSERT_TRUE(CopyFileA((TestBinFolder() + "simamp\\corvane_scope_stub.exe").c_str(),
                              (m_programCopy + "QM417Scope.exe").c_str(), FALSE))
            << "copying the stand-in scope program";
    }
    ASSERT_TRUE(program.CopyProgramTo(m_programCopy)) << "copying the program";
    // Keeps a pointer, not a copy: the runner must live until TearDown has run. A second program
    // under the same name replaces the first.
    m_watched[name] = Watched{&program, ""};
}

bool Scenario::DropFiles(CProgramRunner& program, const std::vector<std::string>& paths)
{
    const std::string posted = m_programCopy + "drop-posted.txt";
    // A marker left by an earlier drop would end the wait below at once.
    DeleteFileA(posted.c_str());
    std::string request;
    for (const std::string& path : paths)
        request += path + "\n";
    FILE* file = fopen((m_programCopy + "drop-request.txt").c_str(), "wb");
    if (file == NULL)
        return false;
    fwrite(request.data(), 1, request.size(), file);
    fclose(file);
    // A library starts once per process: every drop loads a fresh copy.
    const std::string helper = m_programCopy + "drop-helper-" + std::to_string(++m_drops) + ".dll";
    if (!CopyFileA((TestBinFolder() + "simamp\\corvane_drop_helper.dll").c_str(), helper.c_str(),
                   FALSE) ||
        !program.LoadLibraryInto(helper))
        return false;
    return WaitFor([&] { return ScratchFolder::Exists(posted); }, "the drop posted");
}

std::vector<SimEvent> Scenario::SimLog(CProgramRunner& program)
{
    // The raw text is kept with the watched program, so that TearDown can still print it after the
    // program has ended.
    std::string log = program.Sim("log");
    for (auto& watched : m_watched) {
        if (watched.second.program == &program)
            watched.second.lastLog = log;
    }
    return ParseSimLog(log);
}

size_t Scenario::CountMeterReads(const std::vector<SimEvent>& log)
{
    size_t reads = 0;
    // Each match adds 1. The whole detail must be equal, so "<DO?>" is not counted.
    for (const SimEvent& e : log)
        reads += e.event == "write" && e.detail == kMeterQuery;
    return reads;
}

std::vector<std::string> Scenario::ScopeLog() const
{
    std::vector<std::string> lines;
    std::string path = m_programCopy + "scope-log.txt";
    // No log file is an ordinary case and gives an empty list, so ScopeStarts then returns 0.
    if (!ScratchFolder::Exists(path))
        return lines;
    std::istringstream text(ScratchFolder::ReadText(path));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int Scenario::ScopeStarts() const
{
    int starts = 0;
    for (const std::string& line : ScopeLog())
        starts += line.compare(0, 8, "cmdline ") == 0;
    return starts;
}

std::string Scenario::TraceText() const
{
    std::string text;
    for (const TracePacket& packet : ReadTracePackets(m_traceRecord))
        text += packet.bytes.c_str();
    return text;
}
