/*
 * Runs the program against a simulated amplifier and checks which commands reach it when panel
 * messages, dialog commands or a separate sender process act on the main window. Start stores the
 * button and knob assignments, launches the program and waits until its mode sheet is up. After
 * that a test sends input and reads the resulting commands from the simulator's log. The log
 * position in m_logSeen is shared by all readers of writes, so each command is returned once and a
 * read also discards it for later ones.
 */
#include "RoutingProgram.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <commctrl.h>

#include <algorithm>

#include "ChildProcess.h"
#include "TraceTestSupport.h"
#include "TestProcess.h"

namespace {

const char kMainCaption[] = "Corvane 417A";

std::vector<std::string> AmplifierScript(const char* serial)
{
    const std::string reply = std::string("reply serial=") + serial + ";command=";
    return {std::string("add serial=") + serial + ";status=0x000F",
            reply + "<DO?>;text=0F",
            reply + "<DH0?>;text=2",
            reply + "<DH1?>;text=3",
            reply + "<DH2?>;text=2",
            reply + "<DH3?>;text=4",
            reply + "<I0BK?>;text=10",
            reply + "<I1BK?>;text=10",
            reply + "<S?>;text=417A",
            reply + "<SF?>;text=2026-03",
            reply + "<SR0?>;text=1.00",
            reply + "<SR1?>;text=2.04"};
}

// EnumChildWindows descends into nested children, so tab controls inside embedded sheets are found
// too. Hidden ones are left out, which keeps the sheet numbers to what is on display.
BOOL CALLBACK CollectTabs(HWND hWnd, LPARAM found)
{
    char name[64] = "";
    GetClassNameA(hWnd, name, sizeof name);
    if (strcmp(name, "SysTabControl32") == 0 && IsWindowVisible(hWnd))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(hWnd);
    return TRUE;
}

}  // namespace

CRoutingProgram::CRoutingProgram() : m_program(CProgramRunner::SimulatedLayout) {}

CRoutingProgram::~CRoutingProgram()
{
    // m_main is NULL before a start and again after Close, so a program already closed by the test
    // is not closed twice.
    if (m_main != NULL)
        Close();
}

bool CRoutingProgram::Start(const Assignments& assignments, const std::vector<std::string>& script,
                            const char* dialbankId)
{
    std::vector<std::string> lines = AmplifierScript(Serial());
    // The test's own lines follow the standing answers, so they act on an amplifier that has
    // already been added.
    lines.insert(lines.end(), script.begin(), script.end());
    m_program.Script(lines);
    m_program.WriteSetting("Settings", "QM417 Serial Number", Serial());
    m_program.WriteSetting("Settings", "Dialbank ID", dialbankId);
    m_program.WriteSetting("Settings", "Auto Launch Monitor", "FALSE");
    const struct {
        const char* section;
        const char* key;
        const int* values;
    } tables[] = {{"DIALBANK_ICLAMP", "BUTTON_", assignments.iclampButtons},
                  {"DIALBANK_VCLAMP", "BUTTON_", assignments.vclampButtons},
                  {"DIALBANK_ICLAMP", "KNOB_", assignments.iclampKnobs}};
    for (const auto& table : tables) {
        for (int i = 0; i < 8; ++i) {
            // 0 stands for no assignment and is not stored. A 5 in iclampButtons[3] becomes the
            // value "5" named BUTTON_3 in the section DIALBANK_ICLAMP below the serial number.
            if (table.values[i] != 0)
                m_program.WriteSetting(std::string(Serial()) + "\\" + table.section,
                                       (table.key + std::to_string(i)).c_str(),
                                       std::to_string(table.values[i]));
        }
    }
    if (!m_program.Start(""))
        return false;
    m_main = m_program.WaitForWindow(NULL, kMainCaption);
    // The caption alone does not prove that the window is ready: a selected tab in the first sheet
    // shows that its pages exist. m_main stays set on a timeout, so the destructor still closes
    // the window.
    if (m_main == NULL || !WaitUntil([this] { return SheetTab(0) >= 0; }, 20000))
        return false;
    // Called only to move the log position past the start-up commands, so that the first read of a
    // test holds just what its own input caused.
    Writes();
    return true;
}

bool CRoutingProgram::Close()
{
    CProgramRunner::Close(m_main);
    m_main = NULL;
    return m_program.WaitForExit();
}

// The registered name gives the same message number in both processes. True means that the window
// procedure returned within ten seconds, not that it accepted the input; its own result is
// dropped.
bool CRoutingProgram::Send(const char* message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(m_main, RegisterWindowMessageA(message), wParam, lParam,
                               SMTO_ABORTIFHUNG, 10000, &result) != 0;
}

bool CRoutingProgram::Button(WPARAM button, LPARAM pressed)
{
    return Send("TSHWCP_Buttons", button, pressed);
}

bool CRoutingProgram::Knob(WPARAM knob, LPARAM turn)
{
    return Send("TSHWCP_Knobs", knob, turn);
}

DWORD CRoutingProgram::RunSender(const std::string& mode, const std::string& arguments,
                                 std::string* output)
{
    std::string outputPath = TempPath(UniqueTestName("message_sender") + ".txt");
    // The file handle has to be inheritable, and the process created with inheritance on, for the
    // sender's output to reach the file.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE file = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, NULL);
    char window[32];
    snprintf(window, sizeof window, "%llx", (unsigned long long)(uintptr_t)m_main);
    std::string line = "\"" + m_program.ProgramFolder() + "message_sender.exe\" " + mode + " " +
                       window + " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    PROCESS_INFORMATION process = {};
    // Stays 0xFFFFFFFF when the sender could not be started, which sets that apart from an
    // ordinary exit code.
    DWORD exitCode = ~0u;
    if (CreateTestProcess(NULL, &line[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        WaitForChildExit(process, INFINITE, &exitCode);
    // Closed before the file is read, so that this process's own write handle cannot get in the
    // way of opening it.
    CloseHandle(file);
    if (output != nullptr)
        *output = ReadFileBytes(outputPath);
    DeleteFileA(outputPath.c_str());
    return exitCode;
}

std::vector<std::string> CRoutingProgram::Writes()
{
    const std::string log = m_program.Sim("log");
    std::vector<std::string> writes;
    size_t at = 0;
    size_t line = 0;
    // Only lines ended by a newline are taken; an unfinished last line is left for the next call.
    // Skipped lines are counted too, since m_logSeen is a position in the whole log.
    for (size_t end; (end = log.find('\n', at)) != std::string::npos; at = end + 1, ++line) {
        if (line < m_logSeen)
            continue;
        char event[32] = "", serial[32] = "";
        double ms = 0;
        int used = 0;
        const std::string text = log.substr(at, end - at);
        // In "12.5 write 123 <I0C0>" three fields are read and used becomes 15, where the command
        // begins. %n does not add to the count, so used == 0 shows that the scan stopped before
        // it.
        if (sscanf(text.c_str(), "%lf %31s %31s %n", &ms, event, serial, &used) < 3 ||
            strcmp(event, "write") != 0 || used == 0)
            continue;
        // The poll cycle's queries and meter reads are not what a test looks for.
        const std::string command = text.substr(used);
        if (command != "<D>" && (command.size() < 2 || command.compare(command.size() - 2, 2, "?>") != 0))
            writes.push_back(command);
    }
    m_logSeen = line;
    return writes;
}

std::vector<HWND> CRoutingProgram::SheetTabs() const
{
    std::vector<HWND> tabs;
    EnumChildWindows(m_main, CollectTabs, reinterpret_cast<LPARAM>(&tabs));
    // The mode sheet stands above the scaled-output sheet.
    std::sort(tabs.begin(), tabs.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return tabs;
}

// -1 means that the sheet is missing or that no tab is selected; Start relies on this while the
// window is being built.
int CRoutingProgram::SheetTab(int sheet) const
{
    std::vector<HWND> tabs = SheetTabs();
    if (sheet >= (int)tabs.size())
        return -1;
    return (int)SendMessageA(tabs[sheet], TCM_GETCURSEL, 0, 0);
}

// Takes the commands out of the unread log: a second call returns only what came since.
std::string CRoutingProgram::WrittenText()
{
    std::string text;
    for (const std::string& command : Writes())
        text += (text.empty() ? "" : " ") + command;
    return text;
}

// Sent, unlike CProgramRunner::Press, so the handler has normally finished on return; the timeout
// frees the test if it opens a modal box.
void CRoutingProgram::Command(int id)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(m_main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)Item(id),
                        SMTO_ABORTIFHUNG, 10000, &result);
}

bool CRoutingProgram::WaitForWritten(const std::string& expected, DWORD limitMs)
{
    std::string seen;
    return WaitUntil([&] {
        const std::string more = WrittenText();
        // Each read consumes its commands, so they are gathered here: "<I0C1>" and a later
        // "<I0C0>" become "<I0C1> <I0C0>". The match is exact, and one unexpected command makes
        // the wait fail.
        seen += (seen.empty() || more.empty() ? "" : " ") + more;
        return seen == expected;
    }, limitMs);
}

bool CRoutingProgram::WaitForPollTicks(int ticks)
{
    auto reads = [this] {
        const std::string log = m_program.Sim("log");
        int count = 0;
        // Counts the meter reads in the whole log without moving m_logSeen, so pending writes stay
        // available. With 5 reads so far and 2 ticks asked for, the wait ends at 7.
        for (size_t at = 0; (at = log.find(" <D>\n", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    const int target = reads() + ticks;
    return WaitUntil([&] { return reads() >= target; }, 30000);
}

void CRoutingProgram::ExpectPanelLetGo()
{
    // ASSERT_TRUE leaves only this function, so a caller goes on after a failure here.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(Item(138)); }, 30000))
        << "the program did not hear of the loss";
    // Waiting for this command also consumes it, so the text read after the knob turn holds the
    // knob's command alone.
    EXPECT_TRUE(WaitForWritten("<I0C0>")) << "Clear + released";
    EXPECT_TRUE(Knob(0, 1));
    EXPECT_EQ("<I0O29>", WrittenText()) << "Shift released: a normal step";
    EXPECT_TRUE(Close());
    EXPECT_EQ("(None)", m_program.Setting("Settings", "Dialbank ID"));
}
