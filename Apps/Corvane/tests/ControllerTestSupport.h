#pragma once
// Controllers under test: on the demo amplifier, or on the simulated amplifier through the
// driver's real USB transport (the test program sits beside the simulated TsHIDManager.dll).
// A recording client hears the notifications, and the controller records its telegraph calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "controller/QM417Controller.h"

struct Update
{
    int hint;
    int channel;
    int mode;
    bool operator==(const Update& other) const
    {
        return hint == other.hint && channel == other.channel && mode == other.mode;
    }
};
std::ostream& operator<<(std::ostream& out, const Update& update);

// Records the telegraph calls that the real server would turn into packets.
class CTestController : public CQM417Controller
{
public:
    void TelegraphChanged(int nChannel) override { m_telegraphs.push_back(nChannel); }
    std::vector<int> m_telegraphs;
};

class CRecordingClient : public CDepClient
{
public:
    explicit CRecordingClient(CDepServer& server) : m_server(server) { m_server.Attach(this); }
    ~CRecordingClient() override { m_server.Detach(this); }
    void OnUpdate(int nHint, int nChannel, int nMode) override
    {
        m_updates.push_back({nHint, nChannel, nMode});
    }
    std::vector<Update> m_updates;

private:
    CDepServer& m_server;
};

// The simulated amplifier's serial number in this test program: one of its own ("417A-" and the
// process id in hex), because the driver holds a session-wide "in use" mutex named for the serial
// while it has the amplifier open, and test programs run side by side.
std::string ProcessSerial();

// What the simulated amplifier reports; the defaults answer as the demo amplifier does.
struct SimAmplifierSetup
{
    std::string serial = ProcessSerial();
    // Headstage types on the main inputs of channels 1 and 2, then on the auxiliary inputs.
    std::string types[4] = {"2", "3", "2", "4"};
    std::string present = "0F";  // the inputs' bits, as hex
};

enum class Amplifier
{
    Demo,
    Simulated
};

std::string AmplifierName(const ::testing::TestParamInfo<Amplifier>& info);

// A controller with an open amplifier, its settings at the defaults.
class ControllerTest : public ::testing::TestWithParam<Amplifier>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the amplifier of the test's kind (the simulated one as set up) on the test's
    // controller, or on the one given.
    void OpenAmplifier(const SimAmplifierSetup& setup = SimAmplifierSetup(),
                       CQM417Controller* pController = nullptr);
    bool Simulated() const { return GetParam() == Amplifier::Simulated; }

    // A control command of the simulated amplifier; a refused one fails the test.
    std::string Sim(const std::string& command);
    // The commands written to the simulated amplifier since the last ClearSimLog.
    std::vector<std::string> SimWrites();
    void ClearSimLog() { Sim("clearlog"); }
    // The next n commands the simulated amplifier receives are answered "?".
    void RejectNext(int n);

    CTestController m_controller;
    std::string m_appKey;
    std::string m_serial;
};
