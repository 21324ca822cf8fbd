/*
 * Runs the folder, file, temporary path and disk space helpers against the real file system,
 * mostly inside scratch folders. Many tests are tables run through one loop, and the failing rows
 * also check that nothing was created, deleted or changed. Some tests alter state shared by the
 * whole process, namely the current directory, TMP and TEMP or a loaded module, and undo that
 * before they end. Several expected values assume that C: is a writable fixed drive.
 */
#include "FileUtil.h"

#include "ModuleProbe.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>
#include "RunUnique.h"

namespace {

TEST(FileOperations, CreateFolderTree)
{
    ScratchFolder scratch;
    // A plain file, used below as a path part that can never become a folder.
    const std::string file = scratch.WriteText("file.txt", "x");
    // The order of the rows matters: x\y exists already only because the first row made x\y\z. An
    // empty path succeeds with nothing to do, while a file at the path or above it gives FALSE.
    struct {
        std::string path;
        BOOL result;
        bool exists;   // as a folder afterwards
    } cases[] = {
        {scratch.Path("x\\y\\z"), TRUE, true},
        {scratch.Path("p\\q\\"), TRUE, true},
        {scratch.Path("x\\y"), TRUE, true},   // exists already
        {"C:\\", TRUE, true},
        {"", TRUE, false},
        {file, FALSE, false},
        {file + "\\sub", FALSE, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, TSU_CreateFolderTree(c.path.c_str())) << c.path;
        if (!c.path.empty()) {
            EXPECT_EQ(c.exists, TSU_IsDirectory(c.path.c_str()) != FALSE) << c.path;
        }
    }
}

TEST(FileOperations, CreateFolderTreeRefusesAPathTooLongToHold)
{
    ScratchFolder scratch(TSU_GetProgramFolder());
    // Cut to 259 characters it would still name folders inside the scratch folder.
    const std::string path = scratch.Path("long\\" + std::string(300, 'b'));
    EXPECT_FALSE(TSU_CreateFolderTree(path.c_str()));
    // A closing backslash makes the long name look like a finished component; that form has to be
    // refused too.
    EXPECT_FALSE(TSU_CreateFolderTree((path + "\\").c_str()));
    // Not even the short leading folder "long" may be left behind, so the length has to be judged
    // before the first folder is made.
    EXPECT_EQ(0, ScratchFolder::CountEntries(scratch.Root())) << "nothing created";
}

TEST(FileOperations, ForcedDeleteRestoresTheAttributesWhenItFails)
{
    ScratchFolder scratch;
    // Without force a read-only file stays. With force the attribute has to go before the delete,
    // so if the delete then fails it must be set again; the readonly-held row covers exactly that.
    struct {
        const char* name;
        DWORD attributes;
        bool heldOpen;   // without delete sharing: the delete fails
        BOOL force;
        BOOL result;
    } cases[] = {
        {"plain.txt", FILE_ATTRIBUTE_NORMAL, false, FALSE, TRUE},
        {"readonly.txt", FILE_ATTRIBUTE_READONLY, false, FALSE, FALSE},
        {"readonly-forced.txt", FILE_ATTRIBUTE_READONLY, false, TRUE, TRUE},
        {"readonly-held.txt", FILE_ATTRIBUTE_READONLY, true, TRUE, FALSE},
        {"writable-held.txt", FILE_ATTRIBUTE_ARCHIVE, true, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.WriteText(c.name, "data");
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (c.heldOpen)
            holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                 OPEN_EXISTING, 0, NULL);
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), c.attributes));
        // Read back rather than taken from the row, so that the later comparison uses what the
        // file system really stored.
        const DWORD before = GetFileAttributesA(path.c_str());
        EXPECT_EQ(c.result, TSU_DeleteFile(path.c_str(), c.force));
        if (c.result) {
            EXPECT_FALSE(ScratchFolder::Exists(path));
        } else {
            EXPECT_EQ(before, GetFileAttributesA(path.c_str())) << "attributes as they were";
        }
        // Closed only after the checks, because this open handle is what makes the delete fail.
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
    }
    EXPECT_FALSE(TSU_DeleteFile(scratch.Path("missing.txt").c_str(), TRUE));
}

TEST(FileOperations, DeletePathSilentlyTakesOnlyNamedFullPaths)
{
    ScratchFolder scratch;
    scratch.MakeFolder("sub");
    scratch.WriteText("sub\\inner.txt", "i");
    scratch.MakeFolder("d");
    scratch.WriteText("d\\a.txt", "a");
    scratch.WriteText("d\\b.txt", "b");
    scratch.WriteText("top.txt", "t");
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof saved, saved);
    // From here the relative names "sub" and "sub\inner.txt" lead to things that exist, so a
    // refusal cannot come from a missing file.
    SetCurrentDirectoryA(scratch.Root().c_str());

    // The two wildcard paths are full paths and match a.txt and b.txt, so the wildcard alone has
    // to be the reason for refusing them.
    const std::string refused[] = {"", "sub", ".", "*.*", scratch.Path("d\\*.txt"),
                                   scratch.Path("d\\?.txt"), "sub\\inner.txt"};
    for (const std::string& path : refused)
        EXPECT_FALSE(TSU_DeletePathSilently(path.c_str())) << "'" << path << "'";
    EXPECT_FALSE(TSU_DeletePathSilently(NULL));
    // Put back before the deletions below, since Windows does not remove a folder that is a
    // process's current directory.
    SetCurrentDirectoryA(saved);
    EXPECT_TRUE(ScratchFolder::Exists(scratch.Path("sub\\inner.txt")));
    EXPECT_EQ(2, ScratchFolder::CountEntries(scratch.Path("d")));
    // The three entries are sub, d and top.txt; files inside the folders are not counted.
    EXPECT_EQ(3, ScratchFolder::CountEntries(scratch.Root())) << "nothing deleted";

    EXPECT_TRUE(TSU_DeletePathSilently(scratch.Path("top.txt").c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(scratch.Path("top.txt")));
    EXPECT_TRUE(TSU_DeletePathSilently(scratch.Path("sub").c_str())) << "a folder with contents";
    EXPECT_FALSE(ScratchFolder::Exists(scratch.Path("sub")));
    EXPECT_TRUE(ScratchFolder::Exists(scratch.Path("d\\a.txt")));
}

TEST(FileOperations, MoveFileEx)
{
    ScratchFolder scratch;
    const std::string source = scratch.WriteText("source.txt", "new data");
    const std::string target = scratch.WriteText("target.txt", "old data");
    // Without the replace flag the move fails and both files stay, which the second move relies
    // on.
    EXPECT_FALSE(TSU_MoveFileEx(source.c_str(), target.c_str(), 0)) << "target exists";
    EXPECT_EQ("old data", ScratchFolder::ReadText(target));
    ASSERT_TRUE(TSU_MoveFileEx(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("new data", ScratchFolder::ReadText(target));
    EXPECT_FALSE(ScratchFolder::Exists(source));
}

TEST(FileFolders, ProgramFolderIsTheParentOfTheProgramsFolder)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(NULL, exe, sizeof exe);
    // Cutting at the last backslash twice turns D:\app\bin\tests.exe into D:\app\bin and then
    // D:\app\, where the + 1 keeps the closing backslash.
    std::string expected = exe;
    expected = expected.substr(0, expected.rfind('\\'));         // ...\bin
    expected = expected.substr(0, expected.rfind('\\') + 1);     // ...\ with its backslash
    EXPECT_STREQ(expected.c_str(), TSU_GetProgramFolder());

    const std::string name = "util_subfolder_" + RunUniqueTag();
    char folder[MAX_PATH];
    ASSERT_TRUE(TSU_GetProgramSubfolder(name.c_str(), folder, sizeof folder));
    EXPECT_EQ(expected + name + "\\", folder);
    EXPECT_TRUE(TSU_IsDirectory(folder));
    // This folder lies directly in the program folder, not in a scratch folder, so the test
    // removes it itself.
    RemoveDirectoryA(folder);
}

TEST(FileFolders, ProgramSubfolderThatDoesNotFitIsNotCreated)
{
    const std::string program = TSU_GetProgramFolder();
    ScratchFolder scratch(program);
    // The scratch path begins with the program folder, so dropping that many characters leaves a
    // name relative to it, which is what the helper takes.
    const std::string leaf = scratch.Root().substr(program.size());
    const std::string name = leaf + "\\subfolder";
    const std::string whole = program + name;   // without the backslash
    // The size includes the terminator. For a path of 40 characters, 40 is one short, 41 holds the
    // path alone and 42 also holds its closing backslash. A size that is too small must give an
    // empty buffer and create no folder.
    const struct {
        int size;
        BOOL result;
        std::string folder;
    } cases[] = {
        {(int)whole.size() - 5, FALSE, ""},   // would be cut inside "subfolder"
        {(int)whole.size(), FALSE, ""},       // one character short
        {(int)whole.size() + 1, TRUE, whole},   // no room for the backslash
        {(int)whole.size() + 2, TRUE, whole + "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Larger than the size passed on, so that the '#' at buffer[c.size] shows whether the
        // helper kept within it.
        char buffer[2 * MAX_PATH];
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(c.result, TSU_GetProgramSubfolder(name.c_str(), buffer, c.size));
        EXPECT_EQ(c.folder, buffer);
        EXPECT_EQ('#', buffer[c.size]) << "nothing written past the buffer";
        EXPECT_EQ(c.result ? 1 : 0, ScratchFolder::CountEntries(scratch.Root()));
        // Each row has to start without the folder, or the entry count would include an earlier
        // row's result.
        RemoveDirectoryA(whole.c_str());
    }
}

TEST(FileFolders, ProgramFolderIsWholeForThreadsThatAskFirstTogether)
{
    // A module freshly loaded each round has its program folder still to find.
    const std::string expected = TSU_GetProgramFolder();
    const std::string dll = std::string(TSU_GetProgramFolder()) + "bin\\util_module_fresh.dll";
    // The first search happens once per load, so each round gives a race one chance; 40 rounds
    // with 8 threads yield 320 answers to compare.
    const int kRounds = 40, kThreads = 8;
    int wrong = 0;
    std::string firstWrong;
    for (int round = 0; round < kRounds; ++round) {
        HMODULE module = LoadLibraryA(dll.c_str());
        ASSERT_NE(nullptr, module) << dll;
        auto get = (GetUtilModuleApiFn)(void*)GetProcAddress(module, "GetUtilModuleApi");
        ASSERT_NE(nullptr, get);
        const UtilModuleApi* api = get();
        // Manual reset, initially unsignalled: one SetEvent releases every waiting thread. An
        // auto-reset event would release a single one and the joins would hang.
        HANDLE go = CreateEventA(NULL, TRUE, FALSE, NULL);
        // Sized up front, so each thread writes its own element without a lock. The strings are
        // copies and stay valid after the module is unloaded.
        std::vector<std::string> seen(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it; the references stay
            // valid since the threads are joined within the round.
            threads.emplace_back([&, t] {
                WaitForSingleObject(go, INFINITE);
                seen[t] = api->GetProgramFolder();
            });
        }
        SetEvent(go);
        for (std::thread& thread : threads)
            thread.join();
        CloseHandle(go);
        // Safe only after the joins, as no thread may still run code of the module when it is
        // unloaded.
        FreeLibrary(module);
        // If the module stayed loaded, the next round would get the same instance with its folder
        // already found and would test nothing.
        ASSERT_EQ(nullptr, GetModuleHandleA("util_module_fresh.dll")) << "unloaded for the next round";
        for (const std::string& folder : seen) {
            // wrong++ runs only for a folder that differs, so firstWrong keeps the first bad
            // answer and wrong counts them all.
            if (folder != expected && wrong++ == 0)
                firstWrong = folder;
        }
    }
    EXPECT_EQ(0, wrong) << "first: '" << firstWrong << "', expected '" << expected << "'";
}

TEST(FileFolders, CommonAppDataFolder)
{
    const std::string app = "util_app_" + RunUniqueTag();
    const std::string expected = "C:\\ProgramData\\Orrin Labs\\" + app + "\\";
    char out[MAX_PATH] = "?";
    ASSERT_TRUE(TSU_GetCommonAppDataFolder(out, sizeof out, app.c_str()));
    EXPECT_EQ(expected, out);
    EXPECT_TRUE(TSU_IsDirectory(out));
    // Removed so that the calls with too small a buffer can show that they create nothing.
    RemoveDirectoryA(out);

    // A folder that does not fit: FALSE and an empty out, and nothing created.
    char small[20] = "?";
    // 20 bytes do not even hold the 26 characters in front of the application name.
    EXPECT_FALSE(TSU_GetCommonAppDataFolder(small, sizeof small, app.c_str()));
    EXPECT_STREQ("", small);
    EXPECT_FALSE(ScratchFolder::Exists(expected));
    char exact[MAX_PATH];
    // The size without the terminator is one byte short. Unlike TSU_GetProgramSubfolder, this
    // helper has to fail here rather than drop the closing backslash.
    EXPECT_FALSE(TSU_GetCommonAppDataFolder(exact, (int)expected.size(), app.c_str()));
    EXPECT_TRUE(TSU_GetCommonAppDataFolder(exact, (int)expected.size() + 1, app.c_str()));
    RemoveDirectoryA(exact);

    char maker[MAX_PATH];
    // Without an application name the result is the parent folder of the application folders.
    ASSERT_TRUE(TSU_GetCommonAppDataFolder(maker, sizeof maker, NULL));
    EXPECT_STREQ("C:\\ProgramData\\Orrin Labs\\", maker);
}

TEST(FileFolders, AppendPathComponent)
{
    // The parts are joined by one separator and the result ends in a backslash, whatever slashes
    // the component brings. An empty path gets no leading separator, and a closing forward slash
    // counts as a separator and is kept.
    struct {
        const char* path;
        const char* component;
        const char* expected;
    } cases[] = {
        {"C:\\base", "Orrin Labs", "C:\\base\\Orrin Labs\\"},
        {"C:\\base\\", "\\App", "C:\\base\\App\\"},
        {"", "App\\", "App\\"},
        {"C:/base/", "App", "C:/base/App\\"},
    };
    for (const auto& c : cases) {
        char path[MAX_PATH];
        strcpy(path, c.path);
        TSU_AppendPathComponent(path, sizeof path, c.component);
        EXPECT_STREQ(c.expected, path);
    }
}

TEST(FileFolders, WriteTestLeavesNoFile)
{
    ScratchFolder scratch;
    EXPECT_TRUE(TSU_IsFolderWritable(scratch.Root().c_str()));
    EXPECT_TRUE(TSU_IsFolderWritable((scratch.Root() + "\\").c_str()));
    // Testing for write access must leave nothing behind in the folder.
    EXPECT_EQ(0, ScratchFolder::CountEntries(scratch.Root()));
    EXPECT_FALSE(TSU_IsFolderWritable(scratch.Path("missing").c_str()));
    const std::string file = scratch.WriteText("file.txt", "x");
    EXPECT_FALSE(TSU_IsFolderWritable(file.c_str()));

    // The test file itself: 13 bytes, kept unless asked to go.
    const std::string probe = scratch.Path("probe.tmp");
    ASSERT_TRUE(TSU_WriteTestFile(probe.c_str(), CREATE_ALWAYS, FALSE));
    // The length is given because the 13th byte is a zero, which a string built from the literal
    // alone would lose.
    EXPECT_EQ(std::string("ORLWriteTest\0", 13), ScratchFolder::ReadText(probe));
    // TRUNCATE_EXISTING opens only a file that is already there, so a missing one has to fail.
    EXPECT_FALSE(TSU_WriteTestFile(scratch.Path("none.tmp").c_str(), TRUNCATE_EXISTING, FALSE));
}

TEST(FileFolders, WritableTemporaryFolder)
{
    char temp[MAX_PATH], out[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // The size comes before the buffer, in the order GetTempPathA uses.
    ASSERT_TRUE(TSU_GetWritableTempPath(sizeof out, out));
    EXPECT_STREQ(temp, out);
    EXPECT_TRUE(TSU_EnsureWritableTempFolder());

    char drive[8];
    ASSERT_TRUE(TSU_FindWritableFixedDrive(drive, sizeof drive));
    EXPECT_STREQ("C:\\", drive);

    char name[MAX_PATH];
    // With 0 as the number the file itself is created along with the name, so the test has to
    // delete it.
    ASSERT_NE(0u, TSU_GetTempFileName("tsu", 0, name));
    // Compared without regard to case, as Windows treats paths.
    EXPECT_EQ(0, _strnicmp(temp, name, strlen(temp)));
    EXPECT_TRUE(ScratchFolder::Exists(name));
    DeleteFileA(name);
}

// An environment variable of the process set for the life of the object, then put back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        char saved[MAX_PATH];
        DWORD length = GetEnvironmentVariableA(name, saved, sizeof saved);
        // A length of 0 means unset or empty; such a variable is removed again at the end.
        m_had = length > 0 && length < sizeof saved;
        if (m_had)
            m_saved = saved;
        SetEnvironmentVariableA(name, value.c_str());
    }
    // Passing NULL as the value deletes the variable instead of setting it to an empty text.
    ~ScopedVariable() { SetEnvironmentVariableA(m_name, m_had ? m_saved.c_str() : NULL); }
    static std::string Get(const char* name)
    {
        char value[MAX_PATH] = "";
        GetEnvironmentVariableA(name, value, sizeof value);
        return value;
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as the string literals used
    // here do.
    const char* m_name;
    bool m_had;
    std::string m_saved;
};

TEST(FileFolders, UnusableTemporaryFolderGivesWayToAWritableDrive)
{
    ScratchFolder scratch(TSU_GetProgramFolder());
    // Below a file: the folder can be neither used nor made.
    const std::string unusable = scratch.WriteText("file.txt", "x") + "\\temp\\";
    // GetTempPathA looks at TMP before TEMP, so both are pointed at the unusable folder. The
    // destructors put them back even when an ASSERT leaves the test early.
    ScopedVariable tmp("TMP", unusable), temp("TEMP", unusable);
    char path[MAX_PATH];
    // The comma expression fills path first and then yields it. This proves that GetTempPathA
    // really reports the unusable folder, so that the fallback below is reached.
    ASSERT_STREQ(unusable.c_str(), (GetTempPathA(sizeof path, path), path));

    char out[MAX_PATH];
    ASSERT_TRUE(TSU_GetWritableTempPath(sizeof out, out));
    EXPECT_STREQ("C:\\", out);
    // The repair takes the same way, and points the process at the drive it found.
    EXPECT_TRUE(TSU_EnsureWritableTempFolder());
    EXPECT_EQ("C:\\", ScopedVariable::Get("TMP"));
    EXPECT_EQ("C:\\", ScopedVariable::Get("TEMP"));
    // The one entry is file.txt.
    EXPECT_EQ(1, ScratchFolder::CountEntries(scratch.Root())) << "nothing created";
}

TEST(FileFolders, DiskSpaceOfAFolder)
{
    ScratchFolder scratch;
    // The named file need not exist as long as its folder does; the last check covers a missing
    // folder, which gives 0.
    DWORD freeKB = TSU_GetFreeDiskSpaceKB(scratch.Path("not-yet.txt").c_str());
    DWORD totalKB = TSU_GetTotalDiskSpaceKB(scratch.Root().c_str());
    EXPECT_GT(freeKB, 0u);
    EXPECT_GE(totalKB, freeKB);
    ULARGE_INTEGER toCaller, total, totalFree;
    // The reference is taken from C:, so the comparison holds only while the scratch folder is on
    // that drive.
    ASSERT_TRUE(TSU_GetDiskFreeSpaceEx("C:\\", &toCaller, &total, &totalFree));
    const ULONGLONG kb = toCaller.QuadPart / 1024;
    // Other programs write meanwhile: the same within a gigabyte.
    EXPECT_NEAR((double)(kb > 0x7FFFFFFF ? 0x7FFFFFFFu : (DWORD)kb), (double)freeKB, 1024.0 * 1024);
    EXPECT_EQ(0u, TSU_GetFreeDiskSpaceKB(scratch.Path("missing\\x.txt").c_str()))
        << "no existing folder";
}

}  // namespace
