// How long the control program takes to start: Corvane.exe /D started ten times in a row in a
// warm Wine session, timed from the process's start to its main window shown. The first run is
// printed apart (it loads what later runs find cached), then the median and the worst of the rest.
//   corvane_startup_bench.exe [runs]   (default 10, after the first)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "ProgramProbe.h"

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const double kTarget = 1.5;  // seconds
    std::vector<double> warm;
    for (int run = 0; run <= runs; ++run) {
        CProgramProbe probe;
        std::string error;
        if (!probe.Start(&error)) {
            printf("start-up: %s\n", error.c_str());
            return 1;
        }
        const double seconds = probe.SecondsToMainWindow();
        probe.Close();
        if (run == 0) {
            printf("first run: %.3f s\n", seconds);
            continue;
        }
        printf("run %d: %.3f s\n", run, seconds);
        fflush(stdout);
        warm.push_back(seconds);
    }
    std::sort(warm.begin(), warm.end());
    double median = warm[warm.size() / 2];
    if (warm.size() % 2 == 0)
        median = (warm[warm.size() / 2 - 1] + median) / 2.0;
    printf("start to main window over %d warm runs: median %.3f s, worst %.3f s (target %.1f s: %s)\n",
           runs, median, warm.back(), kTarget, warm.back() <= kTarget ? "met" : "NOT met");
    return 0;
}
