#include "HIDDevice.h"

#include <string.h>

#include "HidApi.h"
#include "HidText.h"
#include "ReadStatus.h"

namespace {

const DWORD kPollSleepMs = 5;
// Reports read off before a write at most: a device that never stops sending cannot hold it.
const int kMaxDiscardedReports = 64;

unsigned PayloadLength(unsigned reportLength)
{
    return reportLength > 0 ? reportLength - 1 : 0;
}

// CancelIo only cancels the calling thread's requests; where the system has CancelIoEx, a
// device closed on another thread than the one that armed its read is cancelled too, so the
// wait that follows cannot hang.
void CancelRead(HANDLE handle)
{
    typedef BOOL(WINAPI * CancelIoExFn)(HANDLE, LPOVERLAPPED);
    static const CancelIoExFn cancelIoEx = reinterpret_cast<CancelIoExFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "CancelIoEx")));
    if (cancelIoEx != NULL)
        cancelIoEx(handle, NULL);
    else
        CancelIo(handle);
}

} // namespace

CHIDDevice::CHIDDevice(DWORD replySettleMs)
    : m_inputLength(0), m_outputLength(0), m_lastError(0), m_readPending(false),
      m_disconnected(true), m_lastReadStatus(0), m_readOutstanding(false),
      m_replySettleMs(replySettleMs), m_owedReplies(0), m_lastActivity(0)
{
    ZeroMemory(&m_overlapped, sizeof m_overlapped);
}

CHIDDevice::~CHIDDevice()
{
    CloseHandles();
}

void CHIDDevice::EndOutstandingRead()
{
    if (!m_readOutstanding)
        return;
    CancelRead(m_read.Get());
    DWORD transferred = 0;
    GetOverlappedResult(m_read.Get(), &m_overlapped, &transferred, TRUE);
    m_readOutstanding = false;
}

void CHIDDevice::CloseHandles()
{
    EndOutstandingRead();
    m_write.Close();
    m_read.Close();
    m_readPending = false;
    m_disconnected = true;
}

bool CHIDDevice::ReadCapabilities()
{
    const CHidApi* hid = TSHID_GetHidApi();
    PHIDP_PREPARSED_DATA preparsed = NULL;
    if (hid == NULL || !hid->GetPreparsedData(m_write.Get(), &preparsed))
        return false;
    HIDP_CAPS caps;
    ZeroMemory(&caps, sizeof caps);
    const bool ok = hid->GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
    hid->FreePreparsedData(preparsed);
    if (!ok)
        return false;
    m_inputLength = caps.InputReportByteLength;
    m_outputLength = caps.OutputReportByteLength;
    return m_input.ResizeByte(m_inputLength) && m_output.ResizeByte(m_outputLength);
}

bool CHIDDevice::Attach(HANDLE writeHandle, HANDLE readHandle, unsigned* inputPayloadLength,
                        unsigned* outputPayloadLength)
{
    CloseHandles();
    m_write.Reset(writeHandle);
    m_read.Reset(readHandle);
    if (!ReadCapabilities()) {
        m_lastError = TSHID_ERROR_UNKNOWN;
        return false;
    }
    if (inputPayloadLength != NULL)
        *inputPayloadLength = PayloadLength(m_inputLength);
    if (outputPayloadLength != NULL)
        *outputPayloadLength = PayloadLength(m_outputLength);
    m_disconnected = false;
    StartRead(NULL);
    return true;
}

bool CHIDDevice::StartRead(bool* completedAtOnce)
{
    // The record and the buffer are about to be handed to the system again.
    EndOutstandingRead();
    m_readPending = true;
    ZeroMemory(&m_overlapped, sizeof m_overlapped);
    DWORD transferred = 0;
    if (ReadFile(m_read.Get(), m_input.GetData(), m_input.GetCount(), &transferred, &m_overlapped))
        m_lastReadStatus = 0;
    else
        m_lastReadStatus = ::GetLastError();
    m_readOutstanding = m_lastReadStatus == ERROR_IO_PENDING;
    if (completedAtOnce != NULL)
        *completedAtOnce = m_lastReadStatus == 0;
    if (const int error = TSHID_StartReadError(m_lastReadStatus)) {
        m_lastError = error;
        return false;
    }
    return true;
}

DWORD CHIDDevice::PollRead()
{
    DWORD transferred = 0;
    if (GetOverlappedResult(m_read.Get(), &m_overlapped, &transferred, FALSE)) {
        m_readOutstanding = false;
        return transferred;
    }
    // A read that ended in failure counts as one still under way until the time-out.
    if (::GetLastError() != ERROR_IO_INCOMPLETE)
        m_readOutstanding = false;
    return 0;
}

int CHIDDevice::Read(char* buffer, int size, unsigned timeoutMs)
{
    if (buffer == NULL || size < 1) {
        m_lastError = TSHID_ERROR_READ;
        return -1;
    }
    const DWORD start = GetTickCount();
    m_lastActivity = start;
    if (m_disconnected || !m_readPending)
        StartRead(NULL);

    switch (TSHID_JudgeReadStatus(m_lastReadStatus)) {
    case TSHID_READ_DISCONNECTED:
        m_disconnected = true;
        m_lastError = TSHID_ERROR_DISCONNECTED;
        return -1;
    case TSHID_READ_NO_QUOTA:
        m_lastError = TSHID_ERROR_READ;
        return 0;
    case TSHID_READ_FAILED:
        m_lastError = TSHID_ERROR_READ;
        return -1;
    case TSHID_READ_POLL:
        break;
    }

    do {
        const DWORD transferred = PollRead();
        if (transferred == 0) {
            Sleep(kPollSleepMs);
        } else if (m_input.GetData()[0] != 0) {
            // Only report id 0 is ours: drop the report and wait for the next one.
            m_lastError = TSHID_ERROR_READ;
            StartRead(NULL);
        } else {
            const DWORD payload = transferred - 1;
            const int copied = payload < static_cast<DWORD>(size) ? static_cast<int>(payload) : size;
            memcpy(buffer, m_input.GetData() + 1, copied);
            m_readPending = false;
            if (m_owedReplies > 0)
                --m_owedReplies;
            m_lastActivity = GetTickCount();
            StartRead(NULL);
            return copied;
        }
    } while (GetTickCount() - start < timeoutMs);

    // The answer may still come: the next write waits for it (SettleLateReplies).
    m_lastError = TSHID_ERROR_READ_TIMEOUT;
    m_lastActivity = GetTickCount();
    m_readPending = false;
    EndOutstandingRead();
    if (m_input.GetCount() > 0)
        ZeroMemory(m_input.GetData(), m_input.GetCount());
    return 0;
}

bool CHIDDevice::Write(const char* payload, int length)
{
    BYTE* report = m_output.GetData();
    const unsigned reportLength = m_output.GetCount();
    if (reportLength > 0) {
        // Id 0, the caller's bytes (cut to the payload length), then zeros: no byte of an
        // earlier report goes out again.
        unsigned copied = 0;
        if (payload != NULL && length > 0)
            copied = static_cast<unsigned>(length) < reportLength - 1 ? length : reportLength - 1;
        report[0] = 0;
        memcpy(report + 1, payload, copied);
        ZeroMemory(report + 1 + copied, reportLength - 1 - copied);
    }
    SettleLateReplies();
    DiscardEarlierReports();
    DWORD written = 0;
    if (WriteFile(m_write.Get(), report, reportLength, &written, NULL) && written == reportLength) {
        m_owedReplies = 1;
        m_lastActivity = GetTickCount();
        return true;
    }

    // A write that fails after a good exchange or a time-out means the device has gone.
    switch (m_lastError) {
    case 0:
    case TSHID_ERROR_DISCONNECTED:
    case TSHID_ERROR_WRITE:
    case TSHID_ERROR_UNKNOWN:
    case TSHID_ERROR_READ_TIMEOUT:
        m_lastError = TSHID_ERROR_DISCONNECTED;
        break;
    default:
        m_lastError = TSHID_ERROR_WRITE;
        break;
    }
    return false;
}

void CHIDDevice::SettleLateReplies()
{
    // A command that timed out may still be answered, just after the next command went out,
    // where its answer would be taken for that command's. Its answer is awaited here and given
    // up instead; a device quiet for the settle time has lost it. The outcome of these reads is
    // no error of the write.
    const int lastError = m_lastError;
    if (m_owedReplies > 0 && !m_disconnected && m_read.IsValid()) {
        if (!m_readPending)
            StartRead(NULL);
        while (m_owedReplies > 0 && GetTickCount() - m_lastActivity < m_replySettleMs &&
               TSHID_JudgeReadStatus(m_lastReadStatus) == TSHID_READ_POLL) {
            if (PollRead() == 0) {
                if (!m_readOutstanding)
                    break;   // the read failed: nothing more will come on it
                Sleep(kPollSleepMs);
                continue;
            }
            if (m_input.GetData()[0] == 0)
                --m_owedReplies;
            m_lastActivity = GetTickCount();
            StartRead(NULL);
        }
    }
    m_owedReplies = 0;
    m_lastError = lastError;
}

void CHIDDevice::DiscardEarlierReports()
{
    // Whatever came before this command answers an earlier one (a reply after its time-out, or
    // one taken by the read that stays armed after a reply): it must not be taken for this
    // command's answer. The armed read lets go of its report, the queues are flushed, and
    // reports that still complete at once are read off; the read then stays armed for the
    // answer. The outcome of these reads is no error of the write.
    const int lastError = m_lastError;
    EndOutstandingRead();
    m_readPending = false;
    if (const CHidApi* hid = TSHID_GetHidApi()) {
        hid->FlushQueue(m_write.Get());
        hid->FlushQueue(m_read.Get());
    }
    if (!m_disconnected && m_read.IsValid()) {
        bool completedAtOnce = true;
        for (int i = 0; i < kMaxDiscardedReports && completedAtOnce; ++i) {
            if (!StartRead(&completedAtOnce))
                break;
        }
    }
    m_lastError = lastError;
}

bool CHIDDevice::GetString(int index, char* text, int size)
{
    const CHidApi* hid = TSHID_GetHidApi();
    if (index < TSHID_STRING_PRODUCT || index > TSHID_STRING_SERIAL_NUMBER || text == NULL || size < 1) {
        m_lastError = TSHID_ERROR_INVALID_PARAMETERS;
        return false;
    }
    // At most 15 characters: longer strings cannot be read into this buffer.
    WCHAR wide[16];
    ZeroMemory(wide, sizeof wide);
    bool ok = false;
    if (hid != NULL) {
        const HANDLE device = m_write.Get();
        switch (index) {
        case TSHID_STRING_PRODUCT:
            ok = hid->GetProductString(device, wide, sizeof wide);
            break;
        case TSHID_STRING_MANUFACTURER:
            ok = hid->GetManufacturerString(device, wide, sizeof wide);
            break;
        default:
            ok = hid->GetSerialNumberString(device, wide, sizeof wide);
            break;
        }
    }
    if (!ok) {
        m_lastError = TSHID_ERROR_UNKNOWN;
        return false;
    }
    wide[15] = L'\0';
    TSHID_WideToAnsi(wide, text, size);
    return true;
}
