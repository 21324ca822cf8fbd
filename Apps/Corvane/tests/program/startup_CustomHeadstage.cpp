// An adapter cable on channel 2 at start-up, simulated amplifier: the custom-headstage dialog
// shows once, after the splash, with the values kept before; OK keeps the typed ones, Escape
// the previous ones, both in use from then on; values already in use ask nothing; the known
// headstage on channel 1 has its custom values switched off.
#include <gtest/gtest.h>

#include <windows.h>

#include <math.h>

#include <string>

#include "ProgramRunner.h"
#include "StartupTestSupport.h"

namespace {

const char kDialogCaption[] = "Channel 2 Custom Headstage";
const int kRoEdit = 1132;   // in megohms
const int kCiEdit = 1133;   // in picofarads
const char kAdapterCable[] = "0";   // the headstage type

// Kept for the amplifier before the start.
const double kKeptRo = 2e8;
const double kKeptCi = 3e-12;

std::string EditText(HWND hDialog, int id)
{
    char text[64] = "";
    SendMessageA(GetDlgItem(hDialog, id), WM_GETTEXT, sizeof text, (LPARAM)text);
    return text;
}

void SetEditText(HWND hDialog, int id, const char* text)
{
    SendMessageA(GetDlgItem(hDialog, id), WM_SETTEXT, 0, (LPARAM)text);
}

// The Escape key, to whichever control of the dialog has the focus.
void PressEscape(HWND hDialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(hDialog, NULL), &info);
    HWND target = info.hwndFocus != NULL ? info.hwndFocus : hDialog;
    PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageA(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

int CountDialogs(const CProgramRunner& program)
{
    int count = 0;
    for (HWND hWnd : program.Windows()) {
        char caption[256] = "";
        GetWindowTextA(hWnd, caption, sizeof caption);
        count += strstr(caption, "Custom Headstage") != NULL;
    }
    return count;
}

struct HeadstageCase
{
    const char* name;
    bool inUseBefore;   // channel 2's custom values: no dialog then
    const char* ro;     // typed, then OK; NULL: Escape
    const char* ci;
    double keptRo;      // in use for channel 2 after shut-down
    double keptCi;
};

const HeadstageCase kHeadstageCases[] = {
    {"OkKeepsTheTypedValues", false, "50", "25", 5e7, 2.5e-11},
    {"EscapeKeepsThePreviousValues", false, NULL, NULL, kKeptRo, kKeptCi},
    {"ValuesInUseAskNothing", true, NULL, NULL, kKeptRo, kKeptCi},
};

void RunHeadstageCase(const HeadstageCase& c)
{
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    program.Script(CProgramRunner::AmplifierScript(kStartupSerial, "0F", "2", kAdapterCable));
    WithoutDialbankScan(program);
    program.WriteSetting("Settings", "QM417 Serial Number", kStartupSerial);
    KeepNumber(program, "CHANNEL2", "TSC_PROP_HEADSTAGE_CUSTOM_RF", kKeptRo);
    KeepNumber(program, "CHANNEL2", "TSC_PROP_HEADSTAGE_CUSTOM_CI", kKeptCi);
    KeepNumber(program, "CHANNEL2", "TSC_PROP_HEADSTAGE_CUSTOM_ENBL", c.inUseBefore);
    KeepNumber(program, "CHANNEL1", "TSC_PROP_HEADSTAGE_CUSTOM_ENBL", 1);
    ASSERT_TRUE(program.Start(""));

    if (!c.inUseBefore) {
        HWND dialog = program.WaitForWindow("#32770", kDialogCaption);
        ASSERT_NE(nullptr, dialog);
        EXPECT_FALSE(program.SplashShown());
        EXPECT_EQ("200.00", EditText(dialog, kRoEdit));
        EXPECT_EQ("3.00", EditText(dialog, kCiEdit));
        if (c.ro != NULL) {
            SetEditText(dialog, kRoEdit, c.ro);
            SetEditText(dialog, kCiEdit, c.ci);
            CProgramRunner::Press(dialog, IDOK);
        } else {
            PressEscape(dialog);
        }
    }
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    // A few poll cycles, which look at the headstages too: the dialog does not come back.
    Sleep(2000);
    EXPECT_EQ(0, CountDialogs(program));
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());

    EXPECT_DOUBLE_EQ(c.keptRo, KeptNumber(program, "CHANNEL2", "TSC_PROP_HEADSTAGE_CUSTOM_RF"));
    EXPECT_DOUBLE_EQ(c.keptCi, KeptNumber(program, "CHANNEL2", "TSC_PROP_HEADSTAGE_CUSTOM_CI"));
    EXPECT_EQ(1.0, KeptNumber(program, "CHANNEL2", "TSC_PROP_HEADSTAGE_CUSTOM_ENBL"));
    EXPECT_EQ(0.0, KeptNumber(program, "CHANNEL1", "TSC_PROP_HEADSTAGE_CUSTOM_ENBL"))
        << "a known headstage type has no custom values in use";
}

TEST(CustomHeadstageAtStartup, AskedOnceForAnAdapterCableAndKept)
{
    for (const HeadstageCase& c : kHeadstageCases) {
        SCOPED_TRACE(c.name);
        RunHeadstageCase(c);
    }
}

}  // namespace
