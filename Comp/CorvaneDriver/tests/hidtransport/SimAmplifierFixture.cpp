#include "SimAmplifierFixture.h"

#include <stdio.h>

#include <algorithm>
#include <sstream>

#include "Trace.h"

void SimAmplifierTest::SetUp()
{
    Sim("reset");
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    m_tracePath = std::string(folder) + "hidtransport_trace_" + std::to_string(GetCurrentProcessId()) + ".log";
    DeleteFileA(m_tracePath.c_str());
    TSU_SetTraceLogFile(m_tracePath.c_str(), FALSE);
}

void SimAmplifierTest::TearDown()
{
    TSU_SetTraceLogFile(NULL, FALSE);
    DeleteFileA(m_tracePath.c_str());
    Sim("reset");
}

std::string SimAmplifierTest::Sim(const std::string& command)
{
    bool ok = false;
    std::string reply = SimAmplifier(command, &ok);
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
        std::getline(fields >> std::ws, entry.detail);
        lines.push_back(entry);
    }
    return lines;
}

std::vector<SimLogLine> SimAmplifierTest::Events(const std::string& event)
{
    std::vector<SimLogLine> lines;
    for (const SimLogLine& line : Log()) {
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
    WaitForSingleObject(m_taken, INFINITE);
    if (m_exitWithIt)
        WaitForSingleObject(m_thread, INFINITE);
}

MutexHolder::~MutexHolder()
{
    SetEvent(m_release);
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

DWORD WINAPI ProbeMutex(void* arg)
{
    MutexProbe& probe = *static_cast<MutexProbe*>(arg);
    HANDLE mutex = CreateMutexA(NULL, FALSE, probe.name);
    probe.result = mutex ? WaitForSingleObject(mutex, 10) : WAIT_FAILED;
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
