// What the poll cycle costs: the control program polls the demo amplifier every 600 ms, and this
// program reads its CPU time once a minute and prints it per poll period, as a share of the
// period, with the median and the worst minute. Under Wine the figure that counts is the host's:
// the program's and that of the Wine server working for it, above what the server spends in a
// minute with only an empty Win32 program running (its desktop and services poll too).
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
    std::string error;
    double floor = -1.0;  // the server's seconds per second with only the empty program
    {
        CProgramProbe empty("corvane_empty_program.exe", "");
        if (empty.Start(&error)) {
            Sleep(5000);
            const ProgramFigures first = empty.Sample();
            const ULONGLONG start = GetTickCount64();
            SleepUntil(start + 60000);
            const ProgramFigures last = empty.Sample();
            if (first.serverCpuSeconds >= 0.0 && last.serverCpuSeconds >= 0.0)
                floor = (last.serverCpuSeconds - first.serverCpuSeconds) / ((GetTickCount64() - start) / 1000.0);
        }
    }
    if (floor >= 0.0)
        printf("Wine server with only an empty program: %.2f ms per %.0f ms period\n",
               floor * kPeriod * 1000.0, kPeriod * 1000.0);
    CProgramProbe probe;
    if (!probe.Start(&error)) {
        printf("poll cost: %s\n", error.c_str());
        return 1;
    }
    Sleep(5000);  // start-up work is not the poll's
    // Three readings of the CPU time: the system's, the host process's, and the host process's
    // with the Wine server's.
    const int kSourceCount = 3;
    const char* kSources[kSourceCount] = {"GetProcessTimes", "host /proc", "program + Wine server"};
    const double kTargetMs = 1.0;  // per tick, program and server
    auto read = [](const ProgramFigures& f, int source) {
        if (source == 2)
            return f.hostCpuSeconds < 0.0 || f.serverCpuSeconds < 0.0 ? -1.0
                                                                    : f.hostCpuSeconds + f.serverCpuSeconds;
        return source == 0 ? f.cpuSeconds : f.hostCpuSeconds;
    };
    ProgramFigures last = probe.Sample();
    ULONGLONG lastTick = GetTickCount64();
    std::vector<double> shares[kSourceCount];
    for (int minute = 1; minute <= minutes; ++minute) {
        SleepUntil(lastTick + 60000);
        ProgramFigures now = probe.Sample();
        ULONGLONG tick = GetTickCount64();
        printf("minute %d:", minute);
        for (int source = 0; source < kSourceCount; ++source) {
            if (read(last, source) < 0.0 || read(now, source) < 0.0) {
                printf("  %s: not reported", kSources[source]);
                continue;
            }
            double share = (read(now, source) - read(last, source)) / ((tick - lastTick) / 1000.0);
            shares[source].push_back(share);
            printf("  %s: %.2f ms per %.0f ms period (%.3f %%)", kSources[source],
                   share * kPeriod * 1000.0, kPeriod * 1000.0, share * 100.0);
        }
        printf("\n");
        fflush(stdout);
        last = now;
        lastTick = tick;
    }
    for (int source = 0; source < kSourceCount; ++source) {
        std::vector<double>& sorted = shares[source];
        if (sorted.empty()) {
            printf("%s: the program's CPU time is not reported on this system\n", kSources[source]);
            continue;
        }
        std::sort(sorted.begin(), sorted.end());
        double median = sorted[sorted.size() / 2];
        if (sorted.size() % 2 == 0)
            median = (sorted[sorted.size() / 2 - 1] + median) / 2.0;
        printf("%s: median %.3f %% of the period (%.2f ms per tick), worst minute %.3f %% (%.2f ms)",
               kSources[source], median * 100.0, median * kPeriod * 1000.0, sorted.back() * 100.0,
               sorted.back() * kPeriod * 1000.0);
        if (source == 2 && floor >= 0.0) {
            const double above = (median - floor) * kPeriod * 1000.0;
            printf("; %.2f ms per tick above the server's own (target %.0f ms: %s)", above, kTargetMs,
                   above <= kTargetMs ? "met" : "NOT met");
        }
        printf("\n");
    }
    return 0;
}
