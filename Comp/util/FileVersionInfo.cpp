/*
 * Loads a file's version resource into one heap block and answers queries from it. Load also keeps
 * two pointers into that block, to the fixed information and to the translation table, so they are
 * valid just as long as the block and Reset clears them with it. String queries search the block
 * again with a path built from a translation, while the numeric getters read through the fixed
 * information pointer. On an empty object the queries give FALSE, 0 or an empty string.
 */
#include "FileVersionInfo.h"

#include "StrUtil.h"

#include <io.h>
#include <limits.h>
#include <string.h>

#include <new>

CFileVersionInfo::CFileVersionInfo(HMODULE module)
{
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // A path cut to fit comes back with length MAX_PATH, and 0 means failure; in both cases
    // nothing is loaded and the object stays empty.
    if (length > 0 && length < MAX_PATH) {
        path[length] = '\0';
        Load(path);
    }
}

CFileVersionInfo::CFileVersionInfo(const char* path)
{
    Load(path);
}

CFileVersionInfo::~CFileVersionInfo()
{
    Reset();
}

void CFileVersionInfo::Reset()
{
    delete[] m_block;
    m_block = nullptr;
    m_translationCount = 0;
    m_translations = nullptr;
    m_fixedInfo = nullptr;
}

BOOL CFileVersionInfo::Load(const char* path)
{
    // Mode 4 asks for read permission. This test has to stay ahead of Reset, which would drop the
    // contents that such a failed call keeps.
    if (path == nullptr || _access(path, 4) != 0)
        return FALSE;
    Reset();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return FALSE;
    m_block = new (std::nothrow) BYTE[size];
    if (m_block == nullptr)
        return FALSE;
    if (!GetFileVersionInfoA(path, 0, size, m_block)) {
        Reset();
        return FALSE;
    }
    void* value = nullptr;
    UINT length = 0;
    // The root path selects the fixed information. Its absence does not fail the load: strings may
    // still be found, and IsValid tells the difference.
    if (VerQueryValueA(m_block, "\\", &value, &length) && value != nullptr &&
        length >= sizeof(VS_FIXEDFILEINFO))
        m_fixedInfo = static_cast<const VS_FIXEDFILEINFO*>(value);
    if (VerQueryValueA(m_block, "\\VarFileInfo\\Translation", &value, &length) && value != nullptr) {
        m_translations = static_cast<const DWORD*>(value);
        // length counts bytes and an entry takes one DWORD, so 8 bytes make two translations.
        m_translationCount = length / sizeof(DWORD);
    }
    return TRUE;
}

BOOL CFileVersionInfo::IsValid() const
{
    return m_fixedInfo != nullptr;
}

BOOL CFileVersionInfo::GetTranslation(unsigned index, DWORD* translation) const
{
    if (translation == nullptr || m_translations == nullptr || index >= m_translationCount)
        return FALSE;
    *translation = m_translations[index];
    return TRUE;
}

unsigned CFileVersionInfo::QueryStringInTranslation(const char* name, const WORD translation[2],
                                                    char* buffer, unsigned size) const
{
    if (buffer == nullptr || size == 0)
        return 0;
    // Terminated before the remaining checks, so the later failures leave an empty string.
    buffer[0] = '\0';
    if (m_block == nullptr || name == nullptr || translation == nullptr)
        return 0;
    char key[256];
    // Language 0x0409, code page 0x04e4 and the name FileVersion give
    // \StringFileInfo\040904e4\FileVersion; the zero padding is part of the block's name.
    TSU_StrPrintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                  translation[1], name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(m_block, key, &value, &length) || value == nullptr)
        return 0;
    // The found text lies inside m_block and goes away with it, hence the copy.
    TSU_StrCopy(buffer, static_cast<const char*>(value), (int)(size > INT_MAX ? INT_MAX : size));
    return (unsigned)strlen(buffer);
}

unsigned CFileVersionInfo::QueryString(const char* name, char* buffer, unsigned size) const
{
    DWORD translation;
    if (!GetTranslation(0, &translation)) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    const WORD languageAndCodePage[2] = {LOWORD(translation), HIWORD(translation)};
    return QueryStringInTranslation(name, languageAndCodePage, buffer, size);
}

unsigned CFileVersionInfo::GetFileVersionString(char* buffer, unsigned size) const
{
    return QueryString("FileVersion", buffer, size);
}

unsigned CFileVersionInfo::GetProductVersionString(char* buffer, unsigned size) const
{
    return QueryString("ProductVersion", buffer, size);
}

// The pair of DWORDs at the two members of the fixed information.
static BOOL GetPair(const VS_FIXEDFILEINFO* info, DWORD VS_FIXEDFILEINFO::*high,
                    DWORD VS_FIXEDFILEINFO::*low, DWORD* mostSignificant, DWORD* leastSignificant)
{
    // Without fixed information the outputs stay unwritten, so callers must test the result before
    // using them.
    if (info == nullptr)
        return FALSE;
    if (mostSignificant != nullptr)
        *mostSignificant = info->*high;
    if (leastSignificant != nullptr)
        *leastSignificant = info->*low;
    return TRUE;
}

BOOL CFileVersionInfo::GetFileVersion(DWORD* mostSignificant, DWORD* leastSignificant) const
{
    return GetPair(m_fixedInfo, &VS_FIXEDFILEINFO::dwFileVersionMS,
                   &VS_FIXEDFILEINFO::dwFileVersionLS, mostSignificant, leastSignificant);
}

BOOL CFileVersionInfo::GetProductVersion(DWORD* mostSignificant, DWORD* leastSignificant) const
{
    return GetPair(m_fixedInfo, &VS_FIXEDFILEINFO::dwProductVersionMS,
                   &VS_FIXEDFILEINFO::dwProductVersionLS, mostSignificant, leastSignificant);
}

BOOL CFileVersionInfo::GetFileDate(DWORD* mostSignificant, DWORD* leastSignificant) const
{
    return GetPair(m_fixedInfo, &VS_FIXEDFILEINFO::dwFileDateMS, &VS_FIXEDFILEINFO::dwFileDateLS,
                   mostSignificant, leastSignificant);
}

DWORD CFileVersionInfo::GetFileFlagsMask() const
{
    return m_fixedInfo ? m_fixedInfo->dwFileFlagsMask : 0;
}

DWORD CFileVersionInfo::GetFileFlags() const
{
    return m_fixedInfo ? m_fixedInfo->dwFileFlags : 0;
}

DWORD CFileVersionInfo::GetFileOS() const
{
    return m_fixedInfo ? m_fixedInfo->dwFileOS : 0;
}

DWORD CFileVersionInfo::GetFileType() const
{
    return m_fixedInfo ? m_fixedInfo->dwFileType : 0;
}

DWORD CFileVersionInfo::GetFileSubtype() const
{
    return m_fixedInfo ? m_fixedInfo->dwFileSubtype : 0;
}
