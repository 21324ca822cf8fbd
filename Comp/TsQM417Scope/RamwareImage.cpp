/*
 * Loads a controller program from Intel HEX text, decides whether a device needs it and writes it
 * over the link. Load picks the file or the compiled-in text and hands it to Parse, which checks
 * each record, gathers data into blocks and, at the end record, checks the total and looks for the
 * version block. NeedsDownload compares that version with the device's, and Download sends the
 * blocks, so a successful load must come first. Parse failures and link failures both end up in
 * m_reported, which GetStatus returns.
 */
#include "RamwareImage.h"

#include <string.h>

#include <algorithm>

#include "FileHandle.h"
#include "PathName.h"
#include "ScopeUsbLink.h"
#include "StrUtil.h"
#include "Trace.h"

namespace {

const char kVersionMagic[4] = {'V', 'E', 'R', '.'};
const DWORD kVersionAddress = 0x100;
const DWORD kPieceBytes = 64;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A hex field of `digits` digits at `at`; false when the line is too short or not hex.
bool HexField(const char* line, size_t length, size_t at, int digits, unsigned* value)
{
    // Checked before any digit is read, so a short record cannot borrow characters from the next
    // line.
    if (at + digits > length)
        return false;
    *value = 0;
    for (int i = 0; i < digits; ++i) {
        int digit = HexDigit(line[at + i]);
        if (digit < 0)
            return false;
        *value = *value * 16 + (unsigned)digit;
    }
    return true;
}

}  // namespace

CRamwareImage::CRamwareImage(const char* baseName)
{
    TSU_StrCopy(m_baseName, baseName, sizeof(m_baseName));
}

// Leaves the statuses and the FPGA image as they are.
void CRamwareImage::Clear()
{
    m_blocks.clear();
    m_total = 0;
    memset(m_version, 0, sizeof(m_version));
    m_id = 0;
}

// Returns FALSE so that callers can record a status and leave in one statement. m_parseStatus
// holds only these statuses, while m_reported may later take a link status.
BOOL CRamwareImage::Fail(int status)
{
    m_parseStatus = status;
    m_reported = status;
    return FALSE;
}

HMODULE CRamwareImage::OwnModule()
{
    HMODULE module = NULL;
    // Looking up an address inside this function yields the library rather than the program that
    // loaded it. The reference count is unchanged, so the handle must not be freed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&CRamwareImage::OwnModule, &module);
    return module;
}

void CRamwareImage::ImagePath(const char* suffixAndExtension, char* path, int size) const
{
    char name[64];
    TSU_StrPrintf(name, sizeof(name), "%s%s", m_baseName, suffixAndExtension);
    CPathName file;
    file.SetFromModule(OwnModule(), 0);
    file.SetNameExtFrom(name);
    TSU_StrCopy(path, file.c_str(), size);
}

BOOL CRamwareImage::Load(const char* compiledText, const BYTE* defaultVersion)
{
    Clear();
    char path[MAX_PATH];
    ImagePath(".hex", path, sizeof(path));
    // Once the file exists its result is final: a damaged file makes the load fail instead of
    // falling back to the compiled-in text.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        TSU_Trace("RAMware: loading %s\n", path);
        return LoadFile(path);
    }
    TSU_Trace("RAMware: compiled-in stand-in RAMware for the simulator; not device firmware\n");
    // Set before parsing, so that a version block in the text can overwrite it. Parse itself does
    // not reset the version.
    if (defaultVersion != NULL)
        memcpy(m_version, defaultVersion, sizeof(m_version));
    if (compiledText == NULL)
        return Fail(STATUS_MEMORY);
    return Parse(compiledText) ? TRUE : Fail(m_parseStatus);
}

BOOL CRamwareImage::LoadFile(const char* path)
{
    Clear();
    CFileHandle file;
    if (!file.Open(path, TRUE))
        return Fail(STATUS_OPEN);
    ULONGLONG size = file.GetSize();
    if (size > 0x1000000)
        return Fail(STATUS_READ);
    std::vector<char> text;
    try {
        // One byte more than the file, for the terminator that Parse needs to stop.
        text.resize((size_t)size + 1);
    } catch (...) {
        return Fail(STATUS_MEMORY);
    }
    if (size != 0 && !file.Read(text.data(), (DWORD)size))
        return Fail(STATUS_READ);
    text[(size_t)size] = '\0';
    return Parse(text.data()) ? TRUE : Fail(m_parseStatus);
}

// Succeeds only on reaching an end record; text after that record is not read. Blank lines are
// skipped, and CR, LF or both end a line.
BOOL CRamwareImage::Parse(const char* text)
{
    m_parseStatus = STATUS_NONE;
    m_blocks.clear();
    m_total = 0;
    const char* line = text;
    while (*line) {
        size_t length = strcspn(line, "\r\n");
        if (length != 0) {
            bool ended = false;
            if (!ParseLine(line, length, &ended))
                return FALSE;
            if (ended)
                return TRUE;
        }
        line += length;
        while (*line == '\r' || *line == '\n')
            ++line;
    }
    return Fail(STATUS_READ);   // no end record
}

BOOL CRamwareImage::ParseLine(const char* line, size_t length, bool* ended)
{
    if (line[0] != ':')
        return Fail(STATUS_READ);
    // The blank-separated form puts one blank before every field and every data byte.
    const bool blanks = length > 1 && line[1] == ' ';
    // Offsets of the fields for both forms. In ":02010000ABCD85" the count is at 1, the address at
    // 3, the type at 7 and data from 9 in steps of 2; in ": 02 0100 00 AB CD 85" they are at 2, 5,
    // 10 and 13, in steps of 3.
    const size_t countAt = blanks ? 2 : 1, addressAt = blanks ? 5 : 3, typeAt = blanks ? 10 : 7;
    const size_t dataAt = blanks ? 13 : 9, step = blanks ? 3 : 2;
    unsigned count, address, type;
    if (!HexField(line, length, countAt, 2, &count) || !HexField(line, length, addressAt, 4, &address) ||
        !HexField(line, length, typeAt, 2, &type))
        return Fail(STATUS_READ);
    std::vector<BYTE> data(count);
    // All bytes of a record, checksum included, must add up to 0 in the low byte. For
    // ":02010000ABCD85" the sum is 0x17B, and adding 0x85 gives 0x200.
    unsigned sum = count + (address >> 8) + (address & 0xFF) + type;
    for (unsigned i = 0; i < count; ++i) {
        unsigned byte;
        if (!HexField(line, length, dataAt + step * i, 2, &byte))
            return Fail(STATUS_READ);   // shorter than its count
        data[i] = (BYTE)byte;
        sum += byte;
    }
    unsigned checksum;
    if (!HexField(line, length, dataAt + step * count, 2, &checksum) || ((sum + checksum) & 0xFF) != 0)
        return Fail(STATUS_READ);

    switch (type) {
    case 0: {
        // The last byte may lie at 0x3FFF at most. The count is tested first because address +
        // count - 1 would wrap for an empty record at address 0.
        if (address > kMaxTotal - 1 || (count != 0 && address + count - 1 > kMaxTotal - 1))
            return Fail(STATUS_READ);
        Block* last = m_blocks.empty() ? NULL : &m_blocks.back();
        // A record that continues the previous block is joined to it up to kMaxBlock. One at
        // kVersionAddress always opens a new block, because FindVersionBlock recognises the
        // version block by its start; 16-byte records at 0x100 and 0x110 then form one block of 32
        // bytes, enough for its minimum of 20.
        if (last != NULL && address != kVersionAddress && last->start + last->bytes.size() == address &&
            last->bytes.size() + count <= kMaxBlock) {
            last->bytes.insert(last->bytes.end(), data.begin(), data.end());
        } else {
            m_blocks.push_back(Block{address, data});
        }
        m_total += count;
        return TRUE;
    }
    case 1:
        // The total sums the record counts, so bytes given twice for one address count twice.
        if (m_total < kMinTotal || m_total > kMaxTotal)
            return Fail(STATUS_SIZE);
        FindVersionBlock();
        *ended = true;
        return TRUE;
    default:
        return TRUE;   // extended segment addresses and other records are read and ignored
    }
}

void CRamwareImage::FindVersionBlock()
{
    for (const Block& block : m_blocks) {
        if (block.start == kVersionAddress && block.bytes.size() >= 20 &&
            memcmp(block.bytes.data(), kVersionMagic, 4) == 0) {
            // Bytes 4 to 7 hold the version in FW_INFO order, and bytes 10 and 11 the id, low byte
            // first: 0x34, 0x12 gives 0x1234. If several blocks match, the last one wins.
            memcpy(m_version, &block.bytes[4], 4);
            m_id = (WORD)(block.bytes[10] | block.bytes[11] << 8);
        }
    }
}

int CRamwareImage::CompareVersion(const BYTE a[4], const BYTE b[4])
{
    // Negative like an older version, so NeedsDownload replaces firmware whose prefix differs,
    // whatever its numbers.
    if (a[3] != b[3])
        return -1000;
    static const int weights[3] = {100, 10, 1};
    // The bytes are stored revision first, so the indexes run backwards. S3.1.5 against S3.0.9
    // ties on major and gives 10 on minor; the revision is not looked at.
    static const int order[3] = {2, 1, 0};   // major, minor, revision
    for (int i = 0; i < 3; ++i) {
        BYTE x = a[order[i]], y = b[order[i]];
        if (x != y)
            return x < y ? -weights[i] : weights[i];
    }
    return 0;
}

// Relies on FW_INFO beginning with the four version bytes in the order CompareVersion expects.
// Equal or newer firmware on the device is kept.
BOOL CRamwareImage::NeedsDownload(CScopeUsbLink& link, BOOL* needed)
{
    *needed = FALSE;
    const WDU_DEVICE* description = link.GetDescription();
    if (description == NULL || description->Descriptor.iManufacturer == 0) {
        *needed = TRUE;   // a device without RAMware enumerates without strings
        return TRUE;
    }
    FW_INFO info;
    if (!link.ReadFwInfo(&info)) {
        m_reported = (int)link.GetStatus();
        return FALSE;
    }
    static const BYTE none[4] = {};
    // The image has no known version, as after loading a file without a version block, so firmware
    // already running is left alone.
    if (memcmp(m_version, none, 4) == 0)
        return TRUE;
    *needed = CompareVersion((const BYTE*)&info, m_version) < 0;
    return TRUE;
}

BOOL CRamwareImage::Download(CScopeUsbLink& link)
{
    // Written to the CPUCS address, 1 holds the controller's processor in reset while its memory
    // is filled, and 0 lets it run the new program.
    const BYTE hold = 1, run = 0;
    bool ok = link.VendorWrite(VR_FIRMWARE_LOAD, CPUCS_ADDRESS, 0, VENDOR_TIMEOUT_MS, &hold, 1);
    for (const Block& block : m_blocks) {
        // A block of 150 bytes at 0x200 goes as 64 bytes to 0x200, 64 to 0x240 and 22 to 0x280.
        // After a failure ok stops all further writes.
        for (DWORD at = 0; ok && at < block.bytes.size(); at += kPieceBytes) {
            WORD piece = (WORD)std::min<DWORD>(kPieceBytes, (DWORD)block.bytes.size() - at);
            ok = link.VendorWrite(VR_FIRMWARE_LOAD, (WORD)(block.start + at), 0, VENDOR_TIMEOUT_MS,
                                  &block.bytes[at], piece);
        }
    }
    // Skipped after a failed write, so a partly loaded program is not started.
    ok = ok && link.VendorWrite(VR_FIRMWARE_LOAD, CPUCS_ADDRESS, 0, VENDOR_TIMEOUT_MS, &run, 1);
    const WDU_DEVICE* description = link.GetDescription();
    // Only a device that had already enumerated with strings is sent the separate request to
    // enumerate again.
    if (ok && description != NULL && description->Descriptor.iManufacturer != 0)
        ok = link.VendorWrite(VR_RENUMERATE, 0, 0, VENDOR_TIMEOUT_MS, NULL, 0);
    if (!ok)
        m_reported = (int)link.GetStatus();
    return ok;
}
