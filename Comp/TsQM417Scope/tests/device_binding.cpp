// The library as callers bind it: the object's table of operations, the record sizes it traces
// at load, and the error texts.
#include <gtest/gtest.h>

#include <string>

#include "DeviceTestSupport.h"

namespace {

#if defined(__i386__)
// On 32-bit x86 a virtual member function expects the object in ECX, so a call through an ordinary
// function pointer would pass it on the stack. Elsewhere the platform's single convention already
// takes the object as the first argument.
#define MEMBER_CALL __attribute__((thiscall))
#else
#define MEMBER_CALL
#endif
typedef void(MEMBER_CALL* ReleaseSlot)(void*, BOOL);
typedef bool(MEMBER_CALL* GetInfoSlot)(void*, QM417S_Info*);
typedef bool(MEMBER_CALL* IsRunningSlot)(void*);
typedef int(MEMBER_CALL* GetLastErrorSlot)(void*);

// System messages end in a line break. The expected and the actual text both go through this, so
// the comparison doesn't depend on who strips it.
std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string SystemText(DWORD code)
{
    char text[512] = {};
    // Without IGNORE_INSERTS a message containing %1 would look for arguments, and none are
    // passed. The zeroed buffer leaves an empty text when the code has no message.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text, sizeof(text),
                   NULL);
    return Trimmed(text);
}

}  // namespace

TEST(Binding, TheObjectsTableAnswersByPosition)
{
    Sim("reset");
    Sim(std::string("add serial=417001;ramware=S3.1.5;") + kQuickRenumeration);
    const int readersBefore = ReaderThreads();
    OpenScope scope;
    ASSERT_NE(nullptr, scope.device) << std::hex << scope.error;
    // The object's first pointer leads to its table, whose entries follow the declaration order in
    // the header: Release 0, GetInfo 2, IsRunning 8, GetLastError 12. Moving a virtual function
    // breaks callers that bind by position.
    void** table = *(void***)scope.device;

    QM417S_Info info = {};
    EXPECT_TRUE(((GetInfoSlot)table[2])(scope.device, &info));
    EXPECT_EQ(417001, info.nSerialNumber);
    EXPECT_FALSE(((IsRunningSlot)table[8])(scope.device));
    ASSERT_TRUE(scope->Start());
    EXPECT_TRUE(((IsRunningSlot)table[8])(scope.device));
    ASSERT_TRUE(scope->Stop());
    // A trigger while stopped is refused, which leaves a known code to read through entry 12.
    EXPECT_FALSE(scope->TriggerSweep());
    EXPECT_EQ(QM417S_ERROR_NOT_RUNNING, ((GetLastErrorSlot)table[12])(scope.device));

    // The reader thread belongs to the open device, not to the acquisition: it is still there
    // after Stop.
    EXPECT_EQ(readersBefore + 1, ReaderThreads());
    ((ReleaseSlot)table[0])(scope.device, TRUE);   // ends the registration and the reader too
    // The object is gone, so the holder's destructor must not hand it to QM417S_CloseDevice again.
    scope.device = nullptr;
    EXPECT_EQ(readersBefore, ReaderThreads());
}

// Run by TheRecordSizesAreTracedAtLoad as a child: its DLL load is what is looked at.
TEST(ChildRun, DISABLED_Nothing)
{
}

TEST(Binding, TheRecordSizesAreTracedAtLoad)
{
    std::string output;
    ASSERT_TRUE(ChildTraceOutput("ChildRun.DISABLED_Nothing", &output))
        << "a trace viewer took the lines";
    // The line break in the pattern makes the number exact: 840 would not match.
    EXPECT_NE(std::string::npos, output.find("sizeof(QM417S_Info) = 84\n")) << output;
    EXPECT_NE(std::string::npos, output.find("sizeof(QM417S_Protocol) = 20\n")) << output;
}

TEST(ErrorTexts, EachClassOfCode)
{
    // System codes carry the Windows error in the low part: 0x2000005 - 0x2000000 = 5. 0x1000003
    // lies in a gap of the driver's own codes, and a device-reported number such as 0x3000007 has
    // no text, so both fall back to the unknown form.
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {0, ""},
        {QM417S_ERROR_OUT_OF_MEMORY, "Out of memory."},
        {QM417S_ERROR_NOT_RUNNING, "Acquisition is not running."},
        {QM417S_ERROR_NO_PIPE, "INTENRAL ERROR: Could not find pipe."},
        {QM417S_ERROR_DEVICE_NOT_FOUND, "Device not found."},
        {0x1000003, "Unknown error (0x01000003)"},
        {0x3000007, "Unknown error (0x03000007)"},
        {0x2000005, "SYS Error(5): " + SystemText(5)},
        {(int)WD_TIME_OUT_EXPIRED, Stat2Str(WD_TIME_OUT_EXPIRED)},
        {(int)WD_USBD_STATUS_STALL_PID, Stat2Str(WD_USBD_STATUS_STALL_PID)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Trimmed(ErrorText(c.code))) << std::hex << c.code;
}

TEST(ErrorTexts, SmallBuffersAndNone)
{
    char text[16];
    memset(text, 'x', sizeof(text));
    QM417S_GetErrorText(QM417S_ERROR_OUT_OF_MEMORY, text, 8);
    // Size 8 leaves room for seven characters and the terminator.
    EXPECT_STREQ("Out of ", text);

    memset(text, 'x', sizeof(text));
    QM417S_GetErrorText(QM417S_ERROR_OUT_OF_MEMORY, text, 0);
    // With size 0 not even a terminator is written.
    EXPECT_EQ('x', text[0]);
    QM417S_GetErrorText(QM417S_ERROR_OUT_OF_MEMORY, NULL, 16);
    QM417S_GetErrorText(0x1000003, NULL, 0);

    memset(text, 'x', sizeof(text));
    // Code 0 still writes an empty string, so a caller never shows what the buffer held before.
    QM417S_GetErrorText(0, text, sizeof(text));
    EXPECT_EQ('\0', text[0]);
}

TEST(Binding, TheLibraryCarriesItsRamwareAsAResource)
{
    // This only looks up a module that is already loaded, so it relies on the test program being
    // linked to the DLL.
    HMODULE library = GetModuleHandleA("TsQM417Scope.dll");
    ASSERT_NE(nullptr, library);
    HRSRC resource = FindResourceA(library, MAKEINTRESOURCEA(101), "RAMWARE");
    ASSERT_NE(nullptr, resource);
    const char* text = (const char*)LockResource(LoadResource(library, resource));
    ASSERT_NE(nullptr, text);
    EXPECT_GT(SizeofResource(library, resource), 1024u);
    EXPECT_EQ(':', text[0]);   // Intel HEX
}
