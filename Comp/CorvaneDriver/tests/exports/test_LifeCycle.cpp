// The life-cycle exports, called through the DLL as a program calls them.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "TscApi.h"

namespace {

// Gives a test a fresh demo handle, the kind made with TRUE, so no amplifier is involved. gtest
// builds a new fixture object for each test, so h and error start again from NULL and 0.
class DriverHandle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = TSC_CreateHandle(TRUE, &error);
        // A failure here skips the test body, but TearDown still runs and passes the NULL handle
        // to TSC_DestroyHandle.
        ASSERT_NE(h, nullptr);
    }
    void TearDown() override { TSC_DestroyHandle(h); }

    int error = 0;
    TSC_HANDLE h = NULL;
};

TEST_F(DriverHandle, CreateHandleLeavesTheErrorFieldAlone)
{
    // Start value that success would not write by chance: even a plain 0 stored on success fails
    // the comparison below.
    int e = 1234;
    TSC_HANDLE other = TSC_CreateHandle(TRUE, &e);
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(e, 1234);
    TSC_DestroyHandle(other);

}

TEST(DriverLifeCycle, UsbHandleStartsClosed)
{
    int e = 0;
    TSC_HANDLE usb = TSC_CreateHandle(FALSE, &e);
    ASSERT_NE(usb, nullptr);
    // Nothing has been opened on this handle, so closing must fail and say why instead of passing
    // as a close with nothing to do.
    EXPECT_FALSE(TSC_CloseDevice(usb, &e));
    EXPECT_EQ(e, TSC_ERROR_DEVICE_ALREADY_CLOSED);
    TSC_DestroyHandle(usb);
}
TEST(DriverLifeCycle, CheckAPIVersionAcceptsCallersOfTheSameMajorAndMinor)
{
    const struct
    {
        const char* version;
        BOOL accepted;
    } cases[] = {
        {"1.0.0.56", TRUE}, {"1.0.7.0", TRUE},   {"1.0.0.99", TRUE}, {"1.0", TRUE},
        {"1.1.0.56", FALSE}, {"2.0.0.56", FALSE}, {"0.9.9.9", FALSE}, {NULL, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSC_CheckAPIVersion(c.version), c.accepted) << (c.version ? c.version : "NULL");
}

TEST(DriverLifeCycle, DestroyingNoHandleDoesNothing)
{
    // There is nothing to compare: the test passes when the call returns without crashing.
    TSC_DestroyHandle(NULL);
}

// One call of TSC_BuildErrorText. The text and the result are checked separately because a call
// without a handle writes a message and still returns FALSE.
struct ErrorTextCase
{
    bool validHandle;
    int code;
    UINT maxLen;
    const char* text;  // NULL: nothing may be written
    BOOL result;
};

TEST_F(DriverHandle, BuildErrorText)
{
    // maxLen counts the terminating zero: 5 leaves room for "TSCA", 1 for the zero alone, and a
    // cut text still returns TRUE. With 0 not even the zero fits, so the call fails. Without a
    // handle the code does not matter: 0 and 9025 give the same message.
    const ErrorTextCase cases[] = {
        {true, 9025, 64, "TSCAPI: Value out of range", TRUE},
        {true, 0, 64, "TSCAPI: No error.", TRUE},
        {true, 9006, 128, "TSCAPI: Command failed to respond.\n\nPlease contact technical support.", TRUE},
        {true, 9010, 128, "TSCAPI: TSC INTERNAL ERROR: Unknown error value 9010", TRUE},
        {true, 9150, 128, "TSCAPI: TSC INTERNAL ERROR: Unknown error value 9150", TRUE},
        {true, -3, 128, "TSCAPI: TSC INTERNAL ERROR: Unknown error value -3", TRUE},
        {false, 9025, 64, "TSCAPI: Invalid DLL handle", FALSE},
        {false, 0, 64, "TSCAPI: Invalid DLL handle", FALSE},
        {true, 9025, 5, "TSCA", TRUE},
        {true, 9025, 9, "TSCAPI: ", TRUE},
        {true, 9025, 12, "TSCAPI: Val", TRUE},
        {false, 9025, 12, "TSCAPI: Inv", FALSE},
        {true, 9025, 1, "", TRUE},
        {true, 9025, 0, NULL, FALSE},
        {false, 9025, 0, NULL, FALSE},
    };
    for (const ErrorTextCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " in " + std::to_string(c.maxLen) +
                     (c.validHandle ? "" : ", no handle"));
        // Guard bytes around the part the call may write.
        char buffer[160];
        memset(buffer, '#', sizeof(buffer));
        // 8 guard bytes lie before text and 152 bytes from it on, so text[maxLen] stays inside
        // buffer even for the largest size here, 128.
        char* text = buffer + 8;
        EXPECT_EQ(TSC_BuildErrorText(c.validHandle ? h : NULL, c.code, text, c.maxLen), c.result);
        EXPECT_EQ(std::string(buffer, 8), std::string(8, '#'));
        if (c.text == NULL) {
            EXPECT_EQ(text[0], '#');
        } else {
            EXPECT_STREQ(text, c.text);
            // With maxLen 5 the zero belongs at text[4]; a terminator put at text[5] would replace
            // this guard byte.
            EXPECT_EQ(text[c.maxLen], '#') << "wrote past the buffer";
        }
    }
}

TEST_F(DriverHandle, BuildErrorTextGivesEveryTableText)
{
    // 9006 and 9010 are left to BuildErrorText: the first has a second paragraph, the second falls
    // through to the unknown-value text.
    const struct
    {
        int code;
        const char* text;
    } table[] = {
        {9001, "Out of memory."},
        {9002, "Device not open"},
        {9003, "Device already open"},
        {9004, "Device already closed"},
        {9005, "Buffer overflow"},
        {9007, "Unknown device"},
        {9008, "Could not find requested property"},
        {9009, "Initialization failed"},
        {9011, "Invalid parameter"},
        {9012, "Invalid channel"},
        {9013, "Invalid mode"},
        {9014, "Invalid signal"},
        {9015, "Invalid meter"},
        {9016, "Invalid headstage type"},
        {9017, "Pipette offset cannot be applied with current settings"},
        {9018, "Bridge balance cannot be applied with current settings"},
        {9019, "Pipette Offset locked"},
        {9020, "Bridge Balance locked"},
        {9021, "Trigger command failed"},
        {9022, "RB headstage cannot be connected to main port"},
        {9023, "Cannot enable IClamp holding when track is enabled"},
        {9024, "Cannot enable Slow Current Injection when Current Clamp Holding is enabled"},
        {9025, "Value out of range"},
        {9026, "Invalid Corvane 417A configuration file"},
    };
    for (const auto& entry : table) {
        char text[128];
        EXPECT_TRUE(TSC_BuildErrorText(h, entry.code, text, sizeof(text)));
        EXPECT_EQ(std::string(text), std::string("TSCAPI: ") + entry.text) << entry.code;
    }
}

TEST_F(DriverHandle, BuildErrorTextRefusesNoBuffer)
{
    // The size is a usable 64, so it is the NULL buffer that causes the refusal, with a handle or
    // without.
    EXPECT_FALSE(TSC_BuildErrorText(h, 9025, NULL, 64));
    EXPECT_FALSE(TSC_BuildErrorText(NULL, 9025, NULL, 64));
}

}  // namespace
