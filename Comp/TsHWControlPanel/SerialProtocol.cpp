/*
 * Exchanges commands with a panel over a serial reference and turns its replies into events. A
 * port is opened first and then identified; after that each exchange fills the caller's buffer and
 * a byte count, which are what the two parsers take. The parsers keep no state and check the head
 * and each entry's index, so a damaged reply yields fewer events or none.
 */
#include "SerialProtocol.h"

#include <stdlib.h>
#include <string.h>

#include "StrUtil.h"
#include "TsSerialManager32.h"

namespace {

const char kIdentity[] = "KBP V1.0";
const int kByteTimeoutMs = 200;

// The reply's meaningful length: the bytes before the prompt, or all received without one.
int ReplyEnd(const char* reply, int received)
{
    // A negative count is searched as zero bytes; cast to size_t it would become a huge length.
    const void* prompt = memchr(reply, '>', received > 0 ? (size_t)received : 0);
    return prompt != NULL ? (int)((const char*)prompt - reply) : (received > 0 ? received : 0);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A panel digit '1' to '8' as the index 0 to 7, or -1.
int PanelIndex(char c)
{
    return c >= '1' && c <= '8' ? c - '1' : -1;
}

}  // namespace

bool OpenDialbankSerialPort(int comNumber, int* reference)
{
    if (!TSSER_OpenComm(comNumber, reference, NULL))
        return false;
    DCB settings = {};
    settings.DCBlength = sizeof settings;
    // The current settings are read first, so that the fields not set below keep their values.
    TSSER_GetConfiguration(*reference, &settings, NULL);
    settings.BaudRate = CBR_9600;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    TSSER_ConfigurePort(*reference, &settings, NULL);
    return true;
}

bool SendPanelCommand(int reference, const char* command, char* reply, int size, int* received)
{
    *received = 0;
    if (size > 0)
        reply[0] = '\0';
    char text[64] = {};
    TSU_StrPrintf(text, sizeof text, "AT9%s\r", command);
    if (!TSSER_LockComm(reference, NULL))
        return false;
    // Flushed under the lock and before the write, so that late bytes of an earlier reply are not
    // taken for this one's.
    TSSER_FlushQueues(reference, NULL);
    int error = 0;
    bool ok = TSSER_Write(reference, text, (int)strlen(text), NULL) &&
              TSSER_ReadUntil(reference, reply, '>', kByteTimeoutMs, size, &error) &&
              error != TSSER_RU_TIMEDOUT;
    // The manager ends what it read with a zero; a zero byte received ends the read as well.
    if (size > 0)
        *received = (int)strlen(reply);
    TSSER_UnlockComm(reference, NULL);
    return ok;
}

bool IdentifyDialbank(int reference)
{
    char* reply = (char*)calloc(kPanelReplySize, 1);
    if (reply == NULL)
        return false;
    int received = 0;
    bool ok = SendPanelCommand(reference, "S", reply, kPanelReplySize, &received) &&
              received >= (int)strlen(kIdentity) && memcmp(reply, kIdentity, strlen(kIdentity)) == 0;
    free(reply);
    return ok;
}

PanelEvents ParseButtonReply(const char* reply, int received)
{
    PanelEvents events;
    const int end = ReplyEnd(reply, received);
    if (end < 3 || reply[0] != 'B' || !IsDigit(reply[1]) || !IsDigit(reply[2]))
        return events;
    const int count = (reply[1] - '0') * 10 + (reply[2] - '0');
    // "B021130>" has count 2: the pair "11" gives button 0 state 1, and "30" gives button 2 state
    // 0.
    for (int pair = 0, at = 3; pair < count && at + 2 <= end; ++pair, at += 2) {
        const int button = PanelIndex(reply[at]);
        if (button >= 0 && IsDigit(reply[at + 1]))
            events.push_back({PanelEvent::Button, button, reply[at + 1] - '0'});
    }
    return events;
}

PanelEvents ParseKnobReply(const char* reply, int received)
{
    const int kEntrySize = 7;
    PanelEvents events;
    const int end = ReplyEnd(reply, received);
    if (end < 2 || reply[0] != 'K' || !IsDigit(reply[1]))
        return events;
    const int count = reply[1] - '0';
    for (int entry = 0, at = 2; entry < count && at + kEntrySize <= end; ++entry, at += kEntrySize) {
        const int knob = PanelIndex(reply[at]);
        // One byte longer than the six copied, so the text stays zero-terminated for atoi. In "K13
        // -5" knob 2 gets "    -5", which atoi reads as -5.
        char turn[kEntrySize] = {};
        memcpy(turn, reply + at + 1, kEntrySize - 1);
        if (knob >= 0)
            events.push_back({PanelEvent::Knob, knob, atoi(turn)});
    }
    return events;
}
