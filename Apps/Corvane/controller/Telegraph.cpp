/*
 * Compares telegraph packets and packs an amplifier's serial number and channel into one 32-bit
 * id. Packing, splitting and reading the serial text share one 28-bit mask, so their results can
 * be matched.
 */
#include "controller/Telegraph.h"

#include <stdlib.h>
#include <string.h>

namespace {
const DWORD kSerialMask = 0x0FFFFFFF;
}

bool CompareTelegraphPackets(const TelegraphPacket& first, const TelegraphPacket& second)
{
    // Text counts only up to its terminator or 16 bytes, so leftovers behind a shorter string make
    // no difference. The doubles must be exactly equal.
    return first.nReserved == second.nReserved && first.nSize == second.nSize &&
           first.nModel == second.nModel && first.nChannel == second.nChannel &&
           first.nMode == second.nMode &&
           first.nScaledOutputSignal == second.nScaledOutputSignal &&
           first.dGain == second.dGain && first.dLowpass == second.dLowpass &&
           first.dExtCmdSensit == second.dExtCmdSensit &&
           first.dScaleFactor == second.dScaleFactor &&
           first.nScaleFactorUnits == second.nScaleFactorUnits &&
           strncmp(first.szProgramVersion, second.szProgramVersion, TELEGRAPH_TEXT_SIZE) == 0 &&
           strncmp(first.szFirmwareVersion, second.szFirmwareVersion, TELEGRAPH_TEXT_SIZE) == 0 &&
           strncmp(first.szFirmwareVersion2, second.szFirmwareVersion2, TELEGRAPH_TEXT_SIZE) == 0 &&
           strncmp(first.szSerialNumber, second.szSerialNumber, TELEGRAPH_TEXT_SIZE) == 0;
}

DWORD MakeTelegraphClientId(int nSerial, int nChannelNumber)
{
    // Channel 2 with serial 1234 (0x4D2) gives 0x200004D2. The channel has the top four bits, so
    // it must stay below 16.
    return ((DWORD)nChannelNumber << 28) | ((DWORD)nSerial & kSerialMask);
}

void SplitTelegraphClientId(DWORD dwId, int* pnSerial, int* pnChannelNumber)
{
    *pnSerial = (int)(dwId & kSerialMask);
    *pnChannelNumber = (int)(dwId >> 28);
}

// Text without leading digits gives 0; "268435457" (0x10000001) gives 1.
int TelegraphSerialNumber(const char* pszSerial)
{
    // Read wide and masked, so that a long serial neither overflows nor fails to match its id.
    return (int)((unsigned long long)strtoll(pszSerial, NULL, 10) & kSerialMask);
}
