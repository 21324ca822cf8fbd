/*
 * Lets tests drive the serial library against simulated ports and see the effect from outside it.
 * PortHolding reads a port's state from the text file that the simulation keeps rewriting, and
 * DirectPort opens a port through Windows without the library. The SerialTest helpers open
 * references, send commands and wait for replies, and the fixture clears all references after each
 * test. ReferenceCalls gives one table of calls that take a reference, so that a test can run the
 * same check over them.
 */
#include "SerialTestPorts.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct StateFile {
    // Stays -1 when the file cannot be opened or has no generation line; PortHolding takes that as
    // no usable state.
    long generation = -1;
    std::string text;
};

StateFile ReadStateFile(const char* path)
{
    StateFile state;
    FILE* f = fopen(path, "r");
    if (!f)
        return state;
    char line[128];
    while (fgets(line, sizeof line, f)) {
        state.text += line;
        // A line that does not match leaves the generation as it was, so this can run on every
        // line.
        sscanf(line, "generation %ld", &state.generation);
    }
    fclose(f);
    return state;
}

}  // namespace

std::string PortHolding(int port)
{
    const char* path = getenv("TS_SERIAL_STATE");
    if (!path) {
        ADD_FAILURE() << "TS_SERIAL_STATE is not set: the simulated ports are not running";
        return "";
    }
    // The simulated ports rewrite the file on every look; two new generations are sure to be
    // looks taken after this program's last action.
    const long first = ReadStateFile(path).generation;
    StateFile state;
    // Waits up to 500 * 20 ms = 10 s. If the first look found generation 7, the loop ends at 9 or
    // later.
    for (int wait = 0; wait < 500; ++wait) {
        state = ReadStateFile(path);
        if (first >= 0 && state.generation >= first + 2)
            break;
        Sleep(20);
    }
    // The loop can also end by running out, so its condition is tested again. A failed first look
    // leaves first at -1 and always ends here.
    if (state.generation < first + 2 || first < 0) {
        ADD_FAILURE() << "the simulated ports do not update " << path;
        return "";
    }
    char key[16];
    // The space after the number keeps "COM1 " from matching the line of COM10.
    snprintf(key, sizeof key, "COM%d ", port);
    for (size_t at = 0; (at = state.text.find(key, at)) != std::string::npos; ++at) {
        // A match counts only at the start of a line; one inside another port's text is passed
        // over.
        if (at == 0 || state.text[at - 1] == '\n') {
            size_t begin = at + strlen(key);
            return state.text.substr(begin, state.text.find('\n', begin) - begin);
        }
    }
    ADD_FAILURE() << "COM" << port << " is not in " << path << ":\n" << state.text;
    return "";
}

DirectPort::DirectPort(int port)
{
    char path[16];
    snprintf(path, sizeof path, "\\\\.\\COM%d", port);
    // Share mode 0 makes the open exclusive, so it fails while the library or another DirectPort
    // has the port open.
    handle_ = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    EXPECT_NE(INVALID_HANDLE_VALUE, handle_) << path << ": error " << GetLastError();
}

DirectPort::~DirectPort()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

DCB DirectPort::Settings() const
{
    DCB settings = {};
    settings.DCBlength = sizeof settings;
    EXPECT_TRUE(GetCommState(handle_, &settings)) << "error " << GetLastError();
    return settings;
}

void DirectPort::SetLine(DWORD baudRate, BYTE byteSize, BYTE parity, BYTE stopBits)
{
    // Starts from the current settings, so only the four line values change.
    DCB settings = Settings();
    settings.BaudRate = baudRate;
    settings.ByteSize = byteSize;
    settings.Parity = parity;
    settings.StopBits = stopBits;
    EXPECT_TRUE(SetCommState(handle_, &settings)) << "error " << GetLastError();
}

void SerialTest::SetUp()
{
    TSSER_Activate(NULL);
}

void SerialTest::TearDown()
{
    // Whatever a test left behind, the next one starts with an active library and no reference.
    TSSER_Activate(NULL);
    // Covers every slot of the reference table, which has 100 entries. Closing a free slot just
    // fails with TSSER_INVALIDREF, which is ignored.
    for (int reference = 0; reference < 100; ++reference)
        TSSER_CloseComm(reference, NULL);
}

int SerialTest::Open(int port)
{
    int reference = -1;
    // Starts nonzero, so the check for 0 also proves that the call wrote its error code.
    int error = 12345;
    EXPECT_TRUE(TSSER_OpenComm(port, &reference, &error)) << "COM" << port;
    EXPECT_EQ(0, error) << "COM" << port;
    // Drops bytes left in the queues by earlier use of the port, which would upset later counts
    // and reads.
    EXPECT_TRUE(TSSER_FlushQueues(reference, NULL));
    return reference;
}

void SerialTest::Send(int reference, const char* command)
{
    std::string line = std::string(command) + "\r";
    int error = 12345;
    EXPECT_TRUE(TSSER_Write(reference, line.data(), (int)line.size(), &error)) << command;
    EXPECT_EQ(0, error) << command;
}

void SerialTest::WaitForQueued(int reference, int count)
{
    int queued = 0;
    // Looks at once, then every 20 ms, for about 5 s in all. It stops as soon as enough bytes are
    // queued, and the final check also fails if there are too many.
    for (int wait = 0; wait < 250 && queued < count; ++wait) {
        if (wait)
            Sleep(20);
        ASSERT_TRUE(TSSER_BytesAvaliable(reference, &queued, NULL));
    }
    ASSERT_EQ(count, queued) << "bytes queued";
}

// Closing is itself the probe: a reference that was still open would be closed by this call and
// the test would fail.
void SerialTest::ExpectClosed(int reference)
{
    int error = 12345;
    EXPECT_FALSE(TSSER_CloseComm(reference, &error));
    EXPECT_EQ(TSSER_INVALIDREF, error);
}

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "result " << o.result << ", error " << o.error;
}

const std::vector<NamedCall>& ReferenceCalls()
{
    // These are static because the lambdas capture nothing and may still use static locals; the
    // calls therefore share one buffer and one count.
    static char buffer[64];
    static int count;
    static BOOL flag;
    static DCB settings;
    settings.DCBlength = sizeof settings;
    settings.BaudRate = CBR_9600;
    settings.fBinary = TRUE;
    settings.ByteSize = 8;
    // Each entry ends with the code expected from a working port and a flag. The reads with
    // time-out 0 expect TSSER_RU_TIMEDOUT, as they find an empty queue. The flag is false for
    // IsPortLocked alone, the one call here that checks neither the active state nor another
    // reference's lock.
    static const std::vector<NamedCall> calls = {
        {"Write", [](int r, int* e) { return TSSER_Write(r, "\r", 1, e); }, 0, true},
        {"Read", [](int r, int* e) { return TSSER_Read(r, buffer, sizeof buffer, &count, e); }, 0, true},
        {"LockComm", [](int r, int* e) { return TSSER_LockComm(r, e); }, 0, true},
        {"UnlockComm", [](int r, int* e) { return TSSER_UnlockComm(r, e); }, 0, true},
        {"IsPortLocked", [](int r, int* e) { return TSSER_IsPortLocked(r, &flag, e); }, 0, false},
        {"ConfigurePort", [](int r, int* e) { return TSSER_ConfigurePort(r, &settings, e); }, 0, true},
        {"GetConfiguration", [](int r, int* e) {
             DCB read;
             return TSSER_GetConfiguration(r, &read, e);
         }, 0, true},
        {"BytesAvaliable", [](int r, int* e) { return TSSER_BytesAvaliable(r, &count, e); }, 0, true},
        {"ReadUntil", [](int r, int* e) { return TSSER_ReadUntil(r, buffer, '>', 0, sizeof buffer, e); },
         TSSER_RU_TIMEDOUT, true},
        {"FlushQueues", [](int r, int* e) { return TSSER_FlushQueues(r, e); }, 0, true},
        {"ReadUntilEx", [](int r, int* e) {
             return TSSER_ReadUntilEx(r, buffer, ">", TRUE, 0, sizeof buffer, e);
         }, TSSER_RU_TIMEDOUT, true},
        {"ReadBytes", [](int r, int* e) { return TSSER_ReadBytes(r, buffer, 1, &count, 0, e); },
         TSSER_RU_TIMEDOUT, true},
    };
    return calls;
}
