/*
 * Runs a copy of the program as a process of its own on a scripted amplifier, and works it from
 * outside with keys, clicks and dropped files. Results are read from its windows and from the
 * simulator's log of commands. StartProgram has to come first: it finds the main window that the
 * other methods use and leaves the log empty. The program's regular meter read serves as the
 * clock, so WaitForTicks counts it and Commands leaves it out.
 */
#include "LiveProgram.h"

#include <commctrl.h>
#include <stdio.h>

#include <algorithm>

#include "ScratchFolder.h"
#include "TraceTestSupport.h"
#include "resource.h"

const char LiveProgramTest::kSerial[] = "417A-0007";

namespace {

const char kMeterRead[] = "<D>";

}  // namespace

LiveProgramTest::LiveProgramTest()
{
    // The stand-in is built beside the simulated amplifier, where the program is copied from.
    EXPECT_TRUE(m_stub.Install(m_program.ProgramFolder()));
    EXPECT_TRUE(m_program.CopyProgramTo(m_stub.Folder()));
}

void LiveProgramTest::TearDown()
{
    // The window is missing if the start failed or the test has closed the program itself; then
    // there is nothing left to close.
    if (m_main != NULL && IsWindow(m_main))
        CloseProgram();
    ParkPointer();
}

// The script and settings are written before the launch so that the program finds them as it
// starts. A failed ASSERT leaves only this method, so m_main may still be NULL when the caller
// goes on.
void LiveProgramTest::StartProgram(const Settings& settings, const std::string& presence,
                                   const std::string& currentFolder, const std::string& arguments)
{
    m_program.Script(CProgramRunner::AmplifierScript(m_serial, presence));
    m_program.WriteSetting("Settings", "QM417 Serial Number", m_serial);
    m_program.WriteSetting("Settings", "Dialbank ID", "(None)");
    m_program.WriteSetting("Settings", "Auto Launch Monitor", "FALSE");
    // The caller's settings are written last, after the defaults above, so one with the same name
    // comes later.
    for (const auto& setting : settings)
        m_program.WriteSetting("Settings", setting.first, setting.second);
    ASSERT_TRUE(m_program.Start(arguments, currentFolder));
    m_main = m_program.WaitForMainWindow();
    ASSERT_NE(nullptr, m_main) << "no main window: " << m_program.StartState();
    // The first ticks learn the headstages; later ones compare with them. A box of the start or
    // of these ticks is up by their end (a tick's box holds the next tick back).
    WaitForTicks(2);
    ProgramBox box;
    // A timeout of 0 looks once without waiting, as the ticks above have already given a box time
    // to appear.
    ASSERT_FALSE(m_program.WaitForBox(&box, 0)) << box.text;
    m_program.ClearSimLog();
}

void LiveProgramTest::CloseProgram()
{
    CProgramRunner::Close(m_main);
    EXPECT_TRUE(m_program.WaitForExit()) << "the program did not end";
    EXPECT_EQ(0u, m_program.ExitCode());
    // Tells TearDown that the program has already been closed.
    m_main = NULL;
}

void LiveProgramTest::Type(std::initializer_list<WORD> keys)
{
    ASSERT_TRUE(BringToFront(m_main)) << "the main window did not come to the front";
    TypeKeys(keys);
}

void LiveProgramTest::Click(int id)
{
    ASSERT_TRUE(BringToFront(m_main)) << "the main window did not come to the front";
    HWND control = Control(id);
    ASSERT_TRUE(control != NULL && IsWindowVisible(control)) << "control " << id;
    ClickWindow(control);
    ParkPointer();
}

std::string LiveProgramTest::HoverTip(int id)
{
    auto shownTip = [&] {
        for (HWND window : m_program.Windows()) {
            char name[64] = "", text[512] = "";
            GetClassNameA(window, name, sizeof name);
            // The tip window answers with the whole text it shows (TTM_GETTEXTA gives at most 80
            // characters under Wine).
            if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 &&
                SendMessageA(window, WM_GETTEXT, sizeof text, (LPARAM)text) > 0)
                return std::string(text);
        }
        return std::string();
    };
    ParkPointer();
    EXPECT_TRUE(WaitUntil([&] { return shownTip().empty(); }, 5000)) << "a tip stays: " << shownTip();
    EXPECT_TRUE(BringToFront(m_main)) << "the main window did not come to the front";
    PointAt(Control(id));
    std::string tip;
    // The assignment inside the condition keeps the very text that ended the wait, without reading
    // the window again.
    if (!WaitUntil([&] { return !(tip = shownTip()).empty(); }, 10000))
        tip = "<none>";
    ParkPointer();
    return tip;
}

// Counts from the reads already logged: with 5 in the log and 2 ticks asked for, it waits for 7.
// The log must not be cleared meanwhile, and the 30 seconds cover all the ticks together.
void LiveProgramTest::WaitForTicks(int ticks)
{
    auto reads = [&] {
        auto writes = m_program.SimWrites();
        return (int)std::count(writes.begin(), writes.end(), kMeterRead);
    };
    const int target = reads() + ticks;
    EXPECT_TRUE(WaitUntil([&] { return reads() >= target; }, 30000))
        << "the poll cycle did not read the meters " << ticks << " more time(s)";
}

// Sets the status word and the scripted answer to <DO?> together so that the two agree on the
// headstages. The answer holds just the headstage bits, as at least two hex digits: 2 becomes
// "02".
void LiveProgramTest::SetStatus(UINT status)
{
    char text[64];
    snprintf(text, sizeof text, "set serial=%s;status=0x%04X", m_serial.c_str(), status);
    EXPECT_EQ(0u, m_program.Sim(text).find("OK")) << text;
    snprintf(text, sizeof text, "%02X", status & kAllHeadstages);
    EXPECT_EQ(0u, m_program.Sim(CProgramRunner::Reply(m_serial, "<DO?>", text)).find("OK"));
}

// Keeps the order of sending and reaches back to the last time the log was cleared, which
// StartProgram does at its end.
std::vector<std::string> LiveProgramTest::Commands()
{
    std::vector<std::string> commands;
    for (const std::string& write : m_program.SimWrites())
        if (write != kMeterRead)
            commands.push_back(write);
    return commands;
}

std::set<int> LiveProgramTest::DisabledModeControls() const
{
    static const int kModeControls[] = {IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP,   IDC_MODE_1_DCC,
                                        IDC_MODE_1_DSEVC, IDC_MODE_2_IZERO,    IDC_MODE_2_ICLAMP,
                                        IDC_MODE_2_HVIC,  IDC_MODE_2_TEVC,     IDC_EXTERNAL_MODE_1,
                                        IDC_EXTERNAL_MODE_2};
    std::set<int> disabled;
    for (int id : kModeControls)
        if (!IsWindowEnabled(Control(id)))
            disabled.insert(id);
    return disabled;
}

HWND LiveProgramTest::ModeTabs() const
{
    // The mode sheet lies above line 2292, where the scaled-output sheet begins.
    const RECT outputLine = ScreenRect(Control(IDC_LINE_OUTPUT_SHEET));
    // The scaled-output sheet has a tab control of the same class, so position tells them apart:
    // the top edge must lie above the dividing line.
    for (HWND child : Descendants(m_main)) {
        char name[64] = "";
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, WC_TABCONTROLA) == 0 && IsWindowVisible(child) &&
            ScreenRect(child).top < outputLine.top)
            return child;
    }
    return NULL;
}

int LiveProgramTest::ModeTabCount() const
{
    HWND tabs = ModeTabs();
    // No mode sheet counts as 0 tabs. This message passes no pointer, so it works across the
    // process boundary.
    return tabs != NULL ? (int)SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) : 0;
}

bool LiveProgramTest::ShownAnywhere(int id) const
{
    // The search goes on past a hidden match, since several pages may use the same id.
    // IsWindowVisible also needs the parents to be visible, so a control on a hidden page does not
    // count.
    for (HWND child : Descendants(m_main))
        if (GetDlgCtrlID(child) == id && IsWindowVisible(child))
            return true;
    return false;
}

int LiveProgramTest::OpenDialogs() const
{
    int dialogs = 0;
    for (HWND window : m_program.Windows()) {
        char name[32] = "";
        GetClassNameA(window, name, sizeof name);
        // "#32770" is the system's class for dialogs, message boxes included; the main window is
        // left out whatever its class.
        dialogs += window != m_main && lstrcmpA(name, "#32770") == 0;
    }
    return dialogs;
}

// Passes the names, one per line, in a request file to a helper library loaded into the program.
// True means that the drop was posted, not that the program has dealt with it.
bool LiveProgramTest::DropFiles(const std::vector<std::string>& files)
{
    const std::string folder = m_stub.Folder() + "\\";
    std::string request;
    for (const std::string& file : files)
        request += file + "\n";
    // A marker left by an earlier drop would end the wait below at once.
    ScratchFolder::RemoveTree(folder + "drop-posted.txt");
    HANDLE file = CreateFileA((folder + "drop-request.txt").c_str(), GENERIC_WRITE, 0, NULL,
                              CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, request.data(), (DWORD)request.size(), &written, NULL);
    // The file was opened without sharing, so it has to be closed before the helper can read it.
    CloseHandle(file);
    // A library runs its start-up once per process: each drop comes from a fresh copy.
    const std::string helper = folder + "drop-helper-" + std::to_string(++m_dropHelpers) + ".dll";
    return CopyFileA((TestBinFolder() + "simamp\\corvane_drop_helper.dll").c_str(), helper.c_str(), FALSE) &&
           m_program.LoadLibraryInto(helper) &&
           WaitUntil([&] { return ScratchFolder::Exists(folder + "drop-posted.txt"); });
}
