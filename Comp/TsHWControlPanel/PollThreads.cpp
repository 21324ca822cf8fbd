// The poll thread of a serial panel. It ends when its run is stopped, or after reporting the
// panel lost, and lets go of the run (and through it the driver) as its last act.
#include "DialbankDriver.h"
#include "PollRun.h"

namespace {

const DWORD kSerialCycleMs = 100;
const int kMaxFailedCycles = 3;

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
