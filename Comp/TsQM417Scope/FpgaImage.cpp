// The FPGA image path of the RAMware image: present in the library, called by nothing in it.
// Its file holds byte values as three decimal digits, each followed by one separator.
#include <string.h>

#include <algorithm>

#include "FileHandle.h"
#include "RamwareImage.h"
#include "ScopeUsbLink.h"
#include "StrUtil.h"
#include "Trace.h"

// Replaces the held image with the bytes read from the text. Empty text gives an empty image and
// TRUE; after a failure the bytes read so far remain in m_fpga.
BOOL CRamwareImage::ParseFpga(const char* text, DWORD size)
{
    m_fpga.clear();
    DWORD at = 0;
    while (at < size) {
        // Four characters must remain, so even the last value needs its separator. A first digit
        // above 2 is refused here, while 256 to 299 fail the range check below.
        if (at + 4 > size || text[at] < '0' || text[at] > '2')
            return Fail(STATUS_FPGA_READ);
        unsigned value = 0;
        for (int i = 0; i < 3; ++i) {
            char c = text[at + i];
            if (c < '0' || c > '9')
                return Fail(STATUS_FPGA_READ);
            value = value * 10 + (unsigned)(c - '0');
        }
        if (value > 255 || m_fpga.size() >= kMaxFpgaBytes)
            return Fail(STATUS_FPGA_READ);
        m_fpga.push_back((BYTE)value);
        at += 4;   // the digits and one separator
        // A line end is accepted only after a value's separator, and it must begin with a carriage
        // return. The ten characters "012,255,\r\n" move the offset 0, 4, 8, 10 and give the bytes
        // 12 and 255.
        if (at < size && text[at] == '\r') {
            ++at;   // the line end
            if (at < size && text[at] == '\n')
                ++at;
        }
    }
    return TRUE;
}

BOOL CRamwareImage::LoadFpgaFile(const char* path)
{
    CFileHandle file;
    if (!file.Open(path, TRUE))
        return Fail(STATUS_FPGA_OPEN);
    ULONGLONG size = file.GetSize();
    // This limit also keeps the later casts of the size to DWORD lossless.
    if (size > kMaxFpgaFile)
        return Fail(STATUS_FPGA_SIZE);
    // The extra byte keeps the buffer non-empty for an empty file; the parser gets the true size
    // and does not look at it.
    std::vector<char> text((size_t)size + 1);
    if (size != 0 && !file.Read(text.data(), (DWORD)size))
        return Fail(STATUS_FPGA_READ);
    if (!ParseFpga(text.data(), (DWORD)size))
        return FALSE;
    m_fpgaFromFile = TRUE;
    return TRUE;
}

BOOL CRamwareImage::LoadFpga(const BYTE* data, DWORD size, const char* name)
{
    char path[MAX_PATH];
    ImagePath("fpga.ttf", path, sizeof(path));
    // An existing file takes precedence over the data passed in, and if it cannot be loaded there
    // is no fallback to that data.
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return LoadFpgaFile(path);
    m_fpgaFromFile = FALSE;
    m_fpga.assign(data, data + size);
    TSU_StrCopy(m_fpgaName, name != NULL ? name : "", sizeof(m_fpgaName));
    return TRUE;
}

// The result tells whether the question could be answered, and the answer is in *needed. A device
// without a description or manufacturer string gets FALSE there, as it has no RAMware yet to take
// the image.
BOOL CRamwareImage::NeedsFpga(CScopeUsbLink& link, BOOL* needed)
{
    *needed = FALSE;
    const WDU_DEVICE* description = link.GetDescription();
    if (description == NULL || description->Descriptor.iManufacturer == 0)
        return TRUE;
    // An image from a file is sent even when the device reports one loaded, so that the file takes
    // effect.
    if (m_fpgaFromFile) {
        *needed = TRUE;
        return TRUE;
    }
    FW_INFO info;
    if (!link.ReadFwInfo(&info)) {
        m_reported = (int)link.GetStatus();
        return FALSE;
    }
    *needed = (info.uFlags & FW_INFO_FPGA_LOADED_FLAG) == 0;
    return TRUE;
}

// Sends the image in order in pieces of at most kMaxBlock. The request value is 0 for the first
// piece and 1 for those after it: 10000 bytes go as 4096 (0), 4096 (1) and 1808 (1).
BOOL CRamwareImage::SendFpga(CScopeUsbLink& link)
{
    for (size_t at = 0; at < m_fpga.size(); at += kMaxBlock) {
        WORD piece = (WORD)std::min<size_t>(kMaxBlock, m_fpga.size() - at);
        if (!link.VendorWrite(VR_FPGA_BLOCK, at == 0 ? 0 : 1, 0, VENDOR_TIMEOUT_MS, &m_fpga[at], piece)) {
            m_reported = (int)link.GetStatus();
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CRamwareImage::DownloadFpga(CScopeUsbLink& link)
{
    // Only a missing loaded flag leads to the second attempt; a failed transfer or a failed read
    // of the firmware information ends the download at once with the link's status.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!SendFpga(link))
            return FALSE;
        FW_INFO info;
        if (!link.ReadFwInfo(&info)) {
            m_reported = (int)link.GetStatus();
            return FALSE;
        }
        TSU_Trace("   uFpgaSize = %d\n", (int)info.uFpgaSize);
        if (info.uFlags & FW_INFO_FPGA_LOADED_FLAG)
            return TRUE;
        TSU_Trace("*** %s ***\n", "FW_INFO_FPGA_LOADED_FLAG not set at end of FPGA download!");
        if (attempt == 0)
            TSU_Trace("Retrying download of FPGA\n");
    }
    return FALSE;
}
