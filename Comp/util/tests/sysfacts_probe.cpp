// Reports, in a child process of its own, the system facts that depend on how Wine was told to
// start this program (per-program Windows version, DLL overrides).
//   sysfacts_probe.exe os|themes <output file>
// Writes one "key=value" line per fact.
#include "SystemInfo.h"

#include <stdio.h>
#include <string.h>

namespace {

void ReportOS(FILE* out)
{
    fprintf(out, "flags=0x%lX\n", (unsigned long)TSU_GetOSFlags());
    const struct {
        const char* key;
        BOOL (*test)();
    } tests[] = {
        {"win32s", TSU_IsWin32s},
        {"nt", TSU_IsWinNT},
        {"2000", TSU_IsWin2000OrLater},
        {"xp", TSU_IsWinXPOrLater},
        {"reserved", TSU_TestReservedOSFlag},
        {"2003", TSU_IsServer2003OrLater},
        {"9x", TSU_IsWin9x},
        {"98me", TSU_IsWin98OrMe},
        {"me", TSU_IsWinMe},
    };
    for (const auto& t : tests)
        fprintf(out, "%s=%d\n", t.key, t.test() ? 1 : 0);
    char name[TSU_OS_NAME_SIZE], text[TSU_OS_VERSION_TEXT_SIZE];
    int code = -1;
    BOOL ok = TSU_GetWindowsVersionName(name, &code, text);
    fprintf(out, "nameok=%d\nname=%s\ncode=%d\ntext=%s\n", ok ? 1 : 0, name, code, text);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    FILE* out = fopen(argv[2], "w");
    if (out == NULL)
        return 3;
    int rc = 0;
    if (strcmp(argv[1], "os") == 0)
        ReportOS(out);
    else
        rc = 2;
    fclose(out);
    return rc;
}
