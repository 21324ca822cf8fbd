// The poll threads of a serial and of a USB panel. Each ends when its run is stopped, or after reporting the
// panel lost, and lets go of the run (and through it the driver) as its last act.
#include "DialbankDriver.h"
#include "PollRun.h"
#include "Stopwatch.h"

namespace {

const DWORD kSerialCycleMs = 100;
const int kMaxFailedCycles = 3;
const DWORD kUsbCycleMs = 20;
const double kPresenceCheckSeconds = 5.0;

}  // namespace

unsigned __stdcall DialbankSerialPollThread(void* argument)
{
    CPollRun* run = static_cast<CPollRun*>(argument);
    run->AdoptThread();
    CDialbankDriver* driver = run->Driver();
    int failures = 0;
    while (!run->Stopped()) {
        if (driver->PollSerial(run)) {
            failures = 0;
        } else if (++failures > kMaxFailedCycles) {
            driver->StopLost(run);
            break;
        }
        if (!run->Pause(kSerialCycleMs))
            break;
    }
    run->Release();
    return 0;
}

unsigned __stdcall DialbankUsbPollThread(void* argument)
{
    CPollRun* run = static_cast<CPollRun*>(argument);
    run->AdoptThread();
    CDialbankDriver* driver = run->Driver();
    CStopwatch sincePresenceCheck;
    while (!run->Stopped()) {
        if (sincePresenceCheck.ElapsedSeconds() >= kPresenceCheckSeconds) {
            if (!driver->IsUsbDevicePresent()) {
                driver->StopLost(run);
                break;
            }
            sincePresenceCheck.Restart();
        }
        if (!driver->PollUsb(run)) {
            driver->StopLost(run);
            break;
        }
        if (!run->Pause(kUsbCycleMs))
            break;
    }
    run->Release();
    return 0;
}
