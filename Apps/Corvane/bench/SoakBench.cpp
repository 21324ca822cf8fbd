// The control program left polling the demo amplifier: private bytes, kernel handles and GDI and
// USER objects once a minute, and how much each grew from minute 2 to the end.
//   corvane_soak_bench.exe [minutes]   (default 5; 60 for the long run)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "ProgramProbe.h"

namespace {

struct Counter
{
    const char* name;
    double (*read)(const ProgramFigures&);
};

const Counter kCounters[] = {
    {"private bytes", [](const ProgramFigures& f) { return (double)f.privateBytes; }},
    {"kernel handles", [](const ProgramFigures& f) { return (double)f.handles; }},
    {"GDI objects", [](const ProgramFigures& f) { return (double)f.gdiObjects; }},
    {"USER objects", [](const ProgramFigures& f) { return (double)f.userObjects; }},
};

}  // namespace

int main(int argc, char** argv)
{
    const int minutes = argc > 1 ? std::max(2, atoi(argv[1])) : 5;
    CProgramProbe probe;
    std::string error;
    if (!probe.Start(&error)) {
        printf("soak: %s\n", error.c_str());
        return 1;
    }
    std::vector<ProgramFigures> samples;
    ULONGLONG start = GetTickCount64();
    for (int minute = 1; minute <= minutes; ++minute) {
        SleepUntil(start + 60000ULL * minute);
        ProgramFigures f = probe.Sample();
        samples.push_back(f);
        if (minute == 1)
            printf("memory read as %s\n", f.memorySource);
        printf("minute %d: private bytes %llu, kernel handles %lu, GDI objects %lu, USER objects %lu\n",
               minute, (unsigned long long)f.privateBytes, f.handles, f.gdiObjects, f.userObjects);
        fflush(stdout);
    }
    // Minute 2 on: the first minute still holds start-up allocations.
    const ProgramFigures& from = samples[1];
    const ProgramFigures& to = samples.back();
    for (const Counter& counter : kCounters) {
        double a = counter.read(from), b = counter.read(to);
        if (a == 0.0 && b == 0.0) {
            printf("%s: not reported on this system\n", counter.name);
            continue;
        }
        double growth = b - a;
        printf("%s: %+.0f from minute 2 to minute %d (%+.2f %%)\n", counter.name, growth,
               minutes, a > 0.0 ? growth * 100.0 / a : 0.0);
    }
    return 0;
}
