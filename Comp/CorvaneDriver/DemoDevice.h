#pragma once
// The demo amplifier: answers the command protocol from memory, so the driver and the control
// program run without hardware. Set commands are remembered by name; queries read them back;
// a few commands have canned answers (headstages, identity, meter frames, automatic functions).
#include "AmplifierDevice.h"
#include "Stopwatch.h"

#include <map>
#include <string>

class CDemoDevice : public CAmplifierDevice {
public:
    enum { REPORT_LENGTH = 16, SPLIT_LENGTH = 16 };

    CDemoDevice();

    bool FindFirstDevice(char* serial, UINT len) override;
    bool FindNextDevice(char* serial, UINT len) override;
    bool Open(const char* serial) override;
    bool Close() override;
    bool Write(const char* buf, UINT len) override;
    bool Read(char* buf, UINT len, UINT timeoutMs) override;
    bool IsDemo() const override { return true; }
    bool IsOpen() const override { return m_bOpen; }
    bool IsInUseElsewhere() const override { return false; }
    const char* GetSerialNumber() const override { return "Demo"; }
    const char* GetManufacturer() const override { return "Tessel Instruments"; }
    const char* GetProductName() const override { return "Corvane 417A"; }
    const char* GetErrorText(int code) override;

    UINT GetInputReportLength() const { return REPORT_LENGTH; }
    UINT GetOutputReportLength() const { return REPORT_LENGTH; }

    // Splits the command in buf (len bytes) into the name and the trailing value made of digits,
    // '?' and '-': "<I0H-123>" gives "I0H" and "-123". Each is cut to 15 characters.
    static void SplitCommand(const char* buf, UINT len, char name[SPLIT_LENGTH],
                             char value[SPLIT_LENGTH]);

private:
    typedef bool (CDemoDevice::*CannedAnswer)(char* buf, UINT len, int channel);
    struct Canned {
        const char* command;
        CannedAnswer answer;
        int channel;
    };
    static const Canned s_canned[];

    bool AnswerMeterFrame(char* buf, UINT len, int channel);
    bool AnswerHeadstagesPresent(char* buf, UINT len, int channel);
    bool AnswerHeadstageType(char* buf, UINT len, int input);
    bool AnswerBridgeScale(char* buf, UINT len, int channel);
    bool AnswerIdentity(char* buf, UINT len, int channel);
    bool ZeroPipetteOffset(char* buf, UINT len, int channel);
    bool BalanceBridge(char* buf, UINT len, int channel);
    bool ZeroScaledOutput(char* buf, UINT len, int output);
    bool ClearElectrode(char* buf, UINT len, int channel);
    bool WriteToSelf(const char* format, int channel, int value);

    std::map<std::string, std::string> m_registers;
    bool m_bOpen = false;
    char m_szLastCommand[SPLIT_LENGTH] = {};
    char m_szName[SPLIT_LENGTH] = {};
    char m_szValue[SPLIT_LENGTH] = {};
    CStopwatch m_commandClock;
    CStopwatch m_meterClock;
    bool m_bZeroing = false;
    bool m_bClear = false;
    int m_meters[4] = {};
};
