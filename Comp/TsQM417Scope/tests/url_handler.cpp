// A stand-in browser for the URL tests: appends its arguments, joined by '|', as one line to the
// file that the environment variable QM417_URL_LOG names.
#include <windows.h>

#include <stdio.h>

int main(int argc, char** argv)
{
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("QM417_URL_LOG", path, sizeof(path));
    if (length == 0 || length >= sizeof(path))
        return 1;
    FILE* log = fopen(path, "a");
    if (log == NULL)
        return 2;
    for (int i = 1; i < argc; ++i)
        fprintf(log, "%s%s", i > 1 ? "|" : "", argv[i]);
    fprintf(log, "\n");
    fclose(log);
    return 0;
}
