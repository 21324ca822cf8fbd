// Open commands of file types and opening a URL with the user's browser.
#include <windows.h>

#include <shellapi.h>
#include <string.h>

#include "RegistryKey.h"
#include "ShellEvents.h"
#include "StrUtil.h"

namespace {

const int kCommandBytes = 520;

// The "%1" a document replaces: the first one between double quotes (at its opening quote),
// else the first one, else NULL.
const char* FindPlaceholder(const char* command)
{
    const char* quoted = strstr(command, "\"%1\"");
    return quoted != NULL ? quoted : strstr(command, "%1");
}

}  // namespace

BOOL WINAPI ReadRegistryDefaultValue(HKEY root, const char* subKey, char* buffer, DWORD* size)
{
    if (buffer == NULL || size == NULL || *size == 0)
        return FALSE;
    CRegistryKey key;
    if (!key.Open(root, subKey, KEY_QUERY_VALUE))
        return FALSE;
    LONG length = (LONG)*size;
    if (RegQueryValueA(key.GetHandle(), NULL, buffer, &length) != ERROR_SUCCESS)
        return FALSE;
    // The returned size counts the terminator; end the text there whatever the value held.
    DWORD end = length > 0 ? (DWORD)length - 1 : 0;
    buffer[end < *size ? end : *size - 1] = '\0';
    *size = (DWORD)length;
    return TRUE;
}

BOOL WINAPI GetShellOpenCommand(const char* extension, char* buffer, int size, char** placeholder)
{
    if (placeholder != NULL)
        *placeholder = NULL;
    if (extension == NULL || buffer == NULL || size < 1)
        return FALSE;
    char name[kCommandBytes];
    TSU_StrPrintf(name, sizeof(name), "%s%s", extension[0] == '.' ? "" : ".", extension);
    char text[kCommandBytes];
    DWORD length = sizeof(text);
    if (!ReadRegistryDefaultValue(HKEY_CLASSES_ROOT, name, text, &length))
        return FALSE;
    static const char kOpen[] = "\\shell\\open\\command";
    if (strlen(text) + strlen(kOpen) >= sizeof(text))
        return FALSE;
    strcat(text, kOpen);
    char command[kCommandBytes];
    length = sizeof(command);
    if (!ReadRegistryDefaultValue(HKEY_CLASSES_ROOT, text, command, &length))
        return FALSE;
    if (command[0] == '\0' || (int)strlen(command) >= size)
        return FALSE;
    strcpy(buffer, command);
    if (placeholder != NULL)
        *placeholder = (char*)FindPlaceholder(buffer);
    return TRUE;
}

BOOL WINAPI BuildOpenUrlCommand(const char* openCommand, const char* url, char* out, int size)
{
    if (openCommand == NULL || url == NULL || out == NULL || size < 1)
        return FALSE;
    // A quote or control character in the URL would end the quoted argument and add others.
    for (const char* c = url; *c; ++c) {
        if (*c == '"' || (unsigned char)*c < 0x20 || *c == 0x7F)
            return FALSE;
    }
    const char* placeholder = FindPlaceholder(openCommand);
    size_t head = placeholder != NULL ? (size_t)(placeholder - openCommand) : strlen(openCommand);
    size_t total = head + (placeholder != NULL ? 0 : 1) + strlen(url) + 2 + 1;
    if (total > (size_t)kCommandBytes || total > (size_t)size)
        return FALSE;
    memcpy(out, openCommand, head);
    out[head] = '\0';
    if (placeholder == NULL)
        strcat(out, " ");
    strcat(out, "\"");
    strcat(out, url);
    strcat(out, "\"");
    return TRUE;
}

BOOL WINAPI OpenUrl(const char* url)
{
    if (url != NULL && (INT_PTR)ShellExecuteA(NULL, "Open", url, NULL, NULL, SW_SHOWNORMAL) > 32)
        return TRUE;
    char command[kCommandBytes];
    if (!GetShellOpenCommand(".htm", command, sizeof(command), NULL))
        return FALSE;
    if (url == NULL)
        return TRUE;   // a browser exists
    char line[kCommandBytes];
    if (!BuildOpenUrlCommand(command, url, line, sizeof(line)))
        return FALSE;
    return WinExec(line, SW_SHOWNORMAL) >= 32;
}
