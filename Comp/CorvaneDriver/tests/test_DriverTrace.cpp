// The driver's trace gate, observed through this program's trace log file.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "DriverModule.h"
#include "DriverTrace.h"
#include "Trace.h"
#include "RunUnique.h"

namespace {

// Sends the trace to a log file of its own for one test and puts the trace level back afterwards,
// because the level is shared with the other tests in the process.
class DriverTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[MAX_PATH];
        GetTempPathA(sizeof(folder), folder);
        path = std::string(folder) + "corvanedriver_trace_" + RunUniqueTag() + ".log";
        // A leftover file would show up in the first Written().
        DeleteFileA(path.c_str());
        TSU_SetTraceLogFile(path.c_str(), FALSE);
        savedLevel = TSC_GetTraceLevel();
    }
    void TearDown() override
    {
        TSU_SetTraceLogFile(NULL, FALSE);
        DeleteFileA(path.c_str());
        TSC_SetTraceLevel(savedLevel);
    }

    // What was written since the last call.
    std::string Written()
    {
        std::string text;
        // No file means nothing was traced, so the result is empty.
        if (FILE* file = fopen(path.c_str(), "rb")) {
            char chunk[256];
            size_t n;
            while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0)
                text.append(chunk, n);
            fclose(file);
        }
        // Deleting the file makes the next call return new text only; the next trace creates it
        // again.
        DeleteFileA(path.c_str());
        return text;
    }

    std::string path;
    int savedLevel = 1;
};

TEST_F(DriverTrace, PaddedColumns)
{
    // The return value tells whether the text fits the width, even when the gate is closed: 20
    // characters against 15 give false at trace level 0 with nothing written. Trace level 0 also
    // blocks level 0, although 0 is not above 0.
    const struct
    {
        int traceLevel;
        UINT level;
        const char* text;
        UINT width;
        const char* written;
        bool fits;
    } cases[] = {
        {1, 1, "USB Tx:", 8, "USB Tx: ", true},
        {1, 1, "Demo Tx:", 9, "Demo Tx: ", true},
        {1, 1, " Rx:", 5, " Rx: ", true},
        {1, 1, "ABCDEFGHIJKLMNOPQRST", 15, "ABCDEFGHIJKLMNO", false},
        {1, 1, "<I0H16000>", 10, "<I0H16000>", true},
        {1, 1, "", 3, "   ", true},
        {0, 1, "USB Tx:", 8, "", true},
        {0, 0, "USB Tx:", 8, "", true},
        {0, 1, "ABCDEFGHIJKLMNOPQRST", 15, "", false},
        {1, 2, "USB Tx:", 8, "", true},
        {2, 2, "USB Tx:", 8, "USB Tx: ", true},
        {2, 1, "USB Tx:", 8, "USB Tx: ", true},
        {-1, 1, "USB Tx:", 8, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at level " + std::to_string(c.level) + ", trace level " +
                     std::to_string(c.traceLevel));
        TSC_SetTraceLevel(c.traceLevel);
        EXPECT_EQ(TSC_TracePadded(c.level, c.text, c.width), c.fits);
        EXPECT_EQ(Written(), c.written);
    }
}

TEST_F(DriverTrace, WidthBeyondTheLineBufferIsCut)
{
    TSC_SetTraceLevel(1);
    EXPECT_TRUE(TSC_TracePadded(1, "x", 5000));
    std::string written = Written();
    // A padding of 5000 is cut to 511 characters, yet the call returns true because the text
    // itself fits.
    EXPECT_EQ(written.size(), 511u);
    EXPECT_EQ(written.substr(0, 2), "x ");
}

TEST_F(DriverTrace, TextIsWrittenLiterally)
{
    TSC_SetTraceLevel(1);
    TSC_TraceAtLevel(1, "100% %d %s");
    EXPECT_EQ(Written(), "100% %d %s");
}

TEST(DriverModule, InitializeSetsTraceLevelOneOnce)
{
    // A level of 5 makes the change to 1 visible. This must be the first TSC_Initialize of the
    // process, as later calls leave the level alone; passing -1 reads it without setting it.
    TSU_TraceLevel(5);
    EXPECT_TRUE(TSC_Initialize(GetModuleHandleA(NULL)));
    EXPECT_EQ(TSU_TraceLevel(-1), 1);
    TSU_TraceLevel(5);
    EXPECT_TRUE(TSC_Initialize(GetModuleHandleA(NULL)));
    EXPECT_EQ(TSU_TraceLevel(-1), 5) << "a second start-up must change nothing";
}

}  // namespace
