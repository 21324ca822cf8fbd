/*
 * Checks functions that take paths apart, relate them to each other and shorten them for display.
 * Many of them work on the text alone; the tests for existing folders, true case and the documents
 * folder need a real file system with C:\windows. A recurring rule is that a result which does not
 * fit is refused rather than cut, because a cut path could name something else. Guard bytes and
 * sizes exactly one too small check that rule. The shortening functions choose among a fixed
 * series of shorter forms, by character count or by width in a device context.
 */
#include "FileUtil.h"

#include "DrawUtil.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

TEST(PathFacts, OtherVolume)
{
    // For network paths the server and the share together make the volume, compared without regard
    // to case. The share must match as a whole name: "one" is only the beginning of "onex". A path
    // without a share is on another volume even when compared with itself.
    struct {
        const char* a;
        const char* b;
        BOOL other;
    } cases[] = {
        {"c:\\a", "C:\\b", FALSE},
        {"C:\\a\\x.txt", "C:\\b\\y.txt", FALSE},
        {"C:\\a", "D:\\a", TRUE},
        {"C:\\a", "\\\\srv\\one\\a.txt", TRUE},
        {"\\\\srv\\one\\a.txt", "C:\\a", TRUE},
        {"\\\\srv\\one\\a.txt", "\\\\srv\\two\\b.txt", TRUE},
        {"\\\\srv\\one\\a.txt", "\\\\SRV\\ONE\\b.txt", FALSE},
        {"\\\\srv\\one", "\\\\srv\\one\\b.txt", FALSE},
        {"\\\\srv\\one\\a", "\\\\srv\\onex\\a", TRUE},
        {"\\\\srv", "\\\\srv", TRUE},   // no share part
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.other, TSU_IsOtherVolume(c.a, c.b)) << c.a << " | " << c.b;
}

TEST(PathFacts, MakeRelativePath)
{
    struct {
        const char* folder;
        const char* file;
        const char* expected;   // NULL: fails
    } cases[] = {
        {"C:\\a\\b\\", "C:\\a\\c\\x.txt", "..\\c\\x.txt"},
        {"C:\\a\\", "C:\\a\\x.txt", ".\\x.txt"},
        {"C:\\abc\\", "C:\\abcd\\x.txt", "..\\abcd\\x.txt"},
        {"C:\\A\\B\\", "c:\\a\\b\\sub\\x.txt", ".\\sub\\x.txt"},
        {"C:\\a\\b\\c\\", "C:\\x.txt", "..\\..\\..\\x.txt"},
        {"C:\\a\\", "D:\\a\\x.txt", NULL},
        {"C:\\a", "C:\\a\\x.txt", NULL},   // the folder must end with a backslash
    };
    for (const auto& c : cases) {
        char out[MAX_PATH] = "?";
        BOOL ok = TSU_MakeRelativePath(c.folder, c.file, out, sizeof out);
        EXPECT_EQ(c.expected != NULL, ok) << c.folder << " | " << c.file;
        if (c.expected && ok) {
            EXPECT_STREQ(c.expected, out);
        }
    }

    // A relative path that does not fit is no result: never a cut one.
    const char fits[] = "..\\c\\x.txt";
    // Ten characters, so sizeof gives 11 with the terminator. That is the smallest size that
    // succeeds below.
    const struct {
        int size;
        BOOL ok;
        const char* out;
    } sizes[] = {
        {(int)sizeof fits, TRUE, fits},
        {(int)sizeof fits - 1, FALSE, ""},
        {4, FALSE, ""},
        {1, FALSE, ""},
    };
    for (const auto& c : sizes) {
        char out[MAX_PATH];
        memset(out, '#', sizeof out);
        EXPECT_EQ(c.ok, TSU_MakeRelativePath("C:\\a\\b\\", "C:\\a\\c\\x.txt", out, c.size))
            << "size " << c.size;
        EXPECT_STREQ(c.out, out) << "size " << c.size;
        EXPECT_EQ('#', out[c.size]) << "nothing written past the buffer";
    }
}

TEST(PathFacts, PathRoot)
{
    // The root ends with a backslash even if the path has none after the share. The size must
    // cover the terminator as well: "C:\" needs 4 bytes and "\\srv\share\" needs 13, so 12 fails.
    struct {
        const char* path;
        int size;
        const char* expected;   // NULL: fails
    } cases[] = {
        {"C:\\a\\b.txt", MAX_PATH, "C:\\"},
        {"d:\\", MAX_PATH, "d:\\"},
        {"\\\\srv\\share\\dir\\f.txt", MAX_PATH, "\\\\srv\\share\\"},
        {"\\\\srv\\share", MAX_PATH, "\\\\srv\\share\\"},
        {"\\\\srv\\", MAX_PATH, NULL},
        {"C:\\a", 3, NULL},
        {"C:\\a", 4, "C:\\"},
        {"\\\\srv\\share\\x", 12, NULL},   // does not fit
    };
    for (const auto& c : cases) {
        char out[MAX_PATH] = "";
        BOOL ok = TSU_GetPathRoot(c.path, out, c.size);
        EXPECT_EQ(c.expected != NULL, ok) << c.path << " into " << c.size;
        if (c.expected && ok) {
            EXPECT_STREQ(c.expected, out);
        }
    }
}

TEST(PathFacts, ExistingFolder)
{
    // A path that is a folder comes back as it is; otherwise the last part is removed and the
    // remaining folder is looked up. In the third row that folder is missing, so the call fails
    // but still leaves its name in the buffer. C:\windows with its terminator is exactly 11 bytes,
    // the size used in the last two rows.
    const struct {
        const char* path;
        int size;
        BOOL ok;
        const char* out;
    } cases[] = {
        {"C:\\windows\\system32", MAX_PATH, TRUE, "C:\\windows\\system32"},
        {"C:\\windows\\nosuch.txt", MAX_PATH, TRUE, "C:\\windows\\"},
        {"C:\\nosuch\\x.txt", MAX_PATH, FALSE, "C:\\nosuch\\"},
        // Cut to the buffer these would name C:\windows, which exists.
        {"C:\\windows\\system32", 11, FALSE, ""},
        {"C:\\windows\\nosuch.txt", 11, FALSE, ""},
    };
    for (const auto& c : cases) {
        char out[MAX_PATH] = "?";
        EXPECT_EQ(c.ok, TSU_GetExistingFolder(c.path, out, c.size)) << c.path << ", " << c.size;
        EXPECT_STREQ(c.out, out) << c.path << ", " << c.size;
    }
}

TEST(PathFacts, SplitPathHead)
{
    // The head is the drive with the first folder, or the server with the share. A file directly
    // in the root leaves just "C:", without a backslash.
    struct {
        const char* path;
        const char* head;
        const char* rest;
    } cases[] = {
        {"C:\\dir\\file.txt", "C:\\dir", "file.txt"},
        {"C:\\dir\\sub\\file.txt", "C:\\dir", "sub\\file.txt"},
        {"C:\\file.txt", "C:", "file.txt"},
        {"\\\\server\\share\\dir\\f.txt", "\\\\server\\share", "dir\\f.txt"},
    };
    for (const auto& c : cases) {
        char head[MAX_PATH], rest[MAX_PATH];
        // Both buffers are uninitialized, so the test must stop here on failure instead of
        // comparing whatever they contain.
        ASSERT_TRUE(TSU_SplitPathHead(c.path, head, sizeof head, rest, sizeof rest));
        EXPECT_STREQ(c.head, head) << c.path;
        EXPECT_STREQ(c.rest, rest) << c.path;
    }
}

TEST(PathFacts, SplitAndRelativeToTheDocumentsFolder)
{
    char documents[MAX_PATH];
    ASSERT_EQ(S_OK, TSU_SHGetFolderPath(NULL, 5 /* CSIDL_PERSONAL */, NULL, 0, documents));
    const std::string docs = documents;
    // The folder's own name, the part after the last backslash. It stands for the whole folder in
    // the results below, so "Runs\a.cfg" inside it becomes that name, a backslash and
    // "Runs\a.cfg".
    const std::string name = docs.substr(docs.rfind('\\') + 1);
    struct {
        std::string path;
        bool inside;
        std::string rest;
    } cases[] = {
        {docs + "\\Runs\\a.cfg", true, "Runs\\a.cfg"},
        {docs, true, ""},
        {docs + "2\\a.cfg", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char head[MAX_PATH], rest[MAX_PATH], relative[MAX_PATH] = "";
        TSU_SplitPathHead(c.path.c_str(), head, sizeof head, rest, sizeof rest);
        // For a path inside the documents folder the head is that folder's name instead of the
        // drive and first folder. The row with "2" appended is a neighbour whose path merely
        // begins with the same text, and it must not match.
        EXPECT_EQ(c.inside, name == head);
        EXPECT_EQ(c.inside, TSU_GetDocumentsRelativePath(c.path.c_str(), relative,
                                                         sizeof relative) != FALSE);
        if (c.inside) {
            EXPECT_EQ(c.rest, rest);
            // The folder itself gives its bare name, without a backslash at the end.
            EXPECT_EQ(c.rest.empty() ? name : name + "\\" + c.rest, relative);
        }
    }

    // A relative path that does not fit is no result.
    const std::string inside = docs + "\\Runs\\a.cfg";
    const std::string expected = name + "\\Runs\\a.cfg";
    char relative[MAX_PATH] = "?";
    // A size equal to the length leaves no room for the terminator. The call fails and empties the
    // buffer; one byte more is enough.
    EXPECT_FALSE(TSU_GetDocumentsRelativePath(inside.c_str(), relative, (int)expected.size()));
    EXPECT_STREQ("", relative);
    EXPECT_TRUE(TSU_GetDocumentsRelativePath(inside.c_str(), relative, (int)expected.size() + 1));
    EXPECT_EQ(expected, relative);
}

TEST(PathFacts, SeparatorsUNCAndShortcutNames)
{
    EXPECT_TRUE(TSU_IsPathSeparator('\\'));
    EXPECT_TRUE(TSU_IsPathSeparator('/'));
    EXPECT_FALSE(TSU_IsPathSeparator(':'));
    EXPECT_TRUE(TSU_IsUNCPath("\\\\srv\\x"));
    EXPECT_FALSE(TSU_IsUNCPath("\\srv\\x"));
    EXPECT_TRUE(TSU_IsShortcutPath("C:\\a\\Tool.LNK"));
    // Only the end of the whole path counts, so ".lnk" in a folder name does not make the file a
    // shortcut.
    EXPECT_FALSE(TSU_IsShortcutPath("C:\\a.lnk\\tool.exe"));
    EXPECT_FALSE(TSU_IsShortcutPath("C:\\a\\tool.lnkx"));
}

TEST(PathFacts, TrueCasePath)
{
    char out[MAX_PATH] = "";
    char* filePart = NULL;
    // The spelling comes from the names on disk. The length leaves out the terminator, and
    // filePart points to the last component.
    DWORD length = TSU_GetTrueCasePath("C:\\WINDOWS\\SYSTEM32", sizeof out, out, &filePart);
    EXPECT_STREQ("C:\\windows\\system32", out);
    EXPECT_EQ(strlen(out), length);
    ASSERT_NE(nullptr, filePart);
    EXPECT_STREQ("system32", filePart);

    EXPECT_GT(TSU_GetTrueCasePath("c:\\windows\\SYSTEM32\\KERNEL32.DLL", sizeof out, out, NULL),
              0u);
    EXPECT_STREQ("c:\\windows\\system32\\kernel32.dll", out) << "the drive is not looked up";

    // One component that cannot be found fails the whole path; no partly corrected text is
    // reported as a success.
    EXPECT_EQ(0u, TSU_GetTrueCasePath("C:\\WINDOWS\\nosuchfolder\\x", sizeof out, out, NULL));
    EXPECT_EQ(0u, TSU_GetTrueCasePath("\\\\srv\\share\\x", sizeof out, out, NULL));
    // The path has 19 characters, so 20 bytes are the least that works.
    EXPECT_EQ(0u, TSU_GetTrueCasePath("C:\\WINDOWS\\SYSTEM32", 19, out, NULL)) << "no room";
    EXPECT_EQ(19u, TSU_GetTrueCasePath("C:\\WINDOWS\\SYSTEM32", 20, out, NULL));

    // No room at all is a failure too, not the size the path would need.
    char untouched[4] = "?";
    EXPECT_EQ(0u, TSU_GetTrueCasePath("C:\\WINDOWS\\SYSTEM32", 0, untouched, NULL));
    EXPECT_EQ(0u, TSU_GetTrueCasePath("C:\\WINDOWS", 1, untouched, NULL));
    EXPECT_STREQ("?", untouched);
}

TEST(PathCompact, ToACharacterCount)
{
    // The path has 34 characters, so 35 bytes keep it whole. Below that the first folder stays and
    // "..." replaces the folders after it, one more at each step: the forms need 30, 25 and 21
    // bytes. Then the bare file name remains, which needs 9, and with 8 the result is empty
    // instead of a cut name.
    const char path[] = "C:\\data\\projects\\2019\\run\\file.txt";
    struct {
        int size;
        const char* expected;
    } cases[] = {
        {60, "C:\\data\\projects\\2019\\run\\file.txt"},
        {35, "C:\\data\\projects\\2019\\run\\file.txt"},
        {34, "C:\\data\\...\\2019\\run\\file.txt"},
        {30, "C:\\data\\...\\2019\\run\\file.txt"},
        {25, "C:\\data\\...\\run\\file.txt"},
        {21, "C:\\data\\...\\file.txt"},
        {20, "file.txt"},
        {9, "file.txt"},
        {8, ""},
    };
    for (const auto& c : cases) {
        char out[64] = "?";
        int length = TSU_CompactPath(path, out, c.size);
        EXPECT_STREQ(c.expected, out) << "size " << c.size;
        EXPECT_EQ((int)strlen(c.expected), length) << "size " << c.size;
    }
    char out[64] = "?";
    EXPECT_EQ(0, TSU_CompactPath("", out, sizeof out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(11, TSU_CompactPath("C:\\data\\run\\", out, sizeof out)) << "trailing backslash";
    EXPECT_STREQ("C:\\data\\run", out);
}

TEST(PathCompact, OutputMayBeThePathsOwnBuffer)
{
    const char path[] = "C:\\data\\projects\\2019\\run\\file.txt";
    char buffer[64];
    strcpy(buffer, path);
    // Source and target are the same memory, so the function must not overwrite parts of the path
    // it still has to read.
    EXPECT_EQ(29, TSU_CompactPath(buffer, buffer, 30));
    EXPECT_STREQ("C:\\data\\...\\2019\\run\\file.txt", buffer);
    HDC dc = CreateCompatibleDC(NULL);
    strcpy(buffer, path);
    EXPECT_EQ((int)strlen(path),
              TSU_CompactPathToWidth(dc, buffer, buffer, sizeof buffer, 10000));
    EXPECT_STREQ(path, buffer);
    DeleteDC(dc);
}

TEST(PathCompact, ADriveRootStaysARoot)
{
    // Without its backslash "C:" would name the drive's current folder.
    char saved[MAX_PATH];
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end. While it is C:\windows, "C:" and "C:\" name different folders, and the difference
    // matters.
    GetCurrentDirectoryA(sizeof saved, saved);
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\windows"));
    char out[64] = "?";
    EXPECT_EQ(3, TSU_CompactPath("C:\\", out, sizeof out));
    EXPECT_STREQ("C:\\", out);
    HDC dc = CreateCompatibleDC(NULL);
    EXPECT_EQ(3, TSU_CompactPathToWidth(dc, "C:\\", out, sizeof out, 10000));
    EXPECT_STREQ("C:\\", out);
    DeleteDC(dc);
    SetCurrentDirectoryA(saved);
}

TEST(PathCompact, ToAMeasuredWidth)
{
    HDC dc = CreateCompatibleDC(NULL);
    // Widths depend on the font selected into the context. Measuring and shortening use the same
    // context, so their numbers agree.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const char path[] = "C:\\data\\projects\\2019\\run\\file.txt";
    const char* candidates[] = {
        "C:\\data\\projects\\2019\\run\\file.txt",
        "C:\\data\\...\\2019\\run\\file.txt",
        "C:\\data\\...\\run\\file.txt",
        "C:\\data\\...\\file.txt",
    };
    for (const char* expected : candidates) {
        // The width is exactly that of the expected form. One pixel less no longer fits, as
        // checked below, so each pass tests the edge at which the function must still choose this
        // form.
        int width = TSU_GetTextWidth(dc, expected);
        char out[MAX_PATH] = "?";
        EXPECT_EQ((int)strlen(expected), TSU_CompactPathToWidth(dc, path, out, sizeof out, width));
        EXPECT_STREQ(expected, out) << "width " << width;
        EXPECT_TRUE(TSU_TextFitsWidth(dc, expected, width));
        EXPECT_FALSE(TSU_TextFitsWidth(dc, expected, width - 1));
    }
    // Narrower than any candidate: the file name, cut until it fits.
    int width = TSU_GetTextWidth(dc, "file.t");
    char out[MAX_PATH] = "?";
    // Here the name may be cut, unlike in the form that goes by character count, which returns an
    // empty text when the name does not fit.
    EXPECT_EQ(6, TSU_CompactPathToWidth(dc, path, out, sizeof out, width));
    EXPECT_STREQ("file.t", out);
    // The character count still holds.
    EXPECT_EQ(8, TSU_CompactPathToWidth(dc, path, out, 20, 10000));
    EXPECT_STREQ("file.txt", out);
    // The original font goes back before the context is deleted, as GDI expects.
    SelectObject(dc, old);
    DeleteDC(dc);
}

}  // namespace
