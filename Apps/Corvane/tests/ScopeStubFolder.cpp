/*
 * Each object makes a fresh folder tree on drive C and removes it when destroyed. Install puts the
 * program there, and the query methods read scope-log.txt anew on each call, so an answer holds
 * only for that moment. WaitForLine repeats the reading until the line is there often enough.
 */
#include "ScopeStubFolder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "ScratchFolder.h"
#include "RunUnique.h"

namespace {

// The result has no backslash at its end; Install adds it.
std::string OwnFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    *strrchr(path, '\\') = 0;
    return path;
}

}  // namespace

CScopeStubFolder::CScopeStubFolder()
{
    // A name of its own: parameterised test names hold a slash.
    static int s_count = 0;
    m_root = "C:\\corvane_scope_" + RunUniqueTag() + "_" +
             std::to_string(++s_count);
    // Leftovers under the same name go first. The levels are then made one by one, as
    // CreateDirectoryA makes only the last part of a path.
    ScratchFolder::RemoveTree(m_root);
    CreateDirectoryA(m_root.c_str(), NULL);
    m_folder = m_root + "\\Corvane Test";
    CreateDirectoryA(m_folder.c_str(), NULL);
    m_folder += "\\-s1";
    CreateDirectoryA(m_folder.c_str(), NULL);
    m_program = m_folder + "\\QM417Scope.exe";
}

CScopeStubFolder::~CScopeStubFolder()
{
    ScratchFolder::RemoveTree(m_root);
}

bool CScopeStubFolder::Install(const std::string& fromFolder) const
{
    const std::string from = fromFolder.empty() ? OwnFolder() + "\\" : fromFolder;
    return CopyFileA((from + "corvane_scope_stub.exe").c_str(), m_program.c_str(), FALSE) != FALSE;
}

std::vector<std::string> CScopeStubFolder::Log() const
{
    std::vector<std::string> lines;
    std::string path = m_folder + "\\scope-log.txt";
    if (!ScratchFolder::Exists(path))
        return lines;
    std::string text = ScratchFolder::ReadText(path);
    size_t start = 0;
    // Only text ended by a newline counts, so a line still being written is left out:
    // "a\r\nb\r\nc" gives "a" and "b".
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void CScopeStubFolder::ClearLog() const
{
    DeleteFileA((m_folder + "\\scope-log.txt").c_str());
}

bool CScopeStubFolder::Logged(const std::string& line) const
{
    auto log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
}

int CScopeStubFolder::CountStarts() const
{
    auto log = Log();
    return (int)std::count_if(log.begin(), log.end(), [](const std::string& line) {
        // Searching backwards from position 0 can match only at the start of the line.
        return line.rfind("cmdline ", 0) == 0;
    });
}

bool CScopeStubFolder::WaitForLine(const std::string& line, DWORD deadline, int times) const
{
    DWORD start = GetTickCount();
    for (;;) {
        auto log = Log();
        // The log is looked at before the time, so even a deadline of 0 gets one look.
        if (std::count(log.begin(), log.end(), line) >= times)
            return true;
        if (GetTickCount() - start >= deadline) {
            std::string all;
            for (const auto& logged : log)
                all += logged + "|";
            ADD_FAILURE() << "no line \"" << line << "\" in the scope's log: " << all;
            return false;
        }
        Sleep(20);
    }
}

bool CScopeStubFolder::CloseAsUser() const
{
    DWORD thread = 0;
    // Later lines overwrite earlier ones, so the last start counts. The 7 skips "thread ", and 0
    // stands for no such line.
    for (const std::string& line : Log())
        if (line.rfind("thread ", 0) == 0)
            thread = strtoul(line.c_str() + 7, NULL, 10);
    return thread != 0 && PostThreadMessageA(thread, WM_APP, 0, 0);
}

std::string CScopeStubFolder::ClientLine(HWND client)
{
    char line[64];
    // Hexadecimal in lower case without leading zeros: a handle of 0x1A2B gives "client 1a2b".
    snprintf(line, sizeof line, "client %llx", (unsigned long long)(ULONG_PTR)client);
    return line;
}
