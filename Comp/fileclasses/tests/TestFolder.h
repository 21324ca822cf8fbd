/*
 * Names the folder after the run tag and the running test's suite and name, so it can be
 * constructed only while a test runs. The constructor clears any leftover of that name before
 * creating the folder. Declare it before the objects that open files in it: they are then
 * destroyed first, and their handles do not stand in the way of the removal.
 */
#pragma once
// A fresh folder on C: for one test (test programs run in parallel), removed with its contents
// afterwards; the current directory is put back as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include "RunUnique.h"

class TestFolder {
public:
    TestFolder()
    {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        savedCwd = cwd;
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root = "C:\\fileclasses_" + RunUniqueTag() + "_" +
               info->test_suite_name() + "_" + info->name();
        RemoveTree(root);
        CreateDirectoryA(root.c_str(), NULL);
    }
    ~TestFolder()
    {
        // Done before the removal, because Windows does not remove a process's current directory.
        SetCurrentDirectoryA(savedCwd.c_str());
        RemoveTree(root);
    }

    std::string Path(const std::string& relative) const { return root + "\\" + relative; }
    const std::string& Root() const { return root; }

    std::string MakeFolder(const std::string& relative) const
    {
        std::string path = Path(relative);
        CreateDirectoryA(path.c_str(), NULL);
        return path;
    }

    static bool Exists(const std::string& path)
    {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    static void WriteFileBytes(const std::string& path, size_t bytes, char fill = 'x')
    {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
        std::string data(bytes, fill);
        // The bytes cycle through seven values: 'x' gives x y z { | } ~ and then x again.
        for (size_t i = 0; i < bytes; ++i)
            data[i] = (char)(fill + i % 7);
        DWORD written = 0;
        WriteFile(h, data.data(), (DWORD)bytes, &written, NULL);
        CloseHandle(h);
    }

private:
    static void RemoveTree(const std::string& folder)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string name = found.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string path = folder + "\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path);
                } else {
                    // Deleting a read-only file is refused, so its attributes are reset first.
                    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(path.c_str());
                }
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        // Only an empty folder can be removed, so the contents go first and the search handle is
        // closed.
        RemoveDirectoryA(folder.c_str());
    }

    std::string root;
    std::string savedCwd;
};
