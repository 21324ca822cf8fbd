/*
 * Drives the demo amplifier through its 16-byte report interface, with no hardware behind it. The
 * Exchange helpers send one command and fetch one reply, and the tests check the command splitter,
 * the store behind set and query commands, the fixed answers, the automatic functions and the
 * packed meter frame. State lives in the device object and builds up over a test, so the order of
 * exchanges matters: a set must precede its query, and a clear marks the next meter frame.
 */
#include "DemoDevice.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

// One command report out and one reply in, as the engine exchanges them.
std::string Exchange(CDemoDevice& device, const char* command, char (&reply)[16])
{
    // Zero-filled and copied one byte short, so the report ends in a null even for a command of 15
    // characters or more.
    char report[16] = {};
    strncpy(report, command, sizeof report - 1);
    EXPECT_TRUE(device.Write(report, sizeof report));
    // The pattern shows up bytes the device leaves unwritten; the test of the fixed answers relies
    // on it.
    memset(reply, 0x55, sizeof reply);
    EXPECT_TRUE(device.Read(reply, sizeof reply, 500));
    // A reply may fill the buffer without a null, hence the bounded length.
    return std::string(reply, strnlen(reply, sizeof reply));
}

std::string Exchange(CDemoDevice& device, const char* command)
{
    char reply[16];
    return Exchange(device, command, reply);
}

int Mantissa(const char (&frame)[16], int meter)
{
    // A meter takes three bytes, the first two being the low and high byte of its mantissa. BYTE
    // stops sign extension while they are joined, and short restores the sign: 0x18, 0xFC gives
    // 0xFC18, which is -1000.
    return (short)((BYTE)frame[3 * meter] | ((BYTE)frame[3 * meter + 1] << 8));
}

TEST(DemoDevice, SplitsCommandsIntoNameAndValue)
{
    // The value is the trailing run of digits, '-' and '?', so digits inside a name stay there:
    // "<I0H-123>" keeps the 0 in "I0H". Without brackets both parts come out empty.
    const struct {
        const char* command;
        const char* name;
        const char* value;
    } cases[] = {
        {"<I0H-123>", "I0H", "-123"},
        {"<M0C1>", "M0C", "1"},
        {"<I0H?>", "I0H", "?"},
        {"<DM03>", "DM", "03"},
        {"<DM0?>", "DM", "0?"},
        {"<L>", "L", ""},
        {"<SV:SP12>", "SV:SP", "12"},
        {"no brackets", "", ""},
    };
    for (const auto& c : cases) {
        char report[16] = {};
        strncpy(report, c.command, sizeof report - 1);
        char name[16], value[16];
        CDemoDevice::SplitCommand(report, sizeof report, name, value);
        EXPECT_STREQ(c.name, name) << c.command;
        EXPECT_STREQ(c.value, value) << c.command;
    }
}

TEST(DemoDevice, SplitCutsBothPartsTo15Characters)
{
    // Twenty letters and twenty digits against 16-byte buffers: 15 characters and the null remain
    // of each part.
    const char report[] = "<ABCDEFGHIJKLMNOPQRST12345678901234567890>";
    char name[16], value[16];
    CDemoDevice::SplitCommand(report, sizeof report, name, value);
    EXPECT_STREQ("ABCDEFGHIJKLMNO", name);
    EXPECT_STREQ("123456789012345", value);
}

TEST(DemoDevice, StoresSetsAndAnswersQueries)
{
    CDemoDevice device;
    device.Open("Demo");
    EXPECT_EQ("", Exchange(device, "<I0H1234>"));
    EXPECT_EQ("1234", Exchange(device, "<I0H?>"));
    // A name never written answers "0", and keeps answering it.
    EXPECT_EQ("0", Exchange(device, "<I1TA?>"));
    EXPECT_EQ("0", Exchange(device, "<I1TA?>"));
    // "<DM0?>" carries the meter digit before the '?', so it counts as a set of "DM".
    Exchange(device, "<DM05>");
    EXPECT_EQ("", Exchange(device, "<DM0?>"));

    device.Close();
    EXPECT_FALSE(device.IsOpen());
    device.Open("Demo");
    // Stored values outlive a Close and reopen of the same object.
    EXPECT_EQ("1234", Exchange(device, "<I0H?>"));
}

TEST(DemoDevice, AnswersCannedQueriesWithoutCountingThem)
{
    CDemoDevice device;
    device.Open("Demo");
    EXPECT_EQ(0u, device.GetCommandCount());
    // With no commands counted the mean is 0.0, not a division by zero.
    EXPECT_EQ(0.0, device.GetMeanCommandTime());

    const struct {
        const char* command;
        const char* answer;
    } cases[] = {
        {"<DO?>", "0F"}, {"<DH0?>", "2"}, {"<DH1?>", "3"},  {"<DH2?>", "2"},
        {"<DH3?>", "4"}, {"<I0BK?>", "10"}, {"<I1BK?>", "10"}, {"<S?>", "Demo"},
        {"<SF?>", "Demo"}, {"<SR0?>", "Demo"}, {"<SR1?>", "Demo"},
    };
    for (const auto& c : cases) {
        char reply[16];
        EXPECT_EQ(c.answer, Exchange(device, c.command, reply)) << c.command;
        // The rest of the reply must be zero, which overwrites the 0x55 fill.
        for (size_t i = strlen(c.answer); i < sizeof reply; ++i)
            EXPECT_EQ(0, reply[i]) << c.command << " byte " << i;
    }
    EXPECT_EQ(0u, device.GetCommandCount());

    Exchange(device, "<I0H5>");
    Exchange(device, "<I0H?>");
    // Set and query count once each, while the eleven fixed answers above left the count at 0.
    EXPECT_EQ(2u, device.GetCommandCount());
}

TEST(DemoDevice, AutomaticFunctionsWriteRandomValuesToThemselves)
{
    CDemoDevice device;
    device.Open("Demo");
    const struct {
        const char* action;
        const char* query;
        int low, high;
    } cases[] = {
        {"<I0OZ>", "<I0O?>", 1280, 7680},
        {"<I1OZ>", "<I1O?>", 1280, 7680},
        {"<I0BZ>", "<I0B?>", 0, 4095},
        {"<I1BZ>", "<I1B?>", 0, 4095},
        {"<O0Z>", "<O0A?>", -32000, 0},
        {"<O1Z>", "<O1A?>", -32000, 0},
    };
    for (int round = 0; round < 20; ++round) {
        for (const auto& c : cases) {
            EXPECT_EQ("", Exchange(device, c.action)) << c.action;
            int value = atoi(Exchange(device, c.query).c_str());
            EXPECT_GE(value, c.low) << c.query;
            EXPECT_LE(value, c.high) << c.query;
            // The random value is drawn by the action, so a second query must repeat it.
            EXPECT_EQ(std::to_string(value), Exchange(device, c.query)) << "read back";
        }
    }
}

TEST(DemoDevice, MeterFrameRepeatsTheLastReadingsAfterAClear)
{
    CDemoDevice device;
    device.Open("Demo");
    Sleep(30);   // a moment on the meter clock, so the readings are not all zero
    char first[16];
    Exchange(device, "<D>", first);
    const int limits[] = {1000, 100, 1000, 100};
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(1, first[3 * m + 2]) << "meter " << m;
        EXPECT_LE(abs(Mantissa(first, m)), limits[m]) << "meter " << m;
    }

    // This command makes the next frame repeat the previous mantissas with 100 in the third byte;
    // the frame after that returns to 1.
    Exchange(device, "<I0C1>");
    char cleared[16];
    Exchange(device, "<D>", cleared);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(100, cleared[3 * m + 2]) << "meter " << m;
        EXPECT_EQ(Mantissa(first, m), Mantissa(cleared, m)) << "meter " << m;
    }

    char next[16];
    Exchange(device, "<D>", next);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(1, next[3 * m + 2]) << "meter " << m;
}

TEST(DemoDevice, MeterStatusReportsTheFourHeadstagesAndNothingElse)
{
    CDemoDevice device;
    device.Open("Demo");
    for (const char* before : {"<L>", "<I0C2>", "<I0OZ>"}) {
        Exchange(device, before);
        char frame[16];
        Exchange(device, "<D>", frame);
        // Byte 12 holds power failure and oscillation, byte 13 the inputs and the switches.
        EXPECT_EQ(0x00, (BYTE)frame[12]) << before;
        // Four low bits, matching the 0F this device answers to "<DO?>".
        EXPECT_EQ(0x0F, (BYTE)frame[13]) << before;
        EXPECT_EQ(0, frame[14]);
        EXPECT_EQ(0, frame[15]);
    }
}

TEST(DemoDevice, IdentityAndErrors)
{
    CDemoDevice device;
    char serial[16] = {};
    EXPECT_TRUE(device.FindFirstDevice(serial, sizeof serial));
    EXPECT_STREQ("Demo", serial);
    memset(serial, 'x', sizeof serial);
    // The search ends after one device, yet the buffer still gets the serial number.
    EXPECT_FALSE(device.FindNextDevice(serial, sizeof serial));
    EXPECT_STREQ("Demo", serial);
    // A small buffer gets what fits.
    char small[3];
    device.FindNextDevice(small, sizeof small);
    EXPECT_STREQ("De", small);

    EXPECT_TRUE(device.IsDemo());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.IsInUseElsewhere());
    EXPECT_STREQ("Demo", device.GetSerialNumber());
    EXPECT_STREQ("Corvane 417A", device.GetProductName());
    EXPECT_STREQ("Tessel Instruments", device.GetManufacturer());
    EXPECT_EQ(16u, device.GetInputReportLength());
    EXPECT_EQ(16u, device.GetOutputReportLength());
    for (int code : {0, 1, 5, -1, 200})
        EXPECT_STREQ("DEMO INTERNAL ERROR: error number not set.\n", device.GetErrorText(code));
    EXPECT_EQ(0, device.GetLastError());
}

}  // namespace
