#pragma once
// Holder of one open registry key: closes it when it goes, and keeps the last non-zero result
// code that one of its operations met. Operations return TRUE for ERROR_SUCCESS.
#include <windows.h>

class CRegistryKey {
public:
    explicit CRegistryKey(HKEY key = NULL) : m_key(key) {}
    ~CRegistryKey() { Close(); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    BOOL Close();   // TRUE also when no key was open
    BOOL Open(HKEY parent, const char* subKey, REGSAM access);
    BOOL Create(HKEY parent, const char* subKey, DWORD options, REGSAM access);
    BOOL Flush();   // TRUE when no key is open
    BOOL DeleteSubKey(const char* name);
    BOOL SetStringValue(const char* name, const char* text, BOOL expand = FALSE);
    BOOL SetValue(const char* name, DWORD type, const void* data, DWORD size);
    BOOL DeleteValue(const char* name);
    BOOL QueryValue(const char* name, DWORD* type, void* data, DWORD* size);
    // REG_SZ or REG_EXPAND_SZ (returned unexpanded), cut to size - 1 characters and terminated.
    // Another type fails with ERROR_BAD_TOKEN_TYPE (1349); a size below 1 is refused.
    BOOL QueryStringValue(const char* name, char* buffer, int size, bool* isExpand = NULL);

    HKEY GetHandle() const { return m_key; }
    HKEY Detach();   // the caller closes the key
    LONG LastError() const { return m_lastError; }

private:
    BOOL Keep(LONG result);

    HKEY m_key;
    LONG m_lastError = ERROR_SUCCESS;
};
