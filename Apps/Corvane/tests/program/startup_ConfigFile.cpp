// Corvane.exe started with a configuration file on its command line (/C): the file's settings
// and knob assignments reach the amplifier and are kept for it at shut-down; a file that is
// missing or holds no amplifier settings gets its box, start-up goes on, and the settings kept
// for the amplifier stay as they were.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ProgramRunner.h"
#include "ScratchFolder.h"
#include "StartupTestSupport.h"
#include "TraceTestSupport.h"
#include "TscApi.h"

namespace {

// A file as the driver saves it: a demo handle that took the built-in defaults, as every
// program's handle does after it opens, with the audio monitor and the holding changed.
bool SaveDriverFile(const std::string& path)
{
    int error = 0;
    TSC_HANDLE h = TSC_CreateHandle(TRUE, &error);
    bool ok = h != NULL && TSC_OpenDevice(h, "Demo", TRUE, &error) &&
              TSC_LoadProperties(h, TSC_CONFIG_DEFAULT, "App", FALSE, &error) &&
              TSC_SetAudioEnable(h, TRUE, &error) && TSC_SetAudioGain(h, 17, &error) &&
              TSC_SetHoldingLevel(h, 2.5e-10, 0, TSC_MODE_ICLAMP, &error) &&
              TSC_SetHoldingEnable(h, TRUE, 0, TSC_MODE_ICLAMP, &error) &&
              TSC_SaveProperties(h, path.c_str(), NULL, TRUE, &error);
    if (h != NULL) {
        TSC_CloseDevice(h, &error);
        TSC_DestroyHandle(h);
    }
    return ok;
}

// The trace of a run, as the stand-in viewer recorded it.
std::string TraceText(const std::string& record)
{
    std::string trace;
    for (const TracePacket& packet : ReadTracePackets(record))
        trace += packet.bytes.c_str();
    return trace;
}

struct ConfigCase
{
    const char* name;
    const char* file;      // written into the program's current folder: "driver" (saved by the
                           // driver), a text, or NULL for none
    const char* argument;  // after /C
    const char* box;       // the end of the one box's text; NULL for none
    const char* gain;      // the file's audio gain, NULL when no file is loaded: it goes to the
                           // amplifier and is kept for it with the file's first knob, else
                           // the values kept before stay
};

// Kept for the demo amplifier before the run, and what the files hold.
const char kStoredGain[] = "11";
const char kStoredKnob[] = "1";
const char kFileKnob[] = "206";

const char kHandWritten[] =
    "[SYSTEM]\r\nTSC_PROP_AUDIO_ENBL=1\r\nTSC_PROP_AUDIO_GAIN=23\r\n"
    "[DIALBANK_ICLAMP]\r\nKNOB_0=206\r\n";
const char kNoAmplifierSettings[] = "[DIALBANK_ICLAMP]\r\nKNOB_0=206\r\n";

// The cases with a box come first: the watch that sees their boxes is the one that then sees
// none in the others.
const ConfigCase kConfigCases[] = {
    {"Missing", NULL, "rig.ccf",
     "not found.\n\nPlease check that the path and file name are correct.", NULL},
    {"NoAmplifierSettings", kNoAmplifierSettings, "rig.ccf",
     "Invalid Corvane 417A configuration file", NULL},
    {"SavedByTheDriver", "driver", "rig.ccf", NULL, "17"},
    {"HandWrittenPart", kHandWritten, ".\\rig.ccf", NULL, "23"},
};

// One run of the program per case, in a folder of its own as its current folder.
void RunConfigCase(const ConfigCase& c)
{
    ScratchFolder folder;
    if (c.file != NULL && std::string(c.file) == "driver") {
        ASSERT_TRUE(SaveDriverFile(folder.Path("rig.ccf")) &&
                    WritePrivateProfileStringA("DIALBANK_ICLAMP", "KNOB_0", kFileKnob,
                                               folder.Path("rig.ccf").c_str()));
    } else if (c.file != NULL) {
        folder.WriteText("rig.ccf", c.file);
    }

    std::string record = TempPath(UniqueTestName("corvane_config_trace") + ".bin");
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start("normal", record));
    CProgramRunner program;
    WithoutDialbankScan(program);
    program.WriteSetting("Settings", "QM417 Serial Number", "Demo");
    program.WriteSetting("Demo\\SYSTEM", "TSC_PROP_AUDIO_GAIN", kStoredGain);
    program.WriteSetting("Demo\\DIALBANK_ICLAMP", "KNOB_0", kStoredKnob);
    ASSERT_TRUE(program.Start(std::string("/D /C") + c.argument, folder.Root()));
    ProgramBox box;
    const bool boxCame = program.WatchStartForBox(&box);
    ASSERT_EQ(c.box != NULL, boxCame) << box.text;
    if (c.box != NULL) {
        ASSERT_GE(box.text.size(), strlen(c.box)) << box.text;
        EXPECT_EQ(c.box, box.text.substr(box.text.size() - strlen(c.box))) << box.text;
        EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
        EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
        EXPECT_FALSE(program.SplashShown());
        CProgramRunner::Press(box.hWnd, IDOK);
    }
    HWND main = program.WaitForMainWindow();
    ASSERT_NE(nullptr, main) << "start-up goes on";
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    viewer.Close();
    std::string trace = TraceText(record);
    DeleteFileA(record.c_str());

    if (c.gain != NULL) {
        EXPECT_NE(std::string::npos, trace.find(std::string("<AV") + c.gain + ">"))
            << "the file's audio gain is not sent";
    }
    EXPECT_EQ(c.gain != NULL ? c.gain : kStoredGain,
              program.Setting("Demo\\SYSTEM", "TSC_PROP_AUDIO_GAIN"));
    EXPECT_EQ(c.gain != NULL ? kFileKnob : kStoredKnob,
              program.Setting("Demo\\DIALBANK_ICLAMP", "KNOB_0"));
}

TEST(ConfigFileOnCommandLine, LoadsTheFileOrTellsWhyNotAndStartsAnyway)
{
    for (const ConfigCase& c : kConfigCases) {
        SCOPED_TRACE(c.name);
        RunConfigCase(c);
    }
}

}  // namespace
