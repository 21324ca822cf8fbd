/*
 * Checks path editing, splitting and length limits on CPathName objects. The table tests construct
 * a path, apply one change held as a lambda, then compare the full text and also the folder and
 * name parts, so a misplaced split shows even when the full text is right. Folder and NameExt
 * fetch those parts through the buffer getters, which are tested with small sizes as well. Other
 * tests check that a refused change leaves the path as it was, and that a path can come from a
 * module's file name or string resource.
 */
#include "PathName.h"

#include "PathNameResources.h"

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>

namespace {

// Returns a std::string, so comparing the result with a literal compares characters, not
// addresses.
std::string Folder(const CPathName& path)
{
    char buffer[MAX_PATH];
    path.GetFolder(buffer, sizeof buffer);
    return buffer;
}

std::string NameExt(const CPathName& path)
{
    char buffer[MAX_PATH];
    path.GetNameExt(buffer, sizeof buffer);
    return buffer;
}

const char* kDataExtensions[] = {".dat", ".txt", NULL};

TEST(PathName, Changes)
{
    struct Case {
        const char* start;
        const char* what;
        std::function<BOOL(CPathName&)> change;
        const char* full;
        const char* folder;
        const char* nameExt;
    };
    // In the MakePattern rows the name becomes * and 4 is the number of characters compared, dot
    // included, without regard to case. So .DAT gives .dat as the table spells it, and .data gives
    // .dat too because its first four characters match; .bin matches no entry and keeps its own
    // extension.
    const Case cases[] = {
        {"C:\\Data\\run1.dat", "SetExt txt", [](CPathName& p) { return p.SetExt("txt"); },
         "C:\\Data\\run1.txt", "C:\\Data\\", "run1.txt"},
        {"C:\\Data\\run1.txt", "SetName run2", [](CPathName& p) { return p.SetName("run2"); },
         "C:\\Data\\run2.txt", "C:\\Data\\", "run2.txt"},
        {"C:\\Data\\run1.dat", "SetFolder D:\\Out",
         [](CPathName& p) { return p.SetFolder("D:\\Out"); }, "D:\\Out\\run1.dat", "D:\\Out\\",
         "run1.dat"},
        {"run1.dat", "SetFolder with its backslash",
         [](CPathName& p) { return p.SetFolder("C:\\Data\\"); }, "C:\\Data\\run1.dat",
         "C:\\Data\\", "run1.dat"},
        {"C:\\Data\\run1.dat", "SetFolder without drive",
         [](CPathName& p) { return p.SetFolder("\\Out"); }, "\\Out\\run1.dat", "\\Out\\",
         "run1.dat"},
        {"C:\\Data\\run1.DAT", "MakePattern 4",
         [](CPathName& p) { return p.MakePattern(kDataExtensions, 4); }, "C:\\Data\\*.dat",
         "C:\\Data\\", "*.dat"},
        {"C:\\Data\\run1.Txt", "MakePattern 4, second entry",
         [](CPathName& p) { return p.MakePattern(kDataExtensions, 4); }, "C:\\Data\\*.txt",
         "C:\\Data\\", "*.txt"},
        {"C:\\Data\\run1.bin", "MakePattern, no match",
         [](CPathName& p) { return p.MakePattern(kDataExtensions, 4); }, "C:\\Data\\*.bin",
         "C:\\Data\\", "*.bin"},
        {"C:\\Data\\run1.data", "MakePattern compares n characters",
         [](CPathName& p) { return p.MakePattern(kDataExtensions, 4); }, "C:\\Data\\*.dat",
         "C:\\Data\\", "*.dat"},
        {"\\\\srv\\share\\d\\f.txt", "UNC SetExt", [](CPathName& p) { return p.SetExt(".csv"); },
         "\\\\srv\\share\\d\\f.csv", "\\\\srv\\share\\d\\", "f.csv"},
        {"\\\\srv\\share\\d\\f.txt", "UNC SetName", [](CPathName& p) { return p.SetName("g"); },
         "\\\\srv\\share\\d\\g.txt", "\\\\srv\\share\\d\\", "g.txt"},
        {"C:\\Data\\run1.dat", "SetDrive E", [](CPathName& p) { return p.SetDrive('E'); },
         "E:\\Data\\run1.dat", "E:\\Data\\", "run1.dat"},
        {"C:\\Data\\run1.dat", "SetDir adds the trailing backslash",
         [](CPathName& p) { return p.SetDir("\\Other"); }, "C:\\Other\\run1.dat", "C:\\Other\\",
         "run1.dat"},
        {"C:\\Data\\run1.dat", "SetNameExtFrom",
         [](CPathName& p) { return p.SetNameExtFrom("D:\\bin\\QM417Scope.exe"); },
         "C:\\Data\\QM417Scope.exe", "C:\\Data\\", "QM417Scope.exe"},
        {"C:\\Data\\run1.dat", "SetNameExtFrom without extension",
         [](CPathName& p) { return p.SetNameExtFrom("README"); }, "C:\\Data\\README",
         "C:\\Data\\", "README"},
        {"C:\\Data\\run1.dat", "SetExt empty", [](CPathName& p) { return p.SetExt(""); },
         "C:\\Data\\run1", "C:\\Data\\", "run1"},
        {"C:\\Data\\", "SetName on a folder", [](CPathName& p) { return p.SetName("a"); },
         "C:\\Data\\a", "C:\\Data\\", "a"},
        {"C:/Data/run.1.dat", "last dot starts the extension",
         [](CPathName& p) { return p.SetName("x"); }, "C:/Data/x.dat", "C:/Data/", "x.dat"},
        {"C:\\Data\\run1.dat", "Set NULL", [](CPathName& p) { return p.Set(NULL); }, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ": " << c.what);
        CPathName path(c.start);
        EXPECT_STREQ(c.start, path.c_str());
        EXPECT_TRUE(c.change(path));
        EXPECT_STREQ(c.full, path.c_str());
        EXPECT_EQ(c.folder, Folder(path));
        EXPECT_EQ(c.nameExt, NameExt(path));
    }
}

TEST(PathName, FolderWithoutNameHasEmptyNameExt)
{
    CPathName path("C:\\Data\\");
    EXPECT_EQ("", NameExt(path));
    EXPECT_EQ("C:\\Data\\", Folder(path));
    CPathName copy;
    copy.Assign(path);
    EXPECT_STREQ("C:\\Data\\", copy.c_str());
}

TEST(PathName, CopiesIntoSmallBuffers)
{
    CPathName path("C:\\Data\\run1.dat");
    // The size counts the terminating zero: with 4, run1.dat is cut to run, and with 1 only the
    // empty string fits. Name and folder are both 8 characters long, so 9 is the smallest size
    // that returns them whole.
    struct Case {
        bool folder;
        int size;
        const char* expected;
    };
    const Case cases[] = {
        {false, 4, "run"}, {false, 1, ""}, {false, 9, "run1.dat"},
        {true, 5, "C:\\D"}, {true, 1, ""}, {true, 9, "C:\\Data\\"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // The # filling makes a stray write visible: buffer[c.size] is the first byte the getter
        // may not touch. The largest size is 9, so that index stays inside the 32 bytes.
        memset(buffer, '#', sizeof buffer);
        if (c.folder)
            path.GetFolder(buffer, c.size);
        else
            path.GetNameExt(buffer, c.size);
        EXPECT_STREQ(c.expected, buffer) << c.size;
        EXPECT_EQ('#', buffer[c.size]) << "byte after the buffer";
    }
}

// A path object with guard bytes right behind it.
struct GuardedPath {
    CPathName path;
    unsigned char guard[64];
};

TEST(PathName, RefusesWhatDoesNotFit)
{
    // With the drive and run1.dat this folder makes a start path of 2 + 200 + 8 = 210 characters.
    // A name of 100 would then give 2 + 200 + 100 + 4 = 306, over the 259 that fit.
    const std::string folder200 = "\\" + std::string(198, 'f') + "\\";
    const std::string name100(100, 'n');
    const std::string part256(256, 'p');
    const std::string longPath = "C:" + std::string(300, 'x');
    const std::string folder257 = "C:\\" + std::string(255, 'f') + "\\a";   // 259 characters
    struct Case {
        const char* what;
        std::function<BOOL(CPathName&)> change;
    };
    const Case cases[] = {
        {"name of 100 after a folder of 200",
         [&](CPathName& p) { return p.SetName(name100.c_str()); }},
        {"extension of 100", [&](CPathName& p) { return p.SetExt(name100.c_str()); }},
        {"name of 256", [&](CPathName& p) { return p.SetName(part256.c_str()); }},
        {"folder of 256", [&](CPathName& p) { return p.SetDir(part256.c_str()); }},
        {"folder path of 256", [&](CPathName& p) { return p.SetFolder(part256.c_str()); }},
        {"name and extension of 100 from a path",
         [&](CPathName& p) { return p.SetNameExtFrom((name100 + ".txt").c_str()); }},
        {"path of 302", [&](CPathName& p) { return p.Set(longPath.c_str()); }},
        {"path whose folder needs 257", [&](CPathName& p) { return p.Set(folder257.c_str()); }},
    };
    const std::string start = "C:" + folder200 + "run1.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedPath guarded{CPathName(start.c_str()), {}};
        memset(guarded.guard, 0xA5, sizeof guarded.guard);
        ASSERT_STREQ(start.c_str(), guarded.path.c_str());
        EXPECT_FALSE(c.change(guarded.path));
        // A refusal must be all or nothing. Folder and name are read too, since a part could have
        // been altered while the full text still looks right.
        EXPECT_STREQ(start.c_str(), guarded.path.c_str());
        EXPECT_EQ("C:" + folder200, Folder(guarded.path));
        EXPECT_EQ("run1.dat", NameExt(guarded.path));
        for (unsigned char b : guarded.guard)
            ASSERT_EQ(0xA5, b);
    }
}

// The limit is MAX_PATH less the terminator: 2 + 255 + 2 = 259. SetExt would add a dot and a
// letter, 261 in all, and a.b makes 260, so both are refused. Replacing ab by xy keeps the length
// and passes, which also shows that the path is still usable after the refusals.
TEST(PathName, TheLongestPathThatFits)
{
    // 259 characters: drive, a folder of 255 and a name of 2.
    const std::string folder = "\\" + std::string(253, 'f') + "\\";
    const std::string path = "C:" + folder + "ab";
    ASSERT_EQ(259u, path.size());
    CPathName name(path.c_str());
    EXPECT_STREQ(path.c_str(), name.c_str());
    EXPECT_FALSE(name.SetExt("t"));   // one more would not fit
    EXPECT_FALSE(name.SetName("a.b"));
    EXPECT_TRUE(name.SetName("xy"));
    EXPECT_EQ("xy", NameExt(name));
}

TEST(PathName, FromModule)
{
    char own[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameA(NULL, own, sizeof own));
    CPathName path;
    // Resource id 0 asks for the module's own file name, and a NULL module means the running
    // program, so the result must equal what GetModuleFileNameA put in own.
    ASSERT_TRUE(path.SetFromModule(NULL, 0));
    EXPECT_STREQ(own, path.c_str());
    EXPECT_TRUE(path.SetNameExtFrom("QM417Scope.exe"));
    // The range ends one past the last backslash, so the folder is kept with its separator and
    // only the file name is swapped.
    std::string expected = std::string(own, strrchr(own, '\\') + 1) + "QM417Scope.exe";
    EXPECT_STREQ(expected.c_str(), path.c_str());

    HINSTANCE module = GetModuleHandleA(NULL);
    // A nonzero id takes the path from that string resource instead. The same object is used
    // below, so each refusal is checked against this text.
    ASSERT_TRUE(path.SetFromModule(module, IDS_TEST_TOOL_PATH));
    EXPECT_STREQ("D:\\Tools\\probe.exe", path.c_str());
    EXPECT_EQ("probe.exe", NameExt(path));
    // A missing string changes nothing, nor does one longer than a path: it would be cut.
    EXPECT_FALSE(path.SetFromModule(module, IDS_TEST_MISSING));
    EXPECT_STREQ("D:\\Tools\\probe.exe", path.c_str());
    EXPECT_FALSE(path.SetFromModule(module, IDS_TEST_LONG_PATH));
    EXPECT_STREQ("D:\\Tools\\probe.exe", path.c_str());
    // Exactly 259 characters are still accepted. The name and extension take 247 + 4 = 251 of
    // them, which leaves 8 for the drive and folder.
    ASSERT_TRUE(path.SetFromModule(module, IDS_TEST_FULL_PATH));
    EXPECT_EQ(259u, strlen(path.c_str()));
    EXPECT_EQ(std::string(247, 'd') + ".dat", NameExt(path));
}

}  // namespace
