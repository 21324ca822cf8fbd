/*
 * Plays the part of an amplifier whose behaviour a test scripts beforehand. Write logs the report
 * and so makes it the current command; the following Read finds its failure or reply under that
 * command's text, so the two must come in that order. The script maps and the log are separate
 * state: clearing one leaves the other, and replies last until replaced, used up or cleared.
 */
#include "RecordingDevice.h"

#include <string.h>

CRecordingDevice::CRecordingDevice(bool open, bool demo)
    : m_created(std::chrono::steady_clock::now()), m_bOpen(open), m_bDemo(demo)
{
}

CRecordingDevice::Reply CRecordingDevice::MakeReply(const std::string& text)
{
    // Zero filling pads a short reply with NULs. A text of 16 or more characters fills the report
    // and leaves no terminator.
    Reply r = {};
    memcpy(r.bytes, text.data(), text.size() < REPORT_LENGTH ? text.size() : REPORT_LENGTH);
    return r;
}

void CRecordingDevice::Answer(const std::string& command, const std::string& reply)
{
    m_standing[command] = MakeReply(reply);
}

void CRecordingDevice::AnswerOnce(const std::string& command, const std::string& reply)
{
    m_once[command].push_back(MakeReply(reply));
}

void CRecordingDevice::AnswerBytes(const std::string& command, const BYTE (&reply)[REPORT_LENGTH])
{
    Reply r;
    memcpy(r.bytes, reply, REPORT_LENGTH);
    m_standing[command] = r;
}

void CRecordingDevice::FailWrite(const std::string& command, int code)
{
    m_writeFailures[command] = code;
}

void CRecordingDevice::FailRead(const std::string& command, int code)
{
    m_readFailures[command] = code;
}

void CRecordingDevice::ClearScript()
{
    m_standing.clear();
    m_once.clear();
    m_writeFailures.clear();
    m_readFailures.clear();
}

std::vector<std::string> CRecordingDevice::Texts() const
{
    std::vector<std::string> texts;
    for (const Command& c : m_log)
        texts.push_back(c.text);
    return texts;
}

// An entry for the command itself wins over the one under the empty key, which stands for every
// command. The pointer leads into the map, so it holds only until that entry is removed.
const int* CRecordingDevice::FindFailure(const std::map<std::string, int>& failures,
                                         const std::string& command)
{
    auto it = failures.find(command);
    if (it == failures.end())
        it = failures.find(std::string());
    return it == failures.end() ? NULL : &it->second;
}

bool CRecordingDevice::FindFirstDevice(char* serial, UINT len)
{
    m_nextSerial = 0;
    return FindNextDevice(serial, len);
}

bool CRecordingDevice::FindNextDevice(char* serial, UINT len)
{
    if (m_nextSerial >= m_serials.size())
        return SetLastError(1);
    m_serial = m_serials[m_nextSerial++];
    if (serial && len) {
        // One byte is kept for the terminator: with len 4, "TEST0001" arrives as "TES".
        size_t n = m_serial.size() < len - 1 ? m_serial.size() : len - 1;
        memcpy(serial, m_serial.data(), n);
        serial[n] = '\0';
    }
    return true;
}

bool CRecordingDevice::Open(const char* serial)
{
    m_serial = serial ? serial : "";
    m_bOpen = true;
    return true;
}

bool CRecordingDevice::Close()
{
    m_bOpen = false;
    return true;
}

bool CRecordingDevice::Write(const char* buf, UINT len)
{
    Command c = {};
    memcpy(c.bytes, buf, len < REPORT_LENGTH ? len : REPORT_LENGTH);
    // The bounded length matters when the report uses all 16 bytes and holds no NUL.
    c.text.assign((const char*)c.bytes, strnlen((const char*)c.bytes, REPORT_LENGTH));
    c.atMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_created)
                 .count();
    m_log.push_back(c);
    // The report is already logged here, so a write that is scripted to fail still counts and
    // still shows in Texts().
    if (const int* code = FindFailure(m_writeFailures, c.text))
        return SetLastError(*code);
    return true;
}

bool CRecordingDevice::Read(char* buf, UINT len, UINT timeoutMs)
{
    m_uLastTimeout = timeoutMs;
    const std::string command = LastText();
    if (const int* code = FindFailure(m_readFailures, command))
        return SetLastError(*code);

    Reply reply;
    auto once = m_once.find(command);
    auto standing = m_standing.find(command);
    // A once-queue stays in the map after its last reply is taken, hence the test for empty before
    // falling back to the standing answer.
    if (once != m_once.end() && !once->second.empty()) {
        reply = once->second.front();
        once->second.pop_front();
    } else if (standing != m_standing.end()) {
        reply = standing->second;
    } else {
        reply = MakeReply(command.find('?') != std::string::npos ? "0" : "");
    }
    // A caller's buffer longer than 16 bytes gets zeros after the report.
    memset(buf, 0, len);
    memcpy(buf, reply.bytes, len < REPORT_LENGTH ? len : REPORT_LENGTH);
    CountCommand(0.0);
    return true;
}

const char* CRecordingDevice::GetErrorText(int code)
{
    m_errorText = "Recorded device error " + std::to_string(code);
    return m_errorText.c_str();
}
