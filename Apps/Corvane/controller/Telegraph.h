#pragma once
// The telegraph's wire format: the 256-byte packet that acquisition programs receive as the
// lpData of a WM_COPYDATA, and the 32-bit client id that names an amplifier channel.
#include <windows.h>

#include <stddef.h>

enum
{
    TELEGRAPH_MODEL = 417,          // the packet's model field and the reconnect's wParam
    TELEGRAPH_PACKET_SIZE = 256,
    TELEGRAPH_TEXT_SIZE = 16,
    TELEGRAPH_UNITS_NOT_AVAILABLE = 8,
    TELEGRAPH_SLOTS = 16,           // subscribers per channel
};

// Little-endian, the same layout in the 32-bit and the 64-bit build.
struct TelegraphPacket
{
    int nReserved;
    int nSize;
    int nModel;
    int nChannel;               // 1 or 2
    int nMode;                  // 0-5
    int nScaledOutputSignal;
    double dGain;
    double dLowpass;
    double dExtCmdSensit;       // 0.0 while the external command is off
    double dScaleFactor;
    int nScaleFactorUnits;      // 0-7, 8 not available
    char szProgramVersion[TELEGRAPH_TEXT_SIZE];
    char szFirmwareVersion[TELEGRAPH_TEXT_SIZE];
    char szFirmwareVersion2[TELEGRAPH_TEXT_SIZE];
    char szSerialNumber[TELEGRAPH_TEXT_SIZE];
    char spare[132];
};
static_assert(offsetof(TelegraphPacket, nScaledOutputSignal) == 20, "telegraph layout");
static_assert(offsetof(TelegraphPacket, dGain) == 24, "telegraph layout");
static_assert(offsetof(TelegraphPacket, dLowpass) == 32, "telegraph layout");
static_assert(offsetof(TelegraphPacket, dExtCmdSensit) == 40, "telegraph layout");
static_assert(offsetof(TelegraphPacket, dScaleFactor) == 48, "telegraph layout");
static_assert(offsetof(TelegraphPacket, nScaleFactorUnits) == 56, "telegraph layout");
static_assert(offsetof(TelegraphPacket, szProgramVersion) == 60, "telegraph layout");
static_assert(offsetof(TelegraphPacket, szFirmwareVersion) == 76, "telegraph layout");
static_assert(offsetof(TelegraphPacket, szFirmwareVersion2) == 92, "telegraph layout");
static_assert(offsetof(TelegraphPacket, szSerialNumber) == 108, "telegraph layout");
static_assert(offsetof(TelegraphPacket, spare) == 124, "telegraph layout");
static_assert(sizeof(TelegraphPacket) == TELEGRAPH_PACKET_SIZE, "telegraph layout");

// Equal in every field a client reads; the spare bytes are not compared.
bool CompareTelegraphPackets(const TelegraphPacket& first, const TelegraphPacket& second);

// (channel number << 28) | (serial number & 0x0FFFFFFF). Ids cross between processes as the low
// 32 bits of a WPARAM or LPARAM, unsigned.
DWORD MakeTelegraphClientId(int nSerial, int nChannelNumber);
void SplitTelegraphClientId(DWORD dwId, int* pnSerial, int* pnChannelNumber);
// The serial-number text as a number for the id: its leading decimal digits, masked to 28 bits.
int TelegraphSerialNumber(const char* pszSerial);
