/*
 * Turns a device's firmware information into the caller's info record, converts between clock
 * dividers and sample rates, and maps error codes to texts. ReadDeviceInfo goes through
 * ReadUsableFwInfo, whose checks keep the rate arithmetic in range; other users of the conversions
 * need information that passed the same checks. Rates are whole kHz in 16 bits, computed as twice
 * the clock divided by the divider plus one.
 */
#include "ScopeDeviceInfo.h"

#include <math.h>
#include <string.h>

#include "RamwareImage.h"
#include "ScopeUsbLink.h"
#include "StrUtil.h"
#include "Trace.h"

namespace {

// Halves go upward for negative values too: 2.5 gives 3 and -2.5 gives -2.
double RoundHalfUp(double x)
{
    return floor(x + 0.5);
}

struct ErrorText {
    int code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {QM417S_ERROR_OUT_OF_MEMORY, "Out of memory."},
    {QM417S_ERROR_START_FAILED, "Could not start the acquisition."},
    {QM417S_ERROR_STOP_FAILED, "Could not stop the acquisition."},
    {QM417S_ERROR_RUNNING, "Acquisition is running."},
    {QM417S_ERROR_READ_FAILED, "Could not read data."},
    {QM417S_ERROR_NOT_RUNNING, "Acquisition is not running."},
    {QM417S_ERROR_TRIGGER_FAILED, "Could not trigger sweep."},
    {QM417S_ERROR_THREAD_START, "Could not start background thread."},
    {QM417S_ERROR_THREAD_TIMEOUT, "Timeout waiting for thread to terminate."},
    {QM417S_ERROR_THREAD_ABANDONED, "Wait abandoned waiting for thread to terminate."},
    {QM417S_ERROR_RAMWARE_OPEN, "Could not open RAMware."},
    {QM417S_ERROR_RAMWARE_READ, "Could not read RAMware."},
    {QM417S_ERROR_RAMWARE_SIZE, "RAMware size is out of range."},
    {QM417S_ERROR_RAMWARE_DOWNLOAD, "Error downloading RAMware."},
    {QM417S_ERROR_FPGA_OPEN, "Could not open FPGA image."},
    {QM417S_ERROR_FPGA_READ, "Could not read FPGA image."},
    {QM417S_ERROR_FPGA_SIZE, "FPGA image size is out of range."},
    {QM417S_ERROR_FPGA_DOWNLOAD, "Error downloading FPGA image."},
    {QM417S_ERROR_NO_PIPE, "INTENRAL ERROR: Could not find pipe."},
    {QM417S_ERROR_DEVICE_NOT_FOUND, "Device not found."},
};

// Codes without a text of their own are formatted here: one buffer for the library.
char g_unknownError[128];

}  // namespace

void InitialInfo(QM417S_Info* info)
{
    memset(info, 0, sizeof(*info));
    // Stays in place when the firmware information cannot be used, and so marks the serial number
    // as unknown.
    info->nSerialNumber = -1;
}

void ReadDeviceInfo(CScopeUsbLink& link, QM417S_Info* info)
{
    InitialInfo(info);
    link.GetProductName(info->szName, sizeof(info->szName));
    if (const WDU_DEVICE* description = link.GetDescription()) {
        info->wVendorID = description->Descriptor.idVendor;
        info->wProductID = description->Descriptor.idProduct;
    }
    FW_INFO fw;
    // The name and the USB ids set above remain; the firmware, rate and buffer fields stay zero.
    if (ReadUsableFwInfo(link, &fw) != 0)
        return;
    info->nSerialNumber = (int)fw.uSerialNumber;
    char prefix[2] = {(char)fw.chPrefix, '\0'};
    TSU_StrPrintf(info->szFirmware, sizeof(info->szFirmware), "%s%d.%d.%d", prefix, fw.byMajor, fw.byMinor,
                  fw.byRevision);
    // The smallest divider gives the highest rate, so minimum and maximum change places.
    info->dMaxSampleRate = RateOfDivider(fw, fw.wMinDivider);
    info->dMinSampleRate = RateOfDivider(fw, fw.wMaxDivider);
    // Both ends count: dividers 1 to 4 are four rates.
    info->nSampleRates = fw.wMaxDivider - fw.wMinDivider + 1;
    info->uMaxSamplesPerSweep = SCOPE_MAX_SAMPLES_PER_SWEEP;
    // The device reports bytes, and a sample takes two.
    info->uBufferSamples = (int)(fw.uBufferBytes / 2);
}

// The highest rate must fit a WORD, since RateOfDivider narrows to one. With a 48000 kHz clock a
// minimum divider of 1 gives 48000 and passes, while 0 gives 96000 and is refused.
bool IsUsableFwInfo(const FW_INFO& info)
{
    return info.wClockKHz != 0 && info.wMinDivider <= info.wMaxDivider &&
           RoundHalfUp(2.0 * info.wClockKHz / (info.wMinDivider + 1.0)) <= 0xFFFF && info.uBufferBytes >= 1024;
}

// Returns 0, the link's status when the read fails, or QM417S_ERROR_READ_FAILED when the values
// arrive but fail the check.
int ReadUsableFwInfo(CScopeUsbLink& link, FW_INFO* info)
{
    if (!link.ReadFwInfo(info))
        return (int)link.GetStatus();
    if (!IsUsableFwInfo(*info)) {
        TSU_Trace("*** FW_INFO unusable: clock %u kHz, dividers %u..%u, buffer %lu bytes ***\n", info->wClockKHz,
                  info->wMinDivider, info->wMaxDivider, (unsigned long)info->uBufferBytes);
        return QM417S_ERROR_READ_FAILED;
    }
    return 0;
}

double RateOfDivider(const FW_INFO& info, unsigned divider)
{
    return (double)(WORD)RoundHalfUp(2.0 * info.wClockKHz / (divider + 1.0));
}

// The inverse of RateOfDivider, held to the device's divider range. At 48000 kHz divider 6 gives
// 96000 / 7, rounded to 13714, and 96000 / 13714 rounds to 7, which leads back to 6.
WORD DividerOfRate(const FW_INFO& info, double rateKHz)
{
    if (!(rateKHz > 0))   // 0, negative and NaN
        return info.wMaxDivider;
    double divider = RoundHalfUp(2.0 * info.wClockKHz / rateKHz) - 1;
    // Both limits are applied while the value is still a double, because a very low rate gives a
    // divider too large for a WORD and a very high one gives -1.
    if (divider < info.wMinDivider)
        return info.wMinDivider;
    if (divider > info.wMaxDivider)
        return info.wMaxDivider;
    return (WORD)divider;
}

int MapImageError(int status)
{
    switch (status) {
    case CRamwareImage::STATUS_NONE: return -1;
    case CRamwareImage::STATUS_MEMORY: return QM417S_ERROR_OUT_OF_MEMORY;
    case CRamwareImage::STATUS_OPEN: return QM417S_ERROR_RAMWARE_OPEN;
    case CRamwareImage::STATUS_READ: return QM417S_ERROR_RAMWARE_READ;
    case CRamwareImage::STATUS_SIZE: return QM417S_ERROR_RAMWARE_SIZE;
    case CRamwareImage::STATUS_FPGA_OPEN: return QM417S_ERROR_FPGA_OPEN;
    case CRamwareImage::STATUS_FPGA_READ: return QM417S_ERROR_FPGA_READ;
    case CRamwareImage::STATUS_FPGA_SIZE: return QM417S_ERROR_FPGA_SIZE;
    // An image's status can also be one taken over from the link; such a code passes through
    // unchanged.
    default: return status;
    }
}

// The flag bits choose the source of the text: the library's own table first, then the system's
// messages, else the USB driver's status text. Code 0 gives an empty string.
void ScopeErrorText(int error, char* buffer, int size)
{
    if (buffer == NULL || size < 1)
        return;
    buffer[0] = '\0';
    if (error == 0)
        return;
    if (error & QM417S_OWN_ERROR) {
        for (const ErrorText& entry : kErrorTexts) {
            // The table holds full codes with the flag included, so the error is compared
            // unmasked.
            if (entry.code == error) {
                TSU_StrCopy(buffer, entry.text, size);
                return;
            }
        }
        TSU_StrPrintf(g_unknownError, sizeof(g_unknownError), "Unknown error (0x%08X)", (unsigned)error);
        TSU_StrCopy(buffer, g_unknownError, size);
    } else if (error & QM417S_SYSTEM_ERROR) {
        TSU_StrPrintf(buffer, size, "SYS Error(%d): ", error & ~QM417S_SYSTEM_ERROR);
        int used = (int)strlen(buffer);
        // The system's message is appended only if the prefix left room for at least one character
        // besides the terminator.
        if (used < size - 1)
            TSU_FormatSystemError((DWORD)(error & ~QM417S_SYSTEM_ERROR), buffer + used, size - used);
    } else {
        TSU_StrCopy(buffer, Stat2Str((DWORD)error), size);
    }
}
