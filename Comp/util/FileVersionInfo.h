#pragma once
// Reads the version resource of a file or module: the fixed file information and the strings
// of its translations.
#include <windows.h>

class CFileVersionInfo {
public:
    CFileVersionInfo() = default;
    // The module's file (NULL: the program's executable).
    explicit CFileVersionInfo(HMODULE module);
    explicit CFileVersionInfo(const char* path);
    ~CFileVersionInfo();
    CFileVersionInfo(const CFileVersionInfo&) = delete;
    CFileVersionInfo& operator=(const CFileVersionInfo&) = delete;

    // FALSE when the file cannot be read or has no version resource. An unreadable path keeps
    // what was loaded before; otherwise the previous contents are replaced.
    BOOL Load(const char* path);
    void Reset();
    // The fixed file information was found.
    BOOL IsValid() const;

    // Entry index of the translation table: language in the low word, code page in the high word.
    BOOL GetTranslation(unsigned index, DWORD* translation) const;
    // The named string of a translation (language, code page) copied into buffer, cut to
    // size - 1 characters; returns its length, 0 with an empty buffer when it is missing, and 0
    // without touching anything when size is 0 or buffer is NULL.
    unsigned QueryStringInTranslation(const char* name, const WORD translation[2], char* buffer,
                                      unsigned size) const;
    // The same in the first translation.
    unsigned QueryString(const char* name, char* buffer, unsigned size) const;
    unsigned GetFileVersionString(char* buffer, unsigned size) const;
    unsigned GetProductVersionString(char* buffer, unsigned size) const;

    // The two DWORDs of the fixed information; either pointer may be NULL.
    BOOL GetFileVersion(DWORD* mostSignificant, DWORD* leastSignificant) const;
    BOOL GetProductVersion(DWORD* mostSignificant, DWORD* leastSignificant) const;
    BOOL GetFileDate(DWORD* mostSignificant, DWORD* leastSignificant) const;
    // Fields of the fixed information, 0 without it.
    DWORD GetFileFlagsMask() const;
    DWORD GetFileFlags() const;
    DWORD GetFileOS() const;
    DWORD GetFileType() const;
    DWORD GetFileSubtype() const;

private:
    BYTE* m_block = nullptr;
    unsigned m_translationCount = 0;
    const DWORD* m_translations = nullptr;
    const VS_FIXEDFILEINFO* m_fixedInfo = nullptr;
};
