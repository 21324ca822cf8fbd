/*
 * Turns an unhandled exception into a text log and a minidump, once per process.
 * InstallCrashHandler puts CrashFilter in place; the filter, or a direct call of WriteCrashReport,
 * claims the report through g_armed, and WriteReportOf works out the base path and passes it to
 * WriteCrashFiles. That function sends the text through g_writer, closes the log and then has
 * WriteMiniDump produce the dump. Threads that lose the claim wait on g_reportDone, which is set
 * after both files have been dealt with. CrashFilter ends by handing the exception to the filter
 * that was installed before it.
 */
#include "app/CrashReport.h"

#include <dbghelp.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <exception>

#include "DynamicLibrary.h"
#include "FileVersionInfo.h"
#include "StrUtil.h"
#include "SystemInfo.h"
#include "Trace.h"

namespace {

// Process-wide: the report is written at most once, and its buffer lives outside every stack
// (a stack overflow leaves little of one).
CCrashReportWriter g_writer;
// 1 while the report is still to be had. TakeReport swaps in 0 and nothing sets it back.
LONG volatile g_armed = 1;
// Set when the one report is finished; other faulting threads wait for it before they chain,
// so that the process does not end in the middle of the report.
HANDLE g_reportDone;
// What SetUnhandledExceptionFilter returned at install time. NULL means there was no earlier
// filter, and CrashFilter then answers EXCEPTION_CONTINUE_SEARCH.
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter;
// The thread whose exception the dump describes, while a report writes it.
DWORD g_faultThreadId;
// Guards against a second install, which would record CrashFilter as its own predecessor and make
// the call at its end recurse without limit.
bool g_installed;

// Both waits are bounded, so a report that hangs cannot hold the process for good: 60 seconds for
// a thread that lost the claim, 120 for the faulting thread behind its helper.
const DWORD kOtherThreadWaitMs = 60000;
const DWORD kHelperThreadWaitMs = 120000;
// In characters, without the terminator; buffers for a name are one larger.
const int kThreadNameMax = 64;
const int kUserNameSize = 199;
const int kVersionTextSize = 200;

// The text carries its article because it is dropped into the sentence "<program> caused <text>".
struct ExceptionName {
    DWORD code;
    const char* text;
};

// Searched from the front by equality, so the order of the entries does not matter. A code that is
// missing here still gets a report, with the fallback text.
const ExceptionName kExceptionNames[] = {
    {0x40010005, "a Control-C"},
    {0x40010008, "a Control-Break"},
    {0x80000002, "a Datatype Misalignment"},
    {0x80000003, "a Breakpoint"},
    {0xC0000005, "an Access Violation"},
    {0xC0000006, "an In Page Error"},
    {0xC0000017, "a No Memory"},
    {0xC000001D, "an Illegal Instruction"},
    {0xC0000025, "a Noncontinuable Exception"},
    {0xC0000026, "an Invalid Disposition"},
    {0xC000008C, "a Array Bounds Exceeded"},
    {0xC000008D, "a Float Denormal Operand"},
    {0xC000008E, "a Float Divide by Zero"},
    {0xC000008F, "a Float Inexact Result"},
    {0xC0000090, "a Float Invalid Operation"},
    {0xC0000091, "a Float Overflow"},
    {0xC0000092, "a Float Stack Check"},
    {0xC0000093, "a Float Underflow"},
    {0xC0000094, "an Integer Divide by Zero"},
    {0xC0000095, "an Integer Overflow"},
    {0xC0000096, "a Privileged Instruction"},
    {0xC00000FD, "a Stack Overflow"},
    {0xC0000142, "a DLL Initialization Failed"},
    {CRASH_PROGRAM_EXCEPTION, "a Program Exception"},
};

#ifdef _WIN64
// The two register widths name the instruction pointer differently; callers cast the result to
// ULONG_PTR before making a pointer of it.
#define CRASH_IP(context) ((context).Rip)
#else
#define CRASH_IP(context) ((context).Eip)
#endif

// Reads of memory that may not be there: the exception may have come from anywhere, and a
// fault inside the filter would lose the whole report.
bool ReadGuarded(const void* address, void* out, SIZE_T size)
{
    // ReadProcessMemory on the own process reports a bad address by returning FALSE instead of
    // raising an exception. A partial read counts as a failure, so out is usable only after true.
    SIZE_T got = 0;
    return ReadProcessMemory(GetCurrentProcess(), address, out, size, &got) && got == size;
}

// Returns a pointer into path, not a copy; CrashReportBaseName relies on that to measure the
// folder. "C:\App\run.exe" gives "run.exe", "C:run.exe" does too, and a path that ends in a
// separator gives the empty string.
const char* FileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return name;
}

// The file name of the path without its extension.
void ProgramName(const char* path, char* out, int size)
{
    // The folder goes first, so that a dot in a folder name is not taken for the extension. Just
    // the last dot cuts: "a.b.exe" gives "a.b".
    TSU_StrCopy(out, FileNamePart(path), size);
    char* dot = strrchr(out, '.');
    if (dot != NULL)
        *dot = '\0';
}

// A loaded image starts here: committed memory with the DOS and NT signatures.
bool IsImageBase(const void* base, IMAGE_NT_HEADERS* headers)
{
    IMAGE_DOS_HEADER dos;
    // The DOS signature is checked before e_lfanew is used, because in other memory that field
    // would be an arbitrary offset.
    if (base == NULL || !ReadGuarded(base, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE)
        return false;
    IMAGE_NT_HEADERS nt;
    if (!ReadGuarded((const BYTE*)base + dos.e_lfanew, &nt, sizeof nt) ||
        nt.Signature != IMAGE_NT_SIGNATURE)
        return false;
    // Filled on success alone; a caller that needs just the yes or no passes NULL.
    if (headers != NULL)
        *headers = nt;
    return true;
}

// "Unknown" unless the address lies in a loaded module: free memory has allocation base NULL,
// and the module "NULL" would be the program itself.
void FaultModuleName(const void* address, char* out, int size)
{
    // Set first, so that each early return below leaves a valid text.
    TSU_StrCopy(out, "Unknown", size);
    MEMORY_BASIC_INFORMATION region;
    // For a loaded image the allocation base is also its module handle. The signature check keeps
    // heap or stack memory, whose base is no module, from being passed on as one.
    if (VirtualQuery(address, &region, sizeof region) == 0 || region.State != MEM_COMMIT ||
        !IsImageBase(region.AllocationBase, NULL))
        return;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA((HMODULE)region.AllocationBase, path, sizeof path);
    // A length equal to the buffer size means the path was cut, and a cut path could end in the
    // wrong file name.
    if (length != 0 && length < sizeof path)
        TSU_StrCopy(out, FileNamePart(path), size);
}

// "month/day/year hh:mm:ss" of a local file time, seconds in the two-second steps of a DOS time.
void FormatDosTime(const FILETIME& localTime, char* out, int size)
{
    WORD date = 0, time = 0;
    // A DOS date starts at 1980; a time it cannot hold yields an empty text rather than a wrong
    // one.
    if (!FileTimeToDosDateTime(&localTime, &date, &time)) {
        TSU_StrCopy(out, "", size);
        return;
    }
    // The day is in the low 5 bits, the month in the next 4, the years since 1980 above them; the
    // time holds hours, minutes and half seconds' count in 5, 6 and 5 bits. Date 0x5A6F with time
    // 0x68B5 gives "3/15/2025 13:05:42", the low 5 bits of the time being 21, doubled to 42.
    TSU_StrPrintf(out, size, "%d/%d/%d %02d:%02d:%02d", (date >> 5) & 15, date & 31,
                  (date >> 9) + 1980, time >> 11, (time >> 5) & 63, (time & 31) * 2);
}

int Megabytes(DWORDLONG bytes)
{
    // Rounds up: 0 stays 0, 1 byte gives 1, 1048576 bytes give 1 and 1048577 give 2.
    return (int)((bytes + 0xFFFFF) >> 20);
}

void WriteMachine(CCrashReportWriter& writer, const char* programPath)
{
    SYSTEMTIME now;
    // Local time from the start: the conversion to a file time changes the format, not the zone,
    // so FormatDosTime gets the local time it expects.
    GetLocalTime(&now);
    FILETIME nowFile;
    char text[64] = "";
    if (SystemTimeToFileTime(&now, &nowFile))
        FormatDosTime(nowFile, text, sizeof text);
    writer.Printf("Error occurred at %s.\r\n", text);

    char user[kUserNameSize] = "";
    DWORD userSize = sizeof user;
    // The call fails when the name does not fit; a failure and an empty name both show as
    // "Unknown".
    if (!GetUserNameA(user, &userSize) || user[0] == '\0')
        TSU_StrCopy(user, "Unknown", sizeof user);
    writer.Printf("%s, run by %s.\r\n", programPath ? programPath : "Unknown", user);

    char osName[TSU_OS_NAME_SIZE] = "";
    char osVersion[TSU_OS_VERSION_TEXT_SIZE] = "";
    int osCode = 0;
    TSU_GetWindowsVersionName(osName, &osCode, osVersion);
    writer.Printf("Operating system:  %s (%s).\r\n", osName, osVersion);

    SYSTEM_INFO system;
    GetSystemInfo(&system);
    writer.Printf("%d processor(s), type %d.\r\n", (int)system.dwNumberOfProcessors,
                  (int)system.dwProcessorType);

    // Zeroed, so that a failed query prints zeros instead of stack contents.
    MEMORYSTATUSEX memory = {};
    // GlobalMemoryStatusEx refuses the structure unless its size is filled in before the call.
    memory.dwLength = sizeof memory;
    GlobalMemoryStatusEx(&memory);
    writer.Printf("%d%% memory in use.\r\n", (int)memory.dwMemoryLoad);
    writer.Printf("%d MBytes physical memory.\r\n", Megabytes(memory.ullTotalPhys));
    writer.Printf("%d MBytes physical memory free.\r\n", Megabytes(memory.ullAvailPhys));
    writer.Printf("%d MBytes paging file.\r\n", Megabytes(memory.ullTotalPageFile));
    writer.Printf("%d MBytes paging file free.\r\n", Megabytes(memory.ullAvailPageFile));
    writer.Printf("%d MBytes user address space.\r\n", Megabytes(memory.ullTotalVirtual));
    writer.Printf("%d MBytes user address space free.\r\n", Megabytes(memory.ullAvailVirtual));
}

void WriteCodeBytes(CCrashReportWriter& writer, const CONTEXT& context)
{
    writer.Printf("\r\nBytes at CS:EIP:\r\n");
    const BYTE* code = (const BYTE*)(ULONG_PTR)CRASH_IP(context);
    for (int i = 0; i < 16; ++i) {
        BYTE value;
        if (ReadGuarded(code + i, &value, 1))
            writer.Printf("%02x ", value);
        else
            writer.Printf("?? ");
    }
}

// Mixes two sources: base, size, checksum and time stamp come from the headers read in memory,
// while file size, file time and version information are looked up through path.
void WriteModuleEntry(CCrashReportWriter& writer, int number, const char* path,
                      const IMAGE_NT_HEADERS& headers)
{
    writer.Printf("Module %d\r\n", number);
    writer.Printf("%s\r\n", path);
#ifdef _WIN64
    writer.Printf("Image Base: 0x%016llx  Image Size: 0x%08x\r\n",
                  (unsigned long long)headers.OptionalHeader.ImageBase,
                  (unsigned)headers.OptionalHeader.SizeOfImage);
#else
    writer.Printf("Image Base: 0x%08x  Image Size: 0x%08x\r\n",
                  (unsigned)headers.OptionalHeader.ImageBase,
                  (unsigned)headers.OptionalHeader.SizeOfImage);
#endif
    writer.Printf("Checksum:   0x%08x  Time Stamp: 0x%08x\r\n",
                  (unsigned)headers.OptionalHeader.CheckSum,
                  (unsigned)headers.FileHeader.TimeDateStamp);

    int fileSize = 0;
    char fileTime[64] = "";
    // The wide sharing flags let the open succeed beside others that have the file open for
    // reading, writing or deletion. If it fails, the entry still appears, with size 0 and no time.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        fileSize = (int)GetFileSize(file, NULL);
        FILETIME written, local;
        // File times are kept in UTC, and FormatDosTime does no zone conversion of its own.
        if (GetFileTime(file, NULL, NULL, &written) && FileTimeToLocalFileTime(&written, &local))
            FormatDosTime(local, fileTime, sizeof fileTime);
        CloseHandle(file);
    }
    writer.Printf("File Size:  %-10d  File Time:  %s\r\n", fileSize, fileTime);

    writer.Printf("Version Information:\r\n");
    CFileVersionInfo version(path);
    static const struct {
        const char* key;
        // Passed to Printf as the format, so each must hold exactly one %s and no other
        // conversion.
        const char* format;
    } kStrings[] = {
        {"CompanyName", "   Company:    %s\r\n"},
        {"ProductName", "   Product:    %s\r\n"},
        {"FileDescription", "   FileDesc:   %s\r\n"},
    };
    for (const auto& item : kStrings) {
        // Starts empty for each key, so that a value cannot carry over from the key before.
        char text[kVersionTextSize] = "";
        version.QueryString(item.key, text, sizeof text);
        writer.Printf(item.format, text);
    }
    DWORD fileHigh = 0, fileLow = 0, productHigh = 0, productLow = 0;
    version.GetFileVersion(&fileHigh, &fileLow);
    version.GetProductVersion(&productHigh, &productLow);
    // Each DWORD packs two parts, the higher one first: 0x00020005 and 0x0001000A print as
    // 2.5.1.10.
    writer.Printf("   FileVer:    %d.%d.%d.%d\r\n", (int)HIWORD(fileHigh), (int)LOWORD(fileHigh),
                  (int)HIWORD(fileLow), (int)LOWORD(fileLow));
    writer.Printf("   ProdVer:    %d.%d.%d.%d\r\n", (int)HIWORD(productHigh),
                  (int)LOWORD(productHigh), (int)HIWORD(productLow), (int)LOWORD(productLow));
    writer.Printf("\r\n");
}

// Every loaded module in address order, region by region through the user address space.
void WriteModuleList(CCrashReportWriter& writer)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const BYTE* address = (const BYTE*)system.lpMinimumApplicationAddress;
    const BYTE* end = (const BYTE*)system.lpMaximumApplicationAddress;
    // One module spans several regions with the same allocation base. As addresses rise, a base
    // not above the last one has been handled already, so each allocation is examined once.
    const void* lastBase = NULL;
    int number = 0;
    while (address < end) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(address, &region, sizeof region) == 0 || region.RegionSize == 0) {
            // A failed query gives no region size to step by; a fixed step keeps the walk moving.
            address += 0x10000;
            continue;
        }
        if (region.State == MEM_COMMIT && (ULONG_PTR)region.AllocationBase > (ULONG_PTR)lastBase) {
            lastBase = region.AllocationBase;
            char path[MAX_PATH];
            IMAGE_NT_HEADERS headers;
            DWORD length = GetModuleFileNameA((HMODULE)region.AllocationBase, path, sizeof path);
            // Both tests must pass before the number is raised, so the printed numbers have no
            // gaps.
            if (length != 0 && length < sizeof path && IsImageBase(region.AllocationBase, &headers))
                WriteModuleEntry(writer, ++number, path, headers);
        }
        const BYTE* next = (const BYTE*)region.BaseAddress + region.RegionSize;
        // Guards against an address sum that wraps around at the top of the address space, which
        // would start the walk again.
        if (next <= address)
            break;
        address = next;
    }
}

// The thread's name from its information block, when the pointer leads to readable text.
bool ReadThreadName(const void* pointer, char* out, int size)
{
    if (pointer == NULL || size < 1)
        return false;
    int length = 0;
    // Reads one byte at a time, because the length is unknown and the text may run into unreadable
    // memory; what was read up to there is kept. The size limit leaves room for the terminator.
    while (length < size - 1 && length < kThreadNameMax) {
        char c;
        if (!ReadGuarded((const char*)pointer + length, &c, 1))
            break;
        if (c == '\0')
            break;
        out[length++] = c;
    }
    out[length] = '\0';
    // An empty name counts as none, and the caller then leaves out its line.
    return length > 0;
}

HANDLE CreateReportFile(const char* path)
{
    // Replaces an existing file of the same name and shares it with nobody while it is open.
    // Write-through sends the data on to the disk without leaving it in the system's cache, which
    // matters in a process about to end.
    return CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, NULL);
}

// Has to run on the faulting thread itself: the id and the information block are those of the
// caller. CrashFilter therefore calls it before it starts the helper.
CrashThread CurrentThread(EXCEPTION_POINTERS* pointers)
{
    CrashThread thread;
    thread.pointers = pointers;
    thread.threadId = GetCurrentThreadId();
    thread.namePointer = CurrentThreadTib()->ArbitraryUserPointer;
    return thread;
}

// The first faulting thread takes the report; the flag is taken in one step, so that of two
// threads faulting at once only one writes.
bool TakeReport()
{
    return InterlockedExchange(&g_armed, 0) != 0;
}

// A later faulting thread chains only once the report is written: chaining may end the process.
void WaitForReport()
{
    if (g_reportDone != NULL)
        WaitForSingleObject(g_reportDone, kOtherThreadWaitMs);
}

// Runs on the faulting thread or on the helper. The event is set even when WriteCrashFiles fails,
// so that waiting threads are released either way.
void WriteReportOf(const CrashThread& thread)
{
    char programPath[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, programPath, sizeof programPath);
    // A path that was cut is treated like a missing one, which puts the files in the current
    // folder under "Unknown".
    bool havePath = length != 0 && length < sizeof programPath;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char base[MAX_PATH];
    CrashReportBaseName(havePath ? programPath : NULL, now, base, sizeof base);
    WriteCrashFiles(base, havePath ? programPath : NULL, thread);
    if (g_reportDone != NULL)
        SetEvent(g_reportDone);
}

// The faulting thread whose report a helper thread writes; outside the faulting thread's stack,
// so that it stays valid should the helper outlast the filter's wait.
CrashThread g_helperThread;

// Takes its input from g_helperThread and not from the parameter, so that variable must be filled
// before the thread is created.
DWORD WINAPI ReportThread(void*)
{
    WriteReportOf(g_helperThread);
    return 0;
}

// GCC's unwinder raises these while it looks for a handler; the runtime's own filter continues
// them, after which an uncaught exception reaches the terminate handler.
bool IsUnwinderException(DWORD code)
{
    return code == 0x20474343 || code == 0x21474343 || code == 0x22474343;
}

[[noreturn]] void RaiseProgramException()
{
    RaiseException(CRASH_PROGRAM_EXCEPTION, EXCEPTION_NONCONTINUABLE, 0, NULL);
    // Meets the noreturn promise, which a terminate handler must keep, should RaiseException ever
    // come back.
    abort();
}

}  // namespace

// Returns a string literal, which the caller must not free. Code 0, used when there is no
// exception record, gets the fallback text.
const char* CrashExceptionName(DWORD code)
{
    for (const ExceptionName& name : kExceptionNames) {
        if (name.code == code)
            return name.text;
    }
    return "an Unknown exception type";
}

// The numbers are not padded: "C:\App\run.exe" at 09:05:02 on 7 March 2025 gives
// "C:\App\StackDump_run_2025-3-7_9-5-2".
void CrashReportBaseName(const char* programPath, const SYSTEMTIME& time, char* base, int size)
{
    char folder[MAX_PATH] = "";
    char name[MAX_PATH] = "Unknown";
    if (programPath != NULL) {
        TSU_StrCopy(folder, programPath, sizeof folder);
        // The difference is the length of the folder with its last separator, and 0 for a bare
        // file name. WriteReportOf passes just paths that fit MAX_PATH, which keeps this index
        // inside the array.
        folder[FileNamePart(programPath) - programPath] = '\0';
        ProgramName(programPath, name, sizeof name);
    }
    TSU_StrPrintf(base, size, "%sStackDump_%s_%u-%u-%u_%u-%u-%u", folder, name, time.wYear,
                  time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

// Drops text not yet flushed, so Flush comes first when a file is finished. The writer does not
// own the handle; the caller closes it.
void CCrashReportWriter::Begin(HANDLE file)
{
    m_file = file;
    m_count = 0;
}

void CCrashReportWriter::Printf(const char* format, ...)
{
    // After this test at most 7168 characters are held, so a full piece of 1024 and its terminator
    // end at 8193, within the 8712 of the buffer.
    if (m_count > FLUSH_THRESHOLD)
        Flush();
    // A cut piece still ends in a terminator; the count takes only what was kept.
    va_list args;
    va_start(args, format);
    // Returns the length the whole text would have had: a text of 1500 characters stores 1024 and
    // returns 1500, hence the cap below. The next piece overwrites the terminator.
    int length = __mingw_vsnprintf(m_buffer + m_count, PIECE_SIZE + 1, format, args);
    va_end(args);
    // A formatting error adds nothing, and the next piece starts at the same place.
    if (length < 0)
        length = 0;
    if (length > PIECE_SIZE)
        length = PIECE_SIZE;
    m_count += length;
}

void CCrashReportWriter::Flush()
{
    if (m_count > 0 && m_file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(m_file, m_buffer, (DWORD)m_count, &written, NULL);
    }
    // Emptied whatever became of the write, so that Printf finds room again; with no file attached
    // the text is dropped.
    m_count = 0;
}

void WriteCrashRegisters(CCrashReportWriter& writer, const CONTEXT& context)
{
    writer.Printf("\r\n");
    writer.Printf("Context:\r\n");
#ifdef _WIN64
    // The flags and segment registers are narrower than the others; the cast gives each argument
    // the width that its format reads.
    typedef unsigned long long R;
    writer.Printf("RDI:    0x%016llx  RSI: 0x%016llx  RAX:   0x%016llx\r\n", (R)context.Rdi,
                  (R)context.Rsi, (R)context.Rax);
    writer.Printf("RBX:    0x%016llx  RCX: 0x%016llx  RDX:   0x%016llx\r\n", (R)context.Rbx,
                  (R)context.Rcx, (R)context.Rdx);
    writer.Printf("RIP:    0x%016llx  RBP: 0x%016llx  SegCs: 0x%016llx\r\n", (R)context.Rip,
                  (R)context.Rbp, (R)context.SegCs);
    writer.Printf("EFlags: 0x%016llx  RSP: 0x%016llx  SegSs: 0x%016llx\r\n", (R)context.EFlags,
                  (R)context.Rsp, (R)context.SegSs);
#else
    typedef unsigned R;
    writer.Printf("EDI:    0x%08x  ESI: 0x%08x  EAX:   0x%08x\r\n", (R)context.Edi,
                  (R)context.Esi, (R)context.Eax);
    writer.Printf("EBX:    0x%08x  ECX: 0x%08x  EDX:   0x%08x\r\n", (R)context.Ebx,
                  (R)context.Ecx, (R)context.Edx);
    writer.Printf("EIP:    0x%08x  EBP: 0x%08x  SegCs: 0x%08x\r\n", (R)context.Eip,
                  (R)context.Ebp, (R)context.SegCs);
    writer.Printf("EFlags: 0x%08x  ESP: 0x%08x  SegSs: 0x%08x\r\n", (R)context.EFlags,
                  (R)context.Esp, (R)context.SegSs);
#endif
}

// The log is complete and closed before the dump is begun, so trouble while loading or running the
// dump library cannot cost the text.
BOOL WriteCrashFiles(const char* base, const char* programPath, const CrashThread& thread)
{
    TSU_Trace("***\n*** UNEXPECTED EXCEPTION\n***\n");
    // Base names of up to MAX_PATH - 1 characters still have room for the extension and the
    // terminator.
    char reportPath[MAX_PATH + 8];
    TSU_StrPrintf(reportPath, sizeof reportPath, "%s.log", base);
    HANDLE report = CreateReportFile(reportPath);
    if (report == INVALID_HANDLE_VALUE) {
        TSU_Trace("Error creating exception report\r\n");
        return FALSE;
    }
    g_writer.Begin(report);

    const EXCEPTION_RECORD* record = thread.pointers ? thread.pointers->ExceptionRecord : NULL;
    // Stays all zero when the exception brought no context; the registers then print as zeros.
    CONTEXT context = {};
    if (thread.pointers != NULL && thread.pointers->ContextRecord != NULL)
        context = *thread.pointers->ContextRecord;
    DWORD code = record ? record->ExceptionCode : 0;

    char program[MAX_PATH] = "Unknown";
    if (programPath != NULL)
        ProgramName(programPath, program, sizeof program);
    char module[MAX_PATH];
    FaultModuleName((const void*)(ULONG_PTR)CRASH_IP(context), module, sizeof module);
    char access[32] = "";
    // A code other than 0 can come just from a record, so record is not NULL here. The count is
    // checked before the parameter is read.
    if (code == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2)
        TSU_StrPrintf(access, sizeof access, "access=%s",
                      record->ExceptionInformation[0] ? "write" : "read");
#ifdef _WIN64
    const char* lineFormat = "%s caused %s (0x%08x) %s\r\nin module %s at %04x:%016llx.\r\n\r\n";
    unsigned long long ip = context.Rip;
#else
    const char* lineFormat = "%s caused %s (0x%08x) %s\r\nin module %s at %04x:%08x.\r\n\r\n";
    unsigned ip = context.Eip;
#endif
    // As long as one piece of the writer, so that a line that fits here is not cut again there. It
    // is built once for both the trace and the report.
    char firstLine[CCrashReportWriter::PIECE_SIZE + 1];
    __mingw_snprintf(firstLine, sizeof firstLine, lineFormat, program, CrashExceptionName(code),
                     (unsigned)code, access, module, (unsigned)context.SegCs, ip);
    TSU_TraceText(firstLine);
    // Passed as an argument, not as the format: a percent sign in a program or module name would
    // otherwise be read as a conversion.
    g_writer.Printf("%s", firstLine);

    char threadName[kThreadNameMax + 1];
    if (ReadThreadName(thread.namePointer, threadName, sizeof threadName)) {
        g_writer.Printf("Active thread was '%s'\r\n", threadName);
        TSU_Trace("Active thread was '%s'\n", threadName);
    }
    TSU_Trace("Exception information has been written to file '%s'\n", reportPath);

    WriteMachine(g_writer, programPath);
    WriteCrashRegisters(g_writer, context);
    WriteCodeBytes(g_writer, context);
    g_writer.Printf("\r\n");
    WriteModuleList(g_writer);
    g_writer.Printf("\r\n===== [end of %s] =====\r\n", "CrashReport.txt");
    g_writer.Flush();
    // Detaches the writer before the handle is closed, so that it keeps no handle that has become
    // invalid.
    g_writer.Begin(INVALID_HANDLE_VALUE);
    CloseHandle(report);

    char dumpPath[MAX_PATH + 8];
    TSU_StrPrintf(dumpPath, sizeof dumpPath, "%s.dmp", base);
    HANDLE dump = CreateReportFile(dumpPath);
    if (dump != INVALID_HANDLE_VALUE) {
        // The dump names the faulting thread, which may not be the one writing.
        g_faultThreadId = thread.threadId;
        WriteMiniDump(dump, dumpPath, thread.pointers);
        // Back to 0, which makes a direct call of WriteMiniDump name its own calling thread.
        g_faultThreadId = 0;
        CloseHandle(dump);
    }
    return TRUE;
}

void WriteMiniDump(HANDLE file, const char* fileName, EXCEPTION_POINTERS* pointers)
{
    // From the system folder only: a library of that name beside the program would otherwise be
    // loaded, and run, at the moment of a crash.
    static const char kLibrary[] = "DbgHelp.dll";
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    CDynamicLibrary library;
    // sizeof kLibrary is 12 with its terminator, so the folder may have at most 246 characters;
    // with the backslash and the 11 of the name that makes 258, plus the terminator. A failed or
    // too long lookup skips the load and ends in the message below.
    if (length != 0 && length < MAX_PATH - sizeof kLibrary - 1) {
        TSU_StrCat(path, "\\", sizeof path);
        TSU_StrCat(path, kLibrary, sizeof path);
        library.Load(path);
    }
    if (library.GetHandle() == NULL) {
        TSU_Trace("\nCouldn't load %s. \nPlease download and install 'Debugging Tools for "
                  "Windows 32-bit Version'\n",
                  kLibrary);
        TSU_Trace("They come with the Windows SDK; install its debugging tools, then the next "
                  "report will have its dump.\n");
        return;
    }
    typedef BOOL(WINAPI * WriteDumpFn)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                       PMINIDUMP_EXCEPTION_INFORMATION,
                                       PMINIDUMP_USER_STREAM_INFORMATION,
                                       PMINIDUMP_CALLBACK_INFORMATION);
    // Looked up at run time, so the program does not depend on the library to start; the header
    // supplies just the types.
    FARPROC proc = library.GetProcAddress("MiniDumpWriteDump");
    if (proc != NULL && !IsBadCodePtr(proc)) {
        MINIDUMP_TYPE type = TSU_IsWin98OrMe() ? MiniDumpNormal
                                               : MiniDumpWithIndirectlyReferencedMemory;
        MINIDUMP_EXCEPTION_INFORMATION exception;
        // With a helper thread writing, the current thread is not the one that faulted; the wrong
        // id would tie the exception to the wrong stack.
        exception.ThreadId = g_faultThreadId ? g_faultThreadId : GetCurrentThreadId();
        exception.ExceptionPointers = pointers;
        // The exception pointers are addresses in this very process, not in another one that asked
        // for the dump.
        exception.ClientPointers = FALSE;
        ((WriteDumpFn)(void*)proc)(GetCurrentProcess(), GetCurrentProcessId(), file, type,
                                   pointers ? &exception : NULL, NULL, NULL);
    }
    TSU_Trace("\nStack information has been written to %s.\n", fileName);
    TSU_Trace("You can run WinDbg.exe to open and interpret this file as follows:\nFile Menu >> "
              "Open Crash Dump... Ctrl+D\nView Menu >> Command Alt+1\n  Enter .ecxr (Display "
              "Exception Context Record) command.\n");
}

// Writes on the calling thread and starts no helper. A call that comes after the finished report
// returns at once, since g_reportDone stays set.
void WriteCrashReport(EXCEPTION_POINTERS* pointers)
{
    if (TakeReport())
        WriteReportOf(CurrentThread(pointers));
    else
        WaitForReport();
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pointers)
{
    // With no record the code is 0, which matches no special case below and so still leads to a
    // report.
    DWORD code = pointers && pointers->ExceptionRecord ? pointers->ExceptionRecord->ExceptionCode : 0;
    // Tested before TakeReport, because that call uses up the one report, which has to remain for
    // a real crash later.
    if (IsUnwinderException(code)) {
        // Not a crash (yet): see IsUnwinderException.
    } else if (!TakeReport()) {
        WaitForReport();
    } else if (code == EXCEPTION_STACK_OVERFLOW) {
        // This thread has almost no stack left: a thread of its own writes the report.
        g_helperThread = CurrentThread(pointers);
        HANDLE helper = CreateThread(NULL, 0, ReportThread, NULL, 0, NULL);
        if (helper != NULL) {
            // The exception pointers lead into this thread's stack, so it must stay here while the
            // helper reads them.
            WaitForSingleObject(helper, kHelperThreadWaitMs);
            CloseHandle(helper);
        } else {
            // Last resort: with no helper to be had, the report is tried on what is left of this
            // stack.
            WriteReportOf(g_helperThread);
        }
    } else {
        WriteReportOf(CurrentThread(pointers));
    }
    // Reached from each branch, so the earlier filter also sees the unwinder's exceptions and
    // those of threads that did not write.
    return g_previousFilter ? g_previousFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
}

void InstallCrashHandler()
{
    if (g_installed)
        return;
    g_installed = true;
    // Manual reset: once set it releases all waiting threads and lets later waits pass at once. It
    // is created before the filter goes in, so that a crash right after finds it; if creation
    // fails, WaitForReport simply does not wait.
    g_reportDone = CreateEventA(NULL, TRUE, FALSE, NULL);
    g_previousFilter = SetUnhandledExceptionFilter(CrashFilter);
    // GCC's runtime ends an uncaught exception in std::terminate, never in an exception that
    // reaches the filter: raise one that does.
    std::set_terminate(RaiseProgramException);
}
