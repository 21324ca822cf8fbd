// The benchmark's run through the driver's exports, as the scope monitor reads: the device
// opened by QM417S_OpenDevice, settings {top rate, free-running, 1024, 3}, Start, then ReadSweep
// in a tight loop until the blocks asked for have been given.
#include <windows.h>

#include <stdio.h>

#include "ExportsBench.h"
#include "SimScopeControl.h"
#include "Stopwatch.h"
#include "SweepOrder.h"
#include "TsQM417Scope.h"

// Prints a message and returns early if the device does not open or start; a read failure still
// prints the figures gathered so far.
void RunExportsBench(unsigned blocks)
{
    SimScope("set serial=1;streaming=0;pacing=1;buffer=16384");
    int error = 0;
    QM417S_Device* device = QM417S_OpenDevice(1, &error);
    if (device == NULL) {
        printf("exports: the device did not open (0x%08X)\n", (unsigned)error);
        return;
    }
    QM417S_Info info;
    device->GetInfo(&info);
    // Three sweeps of 1024 samples make a block of 3072, the block size the other runs use.
    QM417S_Protocol protocol = {info.dMaxSampleRate, 0, 1024, 3};
    if (!device->SetProtocol(&protocol) || !device->Start()) {
        printf("exports: the acquisition did not start (0x%08X)\n", (unsigned)device->GetLastError());
        QM417S_CloseDevice(device);
        return;
    }
    CSweepOrder order(protocol.uSweepsPerTransfer);
    short sweep[1024];
    unsigned long long calls = 0;
    int failure = 0;
    // Started after Start has succeeded and read before Stop, so opening and closing do not count
    // in the rate.
    CStopwatch clock;
    // Goes on while the count equals the request: for 2000 blocks it ends once order.blocks
    // reaches 2001, or at the first error.
    while (order.blocks <= blocks && failure == 0) {
        ++calls;
        if (device->ReadSweep(sweep, 1024))
            order.Add(sweep, 1024);
        else
            failure = device->GetLastError();
    }
    double seconds = clock.ElapsedSeconds();
    device->Stop();
    QM417S_CloseDevice(device);
    // Sets the whole process to the normal class, whatever class it had during the run.
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    if (failure != 0)
        printf("exports: reading failed (0x%08X)\n", (unsigned)failure);
    printf("exports, ReadSweep in a tight loop at %.0f kHz: %u sweeps of %u blocks in %.3f s: %.1f sweeps/s "
           "(%llu calls)\n",
           info.dMaxSampleRate, order.sweeps, order.blocks, seconds, order.sweeps / seconds, calls);
    printf("  torn %u, stale %u, repeated %u, blocks left incomplete %u (target 0)\n", order.torn, order.stale,
           order.repeated, order.incomplete);
}
