// What the poll cycle costs: the control program polls the demo amplifier every 600 ms, and this
// program reads its CPU time once a minute and prints it per poll period, as a share of the
// period, with the median and the worst minute.
//   corvane_poll_bench.exe [minutes]   (default 5)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "ProgramProbe.h"

int main(int argc, char** argv)
{
    const int minutes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const double kPeriod = 0.6;  // seconds
    CProgramProbe probe;
    std::string error;
    if (!probe.Start(&error)) {
        printf("poll cost: %s\n", error.c_str());
        return 1;
    }
    Sleep(5000);  // start-up work is not the poll's
    ProgramFigures last = probe.Sample();
    if (!last.cpuKnown) {
        printf("poll cost: the program's CPU time is not reported on this system\n");
        return 1;
    }
    ULONGLONG lastTick = GetTickCount64();
    std::vector<double> shares;
    for (int minute = 1; minute <= minutes; ++minute) {
        SleepUntil(lastTick + 60000);
        ProgramFigures now = probe.Sample();
        ULONGLONG tick = GetTickCount64();
        double share = (now.cpuSeconds - last.cpuSeconds) / ((tick - lastTick) / 1000.0);
        shares.push_back(share);
        printf("minute %d: %.2f ms CPU per %.0f ms period (%.3f %%)\n", minute,
               share * kPeriod * 1000.0, kPeriod * 1000.0, share * 100.0);
        fflush(stdout);
        last = now;
        lastTick = tick;
    }
    std::vector<double> sorted = shares;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    if (sorted.size() % 2 == 0)
        median = (sorted[sorted.size() / 2 - 1] + median) / 2.0;
    printf("median: %.3f %% of the period (%.2f ms per tick)\n", median * 100.0,
           median * kPeriod * 1000.0);
    printf("worst minute: %.3f %% of the period (%.2f ms per tick)\n", sorted.back() * 100.0,
           sorted.back() * kPeriod * 1000.0);
    return 0;
}
