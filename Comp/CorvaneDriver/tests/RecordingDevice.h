#pragma once
// A device for the driver's tests: it records every command report written to it, with the time
// it came, and answers from a script. Unscripted queries (any command holding '?') answer "0",
// other unscripted commands an empty reply.
#include "AmplifierDevice.h"

#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <vector>

class CRecordingDevice : public CAmplifierDevice {
public:
    enum { REPORT_LENGTH = 16 };

    struct Command {
        BYTE bytes[REPORT_LENGTH];   // the report as written, padding included
        std::string text;            // the report up to its first NUL
        double atMs;                 // milliseconds since the device was made
    };

    // The device starts open unless told otherwise, so sets can send at once.
    explicit CRecordingDevice(bool open = true, bool demo = false);

    // Script, keyed by the command text as written ("<I0H?>"). A once-answer is used before the
    // standing answer of the same command, in the order given.
    void Answer(const std::string& command, const std::string& reply);
    void AnswerOnce(const std::string& command, const std::string& reply);
    void AnswerBytes(const std::string& command, const BYTE (&reply)[REPORT_LENGTH]);
    // The write or the read of that command ("" for every command) fails with the code.
    void FailWrite(const std::string& command, int code);
    void FailRead(const std::string& command, int code);
    void ClearScript();

    const std::vector<Command>& Commands() const { return m_log; }
    std::vector<std::string> Texts() const;
    size_t Count() const { return m_log.size(); }
    std::string LastText() const { return m_log.empty() ? std::string() : m_log.back().text; }
    void ClearLog() { m_log.clear(); }

    void SetOpen(bool open) { m_bOpen = open; }
    void SetSerials(const std::vector<std::string>& serials) { m_serials = serials; }

    bool FindFirstDevice(char* serial, UINT len) override;
    bool FindNextDevice(char* serial, UINT len) override;
    bool Open(const char* serial) override;
    bool Close() override;
    bool Write(const char* buf, UINT len) override;
    bool Read(char* buf, UINT len, UINT timeoutMs) override;
    bool IsDemo() const override { return m_bDemo; }
    bool IsOpen() const override { return m_bOpen; }
    bool IsInUseElsewhere() const override { return false; }
    const char* GetSerialNumber() const override { return m_serial.c_str(); }
    const char* GetManufacturer() const override { return "Tessel Instruments"; }
    const char* GetProductName() const override { return "Corvane 417A"; }
    const char* GetErrorText(int code) override;

    UINT LastTimeout() const { return m_uLastTimeout; }

private:
    struct Reply {
        BYTE bytes[REPORT_LENGTH];
    };
    static Reply MakeReply(const std::string& text);
    static const int* FindFailure(const std::map<std::string, int>& failures,
                                  const std::string& command);

    std::chrono::steady_clock::time_point m_created;
    std::vector<Command> m_log;
    std::map<std::string, Reply> m_standing;
    std::map<std::string, std::deque<Reply>> m_once;
    std::map<std::string, int> m_writeFailures;
    std::map<std::string, int> m_readFailures;
    std::vector<std::string> m_serials{"TEST0001"};
    size_t m_nextSerial = 0;
    std::string m_serial;
    std::string m_errorText;
    bool m_bOpen;
    bool m_bDemo;
    UINT m_uLastTimeout = 0;
};
