// Loads the library named on the command line in a process of its own: exit code 0 when it
// loaded, 1 when it did not.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    HMODULE module = LoadLibraryA(argv[1]);
    if (!module)
        return 1;
    FreeLibrary(module);
    return 0;
}
