/*
 * Keeps the list of virtual interfaces and plays the amplifier behind them. A driver's write ends
 * in Command, which picks an answer and leaves it in the interface's reply buffer with
 * replyPending set, for the device object's read to fetch. Set commands are remembered in order,
 * and a query is answered from the newest one that fits. Drop raises an interface's generation, so
 * a device attached before it stays dead even after Replug. These methods take no lock themselves:
 * the caller holds Lock().
 */
#include "SimBus.h"

#include <stdio.h>
#include <string.h>

namespace {

// At this many sets the oldest is forgotten, so a query for it may fall back to "0".
const size_t kMaxRememberedSets = 1024;

// Takes '-' in any position, so "-123" passes but so does "1-2"; a decimal point or a plus sign
// does not.
bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!(c >= '0' && c <= '9') && c != '-')
            return false;
    }
    return true;
}

}  // namespace

CSimBus& CSimBus::Get()
{
    static CSimBus bus;
    return bus;
}

SimInterface* CSimBus::Find(int id)
{
    // The pointer goes into the vector: it holds only until an interface is added or the list is
    // reset.
    return id >= 0 && id < (int)m_interfaces.size() ? &m_interfaces[id] : NULL;
}

std::vector<int> CSimBus::PresentIds() const
{
    std::vector<int> ids;
    for (int i = 0; i < (int)m_interfaces.size(); ++i) {
        if (m_interfaces[i].present && !m_interfaces[i].dropped)
            ids.push_back(i);
    }
    return ids;
}

// A device attached at generation 0 is dead once Drop has made it 1: Replug clears dropped, but 0
// no longer equals 1.
bool CSimBus::IsAlive(int id, unsigned generation) const
{
    if (id < 0 || id >= (int)m_interfaces.size())
        return false;
    const SimInterface& iface = m_interfaces[id];
    return iface.present && !iface.dropped && iface.generation == generation;
}

void CSimBus::Drop(int id)
{
    if (SimInterface* iface = Find(id)) {
        iface->dropped = true;
        ++iface->generation;
        // The injected disconnect strikes once; after Replug the interface works again.
        iface->disconnect = SimInterface::NONE;
        iface->replyPending = false;
    }
}

void CSimBus::Replug()
{
    for (SimInterface& iface : m_interfaces)
        iface.dropped = false;
}

void CSimBus::Reset()
{
    // Ids given out earlier find nothing from here on. The log file path is kept, so later lines
    // still reach the file.
    m_interfaces.clear();
    m_managerError = 0;
    overlappingReads = 0;
    closedDeviceCalls = 0;
    managersOpened = 0;
    m_log.clear();
}

void CSimBus::Log(const char* event, const SimInterface& iface, const std::string& detail)
{
    // Milliseconds on the performance counter: the system tick count moves in uneven steps.
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    char head[96];
    snprintf(head, sizeof head, "%.3f %s %s ", now.QuadPart * 1000.0 / frequency.QuadPart, event,
             iface.hasSerial ? iface.serial.c_str() : "-");
    std::string line = head + detail + '\n';
    m_log += line;
    if (!m_logFile.empty()) {
        // Opened and closed for each line, so that no text waits in a stdio buffer if the process
        // ends abruptly.
        if (FILE* file = fopen(m_logFile.c_str(), "ab")) {
            fputs(line.c_str(), file);
            fclose(file);
        }
    }
}

// A query asks for the value of the latest set that began with its text: "<I0H?>" is answered
// by "<I0H-123>" with "-123", and "<DM1?>" by "<DM15>" with "5".
std::string CSimBus::Lookup(const SimInterface& iface, const std::string& key) const
{
    // Newest first. A rest that is not a number is passed over: for the key "I0" the set "I0H-123"
    // leaves "H-123", and the search goes on to older sets.
    for (auto it = iface.sets.rbegin(); it != iface.sets.rend(); ++it) {
        if (it->size() > key.size() && it->compare(0, key.size(), key) == 0) {
            std::string value = it->substr(key.size());
            if (IsNumber(value))
                return value;
        }
    }
    return "0";
}

void CSimBus::MeterFrame(SimInterface& iface)
{
    // Meters fill bytes 0 to 11, then the status follows, high byte first. The fixed offsets need
    // the 16 bytes that Command has given the reply.
    memcpy(iface.reply.data(), iface.meter, sizeof iface.meter);
    iface.reply[12] = HIBYTE(iface.status);
    iface.reply[13] = LOBYTE(iface.status);
    // The two unused bytes are not zero, so that the driver's clearing of the last one shows.
    iface.reply[14] = 0xA5;
    iface.reply[15] = 0x5A;
}

void CSimBus::Command(SimInterface& iface, const BYTE* payload, unsigned length)
{
    std::string text((const char*)payload, strnlen((const char*)payload, length));
    iface.reply.assign(iface.inputPayload > 16 ? iface.inputPayload : 16, 0);
    iface.replyPending = true;

    std::string answer;
    auto scripted = iface.scripted.find(text);
    // A reject comes before everything else, even a scripted answer, and a rejected set is not
    // remembered.
    if (iface.rejects > 0) {
        --iface.rejects;
        answer = "?";
    } else if (scripted != iface.scripted.end()) {
        answer = scripted->second;
    } else if (text == "<D>") {
        MeterFrame(iface);
        return;
    } else if (text.size() >= 2 && text.front() == '<' && text.back() == '>') {
        std::string body = text.substr(1, text.size() - 2);
        if (!body.empty() && body.back() == '?') {
            answer = Lookup(iface, body.substr(0, body.size() - 1));
        } else {
            // A repeated set moves to the end, where Lookup starts: after DM15, DM13, DM15 the
            // query "<DM1?>" gives "5".
            for (auto it = iface.sets.begin(); it != iface.sets.end(); ++it) {
                if (*it == body) {
                    iface.sets.erase(it);
                    break;
                }
            }
            if (iface.sets.size() >= kMaxRememberedSets)
                iface.sets.erase(iface.sets.begin());
            iface.sets.push_back(body);
        }
    }
    // Other reports (firmware lines "#...") are taken with an empty reply.
    memcpy(iface.reply.data(), answer.data(), answer.size() < iface.reply.size() ? answer.size() : iface.reply.size());
}

std::string SimReportText(const BYTE* bytes, unsigned length)
{
    unsigned textLength = (unsigned)strnlen((const char*)bytes, length);
    bool printable = true;
    for (unsigned i = 0; i < textLength; ++i)
        printable = printable && bytes[i] >= 0x20 && bytes[i] < 0x7F;
    // Bytes after the first NUL must be zero too, or the text form would hide them: 41 00 42
    // becomes "hex:410042".
    for (unsigned i = textLength; i < length; ++i)
        printable = printable && bytes[i] == 0;
    if (printable)
        return std::string((const char*)bytes, textLength);
    std::string hex = "hex:";
    char pair[4];
    for (unsigned i = 0; i < length; ++i) {
        snprintf(pair, sizeof pair, "%02X", bytes[i]);
        hex += pair;
    }
    return hex;
}
