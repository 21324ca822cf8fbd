// Another program's messages at random: the message fuzzer of the tests (simamp\message_sender.exe
// beside this program) sends the control program's registered messages and WM_DROPFILES with
// random parameters to its main window, in rounds of at most 100,000 (one seed each, for a
// progress line). Afterwards: messages sent and unanswered, crashes (the program gone, or a crash
// report written beside it), the time and rate, whether the program still answers, and whether it
// closes by itself.
//   corvane_fuzz_bench.exe [messages] [seed]   (default 10000, seed 1; the long run: 1000000)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramProbe.h"

namespace {

const long kRound = 100000;

// The crash reports of the program in its folder (".log" and ".dmp").
int CrashReports(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\StackDump_Corvane_*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
        ++count;
    while (FindNextFileA(find, &entry));
    FindClose(find);
    return count;
}

struct Round
{
    bool ran = false;
    long sent = 0;
    long unanswered = 0;
    DWORD exitCode = 0;  // 2: the window is gone
    std::string output;
};

// One run of the fuzzer, its output read through a pipe.
Round Fuzz(const std::string& sender, HWND window, unsigned long seed, long count)
{
    Round round;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE readEnd = NULL, writeEnd = NULL;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return round;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    char hex[32];
    snprintf(hex, sizeof hex, "%llx", (unsigned long long)(ULONG_PTR)window);
    std::string line = "\"" + sender + "\" fuzz " + hex + " " + std::to_string(seed) + " " +
                       std::to_string(count);
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    round.ran = CreateProcessA(sender.c_str(), commandLine.data(), NULL, NULL, TRUE, 0, NULL, NULL,
                               &startup, &process) != FALSE;
    CloseHandle(writeEnd);
    if (round.ran) {
        char buffer[512];
        DWORD read = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, NULL) && read > 0)
            round.output.append(buffer, read);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &round.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        sscanf(round.output.c_str(), "sent %ld unanswered %ld", &round.sent, &round.unanswered);
    }
    CloseHandle(readEnd);
    return round;
}

const char* YesNo(bool yes)
{
    return yes ? "yes" : "NO";
}

}  // namespace

int main(int argc, char** argv)
{
    const long messages = argc > 1 ? std::max(1L, atol(argv[1])) : 10000;
    const unsigned long seed = argc > 2 ? strtoul(argv[2], NULL, 10) : 1;
    CProgramProbe probe;
    const std::string sender = probe.Folder() + "\\simamp\\message_sender.exe";
    if (GetFileAttributesA(sender.c_str()) == INVALID_FILE_ATTRIBUTES) {
        printf("fuzz: %s is not built\n", sender.c_str());
        return 1;
    }
    const int reportsBefore = CrashReports(probe.Folder());
    std::string error;
    if (!probe.Start(&error)) {
        printf("fuzz: %s\n", error.c_str());
        return 1;
    }
    const HWND window = probe.MainWindow();
    printf("fuzzing main window %p with %ld messages from seed %lu\n", (void*)window, messages,
           seed);
    fflush(stdout);

    long sent = 0, unanswered = 0;
    bool gone = false;
    LARGE_INTEGER frequency, begun, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begun);
    auto elapsed = [&] {
        QueryPerformanceCounter(&now);
        return (double)(now.QuadPart - begun.QuadPart) / (double)frequency.QuadPart;
    };
    for (unsigned long round = 0; sent < messages && !gone; ++round) {
        const Round r = Fuzz(sender, window, seed + round, std::min(kRound, messages - sent));
        if (!r.ran) {
            printf("fuzz: cannot start %s\n", sender.c_str());
            return 1;
        }
        sent += r.sent;
        unanswered += r.unanswered;
        gone = r.exitCode == 2 || WaitForSingleObject(probe.Process(), 0) == WAIT_OBJECT_0;
        if (r.exitCode != 0 && !gone) {
            printf("fuzz: the sender ended with %lu: %s\n", r.exitCode, r.output.c_str());
            return 1;
        }
        const double seconds = elapsed();
        printf("seed %lu: %s", seed + round, r.output.c_str());
        printf("  %ld sent, %ld unanswered, %.0f s, %.0f messages/s\n", sent, unanswered, seconds,
               sent / seconds);
        fflush(stdout);
    }
    const double seconds = elapsed();

    DWORD_PTR result = 0;
    const bool answers =
        !gone && SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result) != 0;
    DWORD exitCode = 0;
    const bool closed = !gone && probe.Close(&exitCode);
    const int reports = CrashReports(probe.Folder()) - reportsBefore;
    const int crashes = gone || reports > 0 ? 1 : 0;  // the run stops at the first

    printf("messages sent: %ld\n", sent);
    printf("unanswered (5 s each): %ld\n", unanswered);
    printf("crashes: %d (program gone: %s, crash report files written: %d)\n", crashes,
           gone ? "yes" : "no", reports);
    printf("elapsed: %.1f s, %.0f messages/s\n", seconds, sent / seconds);
    printf("answers afterwards: %s\n", YesNo(answers));
    printf("closes cleanly: %s (exit code %lu)\n", YesNo(closed && exitCode == 0), exitCode);
    return crashes == 0 && answers && closed && exitCode == 0 ? 0 : 2;
}
