// The amplifier's mutex between two processes: the second is a copy of this program that opens
// the amplifier and holds it until told, then sends one command.
#include "HIDAmplifierDevice.h"
#include "SimAmplifierFixture.h"

#include <stdlib.h>

namespace {

const char kSerial[] = "417A-0042";

class MutexProcesses : public SimAmplifierTest {
protected:
    void SetUp() override
    {
        SimAmplifierTest::SetUp();
        AddAmplifier(kSerial);
    }
};

TEST_F(MutexProcesses, SecondProcessIsRefusedWhileTheFirstWorks)
{
    ChildProcess first("MutexChild.HoldsTheAmplifier");
    ASSERT_TRUE(first.WaitUntilReady());

    CHIDAmplifierDevice second;
    EXPECT_FALSE(second.Open(kSerial));
    EXPECT_TRUE(second.IsInUseElsewhere());
    EXPECT_FALSE(second.IsOpen());

    EXPECT_EQ(first.Finish(), 0u);   // the first went on working, then closed
    EXPECT_TRUE(second.Open(kSerial)) << second.GetLastError();
    EXPECT_FALSE(second.IsInUseElsewhere());
}

TEST_F(MutexProcesses, AmplifierOfAKilledProcessCanBeOpened)
{
    ChildProcess first("MutexChild.HoldsTheAmplifier");
    ASSERT_TRUE(first.WaitUntilReady());
    first.Kill();

    CHIDAmplifierDevice second;
    EXPECT_TRUE(second.Open(kSerial)) << second.GetLastError();
    EXPECT_FALSE(second.IsInUseElsewhere());
}

// The child's side; skipped unless started by the tests above.
TEST(MutexChild, HoldsTheAmplifier)
{
    ChildSide child;
    if (!child.Started())
        GTEST_SKIP() << "runs only as the second process of the mutex tests";

    SimAmplifier("reset");
    SimAmplifier(std::string("add serial=") + kSerial);
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open(kSerial));
    child.Ready();
    child.WaitForGo();

    char report[16] = "<I0H5>";
    char reply[16];
    bool ok = device.Write(report, sizeof report) && device.Read(reply, sizeof reply, 100);
    device.Close();
    exit(ok ? 0 : 2);
}

}  // namespace
