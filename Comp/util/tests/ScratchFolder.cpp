/*
 * Gives a test a directory of its own for the lifetime of the object. The constructor builds the
 * name, clears what an earlier run may have left there and creates the folder; the destructor
 * deletes it. MakeFolder and WriteText take paths relative to that root and return the full path,
 * which the static helpers expect.
 */
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include "RunUnique.h"

ScratchFolder::ScratchFolder() : ScratchFolder("C:\\")
{
}

ScratchFolder::ScratchFolder(const std::string& parent)
{
    // Null when no test is running; the folder name then ends in "x".
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_root = parent + "util_files_" + RunUniqueTag() + "_" +
             (info ? std::string(info->name()) : std::string("x"));
    RemoveTree(m_root);
    CreateDirectoryA(m_root.c_str(), NULL);
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(m_root);
}

std::string ScratchFolder::MakeFolder(const std::string& relative) const
{
    std::string path = Path(relative);
    // Creates one level only, so the parent must exist. A folder that is already there is kept
    // with its contents.
    CreateDirectoryA(path.c_str(), NULL);
    return path;
}

std::string ScratchFolder::WriteText(const std::string& relative, const std::string& text) const
{
    std::string path = Path(relative);
    // CREATE_ALWAYS replaces an existing file's contents.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written = 0;
    WriteFile(file, text.data(), (DWORD)text.size(), &written, NULL);
    CloseHandle(file);
    return path;
}

std::string ScratchFolder::ReadText(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, 0, NULL);
    // The marker lets a test tell a file that cannot be opened from an empty one, which gives "".
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    // One read into this buffer, so at most the first 4096 bytes are returned.
    char buffer[4096];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, NULL);
    CloseHandle(file);
    return std::string(buffer, read);
}

bool ScratchFolder::Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ScratchFolder::RemoveTree(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // Windows refuses to delete read-only files and folders, so the attribute is cleared first.
    SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Following "." would recurse into the same folder again, and ".." would delete the
            // parent's contents.
            if (name != "." && name != "..")
                RemoveTree(path + "\\" + name);
        } while (FindNextFileA(search, &found));
        // Closed before the removal below, because an open search keeps the folder in use.
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

int ScratchFolder::CountEntries(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        std::string name = found.cFileName;
        // Adds 1 or 0: a folder with two files lists four names and counts 2.
        count += name != "." && name != "..";
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}
