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
