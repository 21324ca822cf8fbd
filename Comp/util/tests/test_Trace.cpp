#include "Trace.h"

#include "DebugOutputMonitor.h"
#include "ModuleProbe.h"
#include "TraceTestSupport.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Tests that make trace output or run a viewer share one window class and title with every
// process of the session: they run only in the locked ctest entry util_trace_output.
#define REQUIRE_TRACE_OUTPUT_RUN()                                                        \
    do {                                                                                  \
        if (getenv("TS_TRACE_OUTPUT_TESTS") == NULL)                                      \
            GTEST_SKIP() << "runs in util_trace_output, which holds the trace viewer lock"; \
    } while (0)

std::string SystemText(DWORD code)
{
    char text[512];
    TSU_FormatSystemError(code, text, sizeof text);
    return text;
}

// ---- in-process behaviour (no trace output) ----

TEST(TraceModuleName, IsTheFileNameOfTheModule)
{
    const UtilModuleApi* a = LoadUtilModule("util_module_a.dll");
    ASSERT_TRUE(a != NULL);
    const struct {
        HMODULE module;
        int size;
        const char* expected;
    } cases[] = {
        {NULL, 64, "util_tests.exe"},
        {a->module, 64, "util_module_a.dll"},
        {a->module, 5, "util"},
        {(HMODULE)(ULONG_PTR)0x10, 64, "??"},   // a handle that names no module
    };
    for (const auto& c : cases) {
        char name[80];
        memset(name, 'x', sizeof name);
        EXPECT_EQ(name, TSU_GetModuleBaseName(c.module, name, c.size));
        EXPECT_STREQ(c.expected, name);
        EXPECT_EQ('x', name[c.size]) << "written past the size";
    }
}

TEST(TraceSystemError, FormatsTheSystemText)
{
    char text[512];
    int length = TSU_FormatSystemError(ERROR_FILE_NOT_FOUND, text, sizeof text);
    EXPECT_GT(length, 0);
    EXPECT_EQ((int)strlen(text), length);

    // 0 stands for the calling thread's last error.
    char last[512];
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(length, TSU_FormatSystemError(0, last, sizeof last));
    EXPECT_STREQ(text, last);

    // A small buffer gets the start of the text, terminated, and nothing past it.
    char small[8];
    memset(small, 'x', sizeof small);
    EXPECT_EQ(4, TSU_FormatSystemError(ERROR_FILE_NOT_FOUND, small, 5));
    EXPECT_EQ(std::string(text, 4), small);
    EXPECT_EQ('x', small[5]);

    // A code without system text gives an empty text.
    memset(small, 'x', sizeof small);
    EXPECT_EQ(0, TSU_FormatSystemError(0x2FFFFFFF, small, sizeof small));
    EXPECT_STREQ("", small);
}

TEST(TraceSettings, LevelAndLogPathAreStored)
{
    int before = TSU_TraceLevel(-1);
    EXPECT_EQ(7, TSU_TraceLevel(7));
    EXPECT_EQ(7, TSU_TraceLevel(-1));   // a negative level only reads
    TSU_TraceLevel(before);

    // A path is kept whole or not at all: cut, it would name another file.
    const struct {
        std::string path;
        std::string stored;
    } paths[] = {
        {std::string(MAX_PATH - 1, 'd'), std::string(MAX_PATH - 1, 'd')},
        {std::string(MAX_PATH, 'd'), ""},
        {std::string(300, 'd'), ""},
        {"", ""},
    };
    for (const auto& c : paths)
        EXPECT_EQ(c.stored, TSU_SetTraceLogFile(c.path.c_str(), FALSE)) << c.path.size();
    EXPECT_STREQ("", TSU_SetTraceLogFile(NULL, FALSE));
}

TEST(AssertDialogs, OneSwitchForEveryModuleAndChild)
{
    const UtilModuleApi* a = LoadUtilModule("util_module_a.dll");
    const UtilModuleApi* b = LoadUtilModule("util_module_b.dll");
    ASSERT_TRUE(a != NULL && b != NULL);
    EXPECT_TRUE(TSU_AssertDialogsEnabled());

    a->EnableAssertDialogs(FALSE);
    EXPECT_FALSE(TSU_AssertDialogsEnabled());
    EXPECT_FALSE(b->AssertDialogsEnabled());
    EXPECT_EQ(0, RunChildUnderDebugger("--trace-child assert-dialogs").results["enabled"]);

    TSU_EnableAssertDialogs(TRUE);
    EXPECT_TRUE(a->AssertDialogsEnabled());
    EXPECT_TRUE(b->AssertDialogsEnabled());

    // Any value suppresses, an empty one too, also when it came from the parent.
    SetEnvironmentVariableA("TESSDBG_NO_ASSERT_DIALOGS", "");
    EXPECT_FALSE(TSU_AssertDialogsEnabled());
    DebugRun child = RunChildUnderDebugger("--trace-child assert-dialogs");
    SetEnvironmentVariableA("TESSDBG_NO_ASSERT_DIALOGS", NULL);
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(0, child.results["enabled"]);
    EXPECT_TRUE(TSU_AssertDialogsEnabled());
}

TEST(TraceChecks, MultipleOfAndStackDistance)
{
    const struct {
        unsigned a, b;
        BOOL expected;
    } cases[] = {{10, 5, TRUE}, {10, 3, FALSE}, {0, 7, TRUE}, {7, 0, FALSE}, {0, 0, FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TSU_IsMultipleOf(c.a, c.b)) << c.a << " / " << c.b;

    int local = 0;
    static int inData;
    std::vector<char> onHeap(16);
    EXPECT_FALSE(TSU_IsFarFromStack(&local));
    EXPECT_TRUE(TSU_IsFarFromStack(&inData));
    EXPECT_TRUE(TSU_IsFarFromStack(onHeap.data()));
    EXPECT_TRUE(TSU_GuardedHook());
}

// ---- trace output, seen by a parent under the debug API ----

TEST(TraceOutput, LinesGoBehindThePrefixToTheDebugger)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    DebugRun run = RunChildUnderDebugger("--trace-child format");
    ASSERT_TRUE(run.exited && !run.timedOut);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ(4, run.results["x"]);   // the prefix is not counted
    std::string denied = SystemText(ERROR_ACCESS_DENIED);
    std::string notFound = SystemText(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ((long long)denied.size(), run.results["lastError"]);
    EXPECT_EQ((long long)notFound.size(), run.results["fileNotFound"]);
    const std::vector<std::string> expected = {
        "P:x=5\n",
        "P:text",
        "P:",
        "P:[TessTrace:TimePrefix=1]\n",
        "P:[TessTrace:TimePrefix=0]\n",
        "P:[TessTrace:Shutdown]\n",
        "P:[TessTrace:Tip=tip 1]\n",
        "P:[TessTrace:Tip=W[Driver]lost 3]\n",
        "P:[TessTrace:Tip=E[Port]gone]\n",
        "P:[TessTrace:Tip=I[Scope]ok]\n",
        denied,     // system texts go without prefix
        notFound,
    };
    EXPECT_EQ(expected, run.output);
}

TEST(TraceOutput, LineIsCutAtTheLineBuffer)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    // Prefix lengths; a prefix longer than 1023 characters is kept as its first 1023.
    for (int prefix : {0, 2, 1023, 1100}) {
        int kept = prefix > 1023 ? 1023 : prefix;
        int room = TSU_TRACE_LINE_SIZE - 1 - kept;
        DebugRun run = RunChildUnderDebugger("--trace-child cut " + std::to_string(prefix));
        ASSERT_TRUE(run.exited && !run.timedOut) << prefix;
        EXPECT_EQ(room, run.results["fits"]) << prefix;
        EXPECT_EQ(-1, run.results["over"]) << prefix;
        std::string line = std::string(kept, 'p') + std::string(room, 'a');
        ASSERT_EQ(2u, run.output.size()) << prefix;
        EXPECT_EQ(line, run.output[0]) << prefix;
        EXPECT_EQ(line, run.output[1]) << prefix << ": cut and terminated";
    }
}

TEST(TraceOutput, PrefixNamesTheModulesAndIsKeptPerModule)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    DebugRun run = RunChildUnderDebugger("--trace-child modules");
    ASSERT_TRUE(run.exited && !run.timedOut);
    EXPECT_EQ(0u, run.exitCode);
    const std::vector<std::string> expected = {
        "util_tests.exe:util_module_a.dll:1",
        "util_module_a.dll:2",
        "util_tests.exe:3",
        "util_tests.exe:??:4",
        "util_tests.exe:util_module_a.dll:5",
        "util_tests.exe:util_module_a.dll:a",   // set inside the DLL, for the DLL
        "b",                                     // the other DLL's prefix is still empty
        "exe:e",
    };
    EXPECT_EQ(expected, run.output);
}

TEST(TraceOutput, LogFileHoldsEachLineWhenTheCallReturns)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    std::string path = TempPath(UniqueTestName("trace_log") + ".log");
    DeleteFileA(path.c_str());
    TSU_SetTracePrefix("L:");
    TSU_SetTraceLogFile(path.c_str(), TRUE);
    std::string expected;
    for (const char* text : {"one\n", "two\n", "three\n"}) {
        TSU_Trace("%s", text);
        expected += "L:" + std::string(text, strlen(text) - 1) + "\r\n";
        EXPECT_EQ(expected, ReadFileBytes(path));
    }
    TSU_SetTraceLogFile(NULL, FALSE);
    TSU_SetTracePrefix(NULL);
    DeleteFileA(path.c_str());
}

TEST(TraceOutput, ALogPathTooLongIsNotCut)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    const std::string folder = TempPath(UniqueTestName("trace_long"));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
    // Cut to MAX_PATH - 1 characters, it would still name a file in the folder.
    const std::string path = folder + "\\" + std::string(300, 'x') + ".log";
    EXPECT_STREQ("", TSU_SetTraceLogFile(path.c_str(), FALSE));
    TSU_Trace("nowhere\n");
    TSU_SetTraceLogFile(NULL, FALSE);
    EXPECT_TRUE(RemoveDirectoryA(folder.c_str())) << "the folder is still empty";
}

TEST(TraceOutput, ThreadsLoggingAtOnceKeepEveryLineWhole)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    const int kThreads = 8, kLines = 200, kRounds = 6;
    // Long lines, so that a torn write shows inside one.
    const std::string padding(120, '.');
    std::string path = TempPath(UniqueTestName("trace_race") + ".log");
    TSU_SetTracePrefix("R:");
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        DeleteFileA(path.c_str());
        TSU_SetTraceLogFile(path.c_str(), FALSE);
        HANDLE go = CreateEventA(NULL, TRUE, FALSE, NULL);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                WaitForSingleObject(go, INFINITE);
                for (int n = 0; n < kLines; ++n)
                    TSU_Trace("t%d n%d %s\n", t, n, padding.c_str());
            });
        }
        SetEvent(go);
        for (std::thread& thread : threads)
            thread.join();
        CloseHandle(go);
        TSU_SetTraceLogFile(NULL, FALSE);

        // Every line whole, and each thread's lines all there, in the order it wrote them.
        std::vector<int> next(kThreads, 0);
        int whole = 0, torn = 0, outOfOrder = 0;
        std::string firstTorn;
        const std::string log = ReadFileBytes(path);
        for (size_t at = 0; at < log.size();) {
            size_t end = log.find("\r\n", at);
            std::string line = log.substr(at, end == std::string::npos ? end : end - at);
            at = end == std::string::npos ? log.size() : end + 2;
            int t = -1, n = -1;
            if (sscanf(line.c_str(), "R:t%d n%d ", &t, &n) != 2 || t < 0 || t >= kThreads ||
                line != "R:t" + std::to_string(t) + " n" + std::to_string(n) + " " + padding) {
                if (torn++ == 0)
                    firstTorn = line;
                continue;
            }
            outOfOrder += next[t] != n;
            next[t] = n + 1;
            ++whole;
        }
        EXPECT_EQ(0, torn) << "first: " << firstTorn;
        EXPECT_EQ(0, outOfOrder);
        EXPECT_EQ(kThreads * kLines, whole);
        if (HasFailure())
            break;
    }
    TSU_SetTracePrefix(NULL);
    DeleteFileA(path.c_str());
}

TEST(TraceOutput, DebuggerOutputGoesOutOnlyWhenSomethingHearsIt)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    // The child traces three lines: its exit code counts those sent to the debugger output, plus
    // 10 when the module says they are heard.
    const std::string prefix = UniqueTestName("H") + ":";
    const std::vector<std::string> lines = {prefix + "line 0\n", prefix + "line 1\n", prefix + "line 2\n"};
    EXPECT_EQ(0, RunChild("--trace-child heard " + prefix)) << "nobody hears: nothing is sent";

    // A debugger takes the print before any handler of the process sees it.
    DebugRun debugged = RunChildUnderDebugger("--trace-child heard " + prefix);
    ASSERT_TRUE(debugged.exited && !debugged.timedOut);
    EXPECT_EQ(10u, debugged.exitCode);
    EXPECT_EQ(lines, debugged.output);

    DebugOutputMonitor monitor;
    ASSERT_TRUE(monitor.Listening());
    EXPECT_EQ(13, RunChild("--trace-child heard " + prefix));
    // The monitor's thread stores the last line after the writer has gone on: wait for it.
    PumpUntil([&] { return monitor.LinesWith(prefix).size() >= lines.size(); }, 10000);
    EXPECT_EQ(lines, monitor.LinesWith(prefix));
}

TEST(TraceOutputViewer, GetsThePacketsAndTheDebuggerNothing)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    std::string record = TempPath(UniqueTestName("viewer") + ".bin");
    std::string prefix = UniqueTestName("V") + ":";
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start("normal", record));
    DebugRun run = RunChildUnderDebugger("--trace-child viewer " + prefix);
    viewer.Close();
    ASSERT_TRUE(run.exited && !run.timedOut);
    EXPECT_EQ(4, run.results["x"]);
    EXPECT_EQ(1, run.results["closed"]);
    EXPECT_TRUE(run.output.empty()) << run.output[0];   // "after" is lost, not redirected

    // Only this child's packets: other processes of the session may trace too.
    std::vector<TracePacket> packets;
    for (const TracePacket& packet : ReadTracePackets(record)) {
        if (packet.bytes.compare(0, prefix.size(), prefix) == 0)
            packets.push_back(packet);
    }
    const std::string lines[] = {prefix + "x=5\n", prefix + "[TessTrace:Tip=W[Driver]lost 3]\n"};
    ASSERT_EQ(2u, packets.size());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(0x20585251ull, packets[i].dwData);
        EXPECT_EQ(lines[i].size() + 1, packets[i].cbData);
        EXPECT_EQ(lines[i] + '\0', packets[i].bytes);
    }
    DeleteFileA(record.c_str());
}

TEST(TraceOutputViewer, AViewerStartedLaterIsNotSeen)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    std::string record = TempPath(UniqueTestName("late_viewer") + ".bin");
    std::string prefix = UniqueTestName("W") + ":";
    DebugRun run = RunChildUnderDebugger("--trace-child late-viewer " + prefix + " \"" + record + "\"");
    ASSERT_TRUE(run.exited && !run.timedOut);
    EXPECT_EQ(1, run.results["started"]);
    EXPECT_EQ(std::vector<std::string>({prefix + "first\n", prefix + "second\n"}), run.output);
    for (const TracePacket& packet : ReadTracePackets(record))
        EXPECT_NE(0, packet.bytes.compare(0, prefix.size(), prefix)) << packet.bytes;
    DeleteFileA(record.c_str());
}

TEST(TraceOutputViewer, AHungOrSlowViewerDoesNotHoldTheCaller)
{
    REQUIRE_TRACE_OUTPUT_RUN();
    for (const char* mode : {"hang", "slow"}) {
        std::string record = TempPath(UniqueTestName("stuck_viewer") + ".bin");
        std::string gate = UniqueTestName("S");
        ViewerProcess viewer;
        ASSERT_TRUE(viewer.Start(mode, record, gate)) << mode;
        // The slow viewer answers a line only after the caller's call for it returned, the hung
        // one never: a caller that waited for the answer would never end.
        DebugRun run = RunChildUnderDebugger("--trace-child gated " + gate);
        viewer.Close();
        ASSERT_TRUE(run.exited && !run.timedOut) << mode;
        ASSERT_EQ(1u, run.results.count("answeredFirst")) << mode;
        EXPECT_EQ(0, run.results["answeredFirst"]) << mode;
        EXPECT_TRUE(run.output.empty()) << mode << ": lines that time out are lost";
        DeleteFileA(record.c_str());
    }
}

}  // namespace
