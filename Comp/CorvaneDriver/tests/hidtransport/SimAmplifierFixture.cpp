/*
 * Scripts the simulated amplifier with text commands, turns its log into entries and collects the
 * driver's trace lines from a file. It also supplies rivals for a named mutex: a thread that holds
 * it, a short-lived thread that probes it and a child process that runs one named test. Parent and
 * child share two named events, found through an environment variable that carries the parent's
 * tag. The parent must create the events before it starts the child, because the child just opens
 * them.
 */
#include "SimAmplifierFixture.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <sstream>

#include "Trace.h"
#include "RunUnique.h"
#include "TestProcess.h"

void SimAmplifierTest::SetUp()
{
    Sim("reset");
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    m_tracePath = std::string(folder) + "hidtransport_trace_" + RunUniqueTag() + ".log";
    // Traced returns the whole file, so lines left from an earlier run would count as this test's.
    DeleteFileA(m_tracePath.c_str());
    TSU_SetTraceLogFile(m_tracePath.c_str(), FALSE);
}

void SimAmplifierTest::TearDown()
{
    // The trace lets go of the file before it is deleted; a later trace line could otherwise
    // create it again.
    TSU_SetTraceLogFile(NULL, FALSE);
    DeleteFileA(m_tracePath.c_str());
    Sim("reset");
}

std::string SimAmplifierTest::Sim(const std::string& command)
{
    bool ok = false;
    std::string reply = SimAmplifier(command, &ok);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. The test is marked
    // as failed but runs on with the reply.
    EXPECT_TRUE(ok) << command << ": " << reply;
    return reply;
}

void SimAmplifierTest::AddAmplifier(const std::string& serial, const std::string& fields)
{
    Sim("add serial=" + serial + (fields.empty() ? "" : ";" + fields));
}

std::vector<SimLogLine> SimAmplifierTest::Log()
{
    std::vector<SimLogLine> lines;
    std::istringstream text(Sim("log"));
    std::string line;
    while (std::getline(text, line)) {
        SimLogLine entry;
        std::istringstream fields(line);
        fields >> entry.ms >> entry.event >> entry.serial;
        // The detail is the rest of the line, spaces included; a line without one leaves it empty.
        std::getline(fields >> std::ws, entry.detail);
        lines.push_back(entry);
    }
    return lines;
}

std::vector<SimLogLine> SimAmplifierTest::Events(const std::string& event)
{
    std::vector<SimLogLine> lines;
    for (const SimLogLine& line : Log()) {
        // The whole name must match, so "read" does not pick up "read-fail".
        if (line.event == event)
            lines.push_back(line);
    }
    return lines;
}

std::string SimAmplifierTest::Traced()
{
    std::string text;
    if (FILE* file = fopen(m_tracePath.c_str(), "rb")) {
        char chunk[256];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, n);
        fclose(file);
    }
    // Deleting what was read is what limits the next call to newer lines.
    DeleteFileA(m_tracePath.c_str());
    // The log file is written in text mode.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

MutexHolder::MutexHolder(const std::string& name, bool exitWithIt)
    : m_name(name), m_exitWithIt(exitWithIt)
{
    m_taken = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_release = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_thread = CreateThread(NULL, 0, Run, this, 0, NULL);
    // The thread stores m_holds before it sets this event, so Holds() is settled when the
    // constructor returns.
    WaitForSingleObject(m_taken, INFINITE);
    // A mutex is abandoned when its owner thread ends, so the test must not go on before that.
    if (m_exitWithIt)
        WaitForSingleObject(m_thread, INFINITE);
}

MutexHolder::~MutexHolder()
{
    SetEvent(m_release);
    // After this wait the mutex is released and the thread no longer uses this object.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_release);
    CloseHandle(m_taken);
}

DWORD WINAPI MutexHolder::Run(void* self)
{
    MutexHolder& holder = *static_cast<MutexHolder*>(self);
    HANDLE mutex = CreateMutexA(NULL, FALSE, holder.m_name.c_str());
    holder.m_holds = mutex != NULL && WaitForSingleObject(mutex, INFINITE) == WAIT_OBJECT_0;
    SetEvent(holder.m_taken);
    if (holder.m_exitWithIt)
        return 0;   // neither released nor closed: the mutex is abandoned
    WaitForSingleObject(holder.m_release, INFINITE);
    // Windows lets the owning thread alone release a mutex, so the release happens here and not in
    // the destructor.
    if (holder.m_holds)
        ReleaseMutex(mutex);
    if (mutex != NULL)
        CloseHandle(mutex);
    return 0;
}

namespace {

struct MutexProbe {
    const char* name;
    DWORD result;
};

// Needs a thread of its own: a Windows mutex can be taken again by its owner, so a probe on the
// test's thread would call its own mutex free.
DWORD WINAPI ProbeMutex(void* arg)
{
    MutexProbe& probe = *static_cast<MutexProbe*>(arg);
    HANDLE mutex = CreateMutexA(NULL, FALSE, probe.name);
    probe.result = mutex ? WaitForSingleObject(mutex, 10) : WAIT_FAILED;
    // An abandoned mutex is owned after the wait as well, so it is released too; MutexIsFree still
    // reports it as not free.
    if (probe.result == WAIT_OBJECT_0 || probe.result == WAIT_ABANDONED)
        ReleaseMutex(mutex);
    if (mutex)
        CloseHandle(mutex);
    return 0;
}

}  // namespace

bool MutexIsFree(const std::string& name)
{
    MutexProbe probe = {name.c_str(), WAIT_FAILED};
    HANDLE thread = CreateThread(NULL, 0, ProbeMutex, &probe, 0, NULL);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return probe.result == WAIT_OBJECT_0;
}

namespace {

const char kChildVariable[] = "HIDTRANSPORT_CHILD_OF";

std::string EventName(const std::string& parent, const char* what)
{
    return "hidtransport_" + parent + "_" + what;
}

}  // namespace

ChildProcess::ChildProcess(const char* test)
{
    m_ready = CreateEventA(NULL, TRUE, FALSE, EventName(RunUniqueTag(), "ready").c_str());
    m_go = CreateEventA(NULL, TRUE, FALSE, EventName(RunUniqueTag(), "go").c_str());
    char program[MAX_PATH];
    GetModuleFileNameA(NULL, program, sizeof program);
    std::string line = std::string("\"") + program + "\" --gtest_filter=" + test;
    // The child inherits this variable. It is removed after the start, so a ChildSide in this
    // process does not take itself for a child.
    SetEnvironmentVariableA(kChildVariable, RunUniqueTag().c_str());
    STARTUPINFOA startup = {sizeof startup};
    m_started = CreateTestProcess(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &m_process) != 0;
    SetEnvironmentVariableA(kChildVariable, NULL);
}

ChildProcess::~ChildProcess()
{
    if (m_started) {
        SetEvent(m_go);
        // A child that does not end within 10 seconds is killed. After Finish or Kill the wait
        // normally returns at once.
        if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    CloseHandle(m_ready);
    CloseHandle(m_go);
}

bool ChildProcess::WaitUntilReady()
{
    // Waiting on the process as well ends the wait early when the child dies before it is ready;
    // that gives WAIT_OBJECT_0 + 1, hence false.
    HANDLE both[] = {m_ready, m_process.hProcess};
    return m_started && WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
}

DWORD ChildProcess::Finish()
{
    SetEvent(m_go);
    WaitForSingleObject(m_process.hProcess, 30000);
    DWORD code = 99;
    GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

void ChildProcess::Kill()
{
    TerminateProcess(m_process.hProcess, 1);
    // TerminateProcess may return before the process is gone, and its mutex is given up when it
    // ends.
    WaitForSingleObject(m_process.hProcess, 30000);
}

ChildSide::ChildSide()
{
    char parent[64];
    if (GetEnvironmentVariableA(kChildVariable, parent, sizeof parent) == 0)
        return;
    // The child asks for just the right it uses: setting "ready" here, waiting on "go" below. If
    // either open fails, Started() is false.
    m_ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName(parent, "ready").c_str());
    m_go = OpenEventA(SYNCHRONIZE, FALSE, EventName(parent, "go").c_str());
}

ChildSide::~ChildSide()
{
    if (m_ready)
        CloseHandle(m_ready);
    if (m_go)
        CloseHandle(m_go);
}
