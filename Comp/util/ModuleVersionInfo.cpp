// A module's own version, written into its profile.
#include "SystemInfo.h"

#include "FileVersionInfo.h"
#include "Profile.h"
#include "StrUtil.h"

#include <string.h>

namespace {

// "<internal name> (<version>)", or NULL with the text that tells what is missing.
const char* DescribeVersion(HMODULE module, char* text, int size)
{
    CFileVersionInfo info(module);
    if (!info.IsValid())
        return "No version resource in instance.";
    char internalName[64], productName[64], version[64];
    if (info.QueryString("InternalName", internalName, sizeof internalName) == 0)
        return "No internal name in version resource.";
    if (info.QueryString("ProductName", productName, sizeof productName) == 0)
        return "No product name in version resource.";
    // A module that is its own product shows the product version, a part of a product its own.
    if (_stricmp(internalName, productName) == 0) {
        if (info.GetProductVersionString(version, sizeof version) == 0)
            return "No product version in version resource.";
    } else if (info.GetFileVersionString(version, sizeof version) == 0) {
        return "No file version in version resource.";
    }
    TSU_StrPrintf(text, size, "%s (%s)", internalName, version);
    return NULL;
}

}  // namespace

BOOL TSU_WriteModuleVersionInfo(const char* section, HMODULE module, const char* profile)
{
    char text[128];
    const char* missing = DescribeVersion(module, text, sizeof text);
    const BOOL written = TSU_WriteProfileString(section, "VersionInfo", missing ? missing : text,
                                                profile);
    return missing == NULL && written;
}
