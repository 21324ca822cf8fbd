#pragma once
// Profile settings: typed values stored as text under a section and a key, either in the
// registry (base key \ "Software" \ root \ profile \ section, REG_SZ values) or, while the INI
// switch is on, in the INI file whose path is the profile name. The root, the base key and the
// INI switch belong to the module that links the library; a root that one module sets reaches
// the others through the environment variable "TSU_REGISTRY_ROOT".
//
// Writers return TRUE when stored. Readers store the parsed value and return TRUE when the key
// is present (an empty entry counts as present), else store the default and return FALSE.
#include <windows.h>

// Root, base key and mode.
BOOL TSU_SetRegistryRoot(const char* name);
BOOL TSU_SetCompanyRegistryRoot();
BOOL TSU_SetDefaultRegistryRoot();
const char* TSU_GetRegistryRoot();   // NULL in INI mode
BOOL TSU_SetUseIniFiles(BOOL on);     // returns the previous setting
BOOL TSU_SetRegistryBaseKey(HKEY key);
HKEY TSU_GetRegistryBaseKey();        // NULL in INI mode
// The caller closes the returned keys; NULL on failure.
HKEY TSU_OpenProfileFileKey(const char* profile, BOOL write);
HKEY TSU_OpenProfileSectionKey(const char* section, const char* profile, BOOL write);

// Texts. A NULL value deletes the key, a NULL key the whole section; all three NULL flushes
// the profile key.
// While one lives, INI reads of its file are answered from memory, each section read once,
// with the texts the file reader gives; writes through this module to the file are read back.
// Of nested ones only the first counts.
class CProfileReadCache {
public:
    explicit CProfileReadCache(const char* path);
    ~CProfileReadCache();
    CProfileReadCache(const CProfileReadCache&) = delete;
    CProfileReadCache& operator=(const CProfileReadCache&) = delete;

private:
    bool m_owner = false;
};

// While one lives, registry reads and writes of its profile open each section key once and keep
// it open, instead of opening the whole path for every value; a section deleted meanwhile is
// opened (created) again when next used. Of nested ones only the first counts.
class CProfileKeyBatch {
public:
    explicit CProfileKeyBatch(const char* profile);
    ~CProfileKeyBatch();
    CProfileKeyBatch(const CProfileKeyBatch&) = delete;
    CProfileKeyBatch& operator=(const CProfileKeyBatch&) = delete;

private:
    bool m_owner = false;
};

BOOL TSU_WriteProfileString(const char* section, const char* key, const char* value,
                            const char* profile);
BOOL TSU_GetProfileString(const char* section, const char* key, const char* defaultText,
                          char* buffer, int size, const char* profile);

// Typed writers.
BOOL TSU_WriteProfileBool(const char* section, const char* key, BOOL value, const char* profile);
BOOL TSU_WriteProfileByteBool(const char* section, const char* key, bool value,
                              const char* profile);
BOOL TSU_WriteProfileInt(const char* section, const char* key, int value, const char* profile);
BOOL TSU_WriteProfileNumber(const char* section, const char* key, int value, const char* profile);
BOOL TSU_WriteProfileShort(const char* section, const char* key, short value,
                           const char* profile);
BOOL TSU_WriteProfileUShort(const char* section, const char* key, unsigned short value,
                            const char* profile);
BOOL TSU_WriteProfileLong(const char* section, const char* key, long value, const char* profile);
BOOL TSU_WriteProfileHex(const char* section, const char* key, unsigned long value,
                         const char* profile);
BOOL TSU_WriteProfileFloat(const char* section, const char* key, float value,
                           const char* profile);
BOOL TSU_WriteProfileDouble(const char* section, const char* key, double value,
                            const char* profile);
BOOL TSU_WriteProfilePoint(const char* section, const char* key, const POINT* value,
                           const char* profile);
BOOL TSU_WriteProfileRect(const char* section, const char* key, const RECT* value,
                          const char* profile);
BOOL TSU_WriteProfileFont(const char* section, const char* key, const LOGFONTA* value,
                          const char* profile);

// Typed readers.
BOOL TSU_GetProfileBool(const char* section, const char* key, BOOL defaultValue, BOOL* value,
                        const char* profile);
BOOL TSU_GetProfileByteBool(const char* section, const char* key, bool defaultValue, bool* value,
                            const char* profile);
BOOL TSU_GetProfileInt(const char* section, const char* key, int defaultValue, int* value,
                       const char* profile);
BOOL TSU_GetProfileUInt(const char* section, const char* key, unsigned defaultValue,
                        unsigned* value, const char* profile);
BOOL TSU_GetProfileShort(const char* section, const char* key, short defaultValue, short* value,
                         const char* profile);
BOOL TSU_GetProfileUShort(const char* section, const char* key, unsigned short defaultValue,
                          unsigned short* value, const char* profile);
BOOL TSU_GetProfileLong(const char* section, const char* key, long defaultValue, long* value,
                        const char* profile);
BOOL TSU_GetProfileULong(const char* section, const char* key, unsigned long defaultValue,
                         unsigned long* value, const char* profile);
BOOL TSU_GetProfileFloat(const char* section, const char* key, float defaultValue, float* value,
                         const char* profile);
BOOL TSU_GetProfileDouble(const char* section, const char* key, double defaultValue,
                          double* value, const char* profile);
// The default is a record or NULL; without one a failed read leaves the fields parsed so far
// (the font is zeroed first).
BOOL TSU_GetProfilePoint(const char* section, const char* key, const POINT* defaultValue,
                         POINT* value, const char* profile);
BOOL TSU_GetProfileRect(const char* section, const char* key, const RECT* defaultValue,
                        RECT* value, const char* profile);
BOOL TSU_GetProfileFont(const char* section, const char* key, const LOGFONTA* defaultValue,
                        LOGFONTA* value, const char* profile);

// Choices: the position of the stored value in a list ended by -1 (values) or by an empty
// text (names, compared case-sensitively); the default index when missing or not listed.
BOOL TSU_GetProfileIndexOfValue(const char* section, const char* key, const int* values,
                                int defaultIndex, int* index, const char* profile);
BOOL TSU_GetProfileIndexOfString(const char* section, const char* key, const char** names,
                                 int defaultIndex, int* index, const char* profile);

// Binary blocks, stored as REG_BINARY in the registry only (they fail in INI mode, where the
// registry root is not available). TSU_GetProfileBinary fails when the value does not fit.
BOOL TSU_GetProfileBinarySize(const char* section, const char* key, DWORD* size,
                              const char* profile);
BOOL TSU_GetProfileBinary(const char* section, const char* key, void* buffer, DWORD size,
                          const char* profile);
BOOL TSU_WriteProfileBinary(const char* section, const char* key, const void* data, DWORD size,
                            const char* profile);

// Arrays: one key per element, named key prefix and index ("Gain0", "Gain1", ...). Writers
// return TRUE when every element was written, readers when every element was present; both go
// on past a failed element.
BOOL TSU_WriteProfileIntArray(const char* section, const char* keyPrefix, const int* values,
                              int count, const char* profile);
BOOL TSU_WriteProfileBoolArray(const char* section, const char* keyPrefix, const BOOL* values,
                               int count, const char* profile);
BOOL TSU_WriteProfileByteBoolArray(const char* section, const char* keyPrefix,
                                   const bool* values, int count, const char* profile);
BOOL TSU_WriteProfileFloatArray(const char* section, const char* keyPrefix, const float* values,
                                int count, const char* profile);
BOOL TSU_WriteProfileDoubleArray(const char* section, const char* keyPrefix,
                                 const double* values, int count, const char* profile);
BOOL TSU_GetProfileIntArray(const char* section, const char* keyPrefix, int defaultValue,
                            int* values, int count, const char* profile);
BOOL TSU_GetProfileUIntArray(const char* section, const char* keyPrefix, unsigned defaultValue,
                             unsigned* values, int count, const char* profile);
BOOL TSU_GetProfileBoolArray(const char* section, const char* keyPrefix, BOOL defaultValue,
                             BOOL* values, int count, const char* profile);
BOOL TSU_GetProfileByteBoolArray(const char* section, const char* keyPrefix, bool defaultValue,
                                 bool* values, int count, const char* profile);
BOOL TSU_GetProfileFloatArray(const char* section, const char* keyPrefix, float defaultValue,
                              float* values, int count, const char* profile);
BOOL TSU_GetProfileDoubleArray(const char* section, const char* keyPrefix, double defaultValue,
                               double* values, int count, const char* profile);
