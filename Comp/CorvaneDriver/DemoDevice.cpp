/*
 * Simulates an amplifier in memory. Write keeps the command text and splits it into a register
 * name and a value, storing the value unless it begins with a question mark. Read then answers the
 * last command: an exact match in the canned table runs its handler, and other queries return the
 * stored register. The zero, balance and clear actions therefore take effect in Read, not in
 * Write, so a caller must follow each of them with a read.
 */
#include "DemoDevice.h"

#include "StrUtil.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Headstage inputs of the demo amplifier: all four occupied, main inputs of types 2 and 3,
// auxiliary inputs of types 2 and 4.
const int kHeadstagesPresent = 0x0F;
const char* const kHeadstageTypes[] = {"2", "3", "2", "4"};

bool IsValueChar(char c)
{
    return (c >= '0' && c <= '9') || c == '?' || c == '-';
}

// Random integer from 0 to 32767 scaled to [0, range], truncated toward zero.
int RandomPart(double range)
{
    return (int)(rand() / 32767.0 * range);
}

}  // namespace

// Matched against the whole command text, brackets included. The last field reaches the handler as
// its headstage input, channel or output index; handlers that leave that parameter unnamed ignore
// it.
const CDemoDevice::Canned CDemoDevice::s_canned[] = {
    {"<D>", &CDemoDevice::AnswerMeterFrame, 0},
    {"<DO?>", &CDemoDevice::AnswerHeadstagesPresent, 0},
    {"<DH0?>", &CDemoDevice::AnswerHeadstageType, 0},
    {"<DH1?>", &CDemoDevice::AnswerHeadstageType, 1},
    {"<DH2?>", &CDemoDevice::AnswerHeadstageType, 2},
    {"<DH3?>", &CDemoDevice::AnswerHeadstageType, 3},
    {"<I0BK?>", &CDemoDevice::AnswerBridgeScale, 0},
    {"<I1BK?>", &CDemoDevice::AnswerBridgeScale, 1},
    {"<S?>", &CDemoDevice::AnswerIdentity, 0},
    {"<SF?>", &CDemoDevice::AnswerIdentity, 0},
    {"<SR0?>", &CDemoDevice::AnswerIdentity, 0},
    {"<SR1?>", &CDemoDevice::AnswerIdentity, 0},
    {"<I0OZ>", &CDemoDevice::ZeroPipetteOffset, 0},
    {"<I1OZ>", &CDemoDevice::ZeroPipetteOffset, 1},
    {"<I0BZ>", &CDemoDevice::BalanceBridge, 0},
    {"<I1BZ>", &CDemoDevice::BalanceBridge, 1},
    {"<O0Z>", &CDemoDevice::ZeroScaledOutput, 0},
    {"<O1Z>", &CDemoDevice::ZeroScaledOutput, 1},
    {"<I0C1>", &CDemoDevice::ClearElectrode, 0},
    {"<I0C2>", &CDemoDevice::ClearElectrode, 0},
    {"<I1C1>", &CDemoDevice::ClearElectrode, 1},
    {"<I1C2>", &CDemoDevice::ClearElectrode, 1},
};

CDemoDevice::CDemoDevice() = default;

bool CDemoDevice::FindFirstDevice(char* serial, UINT len)
{
    // FindNextDevice fills in the name although it returns false; true here and false there make
    // an enumeration yield exactly one device.
    FindNextDevice(serial, len);
    return true;
}

bool CDemoDevice::FindNextDevice(char* serial, UINT len)
{
    if (serial)
        TSU_StrCopy(serial, "Demo", (int)len);
    return false;
}

bool CDemoDevice::Open(const char*)
{
    m_meterClock.Restart(0);
    m_bOpen = true;
    return true;
}

bool CDemoDevice::Close()
{
    m_bOpen = false;
    return true;
}

const char* CDemoDevice::GetErrorText(int)
{
    return "DEMO INTERNAL ERROR: error number not set.\n";
}

// Takes the text between the brackets and walks back from its end over digits, question marks and
// minus signs: "<I0O4480>" gives the name "I0O" and the value "4480". An action such as "<I0OZ>"
// has no value, so its whole text becomes the name. Without a closing bracket both parts stay
// empty.
void CDemoDevice::SplitCommand(const char* buf, UINT len, char name[SPLIT_LENGTH],
                               char value[SPLIT_LENGTH])
{
    name[0] = value[0] = '\0';
    if (buf == NULL)
        return;
    UINT begin = 0, end = 0;
    for (UINT i = 0; i < len; ++i) {
        if (buf[i] == '<')
            begin = i + 1;
        else if (buf[i] == '>')
            end = i;
    }
    if (end <= begin)
        return;
    UINT split = end;
    while (split > begin && IsValueChar(buf[split - 1]))
        --split;
    // Both parts are bounded by the 15 characters a split buffer holds.
    UINT nameLen = split - begin < SPLIT_LENGTH - 1 ? split - begin : SPLIT_LENGTH - 1;
    UINT valueLen = end - split < SPLIT_LENGTH - 1 ? end - split : SPLIT_LENGTH - 1;
    memcpy(name, buf + begin, nameLen);
    name[nameLen] = '\0';
    memcpy(value, buf + split, valueLen);
    value[valueLen] = '\0';
}

bool CDemoDevice::Write(const char* buf, UINT len)
{
    m_commandClock.Restart(0);
    memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    if (buf)
        memcpy(m_szLastCommand, buf, strnlen(buf, len < SPLIT_LENGTH - 1 ? len : SPLIT_LENGTH - 1));
    SplitCommand(buf, len, m_szName, m_szValue);
    if (m_szValue[0] != '?')
        m_registers[m_szName] = m_szValue;
    return true;
}

bool CDemoDevice::Read(char* buf, UINT len, UINT)
{
    for (const Canned& c : s_canned) {
        if (strcmp(m_szLastCommand, c.command) == 0) {
            if (buf && len)
                memset(buf, 0, len);
            // Returns before CountCommand, so canned commands are not counted here. Zero and
            // balance handlers call Write, which replaces the last command, so a second Read does
            // not repeat the action.
            return (this->*c.answer)(buf, len, c.channel);
        }
    }
    const char* answer = "";
    if (m_szValue[0] == '?') {
        auto it = m_registers.find(m_szName);
        // A register not yet written reads as "0" and is created with that value.
        if (it == m_registers.end())
            it = m_registers.emplace(m_szName, "0").first;
        answer = it->second.c_str();
    }
    if (buf)
        TSU_StrCopy(buf, answer, (int)len);
    CountCommand((double)m_commandClock.ElapsedMs());
    return true;
}

bool CDemoDevice::AnswerMeterFrame(char* buf, UINT len, int)
{
    BYTE power = 1;
    if (m_bClear) {
        // The frame after an electrode clear repeats the last readings at a power of 100.
        m_bClear = false;
        power = 100;
    } else {
        // Restarting the clock brings t, and with it the four sines, back to about zero after a
        // pipette offset. A clear frame skips this branch, so the flag waits for the frame after
        // it.
        if (m_bZeroing) {
            m_meterClock.Restart(0);
            m_bZeroing = false;
        }
        double t = m_meterClock.ElapsedSeconds();
        m_meters[0] = (int)(sin(2 * t / 10) * 1000);
        m_meters[1] = (int)(sin(4 * t / 10) * 100);
        m_meters[2] = (int)(sin(2 * t / 11) * 1000);
        m_meters[3] = (int)(sin(4 * t / 11) * 100);
    }
    BYTE frame[REPORT_LENGTH] = {};
    for (int m = 0; m < 4; ++m) {
        // Low byte first, then high, then power: a reading of -300 is 0xFED4 and goes out as D4,
        // FE.
        frame[3 * m] = (BYTE)(m_meters[m] & 0xFF);
        frame[3 * m + 1] = (BYTE)((m_meters[m] >> 8) & 0xFF);
        frame[3 * m + 2] = power;
    }
    // Status word: the headstage bits agree with the answer to "<DO?>"; power failure,
    // automatic switching and oscillation stay clear.
    frame[12] = 0;
    frame[13] = (BYTE)kHeadstagesPresent;
    if (buf)
        memcpy(buf, frame, len < sizeof frame ? len : sizeof frame);
    return true;
}

bool CDemoDevice::AnswerHeadstagesPresent(char* buf, UINT len, int)
{
    char text[4];
    TSU_StrPrintf(text, sizeof text, "%02X", kHeadstagesPresent);
    if (buf)
        TSU_StrCopy(buf, text, (int)len);
    return true;
}

bool CDemoDevice::AnswerHeadstageType(char* buf, UINT len, int input)
{
    if (buf)
        TSU_StrCopy(buf, kHeadstageTypes[input], (int)len);
    return true;
}

bool CDemoDevice::AnswerBridgeScale(char* buf, UINT len, int)
{
    if (buf)
        TSU_StrCopy(buf, "10", (int)len);
    return true;
}

bool CDemoDevice::AnswerIdentity(char* buf, UINT len, int)
{
    if (buf)
        TSU_StrCopy(buf, "Demo", (int)len);
    return true;
}

// Feeds an action's result back through Write as an ordinary set command, so later queries return
// it: channel 0 and 4480 make "<I0O4480>", and "<I0O?>" then answers "4480".
bool CDemoDevice::WriteToSelf(const char* format, int channel, int value)
{
    char command[SPLIT_LENGTH] = {};   // the whole report is split, padding included
    TSU_StrPrintf(command, sizeof command, format, channel, value);
    return Write(command, sizeof command);
}

bool CDemoDevice::ZeroPipetteOffset(char*, UINT, int channel)
{
    m_bZeroing = true;
    // A rand() of 0 to 32767 gives offsets from 1280 to 7680.
    return WriteToSelf("<I%dO%d>", channel, RandomPart(6400) + 1280);
}

bool CDemoDevice::BalanceBridge(char*, UINT, int channel)
{
    return WriteToSelf("<I%dB%d>", channel, RandomPart(4095));
}

bool CDemoDevice::ZeroScaledOutput(char*, UINT, int output)
{
    // A rand() of 0 gives -32000 and 32767 gives 0.
    return WriteToSelf("<O%dA%d>", output, (int)(rand() / 32767.0 * 32000 - 32000));
}

bool CDemoDevice::ClearElectrode(char*, UINT, int)
{
    // One flag serves both channels, and the next meter frame consumes it.
    m_bClear = true;
    return true;
}
