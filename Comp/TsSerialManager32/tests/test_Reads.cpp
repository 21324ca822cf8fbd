// Reads and writes on the line: terminated reads, counted reads, plain reads, flushing, and a
// write into a full line.
#include "SerialTestPorts.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

using Reads = SerialTest;

struct TerminatedCase {
    const char* command;
    const std::string reply;   // what the simulated device answers
    bool viaReadUntil;         // TSSER_ReadUntil with the one terminator, else TSSER_ReadUntilEx
    const char* terminators;
    bool anyCharacter;
    int bufferSize;
    BOOL result;
    int code;
    const std::string received;   // the buffer, zero-ended
    int leftQueued;               // bytes of the reply still queued afterwards
};

const TerminatedCase kTerminatedCases[] = {
    {"K", {"K0\r>", 4}, true, ">", true, 64, TRUE, TSSER_RU_FOUNDTERMINATOR, {"K0\r>", 5}, 0},
    {"TAIL", "K0\r>tail", true, ">", true, 64, TRUE, TSSER_RU_FOUNDTERMINATOR, {"K0\r>", 5}, 4},
    // A NUL byte ends a read by any character, whatever the terminators.
    {"NUL", {"K\0\r>", 4}, true, ">", true, 64, TRUE, TSSER_RU_FOUNDTERMINATOR, {"K\0", 3}, 2},
    {"LONG", "0123456789>", true, ">", true, 4, TRUE, TSSER_RU_REACHEDMAXBYTES, {"012", 4}, 8},
    {"K", {"K0\r>", 4}, true, ">", true, 1, TRUE, TSSER_RU_REACHEDMAXBYTES, {"", 1}, 4},
    {"K", {"K0\r>", 4}, true, ">", true, 0, FALSE, TSSER_RU_REACHEDMAXBYTES, "", 4},
    {"LONG", "0123456789>", false, "5>", true, 64, TRUE, TSSER_RU_FOUNDTERMINATOR, {"012345", 7}, 5},
    {"LONG", "0123456789>", false, "89", false, 64, TRUE, TSSER_RU_FOUNDTERMINATOR, {"0123456789", 11}, 1},
    {"XOK", "xOK", false, "OK", false, 64, TRUE, TSSER_RU_FOUNDTERMINATOR, {"xOK", 4}, 0},
    // A reply that is the terminator string alone does not count.
    {"OK", "OK", false, "OK", false, 64, TRUE, TSSER_RU_TIMEDOUT, {"OK", 3}, 0},
    {"LONG", "0123456789>", false, "OK", false, 6, TRUE, TSSER_RU_REACHEDMAXBYTES, {"01234", 6}, 6},
};

TEST_F(Reads, TerminatedReads)
{
    const int reference = Open(kAnsweringPort);
    for (const TerminatedCase& c : kTerminatedCases) {
        SCOPED_TRACE(std::string(c.command) + " until " + c.terminators + " in " + std::to_string(c.bufferSize));
        ASSERT_TRUE(TSSER_FlushQueues(reference, NULL));
        Send(reference, c.command);
        WaitForQueued(reference, (int)c.reply.size());
        char buffer[80];
        memset(buffer, 'x', sizeof buffer);
        int error = 12345;
        const BOOL result =
            c.viaReadUntil ? TSSER_ReadUntil(reference, buffer, c.terminators[0], 200, c.bufferSize, &error)
                           : TSSER_ReadUntilEx(reference, buffer, c.terminators, c.anyCharacter, 200,
                                               c.bufferSize, &error);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.code, error);
        if (c.received.empty())
            EXPECT_EQ('x', buffer[0]) << "a buffer of size 0 is not touched";
        else
            EXPECT_EQ(c.received, std::string(buffer, c.received.size()));
        int queued = -1;
        EXPECT_TRUE(TSSER_BytesAvaliable(reference, &queued, NULL));
        EXPECT_EQ(c.leftQueued, queued) << "bytes behind the end stay queued";
    }
}

TEST_F(Reads, NoReplyEndsAtThePerByteTimeout)
{
    const int reference = Open(kAnsweringPort);
    char buffer[16];
    int error = 12345;
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(TSSER_ReadUntil(reference, buffer, '>', 200, sizeof buffer, &error));
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(TSSER_RU_TIMEDOUT, error);
    EXPECT_STREQ("", buffer);
    EXPECT_GE(elapsed, 150u);

    // The port's own time-outs are back: a plain read returns at once with nothing.
    int got = -1;
    EXPECT_TRUE(TSSER_Read(reference, buffer, sizeof buffer, &got, &error));
    EXPECT_EQ(0, got);
    EXPECT_EQ(0, error);
}

TEST_F(Reads, ReadBytesStopsAtTheCountOrTheTimeout)
{
    const int reference = Open(kAnsweringPort);
    Send(reference, "BYTES");
    WaitForQueued(reference, 6);
    char buffer[16];
    memset(buffer, 'x', sizeof buffer);
    int got = -1;
    int error = 12345;
    EXPECT_TRUE(TSSER_ReadBytes(reference, buffer, 4, &got, 200, &error));
    EXPECT_EQ(TSSER_RU_REACHEDMAXBYTES, error);
    EXPECT_EQ(4, got);
    EXPECT_EQ("abcdx", std::string(buffer, 5)) << "the buffer is not zero-ended";

    EXPECT_TRUE(TSSER_ReadBytes(reference, buffer, 10, &got, 200, &error));
    EXPECT_EQ(TSSER_RU_TIMEDOUT, error);
    EXPECT_EQ(2, got);
    EXPECT_EQ("ef", std::string(buffer, 2));

    EXPECT_FALSE(TSSER_ReadBytes(reference, buffer, 0, &got, 200, &error));
    EXPECT_EQ(TSSER_RU_REACHEDMAXBYTES, error);
    EXPECT_EQ(0, got);
}

TEST_F(Reads, PlainReadTakesWhatIsQueued)
{
    const int reference = Open(kAnsweringPort);
    Send(reference, "TAIL");
    WaitForQueued(reference, 8);
    char buffer[64] = {};
    int got = -1;
    int error = 12345;
    EXPECT_TRUE(TSSER_Read(reference, buffer, 5, &got, &error));
    EXPECT_EQ(0, error);
    EXPECT_EQ("K0\r>t", std::string(buffer, got));
    EXPECT_TRUE(TSSER_Read(reference, buffer, sizeof buffer, &got, &error));
    EXPECT_EQ("ail", std::string(buffer, got));
}

TEST_F(Reads, FlushEmptiesTheInputQueue)
{
    const int reference = Open(kAnsweringPort);
    Send(reference, "TAIL");
    WaitForQueued(reference, 8);
    int error = 12345;
    EXPECT_TRUE(TSSER_FlushQueues(reference, &error));
    EXPECT_EQ(0, error);
    int queued = -1;
    EXPECT_TRUE(TSSER_BytesAvaliable(reference, &queued, &error));
    EXPECT_EQ(0, queued);
}

TEST_F(Reads, WriteIntoAFullLineFailsAfterItsTimeout)
{
    const int reference = Open(kAnsweringPort);
    // The device stops reading, and the test fills the line through a handle of its own.
    Send(reference, "HOLD");
    WaitForQueued(reference, 5);   // the reply is in before the read's per-byte time-out starts
    ASSERT_FALSE(HasFatalFailure());
    char reply[16];
    ASSERT_TRUE(TSSER_ReadUntil(reference, reply, '\r', 2000, sizeof reply, NULL));
    ASSERT_STREQ("HELD\r", reply);
    {
        DirectPort direct(kAnsweringPort);
        COMMTIMEOUTS quick = {MAXDWORD, 0, 0, 0, 300};
        ASSERT_TRUE(SetCommTimeouts(direct.Handle(), &quick));
        // The line takes small writes into partly used buffers: fill it in ever smaller pieces
        // until not even one byte goes in.
        std::vector<char> fill(65536, 'f');
        DWORD written = 0;
        for (DWORD piece = (DWORD)fill.size(); piece > 0; piece /= 16) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                written = 0;
                WriteFile(direct.Handle(), fill.data(), piece, &written, NULL);
                if (written < piece)
                    break;
            }
        }
        ASSERT_EQ(0u, written) << "the line did not fill up";
    }
    int error = 12345;
    EXPECT_FALSE(TSSER_Write(reference, "0123456789", 10, &error));
    EXPECT_EQ(ERROR_TIMEOUT, error);
}

}  // namespace
