#pragma once
// A fresh folder (on C: unless asked otherwise) for one test (test programs run in parallel),
// removed with its contents afterwards, with small helpers for files in it.
#include <windows.h>

#include <string>

class ScratchFolder {
public:
    ScratchFolder();
    // The fresh folder inside `parent` (which ends with a backslash) instead of on C:.
    explicit ScratchFolder(const std::string& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const { return m_root + "\\" + relative; }
    std::string MakeFolder(const std::string& relative) const;
    std::string WriteText(const std::string& relative, const std::string& text) const;

    static std::string ReadText(const std::string& path);
    static bool Exists(const std::string& path);
    static void RemoveTree(const std::string& path);
    // The names in a folder, "." and ".." left out.
    static int CountEntries(const std::string& folder);

private:
    std::string m_root;
};
