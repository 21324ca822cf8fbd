// How long the control program takes to start: Corvane.exe /D started ten times in a row in a
// warm Wine session, timed from the process's start to its main window shown and answering a
// message, against an empty Win32 program started the same way in the same run (the ratio is
// the figure: the machine may be busy). The first run of each is printed apart (it loads what
// later runs find cached). Then one more start of each with Wine's registry trace counts the
// registry keys opened from the start to the end of the program, and the time from the close
// request to the end (shut-down with its settings saves) is printed. The registry keys each program
// opens are counted from Wine's registry trace: with --count-opens each program is started and
// closed once and its process id printed, for scripts/bench.sh to count its lines in the trace.
//   corvane_startup_bench.exe [runs]   (default 10, after the first)
//   corvane_startup_bench.exe --count-opens   (under WINEDEBUG=+pid,+reg)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "ProgramProbe.h"

namespace {

struct Program
{
    const char* name;
    const char* file;  // NULL: the control program
    std::vector<double> answers, closes;
    int forced = 0;  // closes that did not end the program within 30 s
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool StartAndClose(Program& program, bool keep, DWORD* processId = NULL)
{
    CProgramProbe probe = program.file ? CProgramProbe(program.file, "") : CProgramProbe();
    std::string error;
    if (!probe.Start(&error)) {
        printf("%s: %s\n", program.name, error.c_str());
        return false;
    }
    const double answer = probe.SecondsToAnswer();
    if (processId != NULL)
        *processId = probe.ProcessId();
    probe.Close();
    if (keep) {
        program.answers.push_back(answer);
        if (probe.SecondsToClose() >= 0.0)
            program.closes.push_back(probe.SecondsToClose());
        else
            ++program.forced;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Program programs[] = {{"control", NULL, {}, {}, 0}, {"empty", "corvane_empty_program.exe", {}, {}, 0}};
    if (argc > 1 && strcmp(argv[1], "--count-opens") == 0) {
        for (Program& program : programs) {
            DWORD processId = 0;
            if (!StartAndClose(program, false, &processId))
                return 1;
            printf("%s %04lx\n", program.name, processId);
        }
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const double kRatioTarget = 3.0;
    for (Program& program : programs)
        if (!StartAndClose(program, false))
            return 1;
    // Taken in turns, so that both see the same load.
    for (int run = 1; run <= runs; ++run) {
        for (Program& program : programs)
            if (!StartAndClose(program, true))
                return 1;
        printf("run %d: control program %.3f s, empty program %.3f s\n", run,
               programs[0].answers.back(), programs[1].answers.back());
        fflush(stdout);
    }
    const double control = Median(programs[0].answers), empty = Median(programs[1].answers);
    const double ratio = empty > 0.0 ? control / empty : 0.0;
    printf("start to a main window that answers, median of %d: control program %.3f s (worst %.3f s), "
           "empty program %.3f s: %.2f times (target %.0f: %s)\n",
           runs, control, *std::max_element(programs[0].answers.begin(), programs[0].answers.end()),
           empty, ratio, kRatioTarget, ratio <= kRatioTarget ? "met" : "NOT met");
    printf("close request to the end, median: control program %.3f s, empty program %.3f s; "
           "not ended within 30 s (then ended by force): %d and %d of %d\n",
           Median(programs[0].closes), Median(programs[1].closes), programs[0].forced,
           programs[1].forced, runs);
    return 0;
}
