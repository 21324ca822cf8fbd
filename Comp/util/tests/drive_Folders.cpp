// Folder and disk tests that need drive letters and a share mapped for them (Q: and
// \\tswinsrv\share by the test fixture; every free letter for the all-mapped case), or a copy of
// a program run from elsewhere or as another Windows version.
#include "FileUtil.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include "RunUnique.h"
#include "TestProcess.h"

namespace {

const char kDrive[] = "Q:";
const char kShare[] = "\\\\tswinsrv\\share\\";

// Keeps the last backslash of the program's path and puts the name after it: C:\out\tests.exe and
// "a.exe" give C:\out\a.exe.
std::string BesideThisProgram(const char* name)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1) + name;
}

// A copy of the folder probe at `path` (its folders created).
void PlaceProbe(const std::string& path)
{
    // CopyFileA creates no folders, so the tree comes first. A failed ASSERT leaves only this
    // helper; the calling test goes on and fails at its own checks.
    ASSERT_TRUE(TSU_CreateFolderTree(path.substr(0, path.rfind('\\')).c_str())) << path;
    ASSERT_TRUE(CopyFileA(BesideThisProgram("util_folder_probe.exe").c_str(), path.c_str(), FALSE))
        << path << ": " << GetLastError();
}

// What the probe at `path` prints for the arguments.
std::string RunProbe(const std::string& path, const std::string& arguments)
{
    // Makes the pipe handles inheritable, which the child needs to write to its end.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    // The child has no use for the read end, so it is kept out of the inheritance.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {sizeof startup};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string command = "\"" + path + "\" " + arguments;
    PROCESS_INFORMATION process;
    BOOL started = CreateTestProcess(NULL, &command[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup,
                                  &process);
    // The parent's copy of the write end must go before reading starts. While it is open the pipe
    // has a writer, and the ReadFile loop would wait forever after the child has exited.
    CloseHandle(writeEnd);
    std::string output;
    if (started) {
        char buffer[512];
        DWORD read;
        // Reads to the end before waiting for the process: a child that fills the pipe blocks
        // until someone reads, so waiting first could stall both.
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, NULL) && read > 0)
            output.append(buffer, read);
        WaitForSingleObject(process.hProcess, 30000);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        // A failure becomes part of the text and so breaks the caller's comparison. An unknown
        // request gives the probe's stderr text and "<exit code 2>"; a child still running after
        // the 30 seconds gives 259, STILL_ACTIVE.
        if (code != 0)
            output += "<exit code " + std::to_string(code) + ">";
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    } else {
        output = "<not started: " + std::to_string(GetLastError()) + ">";
    }
    CloseHandle(readEnd);
    return output;
}

// Runs programs of the given file name as Windows 98 while it lives.
class RunAsWin98 {
public:
    // Wine looks up its per-application settings by file name alone, without the folder. Tests
    // therefore give the probe copy a name of its own, so that other programs keep their version.
    explicit RunAsWin98(const std::string& exeName)
        : m_key("Software\\Wine\\AppDefaults\\" + exeName)
    {
        // The size counts the terminator: five characters of "win98" and one zero byte.
        RegSetKeyValueA(HKEY_CURRENT_USER, m_key.c_str(), "Version", REG_SZ, "win98", 6);
    }
    ~RunAsWin98() { RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str()); }

private:
    std::string m_key;
};

// Gives each test a work folder on the mapped drive, or skips the test when the drive is absent.
class MappedDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TSU_IsDirectory("Q:\\"))
            GTEST_SKIP() << "Q: is mapped by the ctest fixture of this program; run it through "
                            "ctest";
        m_work = std::string(kDrive) + "\\util_drive_" + RunUniqueTag();
        // Clears what an earlier run with the same tag may have left, so that entry counts start
        // from an empty folder.
        ScratchFolder::RemoveTree(m_work);
        CreateDirectoryA(m_work.c_str(), NULL);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp; m_work is still empty then and there is
        // nothing to remove.
        if (!m_work.empty())
            ScratchFolder::RemoveTree(m_work);
    }
    std::string m_work;
};

TEST_F(MappedDrive, ProgramFolderOfAProgramCopiedElsewhere)
{
    ScratchFolder scratch;
    // The expected folder is the parent of the one holding the program: Suite\Bin\tool.exe gives
    // Suite\. A program in the root has no parent to go to and gives the root itself, the same
    // answer as for one a single folder below it.
    struct {
        std::string exe;
        std::string folder;
    } cases[] = {
        {scratch.Path("Suite\\Bin\\tool.exe"), scratch.Path("Suite\\")},
        {std::string(kDrive) + "\\util_probe_root.exe", std::string(kDrive) + "\\"},
        {m_work + "\\tool.exe", std::string(kDrive) + "\\"},
    };
    for (const auto& c : cases) {
        PlaceProbe(c.exe);
        EXPECT_EQ(c.folder, RunProbe(c.exe, "program")) << c.exe;
        // The copy in the drive's root lies outside m_work, so TearDown would not remove it.
        DeleteFileA(c.exe.c_str());
    }
}

TEST_F(MappedDrive, CommonAppDataFolderOnWindows98IsBelowTheProgramDrivesRoot)
{
    const std::string exe = m_work + "\\Suite\\Bin\\util_probe98.exe";
    PlaceProbe(exe);
    RunAsWin98 win98("util_probe98.exe");
    const std::string expected = std::string(kDrive) + "\\Orrin Labs\\App\\";
    // The probe prints the result and the folder with "%d %s", hence the "1 " in front.
    EXPECT_EQ("1 " + expected, RunProbe(exe, "common App"));
    EXPECT_TRUE(TSU_IsDirectory(expected.c_str()));
    // This folder is made in the drive's root, outside m_work, and needs its own removal.
    ScratchFolder::RemoveTree(std::string(kDrive) + "\\Orrin Labs");
}

TEST_F(MappedDrive, MoveOnWindows98NeverLosesTheTarget)
{
    const std::string exe = m_work + "\\util_probe98.exe";
    PlaceProbe(exe);
    RunAsWin98 win98("util_probe98.exe");
    const std::string folder = m_work + "\\move";
    CreateDirectoryA(folder.c_str(), NULL);
    const std::string source = folder + "\\source.dat", target = folder + "\\target.dat";
    // Both paths are quoted so that the probe receives each as one argument.
    const std::string arguments = "move \"" + source + "\" \"" + target + "\" 1";

    auto write = [](const std::string& path, const char* text) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(file, text, (DWORD)strlen(text), &written, NULL);
        CloseHandle(file);
    };
    write(source, "new data");
    write(target, "old data");

    // The source held open elsewhere: it can be read and copied but not deleted.
    HANDLE holder = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    // The refused move must leave both files as they were, which the next checks read back: old
    // data in the target, new data in the source, two entries in the folder.
    EXPECT_EQ("0", RunProbe(exe, arguments));
    CloseHandle(holder);
    EXPECT_EQ("old data", ScratchFolder::ReadText(target)) << "the target keeps its data";
    EXPECT_EQ("new data", ScratchFolder::ReadText(source));
    EXPECT_EQ(2, ScratchFolder::CountEntries(folder)) << "no temporary copy left behind";

    // The same move with the holder gone succeeds, which shows that the open handle caused the
    // refusal.
    EXPECT_EQ("1", RunProbe(exe, arguments));
    EXPECT_EQ("new data", ScratchFolder::ReadText(target));
    EXPECT_FALSE(ScratchFolder::Exists(source));
    EXPECT_EQ(1, ScratchFolder::CountEntries(folder));

    // The target held open by a reader that lets others delete it: a delete only marks it, and
    // its name stays taken until the reader lets go.
    write(source, "newer data");
    holder = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL,
                         OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    const std::string result = RunProbe(exe, arguments);
    CloseHandle(holder);
    const std::string left = ScratchFolder::ReadText(target);
    // Either outcome is accepted, but the reported result must agree with the data: 1 with the
    // newer data in the target, 0 with the data of the previous move still there.
    EXPECT_TRUE((result == "1" && left == "newer data") || (result == "0" && left == "new data"))
        << result << ": the target holds '" << left << "'";
    // A completed move leaves the target alone, a refused one leaves source and target. A third
    // entry would be a file put aside and forgotten.
    EXPECT_EQ(result == "1" ? 1 : 2, ScratchFolder::CountEntries(folder)) << "nothing left aside";
}

TEST_F(MappedDrive, DocumentsAppFolderFollowsARedirectedDocumentsFolder)
{
    const char keyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell "
                           "Folders";
    ScratchFolder scratch;
    const std::string documents = scratch.MakeFolder("My Documents");
    char saved[MAX_PATH] = "";
    DWORD savedSize = sizeof saved, savedType = 0;
    // RRF_NOEXPAND reads the value with its %variables% intact, so that the restore below writes
    // back the same text and type.
    const bool hadValue = RegGetValueA(HKEY_CURRENT_USER, keyPath, "Personal",
                                       RRF_RT_ANY | RRF_NOEXPAND, &savedType, saved,
                                       &savedSize) == ERROR_SUCCESS;
    ASSERT_EQ(0, RegSetKeyValueA(HKEY_CURRENT_USER, keyPath, "Personal", REG_EXPAND_SZ,
                                 documents.c_str(), (DWORD)documents.size() + 1));

    char out[MAX_PATH] = "";
    BOOL ok = TSU_GetDocumentsAppFolder(out, sizeof out, "App");
    // The user's real setting is restored before the first check of the result. A failing ASSERT
    // returns at once and would otherwise leave the documents folder pointing at a scratch folder.
    if (hadValue)
        RegSetKeyValueA(HKEY_CURRENT_USER, keyPath, "Personal", savedType, saved, savedSize);
    else
        RegDeleteKeyValueA(HKEY_CURRENT_USER, keyPath, "Personal");

    ASSERT_TRUE(ok);
    EXPECT_EQ(documents + "\\Orrin Labs\\App\\", out);
    EXPECT_TRUE(TSU_IsDirectory(out));
}

TEST_F(MappedDrive, FreeSpaceOfAShare)
{
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    // Asks with a path below the share's root, while the calls further down pass the root itself.
    ASSERT_TRUE(TSU_GetDiskFreeSpace((std::string(kShare) + "dir\\x.txt").c_str(),
                                     &sectorsPerCluster, &bytesPerSector, &freeClusters,
                                     &totalClusters));
    EXPECT_GT(bytesPerSector, 0u);
    EXPECT_GT(totalClusters, 0u);
    EXPECT_GT(TSU_GetFreeDiskSpaceKB(kShare), 0u);
    EXPECT_GE(TSU_GetTotalDiskSpaceKB(kShare), TSU_GetFreeDiskSpaceKB(kShare));
}

TEST_F(MappedDrive, UnknownShareFailsCleanlyThroughTheLetterFallback)
{
    // No network here: the connection to a free letter is refused (Wine: 1222).
    const DWORD drives = GetLogicalDrives();
    DWORD a = 1, b = 1, c = 1, d = 1;
    EXPECT_FALSE(TSU_GetDiskFreeSpace("\\\\tsnosuchsrv\\none\\", &a, &b, &c, &d));
    EXPECT_EQ(drives, GetLogicalDrives()) << "no letter left connected";
}

TEST(DriveLettersAllMapped, ShareFallbackFindsNoFreeLetter)
{
    // A letter on which GetDiskFreeSpaceA fails counts as free, and one such letter is enough to
    // skip, since the fallback could then try it.
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const char name[3] = {letter, ':', '\0'};
        DWORD a, b, c, d;
        if (!GetDiskFreeSpaceA(name, &a, &b, &c, &d))
            GTEST_SKIP() << name << " is free: this case runs under the ctest fixture that maps "
                                    "every letter";
    }
    DWORD a = 1, b = 1, c = 1, d = 1;
    // With D: to Z: taken, the fallback has no letter to connect and must report failure.
    EXPECT_FALSE(TSU_GetDiskFreeSpace("\\\\tsnosuchsrv\\none\\", &a, &b, &c, &d));
}

}  // namespace
