// Second instance for the single-instance guard test: util_window_instance <class name>.
#include "WindowUtil.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    HANDLE mutex = TSU_CreateSingleInstanceMutex(argv[1]);
    if (mutex == NULL)
        return 0;
    TSU_ReleaseSingleInstanceMutex(mutex);
    return 1;
}
