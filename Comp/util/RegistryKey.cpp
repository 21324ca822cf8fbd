/*
 * Runs registry calls on one held handle and passes their result codes through Keep, which turns
 * them into TRUE or FALSE and records failures. Open and Create first close the key held so far;
 * the other operations then use the new handle. Without a handle, SetValue, QueryValue and the two
 * deletes fail with ERROR_INVALID_HANDLE and make no system call. QueryStringValue calls
 * QueryValue twice, for the size and then for the data.
 */
#include "RegistryKey.h"

#include <string.h>

#include <vector>

BOOL CRegistryKey::Keep(LONG result)
{
    // A success does not clear the older code, so LastError may belong to an earlier call.
    if (result != ERROR_SUCCESS)
        m_lastError = result;
    return result == ERROR_SUCCESS;
}

BOOL CRegistryKey::Close()
{
    if (m_key == NULL)
        return TRUE;
    HKEY key = m_key;
    // Cleared before closing, so a failed close is not repeated by the destructor.
    m_key = NULL;
    return Keep(RegCloseKey(key));
}

BOOL CRegistryKey::Open(HKEY parent, const char* subKey, REGSAM access)
{
    // The call below overwrites m_key, which would leak a handle still open.
    Close();
    return Keep(RegOpenKeyExA(parent, subKey, 0, access, &m_key));
}

BOOL CRegistryKey::Create(HKEY parent, const char* subKey, DWORD options, REGSAM access)
{
    Close();
    return Keep(RegCreateKeyExA(parent, subKey, 0, NULL, options, access, NULL, &m_key, NULL));
}

BOOL CRegistryKey::Flush()
{
    return m_key == NULL || Keep(RegFlushKey(m_key));
}

BOOL CRegistryKey::DeleteSubKey(const char* name)
{
    return m_key ? Keep(RegDeleteKeyA(m_key, name)) : Keep(ERROR_INVALID_HANDLE);
}

BOOL CRegistryKey::SetStringValue(const char* name, const char* text, BOOL expand)
{
    if (text == NULL)
        return Keep(ERROR_INVALID_PARAMETER);
    // The stored size counts the terminator: "abc" takes 4 bytes.
    return SetValue(name, expand ? REG_EXPAND_SZ : REG_SZ, text, (DWORD)strlen(text) + 1);
}

BOOL CRegistryKey::SetValue(const char* name, DWORD type, const void* data, DWORD size)
{
    if (m_key == NULL)
        return Keep(ERROR_INVALID_HANDLE);
    return Keep(RegSetValueExA(m_key, name, 0, type, (const BYTE*)data, size));
}

BOOL CRegistryKey::DeleteValue(const char* name)
{
    return m_key ? Keep(RegDeleteValueA(m_key, name)) : Keep(ERROR_INVALID_HANDLE);
}

BOOL CRegistryKey::QueryValue(const char* name, DWORD* type, void* data, DWORD* size)
{
    if (m_key == NULL)
        return Keep(ERROR_INVALID_HANDLE);
    return Keep(RegQueryValueExA(m_key, name, NULL, type, (BYTE*)data, size));
}

BOOL CRegistryKey::QueryStringValue(const char* name, char* buffer, int size, bool* isExpand)
{
    if (buffer == NULL || size < 1)
        return Keep(ERROR_INVALID_PARAMETER);
    DWORD type = 0, length = 0;
    // Without a data pointer the query returns just the type and the byte count.
    if (!QueryValue(name, &type, NULL, &length))
        return FALSE;
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        SetLastError(ERROR_BAD_TOKEN_TYPE);
        return Keep(ERROR_BAD_TOKEN_TYPE);
    }
    if (isExpand != NULL)
        *isExpand = type == REG_EXPAND_SZ;
    // A too-small buffer makes the query fail and leaves it untouched: read the whole value,
    // then take what fits. One more zero ends a value stored without its terminator.
    std::vector<char> data(length + 1, '\0');
    if (!QueryValue(name, &type, data.data(), &length))
        return FALSE;
    // With size 4, "abcdef" is cut to "abc".
    size_t take = strnlen(data.data(), (size_t)size - 1);
    memcpy(buffer, data.data(), take);
    buffer[take] = '\0';
    buffer[size - 1] = '\0';
    return TRUE;
}

HKEY CRegistryKey::Detach()
{
    HKEY key = m_key;
    m_key = NULL;
    return key;
}
