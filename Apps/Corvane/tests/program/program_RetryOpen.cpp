// A failed open at start-up, on the simulated amplifier: the device selection, then the box for
// each cause, Cancel, and Retry (which offers the device selection again) after the cause is
// mended.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace {

const char kSerial[] = "417A-0001";
const char kMainCaption[] = "Corvane 417A";

std::vector<std::string> Amplifier(const std::string& presence = "0F",
                                   const std::string& type0 = "2",
                                   const std::string& openError = "0")
{
    std::vector<std::string> script = CProgramRunner::AmplifierScript(kSerial, presence, type0);
    script[0] += ";openerror=" + openError;
    return script;
}

// The amplifier's USB open fails with that code (0: works).
std::string OpenError(const char* code)
{
    return std::string("set serial=") + kSerial + ";openerror=" + code;
}

std::string Mend(const char* command, const char* text)
{
    return CProgramRunner::Reply(kSerial, command, text);
}

struct OpenCase
{
    const char* name;
    std::vector<std::string> script;
    const char* arguments;
    const char* text;   // the end of the box's text
    UINT icon;
    std::string mend;   // run on the amplifier before Retry; empty: Cancel
    std::string beforeOk = "";   // run on the amplifier before the first device selection's OK
};

class RetryOpen : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(RetryOpen, ShowsTheBoxOfTheCauseThenRetriesOrEnds)
{
    const OpenCase& c = GetParam();
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    program.Script(c.script);
    // The driver opens an amplifier by its serial number: the one chosen last time.
    program.WriteSetting("Settings", "QM417 Serial Number", kSerial);
    ASSERT_TRUE(program.Start(c.arguments));
    // The failed open offers the device selection first; its OK tries the amplifier again.
    ASSERT_TRUE(program.ConfirmDeviceSelection(c.beforeOk));
    ProgramBox box;
    ASSERT_TRUE(program.WaitForBox(&box));
    std::string text = box.text;
    ASSERT_GE(text.size(), strlen(c.text)) << text;
    EXPECT_EQ(c.text, text.substr(text.size() - strlen(c.text))) << text;
    EXPECT_EQ(c.icon, box.icon);
    EXPECT_EQ((std::vector<int>{IDCANCEL, IDRETRY}), box.buttons);
    EXPECT_FALSE(program.SplashShown());

    if (c.mend.empty()) {
        CProgramRunner::Press(box.hWnd, IDCANCEL);
        ASSERT_TRUE(program.WaitForExit());
        EXPECT_EQ(0u, program.ExitCode());
        for (const char* key : {"Demo", "Active Mode", "Config Path"})
            EXPECT_EQ("<missing>", program.Setting("Settings", key)) << key;
        EXPECT_FALSE(program.SectionExists(kSerial));
        return;
    }
    // A Retry before the mend meets the device selection, then the same box again.
    CProgramRunner::Press(box.hWnd, IDRETRY);
    while (IsWindow(box.hWnd))
        Sleep(20);
    ASSERT_TRUE(program.ConfirmDeviceSelection());
    ProgramBox again;
    ASSERT_TRUE(program.WaitForBox(&again));
    EXPECT_EQ(box.text, again.text);
    EXPECT_EQ(0u, program.Sim(c.mend).find("OK"));
    CProgramRunner::Press(again.hWnd, IDRETRY);
    ASSERT_TRUE(program.ConfirmDeviceSelection());
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(kSerial, program.Setting("Settings", "QM417 Serial Number"));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RetryOpen,
    ::testing::Values(
        OpenCase{"AmplifierDoesNotOpen", Amplifier("0F", "2", "5"), "",
                 "Check power and the USB port connection.", MB_ICONWARNING,
                 OpenError("0")},
        OpenCase{"NoHeadstage", Amplifier("00"), "", "input of your Corvane amplifier.",
                 MB_ICONERROR, Mend("<DO?>", "0F")},
        OpenCase{"UnknownHeadstage", Amplifier("0F", "9"), "",
                 "Permitted headstage types are PH-4, RB-4 or a headstage adapter cable.",
                 MB_ICONERROR, Mend("<DH0?>", "2")},
        OpenCase{"RB4OnMainInput", Amplifier("0F", "4"), "",
                 "CHANNEL 1 HEADSTAGE or CHANNEL 2 HEADSTAGE input.", MB_ICONERROR, ""},
        OpenCase{"SerialNotAttached", Amplifier(), "/SZZ-9",
                 "check that you have entered the correct Corvane 417A serial number.",
                 MB_ICONERROR, "", OpenError("5")}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST(RetryOpenHeld, SecondProgramOnTheSameAmplifierIsToldAndRetriesOnceItIsFree)
{
    CProgramRunner first(CProgramRunner::SimulatedLayout), second(CProgramRunner::SimulatedLayout);
    first.Script(Amplifier());
    second.Script(Amplifier());
    ASSERT_TRUE(first.Start(std::string("/S") + kSerial));
    HWND firstMain = first.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, firstMain);

    ASSERT_TRUE(second.Start(std::string("/S") + kSerial));
    ASSERT_TRUE(second.ConfirmDeviceSelection());
    ProgramBox box;
    ASSERT_TRUE(second.WaitForBox(&box));
    EXPECT_EQ("Corvane 417A Commander failed to open Corvane device.\n\nAnother application is "
              "already connected to this amplifier.",
              box.text);
    EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);

    CProgramRunner::Close(firstMain);
    ASSERT_TRUE(first.WaitForExit());
    CProgramRunner::Press(box.hWnd, IDRETRY);
    ASSERT_TRUE(second.ConfirmDeviceSelection());
    HWND secondMain = second.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, secondMain);
    CProgramRunner::Close(secondMain);
    ASSERT_TRUE(second.WaitForExit());
}

}  // namespace
