// What Corvane.exe keeps and closes when its main window closes: the knob assignments it
// declared (the defaults on a first start) and the Dialbank panel it opened.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ProgramRunner.h"
#include "StartupTestSupport.h"

namespace {

const char kPanelSerial[] = "DB0003";

// The default assignment of each knob and button 0-7, current-clamp page then voltage-clamp
// page.
const struct {
    const char* section;
    int knobs[8];
    int buttons[8];
} kDefaultAssignments[] = {
    {"DIALBANK_ICLAMP", {201, 202, 207, 213, 214, 216, 218, 219},
     {103, 107, 113, 115, 124, 129, 100, 101}},
    {"DIALBANK_VCLAMP", {201, 204, 207, 208, 211, 212, 218, 219},
     {103, 107, 114, 112, 128, 133, 100, 101}},
};

// Where the log, from the given place on, has the event for the interface; npos when nowhere.
size_t FindLogLine(const std::string& log, const std::string& event, const char* serial,
                   size_t from = 0)
{
    std::string needle = " " + event + " " + serial;
    return log.find(needle, from);
}

TEST(ProgramShutDown, KeepsTheDeclaredKnobDefaultsAndClosesTheDialbankPanel)
{
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    std::vector<std::string> script = CProgramRunner::AmplifierScript(kStartupSerial);
    script.push_back(std::string("add serial=") + kPanelSerial + ";panel=1");
    program.Script(script);
    program.WriteSetting("Settings", "QM417 Serial Number", kStartupSerial);
    program.WriteSetting("Settings", "Dialbank ID", std::string("USB") + kPanelSerial);
    ASSERT_TRUE(program.Start(""));
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    size_t opened = FindLogLine(program.SimLog(), "open", kPanelSerial);
    EXPECT_NE(std::string::npos, opened) << program.SimLog();
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());

    std::string log = program.SimLog();
    EXPECT_NE(std::string::npos, FindLogLine(log, "close", kPanelSerial, opened)) << log;
    EXPECT_EQ(std::string("USB") + kPanelSerial, program.Setting("Settings", "Dialbank ID"));
    for (const auto& page : kDefaultAssignments) {
        std::string section = std::string(kStartupSerial) + "\\" + page.section;
        for (int i = 0; i < 8; ++i) {
            std::string knob = "KNOB_" + std::to_string(i), button = "BUTTON_" + std::to_string(i);
            EXPECT_EQ(std::to_string(page.knobs[i]), program.Setting(section, knob.c_str()))
                << section << knob;
            EXPECT_EQ(std::to_string(page.buttons[i]), program.Setting(section, button.c_str()))
                << section << button;
        }
    }
}

}  // namespace
