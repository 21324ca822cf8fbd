/*
 * Runs the file and pipe objects against real files and pipes, then checks with plain Windows
 * calls which handles are still open and which files exist. Calls report success as a BOOL, and a
 * failure leaves its code in the object for GetError. The kinds differ in how they let a file go:
 * the plain one closes it, the temporary one also deletes it, the attached one leaves the handle
 * to its owner. Many tests put the object in a nested block, so that the checks after the block
 * see what its destructor did.
 */
#include "FileHandle.h"
#include "PipePair.h"

#include "TestFolder.h"

#include <gtest/gtest.h>
#include <winioctl.h>

#include <memory>
#include <string>

namespace {

TEST(FileHandle, WriteThenReadBack)
{
    TestFolder folder;
    std::string path = folder.Path("data.bin");
    const char text[] = "sweep 1: 0 1 2 3";
    {
        CFileHandle file(path.c_str(), FALSE);
        ASSERT_TRUE(file.IsOpen()) << file.GetError();
        EXPECT_STREQ(path.c_str(), file.GetPath());
        DWORD written = 0;
        // sizeof counts the terminating zero, so 17 bytes are written and the buffer read back
        // below is a complete string.
        EXPECT_TRUE(file.Write(text, sizeof text, &written));
        EXPECT_EQ(sizeof text, written);
        EXPECT_TRUE(file.Flush());
        EXPECT_EQ(sizeof text, file.GetSize());
        BY_HANDLE_FILE_INFORMATION info;
        ASSERT_TRUE(file.GetInformation(&info));
        EXPECT_EQ(sizeof text, info.nFileSizeLow);
        // Others may read meanwhile, not write.
        HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_NE(INVALID_HANDLE_VALUE, reader);
        CloseHandle(reader);
        // Both opens share writing because the file is already open for writing; a stricter share
        // mode would be refused for that alone. What stops this one is the sharing the first
        // handle allows.
        HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
        if (writer != INVALID_HANDLE_VALUE)
            CloseHandle(writer);
    }
    CFileHandle file(path.c_str(), TRUE);
    ASSERT_TRUE(file.IsOpen());
    char back[sizeof text] = {};
    EXPECT_TRUE(file.Read(back, sizeof back));
    EXPECT_STREQ(text, back);
    // Read-only: writing fails and keeps the system's reason.
    EXPECT_FALSE(file.Write(text, 4));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, file.GetError());
}

TEST(FileHandle, OpenForWritingTruncates)
{
    TestFolder folder;
    std::string path = folder.Path("old.bin");
    // The file starts with 500 bytes, so a size of 0 afterwards shows that opening emptied it.
    TestFolder::WriteFileBytes(path, 500);
    CFileHandle file;
    ASSERT_TRUE(file.Open(path.c_str(), FALSE));
    EXPECT_EQ(0u, file.GetSize());
}

TEST(FileHandle, FailedOpenKeepsTheErrorAndNoPath)
{
    TestFolder folder;
    struct Case {
        std::string path;
        BOOL readOnly;
        DWORD error;
    };
    // A missing last name and a missing folder before it give different errors. The last path has
    // 3 + 300 characters, more than MAX_PATH (260) allows.
    const Case cases[] = {
        {folder.Path("missing.bin"), TRUE, ERROR_FILE_NOT_FOUND},
        {folder.Path("no\\such\\folder.bin"), FALSE, ERROR_PATH_NOT_FOUND},
        {"C:\\" + std::string(300, 'a'), FALSE, ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        CFileHandle file;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.readOnly));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(c.error, file.GetError()) << c.path;
        EXPECT_STREQ("", file.GetPath());
    }
}

TEST(FileHandle, ShortReadFailsWithEndOfFile)
{
    TestFolder folder;
    std::string path = folder.Path("200.bin");
    TestFolder::WriteFileBytes(path, 200);
    struct Case {
        LONG at;
        DWORD ask;
        BOOL result;
        DWORD got;
    };
    // At 160 of 200 bytes only 40 of the 100 asked for remain: they are delivered and counted, yet
    // the read fails. A read that ends exactly at the end of the file, 100 at 100, succeeds.
    const Case cases[] = {
        {160, 100, FALSE, 40}, {0, 100, TRUE, 100}, {100, 100, TRUE, 100}, {200, 10, FALSE, 0},
    };
    CFileHandle file(path.c_str(), TRUE);
    ASSERT_TRUE(file.IsOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ask << " bytes at " << c.at);
        // The error stays in the object from one case to the next, so it is cleared to let a
        // successful read show 0.
        file.SetError(0);
        ASSERT_TRUE(file.Seek(c.at, 0, FILE_BEGIN));
        char buffer[100];
        // A value no case expects, so the 0 bytes read at the end of the file must have been
        // stored by Read.
        DWORD got = 12345;
        EXPECT_EQ(c.result, file.Read(buffer, c.ask, &got));
        EXPECT_EQ(c.got, got);
        EXPECT_EQ(c.result ? 0u : (DWORD)ERROR_HANDLE_EOF, file.GetError());
        ULONGLONG position = 0;
        EXPECT_TRUE(file.GetPosition(&position));
        // The position moves by the bytes delivered, even when the read fails: 160 + 40 = 200.
        EXPECT_EQ((ULONGLONG)(c.at + c.got), position);
    }
}

TEST(FileHandle, SeekAndSizePastFourGigabytes)
{
    TestFolder folder;
    std::string path = folder.Path("sparse.bin");
    CFileHandle file;
    ASSERT_TRUE(file.Open(path.c_str(), FALSE));
    DWORD returned;
    // A sparse file needs no disk space for the 4 GB never written. The result is not checked,
    // because the sizes and positions below do not depend on it.
    DeviceIoControl(file.GetHandle(), FSCTL_SET_SPARSE, NULL, 0, NULL, 0, &returned, NULL);

    const ULONGLONG past = 0x100000010ull;   // 4 GB + 16
    ULONGLONG position = 0;
    // The distance is passed as a low and a high half: 1 x 2^32 + 0x10.
    ASSERT_TRUE(file.Seek(0x10, 1, FILE_BEGIN, &position));
    EXPECT_EQ(past, position);
    ASSERT_TRUE(file.SetEndOfFile());
    EXPECT_EQ(past, file.GetSize());
    EXPECT_TRUE(file.Write("tail", 4));
    EXPECT_EQ(past + 4, file.GetSize());
    // From the end, backwards: a negative 64-bit distance.
    ASSERT_TRUE(file.Seek(-4, -1, FILE_END, &position));
    // The halves -4 and -1 together make the 64-bit value -4; counted from the end at past + 4,
    // that is past.
    EXPECT_EQ(past, position);
    char back[4];
    EXPECT_TRUE(file.Read(back, 4));
    EXPECT_EQ(0, memcmp("tail", back, 4));

    // A low part equal to the failure value is a position like any other.
    ASSERT_TRUE(file.Seek((LONG)0xFFFFFFFF, 0, FILE_BEGIN, &position));
    // SetFilePointer and GetFileSize also return 0xFFFFFFFF as the low half when they fail, so at
    // 4 GB - 1 only the last error tells a result from a failure.
    EXPECT_EQ(0xFFFFFFFFull, position);
    ASSERT_TRUE(file.SetEndOfFile());
    EXPECT_EQ(0xFFFFFFFFull, file.GetSize());
    // Still 0 after the calls above, so none of them took a valid result for a failure.
    EXPECT_EQ(0u, file.GetError());

    // Before the start: a real failure.
    EXPECT_FALSE(file.Seek(-1, -1, FILE_BEGIN));
    EXPECT_EQ((DWORD)ERROR_NEGATIVE_SEEK, file.GetError());
    EXPECT_TRUE(file.CloseAndDelete());
    EXPECT_FALSE(TestFolder::Exists(path));
}

TEST(FileHandle, ClosedObject)
{
    CFileHandle file;
    // Closing an object that holds nothing succeeds, so an owner need not ask IsOpen first.
    EXPECT_TRUE(file.Close());
    // Attached without a live handle but with a path: closing clears the path.
    file.Attach(INVALID_HANDLE_VALUE, "C:\\nowhere\\x.bin");
    EXPECT_STREQ("C:\\nowhere\\x.bin", file.GetPath());
    EXPECT_TRUE(file.Close());
    EXPECT_STREQ("", file.GetPath());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Flush());
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, file.GetError());
    // An empty file has size 0 too, so the size alone does not tell that the object is closed;
    // IsOpen does.
    EXPECT_EQ(0u, file.GetSize());
}

TEST(FileHandle, FileTimesRoundTrip)
{
    TestFolder folder;
    CFileHandle file(folder.Path("t.bin").c_str(), FALSE);
    ASSERT_TRUE(file.IsOpen());
    FILETIME when = {0x12345600, 0x01D00000};
    // Only the third time is set and read back; the nulls leave the other two out.
    EXPECT_TRUE(file.SetFileTime(NULL, NULL, &when));
    FILETIME written = {};
    EXPECT_TRUE(file.GetFileTime(NULL, NULL, &written));
    EXPECT_EQ(when.dwHighDateTime, written.dwHighDateTime);
    EXPECT_EQ(when.dwLowDateTime, written.dwLowDateTime);
}

TEST(FileHandle, ErrorsAreKept)
{
    CFileHandle file;
    EXPECT_EQ(0u, file.GetError());
    // Both setters return FALSE, so a method can record its error and fail in a single return
    // statement.
    EXPECT_FALSE(file.SetError(87));
    EXPECT_EQ(87u, file.GetError());
    SetLastError(ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(file.SetSystemError());
    EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, file.GetError());
}

TEST(FileHandle, CloseAndDelete)
{
    TestFolder folder;
    std::string path = folder.Path("victim.bin");

    // Held by another handle that does not share deleting: refused, the file stays.
    TestFolder::WriteFileBytes(path, 10);
    {
        CFileHandle file(path.c_str(), TRUE);
        ASSERT_TRUE(file.IsOpen());
        HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                   OPEN_EXISTING, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, other);
        // The handle is closed before the delete is tried, so the object ends up closed even when
        // the delete is refused, and the error kept is that of the delete.
        EXPECT_FALSE(file.CloseAndDelete());
        EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, file.GetError());
        EXPECT_FALSE(file.IsOpen());
        CloseHandle(other);
        EXPECT_TRUE(TestFolder::Exists(path));
    }
    // Free: deleted.
    {
        CFileHandle file(path.c_str(), TRUE);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.CloseAndDelete());
        EXPECT_FALSE(TestFolder::Exists(path));
    }
    // No path: closed, nothing deleted.
    TestFolder::WriteFileBytes(path, 10);
    {
        CFileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                     OPEN_EXISTING, 0, NULL));
        ASSERT_TRUE(file.IsOpen());
        // Without a path, success means only that the handle was closed.
        EXPECT_TRUE(file.CloseAndDelete());
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(TestFolder::Exists(path));
    }
}

TEST(TempFile, DeletesItsFileWhenItEnds)
{
    TestFolder folder;
    std::string path = folder.Path("scratch.tmp");
    {
        CTempFile temp(path.c_str(), FALSE);
        ASSERT_TRUE(temp.IsOpen());
        EXPECT_TRUE(temp.Write("abc", 3));
        EXPECT_TRUE(TestFolder::Exists(path));
    }
    EXPECT_FALSE(TestFolder::Exists(path));
}

TEST(TempFile, RelativeNameSurvivesAChangeOfFolder)
{
    TestFolder folder;
    std::string first = folder.MakeFolder("first");
    std::string second = folder.MakeFolder("second");
    // The relative name below is resolved against this folder when the file is opened.
    ASSERT_TRUE(SetCurrentDirectoryA(first.c_str()));
    {
        CTempFile temp("scratch.tmp", FALSE);
        ASSERT_TRUE(temp.IsOpen());
        ASSERT_TRUE(SetCurrentDirectoryA(second.c_str()));
        // A decoy of the same name in what is now the current directory: deleting by the relative
        // name would remove this file and leave the real one.
        TestFolder::WriteFileBytes(second + "\\scratch.tmp", 10);
    }
    EXPECT_FALSE(TestFolder::Exists(first + "\\scratch.tmp"));
    EXPECT_TRUE(TestFolder::Exists(second + "\\scratch.tmp"));
}

TEST(TempFile, FailedOpenDeletesNothing)
{
    TestFolder folder;
    std::string path = folder.Path("precious.dat");
    TestFolder::WriteFileBytes(path, 10);
    // Sharing only deletion makes the open below fail while a delete would still be allowed, so
    // the file survives only if the destructor does not try to delete it.
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    {
        CTempFile temp(path.c_str(), TRUE);   // refused: the holder shares no reading
        EXPECT_FALSE(temp.IsOpen());
        EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, temp.GetError());
    }
    // Closed before the check, because a file deleted while a handle is open may not disappear
    // until that handle is closed.
    CloseHandle(holder);
    EXPECT_TRUE(TestFolder::Exists(path));
}

TEST(AttachedFile, LeavesItsHandleOpen)
{
    TestFolder folder;
    std::string path = folder.Path("owned.bin");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    {
        CAttachedFile attached(h);
        EXPECT_TRUE(attached.Write("1234", 4));
    }
    DWORD written = 0;
    // Succeeds only if the handle outlived the object.
    EXPECT_TRUE(WriteFile(h, "5678", 4, &written, NULL));
    EXPECT_EQ(4u, written);
    EXPECT_TRUE(CloseHandle(h));
}

TEST(FileHandle, DetachHandsOverTheHandle)
{
    TestFolder folder;
    std::string path = folder.Path("d.bin");
    HANDLE h;
    {
        CFileHandle file(path.c_str(), FALSE);
        ASSERT_TRUE(file.IsOpen());
        // From here the caller owns the handle and has to close it; the object forgets the path as
        // well and closes nothing when it ends.
        h = file.Detach();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_STREQ("", file.GetPath());
    }
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(h, "x", 1, &written, NULL));
    EXPECT_TRUE(CloseHandle(h));
}

DWORD HandleFlags(HANDLE h)
{
    DWORD flags = 0;
    // All bits set stand for a handle that cannot be queried, a value outside the real flags.
    return GetHandleInformation(h, &flags) ? flags : 0xFFFFFFFF;
}

TEST(FileHandle, Duplicate)
{
    TestFolder folder;
    std::string path = folder.Path("dup.bin");
    for (BOOL inherit : {FALSE, TRUE}) {
        SCOPED_TRACE(inherit ? "inherited" : "not inherited");
        CFileHandle file(path.c_str(), FALSE);
        ASSERT_TRUE(file.IsOpen());

        CFileHandle copy;
        ASSERT_TRUE(file.Duplicate(&copy, inherit));
        ASSERT_TRUE(copy.IsOpen());
        EXPECT_NE(file.GetHandle(), copy.GetHandle());
        // The copy knows no path, so CloseAndDelete on it would only close. The object duplicated
        // in place keeps its path, as checked further down.
        EXPECT_STREQ("", copy.GetPath());
        EXPECT_EQ(inherit ? (DWORD)HANDLE_FLAG_INHERIT : 0u,
                  HandleFlags(copy.GetHandle()) & HANDLE_FLAG_INHERIT);
        EXPECT_TRUE(copy.Write("ab", 2));   // one file, one position
        EXPECT_EQ(2u, file.GetSize());

        // Without a target the copy replaces the original, which is closed.
        HANDLE original = file.GetHandle();
        ASSERT_TRUE(file.DuplicateInherit(inherit));
        EXPECT_NE(original, file.GetHandle());
        EXPECT_EQ(inherit ? (DWORD)HANDLE_FLAG_INHERIT : 0u,
                  HandleFlags(file.GetHandle()) & HANDLE_FLAG_INHERIT);
        EXPECT_STREQ(path.c_str(), file.GetPath());
        EXPECT_TRUE(file.Write("cd", 2));
        // Duplicates share one file position, so "cd" goes to offset 2, behind "ab", and the size
        // becomes 4. With a position of its own it would overwrite "ab" and leave 2.
        EXPECT_EQ(4u, copy.GetSize());
        copy.Close();
        // Only the replacement is left open, so a plain delete now works.
        file.Close();
        EXPECT_TRUE(DeleteFileA(path.c_str()));
    }
}

// Whether a file can be opened with no sharing, that is: no handle to it is left open.
bool NobodyHolds(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    // A missing file also ends up here, so ask only about files known to exist.
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

HANDLE OpenUnshared(const std::string& path)
{
    // The caller owns the handle. While it is open, sharing nothing, NobodyHolds is false for the
    // file.
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0,
                       NULL);
}

// Taking a second file: the first is let go the way the object ends, once the second is open.
TEST(FileHandle, TakingAnotherFileLetsGoOfTheFirst)
{
    enum Kind { kPlain, kTemp, kAttached };
    enum Take { kCreate, kAttach, kFailedCreate };
    struct {
        const char* name;
        Kind kind;
        Take take;
        bool firstHeld;     // the first file still open afterwards
        bool firstExists;
    } cases[] = {
        {"create over create", kPlain, kCreate, false, true},
        {"attach over attach", kPlain, kAttach, false, true},
        {"temporary file: the first is deleted", kTemp, kCreate, false, false},
        {"attached file: the owner keeps its handle", kAttached, kAttach, true, true},
        {"a failed create keeps the first", kPlain, kFailedCreate, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case under the same name, so no file of an earlier case is left.
        TestFolder folder;
        const std::string first = folder.Path("first.bin"), second = folder.Path("second.bin");
        // Held as the base class, so the way each kind lets its file go has to be reached through
        // virtual calls, the destructor included.
        std::unique_ptr<CFileHandle> file(c.kind == kTemp       ? new CTempFile
                                          : c.kind == kAttached ? new CAttachedFile
                                                                : new CFileHandle);
        HANDLE owned = INVALID_HANDLE_VALUE;
        if (c.take == kAttach) {
            owned = OpenUnshared(first);
            file->Attach(owned, first.c_str());
        } else {
            ASSERT_TRUE(file->Create(first.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS,
                                     0));
        }
        // Confirms that the first file is held to begin with; otherwise finding it free later
        // would prove nothing.
        ASSERT_FALSE(NobodyHolds(first));

        HANDLE secondHandle = INVALID_HANDLE_VALUE;
        if (c.take == kAttach) {
            secondHandle = OpenUnshared(second);
            file->Attach(secondHandle, second.c_str());
        } else if (c.take == kCreate) {
            EXPECT_TRUE(file->Create(second.c_str(), GENERIC_WRITE, 0, CREATE_ALWAYS, 0));
        } else {
            EXPECT_FALSE(file->Create(folder.Path("missing\\x.bin").c_str(), GENERIC_READ, 0,
                                      OPEN_EXISTING, 0));
        }
        // After a failed create the object must still have the first file's path and a handle that
        // can be written to.
        const std::string& now = c.take == kFailedCreate ? first : second;
        EXPECT_STREQ(now.c_str(), file->GetPath());
        EXPECT_TRUE(file->Write("z", 1)) << "writes go to " << now;

        EXPECT_EQ(c.firstExists, TestFolder::Exists(first));
        // The temporary file's first file is gone by now, and NobodyHolds would report false for
        // it.
        if (c.firstExists) {
            EXPECT_EQ(!c.firstHeld, NobodyHolds(first));
        }
        file.reset();
        // Here the test still owns both handles. A plain object has already closed the ones
        // attached to it, and closing those again could hit a handle value since given to
        // something else.
        if (c.kind == kAttached) {
            CloseHandle(owned);
            CloseHandle(secondHandle);
        }
        if (c.firstExists) {
            EXPECT_TRUE(NobodyHolds(first));
        }
    }
}

TEST(PipePair, MakingItAgainClosesTheFirstPipe)
{
    CPipePair pipe;
    ASSERT_TRUE(pipe.Create(FALSE));
    HANDLE firstReader;
    // A second handle to the first read end lets the test watch that pipe after the object has
    // dropped its own ends. The write end is not duplicated, since any open write handle would
    // keep the pipe from breaking.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), pipe.ReadEnd().GetHandle(),
                                GetCurrentProcess(), &firstReader, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    ASSERT_TRUE(pipe.Create(FALSE));
    // The first write end is closed: its reader sees the end of the data.
    DWORD available = 0;
    // Peeking does not wait for data, so the test would fail rather than hang if a write end were
    // still open.
    EXPECT_FALSE(PeekNamedPipe(firstReader, NULL, 0, NULL, &available, NULL));
    EXPECT_EQ((DWORD)ERROR_BROKEN_PIPE, GetLastError());
    CloseHandle(firstReader);

    DWORD written = 0;
    EXPECT_TRUE(pipe.WriteEnd().Write("ok", 2, &written));
    char back[2];
    EXPECT_TRUE(pipe.ReadEnd().Read(back, 2));
    EXPECT_EQ(0, memcmp("ok", back, 2));
}

TEST(PipePair, WriteIsReadBackWhole)
{
    for (BOOL inherit : {FALSE, TRUE}) {
        CPipePair pipe;
        ASSERT_TRUE(pipe.Create(inherit));
        EXPECT_EQ(inherit ? (DWORD)HANDLE_FLAG_INHERIT : 0u,
                  HandleFlags(pipe.ReadEnd().GetHandle()) & HANDLE_FLAG_INHERIT);
        EXPECT_EQ(inherit ? (DWORD)HANDLE_FLAG_INHERIT : 0u,
                  HandleFlags(pipe.WriteEnd().GetHandle()) & HANDLE_FLAG_INHERIT);
        // Writing and reading happen on one thread, so the message must fit the pipe's buffer;
        // otherwise the write would wait for a reader that never comes.
        std::string message(1000, '\0');
        for (size_t i = 0; i < message.size(); ++i)
            message[i] = (char)('A' + i % 26);
        DWORD written = 0;
        ASSERT_TRUE(pipe.WriteEnd().Write(message.data(), (DWORD)message.size(), &written));
        EXPECT_EQ(message.size(), written);
        std::string back(message.size(), '\0');
        DWORD read = 0;
        EXPECT_TRUE(pipe.ReadEnd().Read(&back[0], (DWORD)back.size(), &read));
        EXPECT_EQ(message.size(), read);
        EXPECT_EQ(message, back);
        // With the write end closed the reader sees the end of the data.
        pipe.WriteEnd().Close();
        char more;
        EXPECT_FALSE(pipe.ReadEnd().Read(&more, 1));
        // The end of a pipe shows as ERROR_BROKEN_PIPE, where a file read past its end gives
        // ERROR_HANDLE_EOF.
        EXPECT_EQ((DWORD)ERROR_BROKEN_PIPE, pipe.ReadEnd().GetError());
    }
}

}  // namespace
