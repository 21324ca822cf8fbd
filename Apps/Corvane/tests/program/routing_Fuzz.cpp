// Random messages from another process to the main window: the program's eight registered
// messages and WM_DROPFILES with any parameters. The program lives through them and still
// answers an acquisition program's scan.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdlib.h>

#include <string>

#include "RoutingProgram.h"
#include "TelegraphClientProcess.h"

namespace {

// The count of a run; a longer run by hand: ROUTING_FUZZ_COUNT=1000000.
long FuzzCount()
{
    const char* count = getenv("ROUTING_FUZZ_COUNT");
    return count != nullptr ? atol(count) : 3000;
}

TEST(MessageFuzz, TheProgramLivesAndStillAnswersAScan)
{
    CRoutingProgram program;
    ASSERT_TRUE(program.Start({}));   // the default Dialbank assignments
    const long count = FuzzCount();
    for (unsigned seed : {1u, 2u}) {
        std::string output;
        EXPECT_EQ(0u, program.RunSender("fuzz", std::to_string(seed) + " " + std::to_string(count), &output))
            << output;
        EXPECT_NE(std::string::npos, output.find("sent " + std::to_string(count))) << output;
        ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(program.Runner().Process(), 0)) << "seed " << seed;
    }

    CTelegraphClientProcess client;
    ASSERT_TRUE(client.Start(program.Main(), 1, program.Runner().ProgramFolder()));
    ASSERT_TRUE(client.Act(0, kScan));
    std::vector<ReceivedPacket> packets = client.Received();
    ASSERT_EQ(2u, packets.size());
    for (const ReceivedPacket& packet : packets)
        EXPECT_EQ(256u, packet.bytes.size());
    EXPECT_TRUE(program.Close());
    EXPECT_EQ(0u, program.Runner().ExitCode()) << "a clean end";
}

}  // namespace
