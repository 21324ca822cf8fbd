// Reads that end at a terminator, at a byte count or at a per-byte time-out. Each issues one
// one-byte ReadFile at a time, so bytes behind the terminator stay in the input queue.
#include "SerialState.h"

#include <string.h>

using namespace tsser;

namespace {

// Gives each one-byte read the requested time-out for the length of one terminated read, and puts
// the port's own time-outs back when the read ends.
class ReadTimeoutScope {
public:
    ReadTimeoutScope(HANDLE port, int timeoutMs) : port_(port)
    {
        if (!GetCommTimeouts(port_, &saved_) || (DWORD)timeoutMs == saved_.ReadIntervalTimeout)
            return;
        COMMTIMEOUTS timeouts = saved_;
        if (timeoutMs == 0) {
            timeouts.ReadIntervalTimeout = MAXDWORD;   // each read returns at once
            timeouts.ReadTotalTimeoutMultiplier = 0;
        } else if (timeoutMs == -1) {
            timeouts.ReadIntervalTimeout = 0;          // wait for each byte without limit
            timeouts.ReadTotalTimeoutMultiplier = 0;
        } else {
            timeouts.ReadIntervalTimeout = (DWORD)timeoutMs;
            timeouts.ReadTotalTimeoutMultiplier = (DWORD)timeoutMs;
        }
        timeouts.ReadTotalTimeoutConstant = 0;
        changed_ = SetCommTimeouts(port_, &timeouts) != 0;
    }
    ~ReadTimeoutScope()
    {
        if (changed_)
            SetCommTimeouts(port_, &saved_);
    }
    ReadTimeoutScope(const ReadTimeoutScope&) = delete;
    ReadTimeoutScope& operator=(const ReadTimeoutScope&) = delete;

private:
    HANDLE port_;
    COMMTIMEOUTS saved_ = {};
    bool changed_ = false;
};

// One byte: 0 with got set to whether a byte came, or the Windows error of the read.
int ReadOneByte(HANDLE port, char* byte, bool* got)
{
    DWORD n = 0;
    if (!ReadFile(port, byte, 1, &n, NULL))
        return (int)GetLastError();
    *got = n == 1;
    return 0;
}

bool EndsWithTerminator(const char* received, int count, const char* terminators, bool anyCharacter)
{
    if (anyCharacter)   // searched as a zero-ended string: a received 0 byte matches too
        return strchr(terminators, received[count - 1]) != NULL;
    // A reply that is the terminator string alone does not count.
    const int length = (int)strlen(terminators);
    return count > length && memcmp(received + count - length, terminators, length) == 0;
}

bool IsReadEnd(int code)
{
    return code == TSSER_RU_FOUNDTERMINATOR || code == TSSER_RU_TIMEDOUT ||
           code == TSSER_RU_REACHEDMAXBYTES;
}

// The read itself, after the checks: the buffer ends up zero-ended with what was received.
int ReadUntilTerminator(HANDLE port, char* buffer, const char* terminators, bool anyCharacter,
                        int timeoutMs, int bufferSize)
{
    buffer[0] = '\0';
    if (bufferSize == 1)
        return TSSER_RU_REACHEDMAXBYTES;
    ReadTimeoutScope timeouts(port, timeoutMs);
    for (int count = 0;;) {
        char byte;
        bool got = false;
        int code = ReadOneByte(port, &byte, &got);
        if (code != 0)
            return code;
        if (!got)
            return TSSER_RU_TIMEDOUT;
        buffer[count++] = byte;
        buffer[count] = '\0';
        if (EndsWithTerminator(buffer, count, terminators, anyCharacter))
            return TSSER_RU_FOUNDTERMINATOR;
        if (count >= bufferSize - 1)
            return TSSER_RU_REACHEDMAXBYTES;
    }
}

}  // namespace

BOOL WINAPI TSSER_ReadUntilEx(int reference, char* buffer, const char* terminators, BOOL anyCharacter,
                              int timeoutMs, int bufferSize, int* error)
{
    Call call(error);
    int code = CheckReference(reference, kPortOperation);
    if (code != 0)
        return call.Fail(code);
    if (terminators == NULL || (buffer == NULL && bufferSize > 0))
        return call.Fail(ERROR_INVALID_PARAMETER);
    // A negative size counts as no room at all: it must never become a write without bound.
    if (bufferSize <= 0)
        return call.Fail(TSSER_RU_REACHEDMAXBYTES);
    code = ReadUntilTerminator(Port(g_state.references[reference].port).handle, buffer, terminators,
                               anyCharacter != FALSE, timeoutMs, bufferSize);
    return IsReadEnd(code) ? call.Succeed(code) : call.Fail(code);
}

BOOL WINAPI TSSER_ReadUntil(int reference, char* buffer, char terminator, int timeoutMs, int bufferSize,
                            int* error)
{
    const char terminators[2] = {terminator, '\0'};
    return TSSER_ReadUntilEx(reference, buffer, terminators, TRUE, timeoutMs, bufferSize, error);
}

BOOL WINAPI TSSER_ReadBytes(int reference, char* buffer, int count, int* bytesRead, int timeoutMs,
                            int* error)
{
    Call call(error);
    if (bytesRead)
        *bytesRead = 0;
    int code = CheckReference(reference, kPortOperation);
    if (code != 0)
        return call.Fail(code);
    if (buffer == NULL && count > 0)
        return call.Fail(ERROR_INVALID_PARAMETER);
    if (count <= 0)
        return call.Fail(TSSER_RU_REACHEDMAXBYTES);

    const HANDLE port = Port(g_state.references[reference].port).handle;
    ReadTimeoutScope timeouts(port, timeoutMs);
    int stored = 0;
    code = TSSER_RU_REACHEDMAXBYTES;
    while (stored < count) {
        bool got = false;
        code = ReadOneByte(port, buffer + stored, &got);
        if (code != 0)
            break;
        if (!got) {
            code = TSSER_RU_TIMEDOUT;
            break;
        }
        ++stored;
        code = TSSER_RU_REACHEDMAXBYTES;
    }
    if (bytesRead)
        *bytesRead = stored;
    return IsReadEnd(code) ? call.Succeed(code) : call.Fail(code);
}
