/*
 * Derives what the simulated scope shows to its host from the device's fields and RAM: USB facts,
 * string descriptors, the 64-byte information block, the version and the samples. StartRamware
 * takes version and strings out of the RAM image, so the image has to be loaded before it runs;
 * PowerOff wipes both again. Facts and StringDescriptor offer strings only between those two
 * calls. Both calls end in ResetAcquisition, so settings made before a restart do not survive it.
 */
#include "ScopeDevice.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "SimScopeControl.h"

namespace {

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The string descriptor at index in the RAM's table, or nothing.
bool TableDescriptor(const std::vector<BYTE>& ram, int index, std::vector<BYTE>* descriptor)
{
    size_t at = SIMSCOPE_STRING_TABLE;
    // Entries lie end to end, so reaching entry index means stepping over each one before it by
    // its length byte.
    for (int i = 0; at + 2 <= ram.size(); ++i) {
        BYTE length = ram[at];
        // Cleared RAM has length 0 here, which ends the walk; without this check a zero length
        // would never advance.
        if (length < 2 || ram[at + 1] != 3 || at + length > ram.size())
            return false;
        if (i == index) {
            if (descriptor != nullptr)
                descriptor->assign(ram.begin() + at, ram.begin() + at + length);
            return true;
        }
        at += length;
    }
    return false;
}

std::string DescriptorText(const std::vector<BYTE>& descriptor)
{
    std::string text;
    // Skips the length and type bytes and keeps the low byte of each 16-bit character; an odd last
    // byte is ignored.
    for (size_t i = 2; i + 1 < descriptor.size(); i += 2)
        text += (char)descriptor[i];
    return text;
}

std::vector<BYTE> MakeDescriptor(const std::string& text)
{
    // The length must fit one byte, so text may have at most 126 characters: 2 + 2 * 126 = 254.
    std::vector<BYTE> descriptor{(BYTE)(2 + 2 * text.size()), 3};
    for (char c : text) {
        descriptor.push_back((BYTE)c);
        descriptor.push_back(0);
    }
    return descriptor;
}

}  // namespace

unsigned SimScopeDevice::RateKHz() const
{
    // With a 48000 kHz clock, divider 95 gives 96000 / 96 = 1000 kHz and divider 959 gives 100
    // kHz.
    return (unsigned)(WORD)floor(2.0 * clockKHz / (divider + 1.0) + 0.5);
}

UsbDeviceFacts SimScopeDevice::Facts() const
{
    UsbDeviceFacts facts;
    WDU_DEVICE_DESCRIPTOR& d = facts.descriptor;
    d.bLength = 18;
    d.bDescriptorType = 1;
    d.bcdUSB = 0x0200;
    d.bMaxPacketSize0 = 64;
    d.idVendor = vendorId;
    d.idProduct = productId;
    d.bcdDevice = 0x0001;
    // These indexes must match the cases in StringDescriptor; 0 tells the host that there is no
    // string.
    d.iManufacturer = ramware && !maker.empty() ? 1 : 0;
    d.iProduct = ramware && !product.empty() ? 2 : 0;
    d.bNumConfigurations = 1;
    facts.interfaceClass = 0xFF;
    const WDU_PIPE_INFO out = {0x02, packetSize, PIPE_TYPE_BULK, WDU_DIR_OUT, 0};
    const WDU_PIPE_INFO in = {0x86, packetSize, PIPE_TYPE_BULK, WDU_DIR_IN, 0};
    if (pipes == PIPES_OUT_IN)
        facts.pipes.push_back(out);
    if (pipes != PIPES_NONE)
        facts.pipes.push_back(in);
    facts.description = Wide(description);
    facts.manufacturer = Wide(manufacturer);
    facts.keyName = Wide(keyName);
    return facts;
}

void SimScopeDevice::BuildFwInfo(BYTE info[64]) const
{
    // Bytes that no field below covers, such as 12 to 15 and 42 to 63, stay zero.
    memset(info, 0, 64);
    memcpy(info, version, 4);
    memcpy(info + 4, &serial, 4);
    memcpy(info + 8, &fpgaFlags, 4);
    memcpy(info + 16, &fpgaSize, 4);
    memcpy(info + 32, &bufferBytes, 4);
    memcpy(info + 36, &clockKHz, 2);
    memcpy(info + 38, &minDivider, 2);
    memcpy(info + 40, &maxDivider, 2);
}

bool SimScopeDevice::StringDescriptor(int index, std::vector<BYTE>& descriptor) const
{
    if (!ramware || (maker.empty() && product.empty()))
        return false;
    switch (index) {
    case 0: descriptor = {4, 3, 0x09, 0x04}; return true;
    case 1: if (maker.empty()) return false; descriptor = MakeDescriptor(maker); return true;
    case 2: if (product.empty()) return false; descriptor = MakeDescriptor(product); return true;
    default: return false;
    }
}

void SimScopeDevice::StartRamware()
{
    ramware = true;
    memset(version, 0, sizeof(version));
    const BYTE* block = &ram[SIMSCOPE_VERSION_BLOCK];
    if (memcmp(block, "VER.", 4) == 0)
        memcpy(version, block + 4, 4);
    std::vector<BYTE> descriptor;
    // A missing table entry gives an empty text, which then hides its string index.
    maker = TableDescriptor(ram, 1, &descriptor) ? DescriptorText(descriptor) : std::string();
    product = TableDescriptor(ram, 2, &descriptor) ? DescriptorText(descriptor) : std::string();
    fpgaFlags = 0;
    fpgaSize = 0;
    ResetAcquisition();
}

void SimScopeDevice::PowerOff()
{
    ramware = false;
    memset(version, 0, sizeof(version));
    maker.clear();
    product.clear();
    std::fill(ram.begin(), ram.end(), 0);
    cpuHeld = false;
    fpgaFlags = 0;
    fpgaSize = 0;
    lastError = 0;
    lastRequest = 0;
    ResetAcquisition();
}

void SimScopeDevice::ResetAcquisition()
{
    // The block number is not reset, so it keeps rising across restarts.
    divider = minDivider;
    longSweep = true;
    freeRun = true;
    started = false;
    filling = false;
    readPosition = 0;
    streamBlock = 0;
}

short SimScopeDevice::Sample(unsigned long long blockNumber, unsigned long long index) const
{
    if (waveform == SEQUENCE)
        return SimScopeSequenceSample(blockNumber, index);
    double rateHz = RateKHz() * 1000.0;
    double t = rateHz > 0 ? index / rateHz : 0.0;
    // At 1000 kHz a 1000 Hz sine reaches its amplitude at index 250. The block number plays no
    // part, so each block starts at phase zero.
    return (short)lround(amplitude * sin(2 * 3.14159265358979 * sineHz * t));
}

bool SimScopeDevice::SetVersionText(const std::string& text)
{
    unsigned major = 0, minor = 0, revision = 0;
    char prefix = 0;
    int consumed = 0;
    const char* numbers = text.c_str();
    if (!text.empty() && !(text[0] >= '0' && text[0] <= '9')) {
        prefix = text[0];
        ++numbers;
    }
    // %n yields the characters read, so trailing text is refused. S3.1.5 is stored as 5, 1, 3,
    // 'S'; on failure version[] stays untouched.
    if (sscanf(numbers, "%u.%u.%u%n", &major, &minor, &revision, &consumed) != 3 || numbers[consumed] != '\0' ||
        major > 255 || minor > 255 || revision > 255)
        return false;
    version[0] = (BYTE)revision;
    version[1] = (BYTE)minor;
    version[2] = (BYTE)major;
    version[3] = (BYTE)prefix;
    return true;
}

std::string SimScopeDevice::VersionText() const
{
    char text[32];
    // The temporary string lives until snprintf returns, so its c_str() is valid for the call.
    snprintf(text, sizeof(text), "%s%u.%u.%u", version[3] ? std::string(1, (char)version[3]).c_str() : "",
             version[2], version[1], version[0]);
    return text;
}
