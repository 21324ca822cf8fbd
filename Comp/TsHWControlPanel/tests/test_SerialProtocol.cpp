// The RS-232 wire protocol: the reply parsers as pure functions, and the command exchange over the
// real serial-port manager against the simulated panels.
#include <string.h>

#include "PanelTestSupport.h"
#include "PanelUnderTest.h"
#include "SerialProtocol.h"
#include "TsSerialManager32.h"

namespace {

PanelEvent Knob(int index, int value)
{
    return {PanelEvent::Knob, index, value};
}

PanelEvent Button(int index, int value)
{
    return {PanelEvent::Button, index, value};
}

// A case can claim fewer received bytes than its reply holds, to check that the parser stops at
// the count and not at the prompt.
struct ParseCase {
    const char* name;
    std::string reply;   // the bytes the buffer holds
    int received;        // -1: the whole reply
    PanelEvents events;
};

}  // namespace

TEST(SerialProtocol, Replies)
{
    // A buffer that held a longer reply before: stale entries beyond the new prompt.
    const std::string staleKnobs = std::string("K51-00003>") + "2    +4" + "3    +5>";
    // The count character is not a digit, yet plenty of digits follow, so a parser that used it as
    // a number would find entries to report.
    const std::string longReply = "K~" + std::string(520, '1') + ">";
    // A button reply is B, two count digits, then pairs of button digit and state. A knob reply is
    // K, one count digit, then entries of a knob digit and a six-character value. Digits on the
    // wire start at 1, the events' indexes at 0: K13 with the value -5 is knob 2. The count is
    // only an upper limit, since the prompt or the end of the received bytes stops the parser
    // earlier. A bad pair is skipped and the next one still read, as B021x27 shows.
    const ParseCase cases[] = {
        {"two buttons", "B021120>", -1, {Button(0, 1), Button(1, 0)}},
        {"count one of two pairs", "B011120>", -1, {Button(0, 1)}},
        {"button digits out of range", "B029101>", -1, {}},
        {"button count not digits", "B~11120>", -1, {}},
        {"button count beyond the reply", "B051120>", -1, {Button(0, 1), Button(1, 0)}},
        {"button state not a digit", "B021x27>", -1, {Button(1, 7)}},
        {"pair cut by the prompt", "B0211>2>", -1, {Button(0, 1)}},
        {"not a button reply", "K021120>", -1, {}},
        {"no knob moved", "K0>", -1, {}},
        {"one knob", "K13    -5>", -1, {Knob(2, -5)}},
        {"two knobs in reply order", "K21+000128    -1>", -1, {Knob(0, 12), Knob(7, -1)}},
        {"knob digit out of range", "K29    +19    +1>", -1, {}},
        {"knob count not a digit", longReply, -1, {}},
        {"count above the entries before the prompt", staleKnobs, -1, {Knob(0, -3)}},
        {"entry beyond the bytes received", "K22    +13    +4>", 9, {Knob(1, 1)}},
        {"not a knob reply", "B13    -5>", -1, {}},
        {"nothing received", "K13    -5>", 0, {}},
    };
    for (const ParseCase& c : cases) {
        const int received = c.received < 0 ? (int)c.reply.size() : c.received;
        PanelEvents events = c.reply[0] == 'B' ? ParseButtonReply(c.reply.data(), received)
                                               : ParseKnobReply(c.reply.data(), received);
        EXPECT_EQ(Describe(c.events), Describe(events)) << c.name;
    }
}

// Talks to the serial manager directly and never calls TSHWCP_Open, so no poll adds commands of
// its own to the port's log.
class Exchange : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        TSSER_Activate(NULL);
        ASSERT_TRUE(OpenDialbankSerialPort(kPanelPort, &reference));
    }
    void TearDown() override
    {
        // The reference is given back before the base fixture tears down the rest.
        TSSER_CloseComm(reference, NULL);
        PanelTest::TearDown();
    }

    int reference = -1;
    char reply[kPanelReplySize] = {};
    int received = 0;
};

// The greeting must contain the exact name and version in upper case. Text after the version is
// allowed but not required.
TEST_F(Exchange, IdentifiesOnlyThePanelsOwnGreeting)
{
    struct Case {
        const char* control;
        bool identified;
    } const cases[] = {
        {"ident KBP V1.0 Dialbank\\r>", true},
        {"ident KBP V1.0>", true},
        {"ident KBP V1.1 Dialbank>", false},
        {"ident kbp v1.0>", false},
        {"ident KBP V1.>", false},
        {"role wrong", false},
        {"role silent", false},
    };
    for (const Case& c : cases) {
        // The reset keeps the greeting or role of one case from carrying over into the next.
        SimPorts::Control("COM3 reset\nCOM3 " + std::string(c.control) + "\n");
        EXPECT_EQ(c.identified, IdentifyDialbank(reference)) << c.control;
    }
}

TEST_F(Exchange, SetsThePanelsLine)
{
    DCB settings = {};
    // The Windows DCB convention is that the caller fills in the structure's size before the call.
    settings.DCBlength = sizeof settings;
    ASSERT_TRUE(TSSER_GetConfiguration(reference, &settings, NULL));
    EXPECT_EQ((DWORD)CBR_9600, settings.BaudRate);
    EXPECT_EQ(8, settings.ByteSize);
    EXPECT_EQ(NOPARITY, settings.Parity);
    EXPECT_EQ(ONESTOPBIT, settings.StopBits);
}

TEST_F(Exchange, SendsTheCommandAndReadsToThePrompt)
{
    // The exchange stops at the prompt: seven characters, the carriage return and the prompt make
    // the 9 bytes expected. The terminator is not counted.
    SimPorts::Control("COM3 queue B B011120\\r>rest\n");
    ASSERT_TRUE(SendPanelCommand(reference, "B", reply, sizeof reply, &received));
    EXPECT_STREQ("B011120\r>", reply);
    EXPECT_EQ(9, received);
    ASSERT_EQ(1u, SimPorts::PanelCommands(kPanelPort).size());
    EXPECT_EQ("AT9B", SimPorts::PanelCommands(kPanelPort)[0].text);
    // The bytes behind the prompt are stale input for the next exchange, which drops them.
    ASSERT_TRUE(SendPanelCommand(reference, "K", reply, sizeof reply, &received));
    EXPECT_STREQ("K0\r>", reply);
}

TEST_F(Exchange, SilenceFailsAfterTheByteTimeout)
{
    SimPorts::Control("COM3 role silent\n");
    const DWORD start = GetTickCount();
    EXPECT_FALSE(SendPanelCommand(reference, "B", reply, sizeof reply, &received));
    // The unsigned difference stays right even if the tick count wraps during the exchange.
    EXPECT_GE(GetTickCount() - start, 180u);
    // Starts as TRUE, so the check below passes only if the call really wrote the state.
    BOOL locked = TRUE;
    ASSERT_TRUE(TSSER_IsPortLocked(reference, &locked, NULL));
    EXPECT_FALSE(locked) << "a failed exchange leaves the port unlocked";
}

TEST_F(Exchange, AFullBufferWithoutPromptSucceeds)
{
    // The reply is longer than the buffer, so the prompt is never reached. Reading stops at 511
    // bytes, which leaves one for the terminator, and the exchange still counts as a success.
    SimPorts::Control("COM3 queue K K" + std::string(600, '7') + "\n");
    ASSERT_TRUE(SendPanelCommand(reference, "K", reply, sizeof reply, &received));
    EXPECT_EQ(511, received);
    EXPECT_EQ(511u, strlen(reply));
}

TEST_F(Exchange, AnotherReferencesLockFailsWithNothingSent)
{
    int other = -1;
    ASSERT_TRUE(TSSER_OpenComm(kPanelPort, &other, NULL));
    ASSERT_TRUE(TSSER_LockComm(other, NULL));
    EXPECT_FALSE(SendPanelCommand(reference, "B", reply, sizeof reply, &received));
    TSSER_UnlockComm(other, NULL);
    TSSER_CloseComm(other, NULL);
    // A command sent in spite of the lock would have time to reach the panel's log.
    Sleep(50);
    EXPECT_TRUE(SimPorts::PanelCommands(kPanelPort).empty());
}
