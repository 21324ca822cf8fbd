#pragma once
// Tests of the HID transport run beside the simulated amplifier's TsHIDManager.dll. The fixture
// starts every test with an empty bus, scripts it, reads its log and captures this module's
// trace lines in a file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "SimAmplifierControl.h"

struct SimLogLine {
    double ms;   // performance-counter time of the event
    std::string event;
    std::string serial;
    std::string detail;
};

class SimAmplifierTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a control command; a command the simulation refuses fails the test.
    std::string Sim(const std::string& command);
    // Adds an amplifier (the default identity) with extra fields ("in=64;out=8").
    void AddAmplifier(const std::string& serial, const std::string& fields = "");
    std::vector<SimLogLine> Log();
    std::vector<SimLogLine> Events(const std::string& event);
    // The trace lines written since the last call.
    std::string Traced();

    std::string m_tracePath;
};

// A thread of this process that takes a named mutex and keeps it until told, or exits with it.
class MutexHolder {
public:
    // exitWithIt: the thread ends without releasing, so the mutex becomes abandoned.
    MutexHolder(const std::string& name, bool exitWithIt);
    ~MutexHolder();
    bool Holds() const { return m_holds; }

private:
    static DWORD WINAPI Run(void* self);

    std::string m_name;
    bool m_exitWithIt;
    bool m_holds = false;
    HANDLE m_taken;
    HANDLE m_release;
    HANDLE m_thread;
};

// True when another thread could take the named mutex now (it exists and nobody holds it, or it
// does not exist).
bool MutexIsFree(const std::string& name);

// A second process: a copy of this test program that runs only the named test, which finds a
// ChildSide started. The two meet through two events named after the parent's process id.
class ChildProcess {
public:
    explicit ChildProcess(const char* test);
    ~ChildProcess();

    // True once the child said it is ready (it holds what it was to hold).
    bool WaitUntilReady();
    // Lets the child go on and end; its exit code.
    DWORD Finish();
    void Kill();

private:
    HANDLE m_ready;
    HANDLE m_go;
    bool m_started = false;
    PROCESS_INFORMATION m_process = {};
};

class ChildSide {
public:
    ChildSide();
    ~ChildSide();
    // False when this process was not started by a ChildProcess.
    bool Started() const { return m_ready != NULL && m_go != NULL; }
    void Ready() { SetEvent(m_ready); }
    void WaitForGo() { WaitForSingleObject(m_go, 30000); }

private:
    HANDLE m_ready = NULL;
    HANDLE m_go = NULL;
};
