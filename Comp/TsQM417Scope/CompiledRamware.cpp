// The RAMware text compiled into the driver: the stand-in that the build generates.
#include "CompiledRamware.h"
#include "RamwareImage.h"

const char* CompiledRamwareText()
{
    return kCompiledRamware;
}

const BYTE kDefaultRamwareVersion[4] = {5, 1, 3, 'S'};
