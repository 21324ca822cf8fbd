// Prints the processor time that one sent command costs the caller, through the HID transport on
// the simulated amplifier: holding-level sets, each one command, first while nothing hears the
// driver's trace and then while a debug output monitor takes it; then the share of the simulated
// amplifier itself, one report each way on its library alone; then that of the wait for the
// 10 ms spacing, one sleep, which back-to-back commands pay each time: command_benchmark [commands]
// The process times move in steps of 10 ms under Wine: a few thousand commands make them fair.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "DebugOutputMonitor.h"
#include "SimAmplifierControl.h"
#include "TsHIDManager.h"
#include "TscApi.h"

namespace {

const char kSerial[] = "BENCH-1";

// Processor time of the process (user and kernel) in microseconds.
double ProcessCpuMicroseconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (k.QuadPart + u.QuadPart) / 10.0;
}

double Seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / frequency.QuadPart;
}

// Runs the exchanges and prints what each cost, and returns the processor time of one; a
// negative value when an exchange failed.
template <class Exchange>
double Measure(int count, const char* what, Exchange exchange)
{
    const double cpu = ProcessCpuMicroseconds(), wall = Seconds();
    for (int i = 0; i < count; ++i) {
        if (!exchange(i)) {
            printf("%s: exchange %d failed\n", what, i);
            return -1;
        }
    }
    const double each = (ProcessCpuMicroseconds() - cpu) / count;
    const double wallEach = (Seconds() - wall) * 1000.0 / count;
    printf("%s: %.1f us of CPU and %.2f ms each (%.2f %% of the time)\n", what, each, wallEach,
           each / (wallEach * 10.0));
    return each;
}

// Holding-level sets, alternating so that every one goes out as one command.
double MeasureCommands(TSC_HANDLE handle, int commands, const char* what)
{
    return Measure(commands, what, [handle](int i) {
        int error = 0;
        return TSC_SetHoldingLevel(handle, (i % 2) ? 0.25 : -0.25, 0, TSC_MODE_ICLAMP, &error) != FALSE;
    });
}

// One report each way on the simulated amplifier's library, without the driver.
double MeasureSimulation(int exchanges)
{
    int error = 0;
    TSHID_HIDManager* manager = TSHID_OpenManager(&error);
    char serial[32];
    unsigned in = 0, out = 0;
    TSHID_HIDDevice* device = NULL;
    if (manager != NULL && manager->SetDeviceIds(0x09C0, 0x0390) && manager->FindNextDevice(serial, sizeof serial))
        device = TSHID_OpenDevice(manager, &in, &out, &error);
    double each = -1;
    if (device != NULL) {
        each = Measure(exchanges, "the simulated amplifier alone", [device](int i) {
            char reply[16];
            const char* command = (i % 2) ? "<I0H8000>" : "<I0H-8000>";
            return device->Write(command, 16) && device->Read(reply, sizeof reply, 500) == 16;
        });
    }
    TSHID_CloseDevice(device);
    TSHID_CloseManager(manager);
    return each;
}

}  // namespace

int main(int argc, char** argv)
{
    const int commands = argc > 1 ? atoi(argv[1]) : 2000;
    bool ok = false;
    SimAmplifier("reset", &ok);
    SimAmplifier(std::string("add serial=") + kSerial, &ok);
    int error = 0;
    TSC_HANDLE handle = TSC_CreateHandle(FALSE, &error);
    if (!ok || handle == NULL || !TSC_OpenDevice(handle, kSerial, FALSE, &error) ||
        !TSC_SetHoldingEnable(handle, TRUE, 0, TSC_MODE_ICLAMP, &error)) {
        printf("the simulated amplifier cannot be opened: error %d\n", error);
        return 1;
    }
    const double unheard = MeasureCommands(handle, commands, "command, trace heard by nothing");
    double heard = -1;
    {
        DebugOutputMonitor monitor;
        // The driver looks for a monitor again once a second.
        Sleep(2000);
        if (monitor.Listening())
            heard = MeasureCommands(handle, commands, "command, trace taken by a monitor");
    }
    TSC_CloseDevice(handle, &error);
    TSC_DestroyHandle(handle);
    const double simulation = MeasureSimulation(commands);
    const double spacing = Measure(commands, "the spacing's wait alone (a 10 ms sleep)", [](int) {
        Sleep(10);
        return true;
    });
    if (unheard < 0 || heard < 0 || simulation < 0)
        return 1;
    printf("driver and transport per command: %.1f us of CPU with the trace heard by nothing, %.1f us "
           "with a monitor; %.1f us and %.1f us besides the spacing's wait\n", unheard - simulation,
           heard - simulation, unheard - simulation - spacing, heard - simulation - spacing);
    return 0;
}
