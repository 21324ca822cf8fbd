// F1 opens the manual in the program's Help folder, whatever the current folder is: through the
// .pdf association, and a box naming the file when it is missing. (With no .pdf program at all
// Wine's shell offers its own "open with" instead of failing, so the no-reader dialog cannot be
// reached here.) The association lives in the shared Wine prefix, which has one of its own: the
// test sets its own and puts the prefix's back afterwards (it runs alone).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "LiveProgram.h"
#include "ScratchFolder.h"
#include "TraceTestSupport.h"

namespace {

using ManualInProgram = LiveProgramTest;

const char kManual[] = "Help\\Corvane 417A Manual.pdf";
const char kProgId[] = "CorvaneTest.ManualRecorder";

// ".pdf" opened by the recorder while the object lives, then the prefix's own program again.
// It is set in the classes root itself: this system's shell does not look at the user's classes.
class CPdfAssociation
{
public:
    explicit CPdfAssociation(const std::string& recorder)
    {
        char old[256] = "";
        LONG size = sizeof old;
        if (RegQueryValueA(HKEY_CLASSES_ROOT, ".pdf", old, &size) == ERROR_SUCCESS)
            m_old = old;
        SetValue(".pdf", kProgId);
        SetValue(std::string(kProgId) + "\\shell\\open\\command", "\"" + recorder + "\" \"%1\"");
    }
    ~CPdfAssociation()
    {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kProgId);
        if (m_old.empty())
            RegDeleteTreeA(HKEY_CLASSES_ROOT, ".pdf");
        else
            SetValue(".pdf", m_old);
    }
    CPdfAssociation(const CPdfAssociation&) = delete;
    CPdfAssociation& operator=(const CPdfAssociation&) = delete;

private:
    static void SetValue(const std::string& key, const std::string& value)
    {
        RegSetKeyValueA(HKEY_CLASSES_ROOT, key.c_str(), NULL, REG_SZ, value.c_str(),
                        (DWORD)value.size() + 1);
    }
    std::string m_old;
};

TEST_F(ManualInProgram, F1OpensTheManualBesideTheProgram)
{
    const std::string folder = m_stub.Folder() + "\\";
    const std::string recorder = folder + "corvane_args_recorder.exe";
    ASSERT_TRUE(CopyFileA((TestBinFolder() + "args_recorder.exe").c_str(),
                          recorder.c_str(), FALSE));
    // The program is started from another folder: the manual is looked for beside it.
    ScratchFolder elsewhere;
    StartProgram({}, "0F", elsewhere.Root());
    CPdfAssociation association(recorder);
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "the manual" : "no manual");
        if (manual) {
            CreateDirectoryA((folder + "Help").c_str(), NULL);
            HANDLE file = CreateFileA((folder + kManual).c_str(), GENERIC_WRITE, 0, NULL,
                                      CREATE_ALWAYS, 0, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            CloseHandle(file);
        }

        Type({VK_F1});
        if (!manual) {
            ProgramBox box;
            ASSERT_TRUE(m_program.WaitForBox(&box));
            EXPECT_EQ("Cannot open " + folder + kManual, box.text);
            CProgramRunner::Press(box.hWnd, IDOK);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.hWnd); }));
            EXPECT_FALSE(ScratchFolder::Exists(folder + "recorded.txt"));
        } else {
            ASSERT_TRUE(WaitUntil([&] { return ScratchFolder::Exists(folder + "recorded.txt"); }))
                << "the .pdf program was not started";
            EXPECT_EQ(recorder + "\n" + folder + kManual + "\n",
                      ScratchFolder::ReadText(folder + "recorded.txt"));
            std::string working = ScratchFolder::ReadText(folder + "working-folder.txt");
            EXPECT_EQ(folder, working + "\\");
        }
    }
}

}  // namespace
