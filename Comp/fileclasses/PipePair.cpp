#include "PipePair.h"

CPipePair::~CPipePair()
{
    ends[1].Close();
    ends[0].Close();
}

BOOL CPipePair::Create(BOOL inherit)
{
    SECURITY_ATTRIBUTES security = {sizeof security, NULL, inherit};
    HANDLE readHandle, writeHandle;
    if (!CreatePipe(&readHandle, &writeHandle, &security, 0))
        return FALSE;
    // A pipe made before is closed, its write end first.
    ends[1].Attach(writeHandle, NULL);
    ends[0].Attach(readHandle, NULL);
    return TRUE;
}
