/*
 * Chooses between the demo and the USB device; returns NULL when memory runs out.
 */
#include "AmplifierHandle.h"

#include <new>

#include "DemoDevice.h"
#include "HIDAmplifierDevice.h"

CAmplifierDevice* TSC_CreateDevice(BOOL bDemo)
{
    if (bDemo)
        return new (std::nothrow) CDemoDevice();
    return new (std::nothrow) CHIDAmplifierDevice();
}
