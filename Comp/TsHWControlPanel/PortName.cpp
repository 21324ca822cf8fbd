/*
 * Sorts port names into serial and USB by one case-sensitive search for "COM" anywhere in the
 * name, so both lookups agree.
 */
#include "PortName.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const int kUsbComNumber = 9;

}  // namespace

bool IsSerialPortName(const char* name)
{
    return strstr(name, "COM") != NULL;
}

int ComNumberOf(const char* name)
{
    const char* com = strstr(name, "COM");
    return com != NULL ? atoi(com + 3) : kUsbComNumber;
}

void UsbPortName(const char* serial, char* name, int size)
{
    snprintf(name, size, "USB%s", serial);
}
