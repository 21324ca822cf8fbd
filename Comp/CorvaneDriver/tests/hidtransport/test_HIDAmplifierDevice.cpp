// The HID transport over the simulated amplifier.
#include "HIDAmplifierDevice.h"
#include "SimAmplifierFixture.h"
#include "Stopwatch.h"

#include <string.h>

#include <memory>

namespace {

const char kMutexBase[] = "CORVANE417A_COMMANDER_SN_";
// Time-out of one read try; a read that fails three times therefore takes at least 300 ms.
const UINT kTimeoutMs = 100;

// One command report: the text, zero-padded to 16 bytes.
struct Report {
    // strnlen stops at 16, so a longer text is cut and a shorter one keeps the zeros: "<D>" fills
    // 3 bytes and leaves 13 of them.
    explicit Report(const char* text) { memcpy(bytes, text, strnlen(text, sizeof bytes)); }
    char bytes[16] = {};
};

bool Send(CHIDAmplifierDevice& device, const char* text)
{
    // The temporary Report lives until the end of this statement, so its bytes stay valid during
    // Write.
    return device.Write(Report(text).bytes, 16);
}

class HIDDevice : public SimAmplifierTest {
protected:
    // One command: a framed report out, one reply in.
    bool Command(CHIDAmplifierDevice& device, const char* text, char reply[16])
    {
        // After a failed write no read is tried, so GetLastError still gives the write's error.
        return Send(device, text) && device.Read(reply, 16, kTimeoutMs);
    }
    bool Command(CHIDAmplifierDevice& device, const char* text)
    {
        char reply[16];
        return Command(device, text, reply);
    }
};

TEST_F(HIDDevice, ListsAmplifiersInOrderAndStartsAgainAfterTheEnd)
{
    AddAmplifier("417A-0001");
    Sim("add serial=MOUSE;vid=0x845E;pid=1");   // another HID device on the bus
    // An amplifier without a serial number is still listed, under the text "Unknown", unlike the
    // mouse and the absent device, which are passed over.
    Sim("add noserial=1");
    AddAmplifier("417A-0002");
    Sim("add serial=GONE;present=0");

    CHIDAmplifierDevice device;
    char serial[16];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(device.FindFirstDevice(serial, sizeof serial));
        EXPECT_STREQ(serial, "417A-0001");
        ASSERT_TRUE(device.FindNextDevice(serial, sizeof serial));
        EXPECT_STREQ(serial, "Unknown");
        ASSERT_TRUE(device.FindNextDevice(serial, sizeof serial));
        EXPECT_STREQ(serial, "417A-0002");
        EXPECT_FALSE(device.FindNextDevice(serial, sizeof serial));
        // The end of the list empties the buffer, so the serial number found before cannot be
        // taken for a new result.
        EXPECT_STREQ(serial, "");
        EXPECT_EQ(device.GetLastError(), 104);
        // A further call after the end fails again and does not wrap round to the first amplifier;
        // FindFirstDevice is what starts over.
        EXPECT_FALSE(device.FindNextDevice(serial, sizeof serial));
        EXPECT_EQ(device.GetLastError(), 104);
    }
    // The caller's buffer bounds the copy.
    ASSERT_TRUE(device.FindFirstDevice(serial, 5));
    // The size includes the terminating zero, so 5 bytes hold four characters.
    EXPECT_STREQ(serial, "417A");
}

TEST_F(HIDDevice, OpensBySerialNumber)
{
    AddAmplifier("417A-0001");
    // This manufacturer text has 22 characters, more than the device string can hold, to show the
    // cut.
    AddAmplifier("417A-0002", "manufacturer=Tessel Instruments Ltd");

    CHIDAmplifierDevice device;
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.IsDemo());
    ASSERT_TRUE(device.Open("417A-0002")) << device.GetLastError();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.GetLastError(), 0);
    EXPECT_STREQ(device.GetSerialNumber(), "417A-0002");
    EXPECT_STREQ(device.GetProductName(), "Corvane 417A");
    EXPECT_STREQ(device.GetManufacturer(), "Tessel Instrume");   // HID strings hold 15 characters
    EXPECT_EQ(device.GetInputReportLength(), 16u);
    EXPECT_EQ(device.GetOutputReportLength(), 16u);
    // One open event, for the requested serial: looking for the second amplifier did not open the
    // first.
    EXPECT_EQ(Events("open").size(), 1u);
    EXPECT_EQ(Events("open")[0].serial, "417A-0002");

    EXPECT_TRUE(device.Close());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(MutexIsFree(std::string(kMutexBase) + "417A-0002"));
}

TEST_F(HIDDevice, UnreadableStringsLeaveNoTextOfAnEarlierDevice)
{
    AddAmplifier("417A-0001");
    AddAmplifier("417A-0002", "nostrings=1");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    // Opened over the first amplifier without a Close, so its product and manufacturer texts would
    // still be there if they were not cleared. The serial number is known from the argument of
    // Open.
    ASSERT_TRUE(device.Open("417A-0002")) << device.GetLastError();
    EXPECT_STREQ(device.GetProductName(), "");
    EXPECT_STREQ(device.GetManufacturer(), "");
    EXPECT_STREQ(device.GetSerialNumber(), "417A-0002");
}

TEST_F(HIDDevice, MissingSerialFailsWith104)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    EXPECT_FALSE(device.Open("417A-9999"));
    EXPECT_EQ(device.GetLastError(), 104);
    EXPECT_FALSE(device.IsOpen());
    // Separates an amplifier that is missing from one that is held by someone else; both make Open
    // fail.
    EXPECT_FALSE(device.IsInUseElsewhere());
    // The serial number asked for is kept even though no such device was found.
    EXPECT_STREQ(device.GetSerialNumber(), "417A-9999");
    EXPECT_TRUE(Events("open").empty());
}

TEST_F(HIDDevice, OpensWhatAnEnumerationListed)
{
    AddAmplifier("417A-0001");
    AddAmplifier("417A-0002");
    CHIDAmplifierDevice device;
    char serial[16];
    ASSERT_TRUE(device.FindFirstDevice(serial, sizeof serial));
    EXPECT_TRUE(device.Open(serial)) << device.GetLastError();
    // After a complete enumeration too.
    while (device.FindNextDevice(serial, sizeof serial)) {
    }
    // Opening must work although the enumeration stands at its end, and the next line changes to
    // another amplifier without a Close.
    EXPECT_TRUE(device.Open("417A-0001")) << device.GetLastError();
    EXPECT_TRUE(device.Open("417A-0002")) << device.GetLastError();
    EXPECT_STREQ(device.GetSerialNumber(), "417A-0002");
}

TEST_F(HIDDevice, RefusesReportSizesOtherThan16)
{
    // Both sizes wrong, then the input alone too large, the output alone too small, the input
    // alone too small, and no reports at all.
    const struct {
        unsigned in, out;
    } sizes[] = {{64, 8}, {64, 16}, {16, 8}, {8, 16}, {0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.in) + "/" + std::to_string(size.out));
        Sim("reset");
        AddAmplifier("417A-0001", "in=" + std::to_string(size.in) + ";out=" + std::to_string(size.out));
        CHIDAmplifierDevice device;
        EXPECT_FALSE(device.Open("417A-0001"));
        EXPECT_EQ(device.GetLastError(), 108);
        EXPECT_FALSE(device.IsOpen());
        EXPECT_FALSE(device.IsInUseElsewhere());
        // The refusal has to release the mutex as well, or the amplifier would look busy to other
        // programs.
        EXPECT_TRUE(MutexIsFree(std::string(kMutexBase) + "417A-0001"));

        // Nothing reaches the reply buffer or past it.
        struct {
            char before[8];
            char reply[16];
            char after[64];
        } guarded;
        memset(&guarded, 0x5C, sizeof guarded);
        // Both calls must fail on a device whose open was refused, and neither may touch the guard
        // bytes.
        EXPECT_FALSE(Send(device, "<D>"));
        EXPECT_FALSE(device.Read(guarded.reply, sizeof guarded.reply, kTimeoutMs));
        for (char c : guarded.before)
            EXPECT_EQ(c, 0x5C);
        for (char c : guarded.after)
            ASSERT_EQ(c, 0x5C);
    }
}

TEST_F(HIDDevice, FailedAttachLeavesTheAmplifierFree)
{
    // The amplifier is found but attaching to it fails, so this checks the way out of Open after a
    // failed attach.
    AddAmplifier("417A-0001", "openerror=108");
    CHIDAmplifierDevice device;
    EXPECT_FALSE(device.Open("417A-0001"));
    EXPECT_EQ(device.GetLastError(), 108);
    EXPECT_FALSE(device.IsOpen());
    // Another program must not be told the amplifier is in use.
    EXPECT_TRUE(MutexIsFree(std::string(kMutexBase) + "417A-0001"));
}

TEST_F(HIDDevice, MutexNames)
{
    // Windows gives a backslash in an object name a meaning of its own, so it becomes %5C. The
    // percent sign becomes %25 to keep names distinct: the serial A\B gives A%5CB, while the
    // serial A%5CB gives A%255CB.
    const struct {
        const char* serial;
        const char* name;
    } cases[] = {
        {"417A-0001", "CORVANE417A_COMMANDER_SN_417A-0001"},
        {"", "CORVANE417A_COMMANDER_SN_"},
        {"A\\B", "CORVANE417A_COMMANDER_SN_A%5CB"},
        {"A%5CB", "CORVANE417A_COMMANDER_SN_A%255CB"},
        {"\\\\", "CORVANE417A_COMMANDER_SN_%5C%5C"},
    };
    for (const auto& c : cases) {
        char name[128];
        CHIDAmplifierDevice::BuildMutexName(c.serial, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.serial;
    }
    // A name that does not fit is cut, never overrun, and never ends inside an escape.
    char small[28];
    // The fill makes a missing terminator visible in the comparison.
    memset(small, 'x', sizeof small);
    CHIDAmplifierDevice::BuildMutexName("AB\\", small, sizeof small);
    EXPECT_STREQ(small, "CORVANE417A_COMMANDER_SN_AB");
}

TEST_F(HIDDevice, SerialWithABackslashOpensUnderItsOwnMutex)
{
    // Without escaping of the percent sign these two serial numbers would share one mutex name.
    AddAmplifier("SN\\7");
    AddAmplifier("SN%5C7");
    CHIDAmplifierDevice first, second;
    ASSERT_TRUE(first.Open("SN\\7")) << first.GetLastError();
    EXPECT_FALSE(MutexIsFree(std::string(kMutexBase) + "SN%5C7"));
    // The other serial is another amplifier, whatever its text.
    MutexHolder other(std::string(kMutexBase) + "SN%255C7", false);
    ASSERT_TRUE(other.Holds());
    // The refusal proves that second looks under SN%255C7, held by the other thread. Under the
    // name of first it would have succeeded, because this thread already owns that mutex.
    EXPECT_FALSE(second.Open("SN%5C7"));
    EXPECT_TRUE(second.IsInUseElsewhere());
}

TEST_F(HIDDevice, MutexThatCannotBeMadeIsATransportError)
{
    AddAmplifier("417A-0001");
    // Another kind of kernel object holds the name.
    HANDLE event = CreateEventA(NULL, TRUE, FALSE, (std::string(kMutexBase) + "417A-0001").c_str());
    ASSERT_NE(event, nullptr);
    CHIDAmplifierDevice device;
    EXPECT_FALSE(device.Open("417A-0001"));
    EXPECT_EQ(device.GetLastError(), 108);
    EXPECT_FALSE(device.IsInUseElsewhere());
    EXPECT_FALSE(device.IsOpen());
    // Closing the last handle removes the event and frees the name, so the same device object can
    // open the amplifier afterwards.
    CloseHandle(event);
    EXPECT_TRUE(device.Open("417A-0001")) << device.GetLastError();
}

TEST_F(HIDDevice, AmplifierHeldByAnotherThreadIsInUse)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    {
        // The holder needs its own thread, since this one could take its own mutex again. The
        // inner block ends the holder, and with it the mutex, before the second half of the test.
        MutexHolder holder(std::string(kMutexBase) + "417A-0001", false);
        ASSERT_TRUE(holder.Holds());
        EXPECT_FALSE(device.Open("417A-0001"));
        EXPECT_TRUE(device.IsInUseElsewhere());
        EXPECT_FALSE(device.IsOpen());
        // The mutex is tried before the device is opened, so an amplifier in use by others is not
        // disturbed.
        EXPECT_TRUE(Events("open").empty());
    }
    char serial[16];
    ASSERT_TRUE(device.FindFirstDevice(serial, sizeof serial));
    EXPECT_FALSE(device.IsInUseElsewhere());   // a search clears the flag
    EXPECT_TRUE(device.Open("417A-0001"));
}

TEST_F(HIDDevice, AbandonedMutexIsTaken)
{
    AddAmplifier("417A-0001");
    // With true the owner thread has already ended when the constructor returns, as after a crash.
    MutexHolder crashed(std::string(kMutexBase) + "417A-0001", true);
    ASSERT_TRUE(crashed.Holds());
    CHIDAmplifierDevice device;
    // Windows reports an abandoned mutex with a wait result of its own but still hands over
    // ownership, so Open must treat it as taken and not as in use.
    EXPECT_TRUE(device.Open("417A-0001")) << device.GetLastError();
    EXPECT_FALSE(device.IsInUseElsewhere());
    EXPECT_FALSE(MutexIsFree(std::string(kMutexBase) + "417A-0001"));
    device.Close();
    // One Close is enough, so the abandoned mutex was taken exactly once.
    EXPECT_TRUE(MutexIsFree(std::string(kMutexBase) + "417A-0001"));
}

TEST_F(HIDDevice, OwningThreadMayOpenTheSameSerialAgain)
{
    AddAmplifier("417A-0001");
    // Ownership is counted by the thread: first and second hold the mutex once each, and reopening
    // first must not add a third hold. After first closes one hold is left; after second closes
    // there is none. An extra hold would show in the last line.
    CHIDAmplifierDevice first, second;
    ASSERT_TRUE(first.Open("417A-0001"));
    EXPECT_TRUE(second.Open("417A-0001")) << second.GetLastError();
    EXPECT_TRUE(first.Open("417A-0001")) << first.GetLastError();   // reopening an open device
    first.Close();
    EXPECT_FALSE(MutexIsFree(std::string(kMutexBase) + "417A-0001"));
    second.Close();
    EXPECT_TRUE(MutexIsFree(std::string(kMutexBase) + "417A-0001"));
}

TEST_F(HIDDevice, QueriesReadBackWhatWasSet)
{
    AddAmplifier("417A-0001");
    // Scripts the answer to <DO?>; the other queries below are answered from the settings that the
    // earlier steps made.
    Sim("reply serial=417A-0001;command=<DO?>;text=0F");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    // The steps run in order on one connection. A setting gives an empty reply and its query
    // returns the value: <DM03> makes <DM0?> answer 3 and <DM15> makes <DM1?> answer 5. <I1H?>
    // gives 0 because nothing set it, and the later <I0H77> replaces -123.
    const struct {
        const char* command;
        const char* reply;
    } steps[] = {
        {"<I0H-123>", ""}, {"<I0H?>", "-123"}, {"<I1H?>", "0"}, {"<DM03>", ""}, {"<DM15>", ""},
        {"<DM0?>", "3"},   {"<DM1?>", "5"},    {"<DO?>", "0F"}, {"<I0H77>", ""}, {"<I0H?>", "77"},
    };
    for (const auto& step : steps) {
        char reply[16];
        ASSERT_TRUE(Command(device, step.command, reply)) << step.command;
        EXPECT_STREQ(reply, step.reply) << step.command;
    }
}

TEST_F(HIDDevice, FullReplyEndsWithAZeroByte)
{
    // 32512 is 0x7F00, which the frame carries low byte first as 00 7F; -2 is the byte FE. The
    // status word goes the other way, high byte first, as 01 80 at positions 12 and 13.
    AddAmplifier("417A-0001", "status=0x0180;m0=32512;e0=-2");
    Sim("reply serial=417A-0001;command=<S?>;text=ABCDEFGHIJKLMNOP");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    char reply[16];
    ASSERT_TRUE(Command(device, "<S?>", reply));
    // The scripted text fills all 16 bytes, so its last letter P gives way to the zero. The
    // explicit length makes the comparison include that byte.
    EXPECT_EQ(std::string(reply, 16), std::string("ABCDEFGHIJKLMNO\0", 16));

    ASSERT_TRUE(Command(device, "<D>", reply));
    // A binary frame contains zeros, so it is compared with memcmp over its full length and not as
    // a string.
    const BYTE expected[16] = {0x00, 0x7F, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x80, 0xA5, 0x00};
    EXPECT_EQ(memcmp(reply, expected, sizeof expected), 0);
}

TEST_F(HIDDevice, ReadTriesThreeTimes)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));

    // Two time-outs leave the third try to succeed. The command still counts once, because retries
    // of the read are not commands of their own.
    Sim("set serial=417A-0001;timeouts=2");
    char reply[16];
    EXPECT_TRUE(Command(device, "<I0H5>", reply));
    EXPECT_EQ(Events("read-fail").size(), 2u);
    EXPECT_EQ(device.GetCommandCount(), 1u);

    // Clears the two failures logged above, so that the three expected below are the new ones.
    Sim("clearlog");
    Sim("set serial=417A-0001;timeouts=3");
    CStopwatch watch;
    EXPECT_FALSE(Command(device, "<I0H6>", reply));
    // Each of the three tries waits its full time-out, so at least 3 * 100 = 300 ms pass.
    EXPECT_GE(watch.ElapsedMs(), 3 * (LONGLONG)kTimeoutMs);
    EXPECT_EQ(device.GetLastError(), 109);
    EXPECT_EQ(Events("read-fail").size(), 3u);
    EXPECT_EQ(device.GetCommandCount(), 2u);   // a failed read is a command too
}

TEST_F(HIDDevice, ShortReplyFailsWithAReadError)
{
    AddAmplifier("417A-0001", "shortreads=1");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    char reply[16];
    EXPECT_FALSE(Command(device, "<I0H?>", reply));
    // A reply of the wrong length is error 106, not the time-out 109, and ends the read at once;
    // trying again is for time-outs.
    EXPECT_EQ(device.GetLastError(), 106);
    EXPECT_EQ(Events("read").size(), 1u);   // one short report, not tried again
    // The connection survives the short reply: the next command works without a new open.
    EXPECT_TRUE(Command(device, "<I0H?>", reply));
}

TEST_F(HIDDevice, RejectedCommandRepliesWithAQuestionMark)
{
    AddAmplifier("417A-0001", "rejects=1");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    char reply[16];
    // For the transport a rejection is a completed exchange, so Read succeeds and hands on the
    // "?". Turning it into an error is left to the caller, as the exports do with 9006.
    ASSERT_TRUE(Command(device, "<I0H5>", reply));
    EXPECT_STREQ(reply, "?");
    ASSERT_TRUE(Command(device, "<I0H5>", reply));
    EXPECT_STREQ(reply, "");
}

TEST_F(HIDDevice, WritesKeepTenMillisecondsAfterTheLastReply)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    // Settings and queries take turns, so the spacing is checked after both kinds of reply.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Command(device, i % 2 ? "<I0H?>" : "<I0H1>"));

    std::vector<SimLogLine> log = Log();
    int spaced = 0;
    for (size_t i = 1; i < log.size(); ++i) {
        // Just neighbours of the form read, then write, are measured: the pause runs from the last
        // reply to the next command.
        if (log[i].event == "write" && log[i - 1].event == "read") {
            EXPECT_GE(log[i].ms - log[i - 1].ms, 10.0) << "write " << i;
            ++spaced;
        }
    }
    // Six commands have five gaps between them. The count makes sure that the loop really measured
    // them.
    EXPECT_EQ(spaced, 5);
}

TEST_F(HIDDevice, CountsCommandsUntilAReconnect)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    // With no command counted yet the mean is plain 0.0.
    EXPECT_EQ(device.GetMeanCommandTime(), 0.0);
    ASSERT_TRUE(device.Open("417A-0001"));
    ASSERT_TRUE(Command(device, "<I0H1>"));
    ASSERT_TRUE(Command(device, "<I0H2>"));
    EXPECT_EQ(device.GetCommandCount(), 2u);
    EXPECT_GT(device.GetMeanCommandTime(), 0.0);
    // Close and open do not restart the count.
    device.Close();
    ASSERT_TRUE(device.Open("417A-0001"));
    ASSERT_TRUE(Command(device, "<I0H3>"));
    // Two commands before the Close and one after it: reopening by hand keeps the count, whereas
    // an automatic reconnect restarts it.
    EXPECT_EQ(device.GetCommandCount(), 3u);
}

TEST_F(HIDDevice, ReconnectsAfterADisconnectBeforeAWrite)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    for (const char* command : {"<I0H1>", "<I0H2>", "<I0H3>"})
        ASSERT_TRUE(Command(device, command));
    // Throws away the trace so far, so that the lines checked below come from the disconnect.
    Traced();

    // The amplifier drops off just before the next write. Write has to notice the failure, open
    // the device again and repeat the report, so the caller sees a normal success.
    Sim("set serial=417A-0001;disconnect=write");
    char reply[16];
    ASSERT_TRUE(Command(device, "<I0H?>", reply)) << device.GetLastError();
    EXPECT_STREQ(reply, "3");   // the amplifier kept its settings
    std::string traced = Traced();
    EXPECT_NE(traced.find("TX: failed after "), std::string::npos) << traced;
    EXPECT_NE(traced.find("with error 105.\t"), std::string::npos) << traced;
    // The line gives the number of commands on the lost connection, so it is written with the
    // count from before the restart.
    EXPECT_NE(traced.find("\nReconnect #1 after 3 commands\n"), std::string::npos) << traced;
    EXPECT_EQ(device.GetReconnectCount(), 1);
    EXPECT_EQ(device.GetCommandCount(), 1u);   // restarted at 0, then this command
    EXPECT_TRUE(device.IsOpen());

    // The command went out again on the new connection.
    std::vector<SimLogLine> log = Log();
    ASSERT_GE(log.size(), 4u);
    // The log still holds the three earlier commands, so the last four entries are addressed from
    // the end: failed write, open, repeated write and read.
    size_t n = log.size();
    EXPECT_EQ(log[n - 4].event, "write-fail");
    EXPECT_EQ(log[n - 3].event, "open");
    EXPECT_EQ(log[n - 2].event, "write");
    EXPECT_EQ(log[n - 2].detail, "<I0H?>");
}

TEST_F(HIDDevice, ReconnectsOnTheNextWriteAfterADisconnectDuringARead)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    Sim("set serial=417A-0001;disconnect=read");
    // The report went out but the reply was lost. Read returns the error and does not reconnect,
    // so the command is not repeated behind the caller's back; the next Write restores the
    // connection.
    EXPECT_FALSE(Command(device, "<I0H1>"));
    EXPECT_EQ(device.GetLastError(), 105);
    EXPECT_TRUE(Command(device, "<I0H2>")) << device.GetLastError();
    EXPECT_EQ(device.GetReconnectCount(), 1);
}

TEST_F(HIDDevice, WriteFailureIsTracedOncePerConnection)
{
    AddAmplifier("417A-0001");
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open("417A-0001"));
    Traced();
    // Unplugged for good: every attempt fails and no reconnect finds the amplifier.
    Sim("set serial=417A-0001;present=0");
    EXPECT_FALSE(Send(device, "<I0H1>"));
    EXPECT_EQ(device.GetLastError(), 105);   // the write's error, not the search's 104
    // This second failure happens without a new connection in between, so it must add no trace
    // line.
    EXPECT_FALSE(Send(device, "<I0H1>"));
    std::string traced = Traced();
    size_t first = traced.find("TX: failed");
    ASSERT_NE(first, std::string::npos);
    // The search goes on one character after the first match, so it finds a second failure line if
    // there is one.
    EXPECT_EQ(traced.find("TX: failed", first + 1), std::string::npos) << traced;
    EXPECT_EQ(traced.find("Reconnect"), std::string::npos) << traced;
    // Attempts that do not find the amplifier are not counted; the count rises when a connection
    // is made.
    EXPECT_EQ(device.GetReconnectCount(), 0);

    // Plugged in again: the next write reconnects and the failure line may come once more.
    Sim("set serial=417A-0001;present=1");
    // The same object recovers by itself once the amplifier is back, without a call of Open.
    EXPECT_TRUE(Send(device, "<I0H1>")) << device.GetLastError();
    EXPECT_EQ(device.GetReconnectCount(), 1);
}

TEST_F(HIDDevice, WriteErrorsReconnectAndTheLastReconnectStillSends)
{
    // One Write makes its first attempt and one more after each of at most three reconnects, four
    // in all. Three errors therefore still leave a successful fourth write, while four errors use
    // up every attempt and return 107.
    const struct {
        int writeErrors;
        bool ok;
        int reconnects;
        int error;
    } cases[] = {
        {1, true, 1, 0},
        {2, true, 2, 0},
        {3, true, 3, 0},   // the third reconnect is followed by one more write
        {4, false, 3, 107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writeErrors);
        // Each case starts with a new amplifier and a new device, so the reconnect count and the
        // log begin at zero.
        Sim("reset");
        AddAmplifier("417A-0001");
        CHIDAmplifierDevice device;
        ASSERT_TRUE(device.Open("417A-0001"));
        Sim("set serial=417A-0001;writeerrors=" + std::to_string(c.writeErrors));
        Traced();
        EXPECT_EQ(Send(device, "<I0H9>"), c.ok);
        EXPECT_EQ(device.GetReconnectCount(), c.reconnects);
        if (!c.ok) {
            EXPECT_EQ(device.GetLastError(), c.error);
        }
        // Failed attempts are logged as "write-fail", so however many reconnects it took, the
        // report arrives once or not at all.
        EXPECT_EQ(Events("write").size(), c.ok ? 1u : 0u);
        // Every failure here came on a connection of its own.
        std::string traced = Traced();
        int lines = 0;
        for (size_t at = traced.find("TX: failed"); at != std::string::npos; at = traced.find("TX: failed", at + 1))
            ++lines;
        // Each reconnect permits a new failure line, so here the lines equal the errors: 3 write
        // errors give 3 lines. Without a reconnect repeated failures would share one line.
        EXPECT_EQ(lines, c.writeErrors);
    }
}

TEST_F(HIDDevice, ErrorTexts)
{
    // Code 0 has a text of its own that ends in a line break. Codes 100 to 109 have fixed texts;
    // others, such as 110 just past the end or a negative one, get the unknown text with their
    // number.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "HID INTERNAL ERROR: error number not set.\n"},
        {100, "HID devices are not supported on this operating system."},
        {101, "HID manager could not be created."},
        {102, "Out of memory."},
        {103, "HID manager was passed invalid device parmeters."},
        {104, "HID device not found."},
        {105, "The HID device was disconnected from the USB controller."},
        {106, "Error reading from the HID device"},
        {107, "Error writing to the HID device."},
        {108, "Unknown error on the HID device."},
        {109, "Read timeout on the HID device."},
        {42, "TSC INTERNAL ERROR: Unknown HID error code 42"},
        {-7, "TSC INTERNAL ERROR: Unknown HID error code -7"},
        {110, "TSC INTERNAL ERROR: Unknown HID error code 110"},
    };
    CHIDAmplifierDevice device;
    for (const auto& c : cases)
        EXPECT_STREQ(device.GetErrorText(c.code), c.text) << c.code;
}

TEST_F(HIDDevice, WithoutAManagerEverythingFailsWithItsError)
{
    AddAmplifier("417A-0001");
    // Set before the device object is made, so the error applies whenever the device asks for its
    // manager.
    Sim("manager error=102");
    CHIDAmplifierDevice device;
    // Begins with some text so that the check below can see it being emptied on failure.
    char serial[16] = "x";
    EXPECT_FALSE(device.FindFirstDevice(serial, sizeof serial));
    EXPECT_STREQ(serial, "");
    EXPECT_EQ(device.GetLastError(), 102);
    EXPECT_FALSE(device.FindNextDevice(serial, sizeof serial));
    EXPECT_FALSE(device.Open("417A-0001"));
    // The manager's own error is kept. 104 would wrongly say that a search took place and the
    // amplifier was missing.
    EXPECT_EQ(device.GetLastError(), 102);
    EXPECT_FALSE(Send(device, "<I0H1>"));
    EXPECT_FALSE(device.IsOpen());
}

}  // namespace
