#pragma once
// Starts the dialog library for the test program once.
#include "DlgLibrary.h"

inline void StartDialogLibrary()
{
    if (!TDM_IsInitialized())
        TDM_Initialize(GetModuleHandleA(NULL));
}
