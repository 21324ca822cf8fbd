// The two profile stores behind the text writer and reader, and the module's root, base key
// and INI switch.
#include "Profile.h"
#include "ProfileKeyBatch.h"
#include "ProfileReadCache.h"

#include "RegistryKey.h"
#include "StrUtil.h"

#include <string.h>

#include <vector>

namespace {

const char kRootVariable[] = "TSU_REGISTRY_ROOT";

// Per-module state: every module that links the library has its own copy.
char g_root[64] = "Tessel";
BOOL g_useIniFiles;
HKEY g_baseKey = HKEY_CURRENT_USER;

REGSAM Access(BOOL write)
{
    return write ? KEY_READ | KEY_WRITE : KEY_READ;
}

// INI store: an entry that exists with an empty text reads as present.
BOOL ReadIniString(const char* section, const char* key, char* text, int size,
                   const char* profile)
{
    switch (TSU_ReadCachedIniString(section, key, text, size, profile)) {
    case TSU_CACHE_FOUND:
        return TRUE;
    case TSU_CACHE_MISSING:
        return FALSE;
    case TSU_CACHE_NOT_HELD:
        break;
    }
    if (GetPrivateProfileStringA(section, key, "", text, size, profile) > 0)
        return TRUE;
    // Nothing came back: a missing entry gives the sentinel default, an empty one does not.
    char probe[2];
    return GetPrivateProfileStringA(section, key, "~", probe, sizeof probe, profile) == 0;
}

// The section key of one value: the batch's, left open, while a batch holds the profile; else
// one opened for this value alone.
class CValueSectionKey {
public:
    CValueSectionKey(const char* section, const char* profile, BOOL write)
        : m_held(TSU_IsProfileHeld(profile) != FALSE),
          m_key(m_held ? TSU_HeldSectionKey(section, profile, write)
                       : TSU_OpenProfileSectionKey(section, profile, write))
    {
    }
    ~CValueSectionKey()
    {
        if (m_held)
            m_key.Detach();
    }
    CValueSectionKey(const CValueSectionKey&) = delete;
    CValueSectionKey& operator=(const CValueSectionKey&) = delete;

    CRegistryKey* operator->() { return &m_key; }

private:
    bool m_held;
    CRegistryKey m_key;
};

BOOL ReadRegistryString(const char* section, const char* key, char* text, int size,
                        const char* profile)
{
    return CValueSectionKey(section, profile, FALSE)->QueryStringValue(key, text, size);
}

}  // namespace

BOOL TSU_SetRegistryRoot(const char* name)
{
    if (name == NULL)
        return FALSE;
    TSU_StrCopy(g_root, name, sizeof g_root);
    // The whole name, so that every module of the process and its children use it.
    SetEnvironmentVariableA(kRootVariable, name);
    return strlen(name) < sizeof g_root;
}

BOOL TSU_SetCompanyRegistryRoot()
{
    return TSU_SetRegistryRoot("Orrin Labs");
}

BOOL TSU_SetDefaultRegistryRoot()
{
    return TSU_SetRegistryRoot("Tessel");
}

const char* TSU_GetRegistryRoot()
{
    if (g_useIniFiles)
        return NULL;
    // Read again before every key is opened: another module may have set it meanwhile.
    char value[sizeof g_root];
    DWORD length = GetEnvironmentVariableA(kRootVariable, value, sizeof value);
    if (length > 0 && length < sizeof value)
        TSU_StrCopy(g_root, value, sizeof g_root);
    return g_root;
}

BOOL TSU_SetUseIniFiles(BOOL on)
{
    BOOL previous = g_useIniFiles;
    g_useIniFiles = on;
    return previous;
}

BOOL TSU_SetRegistryBaseKey(HKEY key)
{
    if (key == NULL)
        return FALSE;
    CRegistryKey software;
    if (!software.Open(key, "Software", KEY_READ))
        return FALSE;
    g_baseKey = key;
    return TRUE;
}

HKEY TSU_GetRegistryBaseKey()
{
    return g_useIniFiles ? NULL : g_baseKey;
}

HKEY TSU_OpenProfileFileKey(const char* profile, BOOL write)
{
    const char* root = TSU_GetRegistryRoot();
    if (root == NULL || profile == NULL)
        return NULL;
    REGSAM access = Access(write);
    CRegistryKey software, rootKey, profileKey;
    if (!software.Open(g_baseKey, "Software", access) ||
        !rootKey.Create(software.GetHandle(), root, REG_OPTION_NON_VOLATILE, access) ||
        !profileKey.Create(rootKey.GetHandle(), profile, REG_OPTION_NON_VOLATILE, access))
        return NULL;
    return profileKey.Detach();
}

HKEY TSU_OpenProfileSectionKey(const char* section, const char* profile, BOOL write)
{
    if (section == NULL)
        return NULL;
    CRegistryKey profileKey(TSU_OpenProfileFileKey(profile, write));
    return profileKey.GetHandle() != NULL ? TSU_CreateSectionKey(profileKey.GetHandle(), section, write)
                                          : NULL;
}

HKEY TSU_CreateSectionKey(HKEY profileKey, const char* section, BOOL write)
{
    CRegistryKey sectionKey;
    if (!sectionKey.Create(profileKey, section, REG_OPTION_NON_VOLATILE, Access(write)))
        return NULL;
    return sectionKey.Detach();
}

BOOL TSU_WriteProfileString(const char* section, const char* key, const char* value,
                            const char* profile)
{
    if (g_useIniFiles) {
        TSU_ForgetCachedIni(profile);
        return WritePrivateProfileStringA(section, key, value, profile);
    }
    if (key != NULL) {
        CValueSectionKey sectionKey(section, profile, TRUE);
        return value != NULL ? sectionKey->SetStringValue(key, value)
                             : sectionKey->DeleteValue(key);
    }
    if (section == NULL && value != NULL)
        return FALSE;
    // Held keys of what is deleted would keep it alive for the batch's writes.
    TSU_ReleaseHeldKeys();
    CRegistryKey profileKey(TSU_OpenProfileFileKey(profile, TRUE));
    if (section != NULL)
        return profileKey.DeleteSubKey(section);
    // Section, key and value all NULL: the profile is flushed to disk.
    return profileKey.GetHandle() != NULL && profileKey.Flush();
}

BOOL TSU_GetProfileString(const char* section, const char* key, const char* defaultText,
                          char* buffer, int size, const char* profile)
{
    if (buffer == NULL || size < 1)
        return FALSE;
    // A default that is the buffer itself keeps its text until the value is known.
    bool defaultIsBuffer = defaultText == buffer;
    if (!defaultIsBuffer)
        buffer[0] = '\0';
    std::vector<char> text(size, '\0');
    BOOL present = g_useIniFiles ? ReadIniString(section, key, text.data(), size, profile)
                                 : ReadRegistryString(section, key, text.data(), size, profile);
    if (present)
        TSU_StrCopy(buffer, text.data(), size);
    else if (!defaultIsBuffer)
        TSU_StrCopy(buffer, defaultText, size);
    return present;
}
