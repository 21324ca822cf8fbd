// Reports file and folder helpers from a process of its own, so that the drive it runs from and
// the Windows version it is run as can be chosen:
//   util_folder_probe program              -> the program folder
//   util_folder_probe common <application> -> 1|0 and the common application folder
//   util_folder_probe move <from> <to> <flags> -> 1|0
#include "FileUtil.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv)
{
    if (argc >= 2 && strcmp(argv[1], "program") == 0) {
        printf("%s", TSU_GetProgramFolder());
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "common") == 0) {
        char out[MAX_PATH] = "";
        BOOL ok = TSU_GetCommonAppDataFolder(out, sizeof out, argv[2]);
        printf("%d %s", ok, out);
        return 0;
    }
    if (argc >= 5 && strcmp(argv[1], "move") == 0) {
        printf("%d", TSU_MoveFileEx(argv[2], argv[3], (DWORD)atoi(argv[4])));
        return 0;
    }
    fprintf(stderr, "unknown request:");
    for (int i = 1; i < argc; ++i)
        fprintf(stderr, " [%s]", argv[i]);
    return 2;
}
