// Commands of a non-demo handle through the driver's exports, on the simulated amplifier: the
// reset command ("<L>", 500 ms time-out) and the meter frame ("<D>").
#include "SimAmplifierFixture.h"
#include "Stopwatch.h"
#include "TscApi.h"

namespace {

const char kSerial[] = "417A-0001";
const LONGLONG kResetTimeoutMs = 500;

// Starts a test with one amplifier open and an empty log, so that log positions and counts refer
// to the test's own commands.
class HidCommands : public SimAmplifierTest {
protected:
    void SetUp() override
    {
        SimAmplifierTest::SetUp();
        AddAmplifier(kSerial);
        h = TSC_CreateHandle(FALSE, &error);
        ASSERT_NE(h, nullptr) << "TSC_CreateHandle(FALSE) makes a handle on the HID transport; error "
                              << error;
        ASSERT_TRUE(TSC_OpenDevice(h, kSerial, FALSE, &error)) << error;
        Sim("clearlog");
    }
    void TearDown() override
    {
        // The handle goes before the simulation is reset, while its amplifier still exists.
        TSC_DestroyHandle(h);
        SimAmplifierTest::TearDown();
    }
    void Set(const std::string& fields) { Sim("set serial=" + std::string(kSerial) + ";" + fields); }
    UINT CommandCount()
    {
        // A start value that shows up in the comparison if the call leaves count unwritten.
        UINT count = 12345;
        EXPECT_TRUE(TSC_GetCommandCount(h, &count, &error));
        return count;
    }

    int error = 0;
    TSC_HANDLE h = NULL;
};

TEST_F(HidCommands, ReadsAreTriedThreeTimes)
{
    // Two reads time out and the third gets the reply. With three time-outs below no try is left,
    // which takes at least 3 * 500 = 1500 ms.
    Set("timeouts=2");
    EXPECT_TRUE(TSC_Reset(h, &error)) << error;

    Set("timeouts=3");
    CStopwatch watch;
    EXPECT_FALSE(TSC_Reset(h, &error));
    EXPECT_EQ(error, 9309);
    EXPECT_GE(watch.ElapsedMs(), 3 * kResetTimeoutMs);
}

TEST_F(HidCommands, RejectedCommandGives9006)
{
    Set("rejects=1");
    EXPECT_FALSE(TSC_Reset(h, &error));
    EXPECT_EQ(error, 9006);
    // The rejection used up rejects=1, and the handle stays usable without reopening.
    EXPECT_TRUE(TSC_Reset(h, &error)) << error;
}

TEST_F(HidCommands, MeterFrameBeginningWithAQuestionMarkIsAFrame)
{
    // Meter 0's low mantissa byte is '?'; status: power failure and oscillation on channel 1.
    Set("m0=0x013F;e0=0;status=0x0180");
    // 0x3F is '?', the reply to a rejected command. In a binary meter frame the same first byte is
    // data and must not become error 9006.
    TSC_MeterData data = {};
    ASSERT_TRUE(TSC_AcquireMeterData(h, &data, &error)) << error;
    EXPECT_EQ(data.bPowerFail, 1);
    EXPECT_EQ(data.bOscillation1, 1);
    EXPECT_EQ(data.bHeadstage1, 0);
}

TEST_F(HidCommands, CommandsKeepTheirSpacing)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(TSC_Reset(h, &error)) << error;
    std::vector<SimLogLine> log = Log();
    // Four commands log a write and a read each, so even positions are writes. The loop starts at
    // 2 because the first write has no reply before it.
    ASSERT_EQ(log.size(), 8u);
    for (size_t i = 2; i < log.size(); i += 2) {
        EXPECT_EQ(log[i].event, "write");
        EXPECT_GE(log[i].ms - log[i - 1].ms, 10.0) << i;
    }
}

TEST_F(HidCommands, DisconnectBeforeAWriteReconnects)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(TSC_Reset(h, &error)) << error;
    EXPECT_EQ(CommandCount(), 3u);
    Set("disconnect=write");
    Sim("clearlog");
    EXPECT_TRUE(TSC_Reset(h, &error)) << error;
    EXPECT_EQ(CommandCount(), 1u);   // restarted by the reconnect

    std::vector<SimLogLine> log = Log();
    // The failed write, the new open, the repeated write and its read.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].event, "write-fail");
    EXPECT_EQ(log[1].event, "open");
    EXPECT_EQ(log[2].event, "write");
    EXPECT_EQ(log[2].detail, "<L>");
}

TEST_F(HidCommands, FailedReconnectReportsTheWriteError)
{
    // The exports add 9200 to the transport's codes: 105 becomes 9305 and 107 becomes 9307. Nine
    // write errors outlast the four writes that one command may try.
    const struct {
        const char* fault;
        int error;
    } cases[] = {
        {"present=0", 9305},      // gone for good: the search's 104 does not show
        {"writeerrors=9", 9307},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Set(c.fault);
        EXPECT_FALSE(TSC_Reset(h, &error));
        EXPECT_EQ(error, c.error);
        // Both faults are undone, because the next case uses the same handle and amplifier.
        Set("present=1;writeerrors=0");
    }
}

}  // namespace
