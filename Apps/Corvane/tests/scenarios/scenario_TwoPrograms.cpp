// Two copies of the program, one amplifier: the second, after its device selection, is told the
// amplifier is held and, on Cancel, ends without touching the settings, while the first polls
// the amplifier throughout.
#include "RegistryDump.h"
#include "ScenarioSupport.h"

namespace {

const char kSerial[] = "417A-0004";
const char kMainCaption[] = "Corvane 417A";
const char kHeldText[] =
    "Corvane 417A Commander failed to open Corvane device.\n\nAnother application is already "
    "connected to this amplifier.";

std::string RegistrySnapshot(const CProgramRunner& program)
{
    return DumpRegistryTree(HKEY_CURRENT_USER, "Software\\" + program.RegistryRoot());
}

TEST_F(Scenario, TwoProgramsOneAmplifier)
{
    CProgramRunner first(CProgramRunner::SimulatedLayout), second(CProgramRunner::SimulatedLayout);
    PrepareProgram(first, "first");
    PrepareProgram(second, "second");
    second.ShareRegistryWith(first);
    // Settings as a previous session left them.
    first.WriteSetting("Settings", "QM417 Serial Number", kSerial);
    first.WriteSetting("Settings", "Active Mode", "1");
    first.Script(CProgramRunner::AmplifierScript(kSerial));
    second.Script(CProgramRunner::AmplifierScript(kSerial));

    ASSERT_TRUE(first.Start(std::string("/S") + kSerial));
    HWND firstMain = first.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, firstMain) << "the first program's main window";
    size_t reads = 0;
    auto moreReads = [&](size_t atLeast) {
        return [&, atLeast] { return CountMeterReads(SimLog(first)) >= atLeast; };
    };
    ASSERT_TRUE(WaitFor(moreReads(2), "the first program polling the meters"));
    std::string before = RegistrySnapshot(first);

    ASSERT_TRUE(second.Start(std::string("/S") + kSerial));
    // The failed open offers the device selection first; its OK tries the held amplifier again.
    ASSERT_TRUE(second.ConfirmDeviceSelection()) << "the second program's device selection";
    ProgramBox box;
    ASSERT_TRUE(second.WaitForBox(&box)) << "the second program's box";
    EXPECT_EQ(kHeldText, box.text);
    EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
    EXPECT_EQ((std::vector<int>{IDCANCEL, IDRETRY}), box.buttons);

    // The first goes on polling while the second's box is up ...
    reads = CountMeterReads(SimLog(first));
    ASSERT_TRUE(WaitFor(moreReads(reads + 3), "meter reads of the first while the box is up"));
    EXPECT_TRUE(IsWindow(box.hWnd));

    CProgramRunner::Press(box.hWnd, IDCANCEL);
    ASSERT_TRUE(second.WaitForExit()) << "the second program ending on Cancel";
    EXPECT_EQ(0u, second.ExitCode());
    EXPECT_EQ(before, RegistrySnapshot(first)) << "the second program wrote settings";

    // ... and after the second has gone.
    reads = CountMeterReads(SimLog(first));
    ASSERT_TRUE(WaitFor(moreReads(reads + 3), "meter reads of the first after the second ended"));
    std::vector<SimEvent> log = SimLog(first);
    for (const SimEvent& e : log)
        EXPECT_NE("write-fail", e.event) << e.ms << " " << e.detail;
    EXPECT_TRUE(IsWindowVisible(firstMain));

    CProgramRunner::Close(firstMain);
    ASSERT_TRUE(first.WaitForExit()) << "the first program closing";
    EXPECT_EQ(0u, first.ExitCode());
    EXPECT_EQ(kSerial, first.Setting("Settings", "QM417 Serial Number"));
}

}  // namespace
