// Non-demo handles through the driver's exports, on the simulated amplifier.
#include "SimAmplifierFixture.h"
#include "TscApi.h"

#include <stdlib.h>

namespace {

// Start of the name of the mutex that marks an amplifier as in use; the serial number follows.
const char kMutexBase[] = "CORVANE417A_COMMANDER_SN_";

// Starts with a handle that has nothing open and an empty bus; the tests add amplifiers and open
// them, since finding and opening is what they check.
class HidHandle : public SimAmplifierTest {
protected:
    void SetUp() override
    {
        SimAmplifierTest::SetUp();
        h = TSC_CreateHandle(FALSE, &error);
        ASSERT_NE(h, nullptr) << "TSC_CreateHandle(FALSE) makes a handle on the HID transport; error "
                              << error;
    }
    void TearDown() override
    {
        TSC_DestroyHandle(h);
        SimAmplifierTest::TearDown();
    }

    std::string ErrorText(int code)
    {
        char text[256];
        TSC_BuildErrorText(h, code, text, sizeof text);
        return text;
    }

    int error = 0;
    TSC_HANDLE h = NULL;
};

TEST_F(HidHandle, ListsTheAmplifiersInOrder)
{
    AddAmplifier("417A-0001");
    // Another vendor and product id: the search must pass over it, so the second amplifier comes
    // straight after the first.
    Sim("add serial=MOUSE;vid=0x845E;pid=1");
    AddAmplifier("417A-0002");

    // The second round shows that a search which ran to its end can be started again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        char serial[16] = {};
        ASSERT_TRUE(TSC_FindFirstDevice(h, serial, sizeof serial, &error)) << error;
        EXPECT_STREQ(serial, "417A-0001");
        ASSERT_TRUE(TSC_FindNextDevice(h, serial, sizeof serial, &error)) << error;
        EXPECT_STREQ(serial, "417A-0002");
        EXPECT_FALSE(TSC_FindNextDevice(h, serial, sizeof serial, &error));
        EXPECT_EQ(error, 9304);
    }
    EXPECT_EQ(ErrorText(9304), "TSCAPI: HID device not found.");
}

TEST_F(HidHandle, OpensBySerialNumber)
{
    AddAmplifier("417A-0001");
    AddAmplifier("417A-0002");
    char serial[16] = {};
    // Leaves the search standing at the first amplifier; the open below must go by the serial
    // number and not by that position.
    ASSERT_TRUE(TSC_FindFirstDevice(h, serial, sizeof serial, &error)) << error;
    ASSERT_TRUE(TSC_OpenDevice(h, "417A-0002", FALSE, &error)) << error;
    EXPECT_FALSE(MutexIsFree(std::string(kMutexBase) + "417A-0002"));
    ASSERT_TRUE(TSC_CloseDevice(h, &error)) << error;
    EXPECT_TRUE(MutexIsFree(std::string(kMutexBase) + "417A-0002"));

    EXPECT_FALSE(TSC_OpenDevice(h, "417A-0003", FALSE, &error));
    EXPECT_EQ(error, 9304);
}

TEST_F(HidHandle, RefusesDevicesThatAreNotTheAmplifier)
{
    // The two refusals differ in origin: 9007 is the driver's own error for an unknown device,
    // while 9308 is the transport's 108 plus 9200, for report sizes other than 16.
    const struct {
        const char* fields;
        int error;
    } cases[] = {
        {"product=Other 417", 9007},
        {"in=64;out=8", 9308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Removes the amplifier of the case before, which has the same serial number.
        Sim("reset");
        AddAmplifier("417A-0001", c.fields);
        EXPECT_FALSE(TSC_OpenDevice(h, "417A-0001", FALSE, &error));
        EXPECT_EQ(error, c.error);
        // A refused open must give the mutex back, or other programs would find the amplifier in
        // use.
        EXPECT_TRUE(MutexIsFree(std::string(kMutexBase) + "417A-0001"));
        EXPECT_FALSE(TSC_CloseDevice(h, &error));
        EXPECT_EQ(error, 9004);   // left closed
    }
}

TEST_F(HidHandle, OwningThreadMayOpenTheSameSerialAgain)
{
    AddAmplifier("417A-0001");
    TSC_HANDLE other = TSC_CreateHandle(FALSE, &error);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(TSC_OpenDevice(h, "417A-0001", FALSE, &error)) << error;
    // Works because the mutex belongs to the thread and not to the handle, and its owner may take
    // it again.
    EXPECT_TRUE(TSC_OpenDevice(other, "417A-0001", FALSE, &error)) << error;
    TSC_DestroyHandle(other);
}

TEST_F(HidHandle, SecondProcessGets9003WhileTheFirstWorks)
{
    AddAmplifier("417A-0042");
    // The child adds an amplifier with the same serial number and holds its mutex until Finish.
    ChildProcess first("HidHandleChild.HoldsTheAmplifier");
    ASSERT_TRUE(first.WaitUntilReady());
    EXPECT_FALSE(TSC_OpenDevice(h, "417A-0042", FALSE, &error));
    EXPECT_EQ(error, 9003);
    EXPECT_EQ(ErrorText(9003).find("TSCAPI: "), 0u);
    // Exit code 0 means that the child's reset and close both worked. Finish also waits for the
    // child to end, so the next open finds the mutex free.
    EXPECT_EQ(first.Finish(), 0u);   // the first went on working, then closed
    EXPECT_TRUE(TSC_OpenDevice(h, "417A-0042", FALSE, &error)) << error;
}

TEST_F(HidHandle, AmplifierOfAKilledProcessCanBeOpened)
{
    AddAmplifier("417A-0042");
    ChildProcess first("HidHandleChild.HoldsTheAmplifier");
    ASSERT_TRUE(first.WaitUntilReady());
    // The child gets no chance to release its mutex, and that must not block the amplifier.
    first.Kill();
    EXPECT_TRUE(TSC_OpenDevice(h, "417A-0042", FALSE, &error)) << error;
}

TEST_F(HidHandle, HidErrorTexts)
{
    // The transport's code is the number minus 9200: 9200 is code 0, 9303 is 103, and 9242 is 42,
    // which has no text of its own.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {9200, "TSCAPI: HID INTERNAL ERROR: error number not set.\n"},
        {9303, "TSCAPI: HID manager was passed invalid device parmeters."},
        {9309, "TSCAPI: Read timeout on the HID device."},
        {9242, "TSCAPI: TSC INTERNAL ERROR: Unknown HID error code 42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText(c.code), c.text) << c.code;
}

// The first process of the mutex tests: opens the amplifier, holds it until told, then sends a
// command and closes it; skipped unless started by them.
TEST(HidHandleChild, HoldsTheAmplifier)
{
    ChildSide child;
    if (!child.Started())
        GTEST_SKIP() << "runs only as the first process of the mutex tests";
    SimAmplifier("reset");
    SimAmplifier("add serial=417A-0042");
    int error = 0;
    TSC_HANDLE h = TSC_CreateHandle(FALSE, &error);
    // A failure returns before Ready, so the child ends and the parent's WaitUntilReady gives
    // false without waiting out its 30 seconds.
    ASSERT_TRUE(h != NULL && TSC_OpenDevice(h, "417A-0042", FALSE, &error));
    child.Ready();
    child.WaitForGo();
    bool ok = TSC_Reset(h, &error) && TSC_CloseDevice(h, &error);
    TSC_DestroyHandle(h);
    // Ends the process at once so that the parent's Finish reads this very value.
    exit(ok ? 0 : 2);
}

}  // namespace
