// Arrays, choices and binary blocks in the profile.
#include "Profile.h"

#include "RegistryKey.h"
#include "StrUtil.h"

#include <string.h>

namespace {

// Arrays are stored one value per element: two templates build the numbered key and hand each
// element to the scalar writer or reader passed in, so the public array functions only pick the
// element type. Choices run the other way: a stored number or text is looked up in the caller's
// list and comes back as its position. Binary blocks bypass the scalar functions and work on a
// section key opened for the one call. With INI files switched on that key is NULL, as there is no
// registry root, so blocks have no INI form.
const int kKeySize = 260;
const int kChoiceSize = 260;

// The key of one element: the prefix and the index ("Gain0", "Gain1", ...).
void ElementKey(char (&key)[kKeySize], const char* keyPrefix, int index)
{
    // A NULL prefix leaves the bare index as the key: "0", "1" and so on.
    TSU_StrPrintf(key, sizeof key, "%s%d", keyPrefix ? keyPrefix : "", index);
}

template <typename T>
BOOL WriteArray(const char* section, const char* keyPrefix, const T* values, int count,
                const char* profile, BOOL (*write)(const char*, const char*, T, const char*))
{
    // Refused before any element is touched, whereas a count of zero or less with a valid pointer
    // succeeds without storing anything.
    if (values == NULL)
        return FALSE;
    BOOL all = TRUE;
    for (int i = 0; i < count; ++i) {
        char key[kKeySize];
        ElementKey(key, keyPrefix, i);
        // A failed element does not end the loop: if the second of three fails, the first and
        // third are still written and the result is FALSE.
        if (!write(section, key, values[i], profile))
            all = FALSE;
    }
    return all;
}

// T is deduced from the default, the array and the reader together, so all three must agree
// exactly on the element type.
template <typename T>
BOOL ReadArray(const char* section, const char* keyPrefix, T defaultValue, T* values, int count,
               const char* profile, BOOL (*read)(const char*, const char*, T, T*, const char*))
{
    if (values == NULL)
        return FALSE;
    BOOL all = TRUE;
    for (int i = 0; i < count; ++i) {
        char key[kKeySize];
        ElementKey(key, keyPrefix, i);
        // FALSE means that at least one element's read reported failure, not that the whole array
        // is unusable; the later elements are still read.
        if (!read(section, key, defaultValue, &values[i], profile))
            all = FALSE;
    }
    return all;
}

}  // namespace

BOOL TSU_WriteProfileIntArray(const char* section, const char* keyPrefix, const int* values,
                              int count, const char* profile)
{
    return WriteArray(section, keyPrefix, values, count, profile, TSU_WriteProfileInt);
}

BOOL TSU_WriteProfileBoolArray(const char* section, const char* keyPrefix, const BOOL* values,
                               int count, const char* profile)
{
    return WriteArray(section, keyPrefix, values, count, profile, TSU_WriteProfileBool);
}

BOOL TSU_WriteProfileByteBoolArray(const char* section, const char* keyPrefix,
                                   const bool* values, int count, const char* profile)
{
    // bool and BOOL differ in size, so a bool array needs its own scalar function and cannot be
    // passed as a BOOL array.
    return WriteArray(section, keyPrefix, values, count, profile, TSU_WriteProfileByteBool);
}

BOOL TSU_WriteProfileFloatArray(const char* section, const char* keyPrefix, const float* values,
                                int count, const char* profile)
{
    return WriteArray(section, keyPrefix, values, count, profile, TSU_WriteProfileFloat);
}

BOOL TSU_WriteProfileDoubleArray(const char* section, const char* keyPrefix,
                                 const double* values, int count, const char* profile)
{
    return WriteArray(section, keyPrefix, values, count, profile, TSU_WriteProfileDouble);
}

BOOL TSU_GetProfileIntArray(const char* section, const char* keyPrefix, int defaultValue,
                            int* values, int count, const char* profile)
{
    return ReadArray(section, keyPrefix, defaultValue, values, count, profile, TSU_GetProfileInt);
}

BOOL TSU_GetProfileUIntArray(const char* section, const char* keyPrefix, unsigned defaultValue,
                             unsigned* values, int count, const char* profile)
{
    return ReadArray(section, keyPrefix, defaultValue, values, count, profile,
                     TSU_GetProfileUInt);
}

BOOL TSU_GetProfileBoolArray(const char* section, const char* keyPrefix, BOOL defaultValue,
                             BOOL* values, int count, const char* profile)
{
    return ReadArray(section, keyPrefix, defaultValue, values, count, profile,
                     TSU_GetProfileBool);
}

BOOL TSU_GetProfileByteBoolArray(const char* section, const char* keyPrefix, bool defaultValue,
                                 bool* values, int count, const char* profile)
{
    return ReadArray(section, keyPrefix, defaultValue, values, count, profile,
                     TSU_GetProfileByteBool);
}

BOOL TSU_GetProfileFloatArray(const char* section, const char* keyPrefix, float defaultValue,
                              float* values, int count, const char* profile)
{
    return ReadArray(section, keyPrefix, defaultValue, values, count, profile,
                     TSU_GetProfileFloat);
}

BOOL TSU_GetProfileDoubleArray(const char* section, const char* keyPrefix, double defaultValue,
                               double* values, int count, const char* profile)
{
    return ReadArray(section, keyPrefix, defaultValue, values, count, profile,
                     TSU_GetProfileDouble);
}

BOOL TSU_GetProfileIndexOfValue(const char* section, const char* key, const int* values,
                                int defaultIndex, int* index, const char* profile)
{
    int stored = 0;
    if (values != NULL && TSU_GetProfileInt(section, key, 0, &stored, profile)) {
        // The list ends at -1, so -1 cannot itself be a choice. With {1, 2, 5, -1} and 5 stored,
        // the index is 2; of duplicates the first wins.
        for (int i = 0; values[i] != -1; ++i) {
            if (values[i] == stored) {
                if (index != NULL)
                    *index = i;
                return TRUE;
            }
        }
    }
    if (index != NULL)
        *index = defaultIndex;
    return FALSE;
}

BOOL TSU_GetProfileIndexOfString(const char* section, const char* key, const char** names,
                                 int defaultIndex, int* index, const char* profile)
{
    char stored[kChoiceSize];
    if (names != NULL && TSU_GetProfileString(section, key, NULL, stored, sizeof stored, profile)) {
        // Either a NULL or an empty name ends the list, so a stored empty text matches nothing and
        // gives the default.
        for (int i = 0; names[i] != NULL && names[i][0] != '\0'; ++i) {
            // The comparison is case-sensitive: "Fast" stored does not match "fast".
            if (strcmp(names[i], stored) == 0) {
                if (index != NULL)
                    *index = i;
                return TRUE;
            }
        }
    }
    if (index != NULL)
        *index = defaultIndex;
    return FALSE;
}

BOOL TSU_GetProfileBinarySize(const char* section, const char* key, DWORD* size,
                              const char* profile)
{
    CRegistryKey sectionKey(TSU_OpenProfileSectionKey(section, profile, FALSE));
    DWORD type = 0, length = 0;
    // A NULL data pointer asks for the length alone. The type is not examined, so a value of
    // another type reports its size too, and on failure *size stays as it was.
    if (!sectionKey.QueryValue(key, &type, NULL, &length))
        return FALSE;
    if (size != NULL)
        *size = length;
    return TRUE;
}

BOOL TSU_GetProfileBinary(const char* section, const char* key, void* buffer, DWORD size,
                          const char* profile)
{
    if (buffer == NULL)
        return FALSE;
    CRegistryKey sectionKey(TSU_OpenProfileSectionKey(section, profile, FALSE));
    DWORD type = 0;
    // size is this function's own copy, so the length read does not reach the caller, who can get
    // it from TSU_GetProfileBinarySize.
    return sectionKey.QueryValue(key, &type, buffer, &size);
}

BOOL TSU_WriteProfileBinary(const char* section, const char* key, const void* data, DWORD size,
                            const char* profile)
{
    CRegistryKey sectionKey(TSU_OpenProfileSectionKey(section, profile, TRUE));
    // NULL data deletes the value and ignores size; an empty block needs a non-NULL pointer with
    // size 0.
    return data != NULL ? sectionKey.SetValue(key, REG_BINARY, data, size)
                        : sectionKey.DeleteValue(key);
}
