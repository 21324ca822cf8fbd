/*
 * Turns a registry subtree into text, depth first: DumpRegistryTree opens the top key, and DumpKey
 * appends a key's values to one shared string before it descends into the subkeys.
 */
#include "RegistryDump.h"

namespace {

void DumpKey(HKEY key, const std::string& path, std::string& out)
{
    char name[256];
    BYTE data[1024];
    for (DWORD i = 0;; ++i) {
        // Each call overwrites both sizes, so they are reset for every value. One byte of data is
        // held back for the terminator written below.
        DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
        if (RegEnumValueA(key, i, name, &nameSize, NULL, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        data[dataSize] = 0;
        out += path + "\\" + name + "=" + (const char*)data + "\n";
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameSize, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        HKEY child;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) == ERROR_SUCCESS) {
            DumpKey(child, path + "\\" + name, out);
            RegCloseKey(child);
        }
    }
}

}  // namespace

std::string DumpRegistryTree(HKEY parent, const std::string& subKey)
{
    std::string out;
    HKEY key;
    if (RegOpenKeyExA(parent, subKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        // With an empty path, a value of the top key prints as "\name=value" and one in subkey A
        // as "\A\name=value".
        DumpKey(key, "", out);
        RegCloseKey(key);
    }
    return out;
}
