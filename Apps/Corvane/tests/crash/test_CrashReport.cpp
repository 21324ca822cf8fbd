// The crash report's parts, and whole reports written in this process for a made-up exception.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/CrashReport.h"
#include "CrashReportChecks.h"
#include "TestFolder.h"
#include "TraceTestSupport.h"

namespace {

// Codes are compared whole: 0xE06D7363 has a name, while 0xE06D7364, one higher, falls to the
// unknown text like 0 and 0xC0000001. The names carry their own article, which the report puts
// straight after "caused".
TEST(CrashReportParts, ExceptionNames)
{
    static const struct {
        DWORD code;
        const char* name;
    } kCases[] = {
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
        {0xE06D7363, "a Program Exception"},
        {0, "an Unknown exception type"},
        {0xC0000001, "an Unknown exception type"},
        {0xE06D7364, "an Unknown exception type"},
        {0x20474343, "an Unknown exception type"},
    };
    for (const auto& item : kCases)
        EXPECT_STREQ(item.name, CrashExceptionName(item.code)) << std::hex << item.code;
}

// The base name keeps the program's folder and drops only the last extension, so
// "D:\\a.b\\my.tool.exe" gives "my.tool" and the dot in the folder does no harm. A bare program
// name gives a base without a folder, and a null one gives "Unknown". Date and time parts have no
// leading zeros.
TEST(CrashReportParts, FileNamePattern)
{
    SYSTEMTIME time = {};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 4;
    time.wHour = 5;
    time.wMinute = 6;
    time.wSecond = 7;
    SYSTEMTIME late = time;
    late.wMonth = 12;
    late.wDay = 31;
    late.wHour = 23;
    late.wMinute = 59;
    late.wSecond = 58;
    static const struct {
        const char* program;
        const SYSTEMTIME* time;
        const char* base;
    } kCases[] = {
        {"C:\\Program Files\\Corvane\\Corvane.exe", &time,
         "C:\\Program Files\\Corvane\\StackDump_Corvane_2026-3-4_5-6-7"},
        {"C:\\x\\Corvane.exe", &late, "C:\\x\\StackDump_Corvane_2026-12-31_23-59-58"},
        {"D:\\a.b\\my.tool.exe", &time, "D:\\a.b\\StackDump_my.tool_2026-3-4_5-6-7"},
        {"Corvane", &time, "StackDump_Corvane_2026-3-4_5-6-7"},
        {NULL, &time, "StackDump_Unknown_2026-3-4_5-6-7"},
    };
    for (const auto& item : kCases) {
        char base[MAX_PATH];
        CrashReportBaseName(item.program, *item.time, base, sizeof base);
        EXPECT_STREQ(item.base, base) << (item.program ? item.program : "(none)");
    }
}

// A writer over a fresh temporary file.
class WriterFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A name of its own for each test keeps runs side by side from sharing a file.
        m_path = TempPath(UniqueTestName("crash_writer") + ".txt");
        // Read sharing lets the file be read back while the writer's handle is still open.
        m_file = CreateFileA(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
        // A failed assertion in SetUp keeps the test body from running, so no test writes through
        // a bad handle.
        ASSERT_NE(INVALID_HANDLE_VALUE, m_file);
        m_writer.Begin(m_file);
    }
    void TearDown() override
    {
        CloseHandle(m_file);
        DeleteFileA(m_path.c_str());
    }
    // Counts only what has reached the file, which lets a test tell text still held by the writer
    // from text already sent.
    DWORD FileSize() const { return GetFileSize(m_file, NULL); }
    std::string Contents()
    {
        // The writer may still hold text, so it is flushed before the file is read. That raises
        // FileSize as well, so sizes that show the buffering must be checked before this call.
        m_writer.Flush();
        return ReadFileBytes(m_path);
    }

    std::string m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    CCrashReportWriter m_writer;
};

TEST_F(WriterFile, GoesToTheFileOnlyOncePast7168)
{
    // A piece is 1024 characters, the longest that one Printf keeps, so the sizes below are whole
    // multiples of it.
    std::string piece(CCrashReportWriter::PIECE_SIZE, 'a');
    // Seven pieces fill exactly 7168 characters: not past the mark, so the eighth is still
    // kept; the ninth finds 8192 and sends them first.
    for (int i = 1; i <= 8; ++i) {
        m_writer.Printf("%s", piece.c_str());
        EXPECT_EQ(0u, FileSize()) << "after piece " << i;
    }
    m_writer.Printf("%s", piece.c_str());
    EXPECT_EQ(8192u, FileSize());
    // The ninth piece stayed in the buffer after the first eight were sent. Pieces 10 to 16 bring
    // it back to 8192 without sending, and the seventeenth finds it past the mark and sends it,
    // for 16384 in the file.
    for (int i = 10; i <= 16; ++i)
        m_writer.Printf("%s", piece.c_str());
    EXPECT_EQ(8192u, FileSize());
    m_writer.Printf("%s", piece.c_str());
    EXPECT_EQ(8192u * 2, FileSize());
    // The seventeenth piece is still held here and arrives with the flush: 16384 + 1024 = 17408
    // characters, none lost or doubled.
    EXPECT_EQ(std::string(17 * 1024, 'a'), Contents());
}

TEST_F(WriterFile, CutsAPieceTo1024Characters)
{
    std::string longPiece(3000, 'b');
    // Of 3000 characters the first 1024 are kept and the other 1976 dropped. The next piece must
    // follow directly, which shows that neither the rest nor a terminating zero gets into the
    // file.
    m_writer.Printf("%s", longPiece.c_str());
    m_writer.Printf("%s|", "end");
    EXPECT_EQ(std::string(1024, 'b') + "end|", Contents());
}

TEST_F(WriterFile, RegisterBlock)
{
    // The registers get different values, so a swapped pair shows up in the text. Short values
    // such as 0x5 check the padding to full width, 16 digits in a 64-bit build and 8 in a 32-bit
    // one, and the segment registers and flags are padded in the same way.
    CONTEXT context = {};
#ifdef _WIN64
    context.Rdi = 0x1111222233334444ull;
    context.Rsi = 0x5;
    context.Rax = 0xFFFFFFFFFFFFFFFFull;
    context.Rbx = 0x123456789ull;
    context.Rcx = 0;
    context.Rdx = 0x8000000000000000ull;
    context.Rip = 0x140001234ull;
    context.Rbp = 0x22fe40;
    context.SegCs = 0x33;
    context.EFlags = 0x10246;
    context.Rsp = 0x22fd00;
    context.SegSs = 0x2b;
    const char* expected =
        "\r\nContext:\r\n"
        "RDI:    0x1111222233334444  RSI: 0x0000000000000005  RAX:   0xffffffffffffffff\r\n"
        "RBX:    0x0000000123456789  RCX: 0x0000000000000000  RDX:   0x8000000000000000\r\n"
        "RIP:    0x0000000140001234  RBP: 0x000000000022fe40  SegCs: 0x0000000000000033\r\n"
        "EFlags: 0x0000000000010246  RSP: 0x000000000022fd00  SegSs: 0x000000000000002b\r\n";
#else
    context.Edi = 0x11112222;
    context.Esi = 0x5;
    context.Eax = 0xFFFFFFFF;
    context.Ebx = 0x12345678;
    context.Ecx = 0;
    context.Edx = 0x80000000;
    context.Eip = 0x401234;
    context.Ebp = 0x22fe40;
    context.SegCs = 0x1b;
    context.EFlags = 0x246;
    context.Esp = 0x22fd00;
    context.SegSs = 0x23;
    const char* expected =
        "\r\nContext:\r\n"
        "EDI:    0x11112222  ESI: 0x00000005  EAX:   0xffffffff\r\n"
        "EBX:    0x12345678  ECX: 0x00000000  EDX:   0x80000000\r\n"
        "EIP:    0x00401234  EBP: 0x0022fe40  SegCs: 0x0000001b\r\n"
        "EFlags: 0x00000246  ESP: 0x0022fd00  SegSs: 0x00000023\r\n";
#endif
    WriteCrashRegisters(m_writer, context);
    EXPECT_EQ(expected, Contents());
}

// Whole reports of an access violation made up in this process, written into a folder of the
// test's own.
class CrashFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A context captured here has its instruction pointer inside this test program. The
        // record's ExceptionAddress stays null, so the module that the report names has to come
        // from the context.
        RtlCaptureContext(&m_context);
        m_record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
        m_record.NumberParameters = 2;
        // For an access violation the first value is the kind of access, 0 for a read and 1 for a
        // write, and the second is the address that was touched.
        m_record.ExceptionInformation[0] = 1;
        m_record.ExceptionInformation[1] = 0;
        // The pointers lead to members of the fixture, so a test can change m_record between two
        // reports and the next one shows it.
        m_pointers.ExceptionRecord = &m_record;
        m_pointers.ContextRecord = &m_context;
        m_thread.pointers = &m_pointers;
        m_thread.threadId = GetCurrentThreadId();
        m_thread.namePointer = NULL;
    }
    std::string Base() const { return m_folder.Path("StackDump_test"); }
    std::string Write()
    {
        char program[MAX_PATH];
        GetModuleFileNameA(NULL, program, sizeof program);
        // Each call uses the same base name. Tests that call this more than once rely on the
        // earlier report being replaced: were it added to, the check for a single trailer line
        // would fail.
        EXPECT_TRUE(WriteCrashFiles(Base().c_str(), program, m_thread));
        return ReadFileBytes(Base() + ".log");
    }

    TestFolder m_folder;
    CONTEXT m_context = {};
    EXCEPTION_RECORD m_record = {};
    EXCEPTION_POINTERS m_pointers = {};
    CrashThread m_thread = {};
};

TEST_F(CrashFiles, ACompleteReportAndADump)
{
    // More modules than the program needs, so that the report passes the buffer's mark
    // whatever the length of the folder it runs from.
    std::vector<HMODULE> extra;
    for (const char* name : {"ole32.dll", "oleaut32.dll", "shell32.dll", "wininet.dll", "ws2_32.dll",
                             "setupapi.dll", "comdlg32.dll", "winspool.drv", "crypt32.dll", "rpcrt4.dll"})
        extra.push_back(LoadLibraryA(name));
    // The report lists the modules loaded at this moment, so the libraries are freed only after it
    // is written.
    std::string report = Write();
    for (HMODULE module : extra)
        if (module != NULL)
            FreeLibrary(module);
    EXPECT_EQ("", CheckCompleteReport(report));
    // Position 0 is required, so nothing may come before this line in the report.
    EXPECT_EQ(0u, report.find("corvane_crash_tests caused an Access Violation (0xc0000005) "
                              "access=write\r\nin module corvane_crash_tests.exe at "))
        << report.substr(0, 200);
    EXPECT_NE(std::string::npos, report.find("\\corvane_crash_tests.exe\r\nImage Base: 0x"));
    // The fixture sets no thread name, and then the whole line is left out.
    EXPECT_EQ(std::string::npos, report.find("Active thread"));
    // The system's many modules make the report longer than the buffer's mark.
    EXPECT_GT(report.size(), 7168u);
    std::string dump = ReadFileBytes(Base() + ".dmp");
    // A minidump file begins with the signature "MDMP".
    EXPECT_EQ("MDMP", dump.substr(0, 4));
}

TEST_F(CrashFiles, ReadAccessAndOtherExceptions)
{
    m_record.ExceptionInformation[0] = 0;
    EXPECT_NE(std::string::npos, Write().find("(0xc0000005) access=read\r\n"));
    m_record.ExceptionCode = EXCEPTION_INT_DIVIDE_BY_ZERO;
    m_record.NumberParameters = 0;
    // Other exceptions have no access word, but the space before it stays at the end of the line.
    EXPECT_NE(std::string::npos,
              Write().find("caused an Integer Divide by Zero (0xc0000094) \r\nin module "));
}

TEST_F(CrashFiles, ThreadNameOnlyWhenReadableAndAtMost64Characters)
{
    static char longName[201];
    memset(longName, 'N', 200);
    // Reserved address space has no memory behind it, so reading the name there would fault,
    // although the address belongs to this process.
    void* reserved = VirtualAlloc(NULL, 0x10000, MEM_RESERVE, PAGE_NOACCESS);
    static const struct {
        const void* pointer;
        const char* line;   // NULL: no line
    } kCases[] = {
        {"GUI thread", "Active thread was 'GUI thread'\r\n"},
        {(const void*)(ULONG_PTR)0x10, NULL},
    };
    for (const auto& item : kCases) {
        m_thread.namePointer = item.pointer;
        std::string report = Write();
        if (item.line)
            EXPECT_NE(std::string::npos, report.find(item.line));
        else
            EXPECT_EQ(std::string::npos, report.find("Active thread"));
        // A name that cannot be read may cost its own line but must not cut the rest of the
        // report.
        EXPECT_EQ("", CheckCompleteReport(report));
    }
    m_thread.namePointer = reserved;
    EXPECT_EQ(std::string::npos, Write().find("Active thread"));
    m_thread.namePointer = longName;
    // The closing quote right after the 64th character shows that the 200 characters were cut
    // there.
    EXPECT_NE(std::string::npos,
              Write().find("Active thread was '" + std::string(64, 'N') + "'\r\n"));
    // MEM_RELEASE requires a size of 0 and gives back the whole reservation.
    VirtualFree(reserved, 0, MEM_RELEASE);
}

TEST_F(CrashFiles, AFolderThatDoesNotExistGivesNoReportAndNoDump)
{
    std::string missing = m_folder.Path("missing\\StackDump_test");
    char program[MAX_PATH];
    GetModuleFileNameA(NULL, program, sizeof program);
    // The missing folder must not be created on the way, and the call has to return false.
    EXPECT_FALSE(WriteCrashFiles(missing.c_str(), program, m_thread));
    EXPECT_FALSE(TestFolder::Exists(m_folder.Path("missing")));
    EXPECT_FALSE(TestFolder::Exists(missing + ".dmp"));
}

}  // namespace
