#pragma once
// The crash report: an exception that nothing handles leaves a readable report (.log) and a
// minidump (.dmp) beside the program's executable. Installed first thing at start-up; at most
// one report per process.
#include <windows.h>

// Installs CrashFilter as the process's unhandled-exception filter (once) and makes an uncaught
// C++ exception of this module raise CRASH_PROGRAM_EXCEPTION.
void InstallCrashHandler();
// Writes the report, then answers as the filter it replaced would.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pointers);
// The report and the dump of the calling thread's exception; only the first call of the
// process writes anything.
void WriteCrashReport(EXCEPTION_POINTERS* pointers);
// The minidump into an open file, through the system's DbgHelp.dll.
void WriteMiniDump(HANDLE file, const char* fileName, EXCEPTION_POINTERS* pointers);

// ---- Parts of the report, open to the tests.

// The code an uncaught exception of the program's own code is raised with.
const DWORD CRASH_PROGRAM_EXCEPTION = 0xE06D7363;

// "an Access Violation" and the like; "an Unknown exception type" for codes not in the table.
const char* CrashExceptionName(DWORD code);

// The report's path without its extension: the folder of programPath and
// "StackDump_<program name>_<y>-<m>-<d>_<h>-<m>-<s>"; with no programPath, "Unknown" in the
// current folder.
void CrashReportBaseName(const char* programPath, const SYSTEMTIME& time, char* base, int size);

// The report text, collected in one buffer that goes to the file in pieces.
class CCrashReportWriter {
public:
    enum { BUFFER_SIZE = 8712, FLUSH_THRESHOLD = 7168, PIECE_SIZE = 1024 };

    void Begin(HANDLE file);
    // One piece of at most PIECE_SIZE characters (the rest is cut). The buffer goes to the file
    // first when it holds more than FLUSH_THRESHOLD characters.
    void Printf(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
    // Writes what the buffer holds.
    void Flush();

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    int m_count = 0;
    char m_buffer[BUFFER_SIZE];
};

// The "Context:" block of the registers, in the build's register width.
void WriteCrashRegisters(CCrashReportWriter& writer, const CONTEXT& context);

// The calling thread's information block, through its self pointer. Read by hand: GCC 12 takes
// the intrinsic's segment-relative read for a read at a tiny address and warns.
inline NT_TIB* CurrentThreadTib()
{
    NT_TIB* tib;
#ifdef _WIN64
    __asm__("movq %%gs:0x30, %0" : "=r"(tib));
#else
    __asm__("movl %%fs:0x18, %0" : "=r"(tib));
#endif
    return tib;
}

// What the report says about the faulting thread.
struct CrashThread {
    EXCEPTION_POINTERS* pointers;
    DWORD threadId;
    const void* namePointer;   // the thread information block's arbitrary user pointer
};
// The report (base + ".log") and the dump (base + ".dmp"); FALSE, with no dump, when the report
// cannot be created.
BOOL WriteCrashFiles(const char* base, const char* programPath, const CrashThread& thread);
