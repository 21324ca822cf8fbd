// Settings, sample rates, acquisition control and sweep reading on one open device.
#include <gtest/gtest.h>

#include <math.h>

#include <memory>
#include <string>

#include "DeviceTestSupport.h"

namespace {

// Runs against one simulated device that is opened once and shared by every test here. Settings
// outlive a test, so a test that depends on rate, sweep length or trigger mode applies its own
// protocol first. Each test begins with the standard clock, dividers and buffer, no faults and an
// empty log, and TearDown stops whatever it left running, because SetProtocol is refused during an
// acquisition.
class OpenDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Sim("reset");
        Sim(std::string("add serial=417001;ramware=S3.1.5;") + kQuickRenumeration);
        scope.reset(new OpenScope);
    }
    static void TearDownTestSuite() { scope.reset(); }
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, and device then stays null.
        ASSERT_NE(nullptr, scope->device) << std::hex << scope->error;
        device = scope->device;
        // Puts back fields that single tests change, such as maxdiv=104. With these values the
        // rate is 96000 / (divider + 1), so divider 95 gives 1000 and divider 959 gives 100.
        Sim("set serial=417001;clock=48000;mindiv=95;maxdiv=959;buffer=16384");
        Sim("clearfaults serial=417001");
        Sim("clearlog");
    }
    void TearDown() override
    {
        if (device != nullptr)
            device->Stop();
    }
    // SetProtocol with the record, which must stay as it was; the protocol then in effect.
    QM417S_Protocol Apply(const QM417S_Protocol& wanted)
    {
        // SetProtocol gets a copy, so that a change it made to the caller's record would show in
        // the byte comparison below.
        QM417S_Protocol given = wanted;
        EXPECT_TRUE(device->SetProtocol(&given)) << std::hex << device->GetLastError();
        EXPECT_EQ(0, memcmp(&given, &wanted, sizeof(given)));
        QM417S_Protocol inEffect = {};
        EXPECT_TRUE(device->GetProtocol(&inEffect));
        return inEffect;
    }

    // Owns the opened device for the whole suite; the device member only borrows the pointer.
    static std::unique_ptr<OpenScope> scope;
    QM417S_Device* device = nullptr;
};
std::unique_ptr<OpenScope> OpenDevice::scope;

}  // namespace

TEST_F(OpenDevice, SamplesPerSweepAreWholeHalfBlocksUpToTheMaximum)
{
    const struct {
        // Requests round down to a multiple of 512 and stay within 512 to 1024: 1500 holds two
        // whole half blocks and gives 1024, 700 holds one and gives 512, and 0 is raised to 512.
        UINT asked, set;
    } cases[] = {{1500, 1024}, {1024, 1024}, {700, 512}, {100, 512}, {0, 512}};
    for (const auto& c : cases) {
        QM417S_Protocol p = Apply(Protocol(1000, 0, c.asked, 1));
        EXPECT_EQ(c.set, p.uSamplesPerSweep) << c.asked;
        ASSERT_EQ(3u, LastSettings().size());
        // The second settings value is 1 for a 1024-sample sweep and 0 for a 512-sample one.
        EXPECT_EQ(c.set != 512 ? 1 : 0, LastSettings()[1]) << c.asked;
    }
}

TEST_F(OpenDevice, SweepsPerBlockFitTheDeviceBuffer)
{
    const struct {
        UINT asked, set;
    } cases[] = {{3, 3}, {8, 8}, {20, 8}, {0, 1}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.set, Apply(Protocol(1000, 0, 1024, c.asked)).uSweepsPerTransfer) << c.asked;
}

TEST_F(OpenDevice, RatesAreThoseOfTheDividerSent)
{
    const struct {
        double asked;
        int divider;
        // Requests outside the divider range take the nearest end: 5000 gets divider 95 and 10
        // gets 959. Zero, negative and NaN requests get the slowest rate, infinity the fastest. In
        // between, 250 gives 96000 / 384, hence divider 383.
        double rate;
    } cases[] = {
        {1000, 95, 1000.0}, {250, 383, 250.0}, {5000, 95, 1000.0}, {10, 959, 100.0},
        {0, 959, 100.0},    {-5, 959, 100.0},  {NAN, 959, 100.0},  {INFINITY, 95, 1000.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rate, Apply(Protocol(c.asked, 0, 1024, 1)).dSampleRate) << c.asked;
        ASSERT_EQ(3u, LastSettings().size());
        EXPECT_EQ(c.divider, LastSettings()[0]) << c.asked;
    }
}

TEST_F(OpenDevice, TheSettingsPayloadTellsSweepLengthAndFreeRunning)
{
    Apply(Protocol(1000, 0, 512, 1));
    // The three values are the divider, the long-sweep switch and the free-running switch, which
    // is 1 here and 0 once the triggered flag is set.
    EXPECT_EQ((std::vector<int>{95, 0, 1}), LastSettings());
    Apply(Protocol(1000, QM417S_FLAG_TRIGGERED, 1024, 1));
    EXPECT_EQ((std::vector<int>{95, 1, 0}), LastSettings());
}

TEST_F(OpenDevice, SampleRatesRunFromTheHighest)
{
    // Dividers 95 to 104 inclusive make the ten rates.
    Sim("set serial=417001;maxdiv=104");   // 10 rates
    // The -1 marks show that a call with room for three leaves the fourth element alone.
    double rates[5] = {-1, -1, -1, -1, -1};
    ASSERT_EQ(3, device->GetSampleRates(rates, 3));
    EXPECT_EQ(1000.0, rates[0]);
    EXPECT_EQ(990.0, rates[1]);   // 96000 / 97 rounded
    EXPECT_EQ(980.0, rates[2]);
    EXPECT_EQ(-1, rates[3]);
    double all[50];
    EXPECT_EQ(10, device->GetSampleRates(all, 50));
    EXPECT_EQ(0, device->GetSampleRates(rates, 0));
    // As a UINT this is 4294967293, which must count as no room at all and not as a huge array.
    EXPECT_EQ(0, device->GetSampleRates(rates, (UINT)-3));
}

TEST_F(OpenDevice, FirmwareInformationTheRatesCannotUseIsAFailedRead)
{
    // Each case spoils one rule: a running clock, an ordered divider range, a nonzero divider, a
    // buffer that holds a sweep. The small buffer makes GetSampleRates fail too, although rates do
    // not depend on it, because the information is rejected as a whole.
    const char* const cases[] = {"clock=0", "mindiv=200;maxdiv=100", "mindiv=0", "buffer=512"};
    for (const char* fields : cases) {
        Sim(std::string("set serial=417001;") + fields);
        QM417S_Protocol p = Protocol(1000, 0, 1024, 1);
        EXPECT_FALSE(device->SetProtocol(&p)) << fields;
        EXPECT_EQ(QM417S_ERROR_READ_FAILED, device->GetLastError()) << fields;
        double rates[4];
        EXPECT_EQ(0, device->GetSampleRates(rates, 4)) << fields;
        // Fields not named in a set command keep their value, so a spoiled one would carry over
        // into the next case.
        Sim("set serial=417001;clock=48000;mindiv=95;maxdiv=959;buffer=16384");
    }
    Sim("clearlog");
    QM417S_Protocol p = Protocol(1000, 0, 1024, 1);
    // A failed read must not stick: the same open device accepts settings again once its
    // information is valid.
    EXPECT_TRUE(device->SetProtocol(&p));
}

TEST_F(OpenDevice, StartAndStopSendTheirControlSequences)
{
    Apply(Protocol(1000, 0, 1024, 1));
    Sim("clearlog");
    ASSERT_TRUE(device->Start());
    EXPECT_TRUE(device->IsRunning());
    // Control 2 arms and 0 starts a block. A triggered Start sends only the 2 and leaves the 0 to
    // TriggerSweep.
    EXPECT_EQ((std::vector<int>{2, 0}), AcquisitionControls());
    Sim("clearlog");
    ASSERT_TRUE(device->Stop());
    EXPECT_FALSE(device->IsRunning());
    EXPECT_EQ((std::vector<int>{2, 1, 2}), AcquisitionControls());

    Apply(Protocol(1000, QM417S_FLAG_TRIGGERED, 1024, 1));
    Sim("clearlog");
    ASSERT_TRUE(device->Start());
    EXPECT_EQ((std::vector<int>{2}), AcquisitionControls());
    ASSERT_TRUE(device->Stop());

    EXPECT_FALSE(device->TriggerSweep());
    char text[64];
    device->GetErrorText(text, sizeof(text));
    EXPECT_STREQ("Acquisition is not running.", text);
}

TEST_F(OpenDevice, NewSettingsWhileRunningAreRefusedAndTheAcquisitionGoesOn)
{
    // Keeps the protocol as the device took it, for the byte comparison after the refusal.
    const QM417S_Protocol running = Apply(Protocol(1000, 0, 1024, 1));
    ASSERT_TRUE(device->Start());
    Sim("clearlog");
    // Differs from the running protocol in rate, mode, sweep length and sweep count, so a partial
    // takeover of any of them would show.
    QM417S_Protocol other = Protocol(250, QM417S_FLAG_TRIGGERED, 512, 2);
    EXPECT_FALSE(device->SetProtocol(&other));
    EXPECT_EQ(QM417S_ERROR_RUNNING, device->GetLastError());
    EXPECT_EQ("Acquisition is running.", ErrorText(device->GetLastError()));
    EXPECT_TRUE(LastSettings().empty());   // the device was not touched
    QM417S_Protocol inEffect = {};
    device->GetProtocol(&inEffect);
    EXPECT_EQ(0, memcmp(&running, &inEffect, sizeof(running)));
    EXPECT_TRUE(device->IsRunning());
    short sweep[1024];
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(NextSweep(device, sweep, 1024)) << i << std::hex << " " << device->GetLastError();
    ASSERT_TRUE(device->Stop());
    EXPECT_TRUE(device->SetProtocol(&other)) << std::hex << device->GetLastError();
}

TEST_F(OpenDevice, SweepsAreTheDeviceValuesTimesFourOnceABlockIsThere)
{
    Apply(Protocol(1000, QM417S_FLAG_TRIGGERED, 1024, 2));
    // Sample 1030 is index 1030 - 1024 = 6 of the second sweep. Times four, 0x7FFF would be
    // 131068, beyond a short, so 32767 is expected there.
    Sim("fault serial=417001;request=bulk;kind=badsample;index=1030");   // 0x7FFF in sweep 2
    ASSERT_TRUE(device->Start());
    short sweep[1024];
    // False with error 0 means that no data is there yet, as opposed to a failed read.
    EXPECT_FALSE(device->ReadSweep(sweep, 1024));
    EXPECT_EQ(0, device->GetLastError());   // nothing yet: no trigger came

    Sim("clearlog");
    ASSERT_TRUE(device->TriggerSweep());
    ASSERT_TRUE(NextSweep(device, sweep, 1024)) << std::hex << device->GetLastError();
    // The simulator logs which block the trigger produced; the expected samples are computed from
    // that number.
    const std::string trigger = LogLines({"OUT req=0x41", "trigger block="}).at(0);
    const unsigned long long block = strtoull(trigger.c_str() + trigger.find("block=") + 6, nullptr, 10);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(SimScopeSequenceSample(block, i) * 4, sweep[i]) << i;
    // No waiting is needed here, since both sweeps came in the same block.
    ASSERT_TRUE(device->ReadSweep(sweep, 1024));
    EXPECT_EQ(32767, sweep[1030 - 1024]);   // saturated
    EXPECT_EQ(SimScopeSequenceSample(block, 1024 + 7) * 4, sweep[7]);
    EXPECT_EQ((std::vector<int>{0}), AcquisitionControls());   // no re-arm when triggered
}

TEST_F(OpenDevice, EachTriggerGivesOneBlock)
{
    for (UINT perBlock : {1u, 3u}) {
        SCOPED_TRACE(perBlock);
        Apply(Protocol(1000, QM417S_FLAG_TRIGGERED, 1024, perBlock));
        ASSERT_TRUE(device->Start());
        short sweep[1024];
        for (int trigger = 0; trigger < 3; ++trigger) {
            SCOPED_TRACE(trigger);
            // Makes the first trigger line and the count of bulk reads below belong to this
            // trigger alone.
            Sim("clearlog");
            ASSERT_TRUE(device->TriggerSweep());
            const std::string line = LogLines({"OUT req=0x41", "trigger block="}).at(0);
            const unsigned long long block = strtoull(line.c_str() + line.find("block=") + 6, nullptr, 10);
            for (UINT i = 0; i < perBlock; ++i) {
                ASSERT_TRUE(NextSweep(device, sweep, 1024)) << std::hex << device->GetLastError();
                // Sweep i starts at sample i * 1024 of the block, so its first value tells whether
                // the sweeps come in order.
                EXPECT_EQ(SimScopeSequenceSample(block, i * 1024) * 4, sweep[0]) << i;
            }
            // The reader goes for the next block at once: when its transfer has come back, what
            // it brought (nothing, as no trigger came) is no sweep.
            ASSERT_TRUE(Eventually([] { return LogLines({"bulk IN"}).size() >= 2; }, 10000));
            EXPECT_FALSE(device->ReadSweep(sweep, 1024)) << LogLines({"bulk IN"}).at(1);
            EXPECT_EQ(0, device->GetLastError());
        }
        // The next pass applies another block size, which is refused while running.
        ASSERT_TRUE(device->Stop());
    }
}

TEST_F(OpenDevice, AFreeRunningBlockIsReArmedAfterItsLastSweep)
{
    Apply(Protocol(1000, 0, 1024, 2));
    ASSERT_TRUE(device->Start());
    short sweep[1024];
    ASSERT_TRUE(NextSweep(device, sweep, 1024));
    // Drops the log of the start and the first sweep, so that the single 2 below can come only
    // from reading the last sweep.
    Sim("clearlog");
    ASSERT_TRUE(device->ReadSweep(sweep, 1024));
    EXPECT_EQ((std::vector<int>{2}), AcquisitionControls());
}

TEST_F(OpenDevice, AReadLongerThanASweepOrWithoutBufferIsRefused)
{
    Apply(Protocol(1000, 0, 512, 2));
    ASSERT_TRUE(device->Start());
    std::vector<short> buffer(1024);
    ASSERT_TRUE(NextSweep(device, buffer.data(), 512));   // the first of two sweeps
    const std::vector<short> untouched(1024, 0x1234);
    buffer = untouched;
    // The buffer has room for 1024 and a second sweep is waiting, so only the sweep length of 512
    // can be the reason for the refusal.
    EXPECT_FALSE(device->ReadSweep(buffer.data(), 513));
    EXPECT_EQ(QM417S_ERROR_READ_FAILED, device->GetLastError());
    EXPECT_EQ(untouched, buffer);
    EXPECT_FALSE(device->ReadSweep(nullptr, 512));
    EXPECT_EQ(QM417S_ERROR_READ_FAILED, device->GetLastError());
    EXPECT_TRUE(device->ReadSweep(buffer.data(), 512));   // the refusals took no sweep
}
