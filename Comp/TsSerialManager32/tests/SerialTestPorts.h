#pragma once
// What the serial tests share: the simulated ports, a view of them from outside the library, and
// a test base that leaves the library active with no reference in use.
#include "TsSerialManager32.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The simulated ports: COM3 and COM16 answer commands, COM15 opens but is no serial line, COM14
// is not defined.
constexpr int kAnsweringPort = 3;
constexpr int kSecondAnsweringPort = 16;
constexpr int kNullPort = 15;
constexpr int kMissingPort = 14;

// "held", "free" or "unknown": whether any process holds the port, as the simulated ports see it
// after everything this program did before the call.
std::string PortHolding(int port);

// The test's own handle on a port, beside the library's (Wine does not enforce exclusive opens).
class DirectPort {
public:
    explicit DirectPort(int port);
    ~DirectPort();
    DirectPort(const DirectPort&) = delete;
    DirectPort& operator=(const DirectPort&) = delete;

    HANDLE Handle() const { return handle_; }
    DCB Settings() const;
    void SetLine(DWORD baudRate, BYTE byteSize, BYTE parity, BYTE stopBits);

private:
    HANDLE handle_;
};

class SerialTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new reference on the port, with its queues emptied; fails the test when the open fails.
    int Open(int port);
    // Sends a command of the simulated device (a carriage return is added).
    void Send(int reference, const char* command);
    // Waits until count bytes are queued for reading (bounded wait).
    void WaitForQueued(int reference, int count);
    void ExpectClosed(int reference);
};

// A call's result and error code, compared as one.
struct Outcome {
    BOOL result;
    int error;
    bool operator==(const Outcome& o) const { return result == o.result && error == o.error; }
};
std::ostream& operator<<(std::ostream& out, const Outcome& o);

// An exported call on a reference, for tables of cases.
using ReferenceCall = std::function<BOOL(int reference, int* error)>;
struct NamedCall {
    const char* name;
    ReferenceCall call;
    int idleCode;            // the error code of a successful call on a quiet port
    bool needsActiveUnlocked;  // checks activation and the other references' lock first
};
// Every exported call that takes a reference, with harmless arguments.
const std::vector<NamedCall>& ReferenceCalls();

inline Outcome RunCall(const ReferenceCall& call, int reference)
{
    int error = 12345;
    BOOL result = call(reference, &error);
    return {result, error};
}
