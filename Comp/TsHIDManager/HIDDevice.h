#pragma once
// The library's HID device: one synchronous handle for writes, strings and capabilities, one
// overlapped handle whose read of one input report stays armed between Read calls.
#include <windows.h>

#include "DeviceHandle.h"
#include "HeapArray.h"
#include "TsHIDManager.h"

class CHIDDevice : public TSHID_HIDDevice
{
public:
    // How long the device must stay quiet before a command that follows one still unanswered
    // goes out: an answer later than this is taken as lost.
    static const DWORD kReplySettleMs = 250;

    explicit CHIDDevice(DWORD replySettleMs = kReplySettleMs);
    ~CHIDDevice() override;

    bool Attach(HANDLE writeHandle, HANDLE readHandle, unsigned* inputPayloadLength,
                unsigned* outputPayloadLength) override;
    bool StartRead(bool* completedAtOnce) override;
    int Read(char* buffer, int size, unsigned timeoutMs) override;
    bool Write(const char* payload, int length) override;
    bool GetString(int index, char* text, int size) override;
    int GetLastError() override { return m_lastError; }

private:
    bool ReadCapabilities();
    // The report of the armed read, when one has arrived: its byte count, above 0.
    DWORD PollRead();
    // Cancels a read the system still owns and waits until it has let go of the OVERLAPPED
    // record and the input buffer (cancellation does not wait by itself).
    void EndOutstandingRead();
    // Gives up every report that arrived before the command about to be written.
    void DiscardEarlierReports();
    // Reads off the answers still owed to earlier commands, until none is owed or the device has
    // been quiet for the settle time.
    void SettleLateReplies();
    void CloseHandles();

    CDeviceHandle m_write;
    CDeviceHandle m_read;
    unsigned m_inputLength;    // report lengths with the id byte
    unsigned m_outputLength;
    int m_lastError;
    bool m_readPending;        // a read is armed whose report has not been taken
    bool m_disconnected;
    DWORD m_lastReadStatus;    // of the last ReadFile: 0 when it completed at once
    OVERLAPPED m_overlapped;
    CHeapArray<BYTE> m_input;
    CHeapArray<BYTE> m_output;
    bool m_readOutstanding;    // the system may still write m_overlapped and m_input
    DWORD m_replySettleMs;
    int m_owedReplies;         // commands written whose answer has not been taken
    DWORD m_lastActivity;      // tick count of the last write, read end or report read off
};
