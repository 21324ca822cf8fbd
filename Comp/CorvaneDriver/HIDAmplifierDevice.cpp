#include "HIDAmplifierDevice.h"

#include "StrUtil.h"
#include "Trace.h"
#include "TsHIDManager.h"

#include <string.h>

namespace {

const char kMutexPrefix[] = "CORVANE417A_COMMANDER_SN";
const char kMutexEscape = '%';

const char* const kHidErrorTexts[] = {
    "HID devices are not supported on this operating system.",   // 100
    "HID manager could not be created.",
    "Out of memory.",
    "HID manager was passed invalid device parmeters.",
    "HID device not found.",
    "The HID device was disconnected from the USB controller.",
    "Error reading from the HID device",
    "Error writing to the HID device.",
    "Unknown error on the HID device.",
    "Read timeout on the HID device.",                            // 109
};

// One buffer for the texts of unknown codes, overwritten by the next one.
char g_unknownErrorText[512];

// A dropped amplifier or a failed write is mended by opening the amplifier again.
bool CallsForReconnect(int error)
{
    return error == TSHID_ERROR_DISCONNECTED || error == TSHID_ERROR_WRITE;
}

}  // namespace

CHIDAmplifierDevice::CHIDAmplifierDevice()
{
    // Construction cannot fail: a missing manager shows when the device is used.
    OpenManager();
}

CHIDAmplifierDevice::~CHIDAmplifierDevice()
{
    Close();
    TSHID_CloseManager(m_pManager);
}

bool CHIDAmplifierDevice::OpenManager()
{
    if (m_pManager != NULL) {
        TSHID_CloseManager(m_pManager);
        m_pManager = NULL;
    }
    int error = 0;
    m_pManager = TSHID_OpenManager(&error);
    if (m_pManager == NULL) {
        m_nManagerError = error ? error : TSHID_ERROR_NO_MANAGER;
        return false;
    }
    m_nManagerError = 0;
    m_pManager->SetDeviceIds(VENDOR_ID, PRODUCT_ID);
    return SetLastError(m_pManager->GetLastError());
}

bool CHIDAmplifierDevice::FailWithoutManager()
{
    return SetLastError(m_nManagerError);
}

bool CHIDAmplifierDevice::FindFirstDevice(char* serial, UINT len)
{
    if (m_pManager == NULL) {
        TSU_StrCopy(serial, "", (int)len);
        return FailWithoutManager();
    }
    m_pManager->SetDeviceIds(VENDOR_ID, PRODUCT_ID);
    return FindNextDevice(serial, len);
}

bool CHIDAmplifierDevice::FindNextDevice(char* serial, UINT len)
{
    m_bInUseElsewhere = false;
    if (m_pManager == NULL) {
        TSU_StrCopy(serial, "", (int)len);
        return FailWithoutManager();
    }
    char found[SERIAL_SIZE] = {};
    bool ok = m_pManager->FindNextDevice(found, sizeof found);
    TSU_StrCopy(serial, ok ? found : "", (int)len);
    if (!ok)
        SetLastError(m_pManager->GetLastError());
    return ok;
}

bool CHIDAmplifierDevice::Open(const char* serial)
{
    if (serial == NULL)
        serial = "";
    // A reconnect passes the serial-number field itself, which the steps below overwrite.
    char wanted[SERIAL_SIZE];
    TSU_StrCopy(wanted, serial, sizeof wanted);

    // The search starts at the first interface, whatever an enumeration before left: the
    // amplifier a caller has just been shown must be found.
    if (m_pManager != NULL)
        m_pManager->SetDeviceIds(VENDOR_ID, PRODUCT_ID);
    bool found = false;
    char candidate[SERIAL_SIZE];
    while (FindNextDevice(candidate, sizeof candidate)) {
        if (strncmp(candidate, wanted, SERIAL_SIZE) == 0) {
            found = true;
            break;
        }
    }
    SetSerialNumber(wanted);
    if (!found)
        return false;
    return ConnectDevice();
}

bool CHIDAmplifierDevice::Close()
{
    if (m_pDevice != NULL) {
        TSHID_CloseDevice(m_pDevice);
        m_pDevice = NULL;
    }
    UnlockAmplifier();
    m_bOpen = false;
    SetLastError(0);
    return true;
}

void CHIDAmplifierDevice::SetSerialNumber(const char* serial)
{
    TSU_StrCopy(m_szSerialNumber, serial, sizeof m_szSerialNumber);
}

bool CHIDAmplifierDevice::ConnectDevice()
{
    Close();
    if (!LockAmplifier())
        return false;
    // An amplifier this object failed to open is not held: other programs may open it.
    if (m_pManager == NULL) {
        Close();
        return FailWithoutManager();
    }

    int error = 0;
    m_pDevice = TSHID_OpenDevice(m_pManager, &m_uInputLength, &m_uOutputLength, &error);
    if (m_pDevice == NULL) {
        Close();
        return SetLastError(error ? error : TSHID_ERROR_UNKNOWN);
    }

    // Every reply is read into a 16-byte buffer: a device with other report sizes is not ours.
    if (m_uInputLength != REPORT_PAYLOAD || m_uOutputLength != REPORT_PAYLOAD) {
        Close();
        return SetLastError(TSHID_ERROR_UNKNOWN);
    }

    m_bOpen = true;
    // No text of an earlier device may stand for this one's (the handle checks the product);
    // a serial number that cannot be read stays the one asked for.
    m_szManufacturer[0] = m_szProduct[0] = '\0';
    struct {
        int index;
        char* field;
        int size;
    } const strings[] = {
        {TSHID_STRING_MANUFACTURER, m_szManufacturer, sizeof m_szManufacturer},
        {TSHID_STRING_PRODUCT, m_szProduct, sizeof m_szProduct},
        {TSHID_STRING_SERIAL_NUMBER, m_szSerialNumber, sizeof m_szSerialNumber},
    };
    for (const auto& s : strings) {
        char text[TEXT_SIZE] = {};
        if (m_pDevice->GetString(s.index, text, s.size))
            TSU_StrCopy(s.field, text, s.size);
    }
    return SetLastError(error);
}

void CHIDAmplifierDevice::BuildMutexName(const char* serial, char* name, int size)
{
    int used = TSU_StrPrintf(name, size, "%s_", kMutexPrefix);
    if (used < 0)
        return;
    for (const char* p = serial ? serial : ""; *p != '\0' && used < size - 1; ++p) {
        if (*p == '\\' || *p == kMutexEscape) {
            if (used + 3 > size - 1)
                break;
            used += TSU_StrPrintf(name + used, size - used, "%c%02X", kMutexEscape, (BYTE)*p);
        } else {
            name[used++] = *p;
        }
    }
    name[used] = '\0';
}

bool CHIDAmplifierDevice::LockAmplifier()
{
    char name[128];
    BuildMutexName(m_szSerialNumber, name, sizeof name);
    HANDLE mutex = CreateMutexA(NULL, FALSE, name);
    if (mutex == NULL) {
        // The name cannot be made: a fault here, not another owner.
        m_bInUseElsewhere = false;
        return SetLastError(TSHID_ERROR_UNKNOWN);
    }
    switch (WaitForSingleObject(mutex, MUTEX_WAIT_MS)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:   // the previous owner ended without releasing: the mutex is ours now
        m_hMutex = mutex;
        m_bInUseElsewhere = false;
        return true;
    case WAIT_TIMEOUT:
        CloseHandle(mutex);
        m_bInUseElsewhere = true;
        return false;
    default:
        CloseHandle(mutex);
        m_bInUseElsewhere = false;
        return SetLastError(TSHID_ERROR_UNKNOWN);
    }
}

bool CHIDAmplifierDevice::UnlockAmplifier()
{
    if (m_hMutex == NULL)
        return false;
    ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
    m_hMutex = NULL;
    m_bInUseElsewhere = false;
    return true;
}

void CHIDAmplifierDevice::WaitForSpacing() const
{
    // Sleep may end early on some systems: look again until the time has passed.
    for (LONGLONG elapsed = m_sinceReply.ElapsedMs(); elapsed < (LONGLONG)m_uSpacingMs;
         elapsed = m_sinceReply.ElapsedMs())
        Sleep((DWORD)(m_uSpacingMs - elapsed));
}

bool CHIDAmplifierDevice::WriteOnce(const char* buf, UINT len, int* error)
{
    if (m_pDevice == NULL) {
        // A reconnect that found no amplifier left none: count it as still gone.
        *error = TSHID_ERROR_DISCONNECTED;
        return false;
    }
    if (m_pDevice->Write(buf, (int)len))
        return true;
    *error = m_pDevice->GetLastError();
    return false;
}

bool CHIDAmplifierDevice::Reconnect()
{
    if (!OpenManager() || !Open(m_szSerialNumber))
        return false;
    ++m_nReconnectCount;
    TSU_Trace("\nReconnect #%d after %d commands\n", m_nReconnectCount, (int)GetCommandCount());
    ResetStatistics();
    m_bTraceNextWriteFailure = true;
    return true;
}

bool CHIDAmplifierDevice::Write(const char* buf, UINT len)
{
    m_commandStopwatch.Restart();
    WaitForSpacing();

    // Three attempts; a reconnect after the last one is followed by one more write, so that a
    // new connection always gets the command.
    int error = 0;
    for (int attempt = 1; attempt <= ATTEMPTS + 1; ++attempt) {
        if (WriteOnce(buf, len, &error))
            return true;
        SetLastError(error);
        if (m_bTraceNextWriteFailure) {
            TSU_Trace("TX: failed after %d ms, with error %d.\t", (int)m_commandStopwatch.ElapsedMs(), error);
            m_bTraceNextWriteFailure = false;
        }
        if (attempt > ATTEMPTS)
            break;
        bool reconnected = CallsForReconnect(error) && Reconnect();
        if (attempt == ATTEMPTS && !reconnected)
            break;
    }
    // The write's own error, not what a reconnect's search left behind.
    return SetLastError(error ? error : TSHID_ERROR_WRITE);
}

bool CHIDAmplifierDevice::Read(char* buf, UINT len, UINT timeoutMs)
{
    int result = 0;
    for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
        result = m_pDevice != NULL ? m_pDevice->Read(buf, (int)len, timeoutMs) : -1;
        if (len > 0 && result == (int)len) {
            buf[len - 1] = '\0';   // a reply holds at most 15 meaningful bytes
            break;
        }
        int error = m_pDevice != NULL ? m_pDevice->GetLastError() : TSHID_ERROR_DISCONNECTED;
        // A short report is a failed read even when the manager saw nothing wrong.
        SetLastError(error ? error : TSHID_ERROR_READ);
        if (result > 0)
            break;
    }
    CountCommand((double)m_commandStopwatch.ElapsedMs());
    m_sinceReply.Restart();
    m_uSpacingMs = COMMAND_SPACING_MS;
    return len > 0 && result == (int)len;
}

const char* CHIDAmplifierDevice::GetErrorText(int code)
{
    if (code == 0)
        return "HID INTERNAL ERROR: error number not set.\n";
    if (code >= TSHID_ERROR_OS_NOT_SUPPORTED && code <= TSHID_ERROR_READ_TIMEOUT)
        return kHidErrorTexts[code - TSHID_ERROR_OS_NOT_SUPPORTED];
    TSU_StrPrintf(g_unknownErrorText, sizeof g_unknownErrorText,
                  "TSC INTERNAL ERROR: Unknown HID error code %d", code);
    return g_unknownErrorText;
}
