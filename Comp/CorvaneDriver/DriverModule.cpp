/*
 * Starts the trace at level 1 on the first call, with the stored instance marking it done, and
 * recognises the name for defaults.
 */
#include "DriverModule.h"

#include <string.h>

#include "Trace.h"
#include "TscApi.h"

namespace {
HINSTANCE s_initialised = NULL;
}

BOOL TSC_Initialize(HINSTANCE instance)
{
    if (s_initialised != NULL)
        return TRUE;
    TSU_TraceInit();
    TSU_TraceLevel(1);
    s_initialised = instance;
    return TRUE;
}

bool TSC_IsDefaultConfigName(const char* name)
{
    return name != NULL && strcmp(name, TSC_CONFIG_DEFAULT) == 0;
}
