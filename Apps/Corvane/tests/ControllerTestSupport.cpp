/*
 * Prepares a controller with default settings on the demo or the simulated amplifier, and drives
 * the simulated one with text commands. SetUp chooses the settings key, which OpenAmplifier then
 * loads under. For the simulated kind, OpenAmplifier also describes the device before opening it
 * and clears the log afterwards, so SimWrites starts with the test's own commands. TearDown closes
 * the controller before it resets the simulator and deletes the key.
 */
#include "ControllerTestSupport.h"

#include <stdio.h>

#include <sstream>

#include "SimAmplifierControl.h"
#include "RunUnique.h"

std::ostream& operator<<(std::ostream& out, const Update& update)
{
    return out << "(" << update.hint << ", " << update.channel << ", " << update.mode << ")";
}

std::string ProcessSerial()
{
    // The prefix takes 5 characters, the id at most 8 hex digits and the terminator 1, so 14 of
    // the 16 bytes are used at most. Process 4660 gives "417A-1234".
    char serial[16];
    snprintf(serial, sizeof serial, "417A-%lX", GetCurrentProcessId());
    return serial;
}

std::string AmplifierName(const ::testing::TestParamInfo<Amplifier>& info)
{
    return info.param == Amplifier::Demo ? "Demo" : "Simulated";
}

void ControllerTest::SetUp()
{
    m_appKey = "CorvaneControllerTest" + RunUniqueTag();
    if (Simulated())
        Sim("reset");
}

void ControllerTest::TearDown()
{
    m_controller.CloseDevice();
    if (Simulated())
        Sim("reset");
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Tessel\\" + m_appKey).c_str());
}

void ControllerTest::OpenAmplifier(const SimAmplifierSetup& setup, CQM417Controller* pController)
{
    CQM417Controller& controller = pController ? *pController : m_controller;
    m_serial = Simulated() ? setup.serial : "Demo";
    if (Simulated()) {
        Sim("reset");
        Sim("add serial=" + setup.serial + ";status=0x000F");
        const std::string replies[][2] = {
            {"<DO?>", setup.present}, {"<DH0?>", setup.types[0]}, {"<DH1?>", setup.types[1]},
            {"<DH2?>", setup.types[2]}, {"<DH3?>", setup.types[3]}, {"<I0BK?>", "10"},
            {"<I1BK?>", "10"},        {"<S?>", "417A"},         {"<SF?>", "2026-03"},
            {"<SR0?>", "1.00"},       {"<SR1?>", "2.04"},
        };
        // Each reply is keyed by serial and command, and has to be in place before Open and
        // LoadProperties talk to the device.
        for (const auto& reply : replies)
            Sim("reply serial=" + setup.serial + ";command=" + reply[0] + ";text=" + reply[1]);
    }
    ASSERT_TRUE(controller.Open(m_serial.c_str(), !Simulated())) << controller.GetLastError();
    ASSERT_TRUE(controller.LoadProperties(TSC_CONFIG_DEFAULT, m_appKey.c_str(), FALSE))
        << controller.GetLastError();
    if (Simulated())
        ClearSimLog();
}

std::string ControllerTest::Sim(const std::string& command)
{
    bool ok = false;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // The test goes on with the reply it got.
    std::string reply = SimAmplifier(command, &ok);
    EXPECT_TRUE(ok) << command << ": " << reply;
    return reply;
}

std::vector<std::string> ControllerTest::SimWrites()
{
    return SimLogWrites(Sim("log"));
}

void ControllerTest::RejectNext(int n)
{
    // Relies on the serial that OpenAmplifier stored, so the amplifier must be opened first.
    Sim("set serial=" + m_serial + ";rejects=" + std::to_string(n));
}
