#pragma once
// The RAMware image: the USB controller's program in Intel HEX form, from the file
// <base name>.hex beside the library or from the text compiled in; the version block that names
// it; whether an attached device needs it; its download by the controller's load request. Also
// the FPGA image path, which the library carries without a caller.
#include <windows.h>

#include <vector>

class CScopeUsbLink;

class CRamwareImage {
public:
    // Parse and load statuses; callers map them to their error codes.
    enum Status {
        STATUS_NONE = 0, STATUS_MEMORY = 1, STATUS_OPEN = 2, STATUS_READ = 3, STATUS_SIZE = 4,
        STATUS_FPGA_OPEN = 5, STATUS_FPGA_READ = 6, STATUS_FPGA_SIZE = 7
    };
    struct Block {
        DWORD start;
        std::vector<BYTE> bytes;
    };
    static const DWORD kMaxBlock = 4096;
    static const DWORD kMinTotal = 1024;
    static const DWORD kMaxTotal = 0x4000;
    static const DWORD kMaxFpgaFile = 0x80000;
    static const DWORD kMaxFpgaBytes = 174762;

    explicit CRamwareImage(const char* baseName = "QM417Scope");

    // The file beside the module when it exists, else the compiled-in text with the default
    // version (4 bytes in FW_INFO order, or NULL) unless a version block replaces it.
    BOOL Load(const char* compiledText, const BYTE* defaultVersion);
    BOOL LoadFile(const char* path);
    BOOL Parse(const char* text);
    void Clear();

    // Whether the device on the link needs this image; FALSE when its firmware information
    // cannot be read (the status is the link's).
    BOOL NeedsDownload(CScopeUsbLink& link, BOOL* needed);
    BOOL Download(CScopeUsbLink& link);
    // Prefix letters differ: -1000; else the first of major, minor, revision that differs:
    // -100/-10/-1 when a is smaller, 100/10/1 when larger; 0 when equal.
    static int CompareVersion(const BYTE a[4], const BYTE b[4]);

    // FPGA image: the file <base name>fpga.ttf beside the module, else the data given.
    BOOL LoadFpgaFile(const char* path);
    BOOL LoadFpga(const BYTE* data, DWORD size, const char* name);
    BOOL ParseFpga(const char* text, DWORD size);
    BOOL NeedsFpga(CScopeUsbLink& link, BOOL* needed);
    BOOL DownloadFpga(CScopeUsbLink& link);

    const std::vector<Block>& GetBlocks() const { return m_blocks; }
    DWORD GetTotal() const { return m_total; }
    const BYTE* GetVersion() const { return m_version; }
    WORD GetId() const { return m_id; }
    int GetStatus() const { return m_reported; }
    int GetParseStatus() const { return m_parseStatus; }
    const std::vector<BYTE>& GetFpga() const { return m_fpga; }
    BOOL FpgaFromFile() const { return m_fpgaFromFile; }

    // The folder of the module that holds this code, and the image file's path there.
    static HMODULE OwnModule();
    void ImagePath(const char* suffixAndExtension, char* path, int size) const;

private:
    BOOL Fail(int status);
    BOOL ParseLine(const char* line, size_t length, bool* ended);
    void FindVersionBlock();
    BOOL SendFpga(CScopeUsbLink& link);

    char m_baseName[32];
    std::vector<Block> m_blocks;
    DWORD m_total = 0;
    BYTE m_version[4] = {};
    WORD m_id = 0;
    int m_parseStatus = STATUS_NONE;
    int m_reported = STATUS_NONE;
    std::vector<BYTE> m_fpga;
    BOOL m_fpgaFromFile = FALSE;
    char m_fpgaName[16] = {};
};

// The Intel HEX text compiled into the library, and the version assumed when it has no
// version block (S3.1.5 in FW_INFO byte order).
const char* CompiledRamwareText();
extern const BYTE kDefaultRamwareVersion[4];
