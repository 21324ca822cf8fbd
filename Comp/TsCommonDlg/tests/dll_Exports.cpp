// TsCommonDlg.dll as a caller loads it: its export table, its version check, and a dialog
// through a pointer of the exact calling convention.
#include "CommonDlgTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the library once for the whole suite and reaches its functions through GetProcAddress. The
// handle is static because the suite's set-up runs without a test object.
class Library : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_module = LoadLibraryA("TsCommonDlg.dll"); }
    static void TearDownTestSuite() { FreeLibrary(s_module); }
    template <typename F>
    static F Get(const char* name)
    {
        // The cast accepts whatever F is given, so the compiler cannot notice a wrong signature:
        // each Get must repeat the header's parameters and calling convention.
        return (F)(void*)GetProcAddress(s_module, name);
    }
    static HMODULE s_module;
};
HMODULE Library::s_module = NULL;

TEST_F(Library, NamesAndOrdinalsGiveTheSameFunctions)
{
    ASSERT_NE(s_module, (HMODULE)NULL);
    const struct {
        int ordinal;
        const char* name;
    } exports[] = {
        {10, "TCD_Initialize"},          {11, "TEQ_ShowDlgAndPostError"},  {12, "TPD_OpenEx"},
        {13, "TVD_ShowFileVersionInfo"}, {14, "TVD_ShowSystemInfo"},       {15, "TCD_CheckAPIVersion"},
        {16, "TVD_ShowVersionInfo"},     {101, "TPD_Open"},                {102, "TPD_Close"},
        {103, "TPD_Update"},             {104, "TPD_SetStaticText"},       {105, "TPD_SetStaticTextItem"},
        {106, "TPD_SetTitle"},           {107, "TPD_HasCancelled"},        {108, "TPD_PumpMessage"},
        {109, "TPD_ShowCancelButton"},   {110, "TPD_SetNotifyWnd"},        {111, "TPD_Show"},
        {17, "REMD_CheckForUpdateReminder"}, {18, "REMD_GetReminderSettings"},
        {19, "REMD_GotoUpdatePage"}, {20, "REMD_SetReminderSettings"},
    };
    for (const auto& e : exports) {
        FARPROC byName = GetProcAddress(s_module, e.name);
        // Checked apart from the ordinal, because two failed lookups would both give NULL and
        // compare equal.
        EXPECT_NE(byName, (FARPROC)NULL) << e.name;
        EXPECT_EQ(byName, GetProcAddress(s_module, MAKEINTRESOURCEA(e.ordinal))) << e.name;
    }
    // 21 and 100 are the two ends of the gap between 20 and 101, and 112 follows the last ordinal,
    // so an export added next to a used range shows up here.
    for (int empty : {21, 100, 112})
        EXPECT_EQ(GetProcAddress(s_module, MAKEINTRESOURCEA(empty)), (FARPROC)NULL) << empty;
}

TEST_F(Library, TheExportDirectoryNamesTheLibrary)
{
    auto* base = (const BYTE*)s_module;
    auto* dos = (const IMAGE_DOS_HEADER*)base;
    auto* nt = (const IMAGE_NT_HEADERS*)(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // The addresses in the headers are relative to the module's base, so the base is added each
    // time. The comparison respects letter case: the stored name has its first part in capitals,
    // unlike the name used for loading.
    auto* exports = (const IMAGE_EXPORT_DIRECTORY*)(base + dir.VirtualAddress);
    EXPECT_STREQ((const char*)(base + exports->Name), "TSCOMMONDLG.dll");
}

TEST_F(Library, InitializeAndTheVersionCheck)
{
    auto initialize = Get<BOOL(__cdecl*)(void)>("TCD_Initialize");
    auto check = Get<BOOL(WINAPI*)(const char*)>("TCD_CheckAPIVersion");
    ASSERT_TRUE(initialize && check);
    EXPECT_TRUE(initialize());
    const struct {
        const char* version;
        BOOL accepted;
    } cases[] = {
        {"1.0.0.01", TRUE}, {"1.0.7.99", TRUE}, {"1.0.0.1", TRUE}, {"1.0", TRUE},
        {"1.1.0.0", FALSE}, {"2.0.0.1", FALSE}, {"0.9.9.9", FALSE}, {"", FALSE}, {NULL, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.version), c.accepted) << (c.version ? c.version : "NULL");
    // Reading a page without access faults, so the check has to answer FALSE for a pointer it
    // cannot read instead of bringing the caller down.
    char* page = (char*)VirtualAlloc(NULL, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(page, (char*)NULL);
    EXPECT_FALSE(check(page));
    VirtualFree(page, 0, MEM_RELEASE);
}

TEST_F(Library, OpenThroughItsVariableArgumentForm)
{
    using Open = HWND(__cdecl*)(HWND, HINSTANCE, LPCSTR, LPCSTR, UINT, ...);
    auto open = Get<Open>("TPD_Open");
    auto close = Get<BOOL(WINAPI*)(HWND)>("TPD_Close");
    ASSERT_TRUE(open && close);
    // The texts travel as variable arguments, %0 taking "3" and %1 taking "8". Both are pointers,
    // which is the size the function expects for each.
    HWND dialog = open(NULL, NULL, "Working", "%0 of %1", 0, "3", "8");
    ASSERT_NE(dialog, (HWND)NULL);
    EXPECT_EQ(WindowText(dialog), "Working");
    EXPECT_EQ(ItemText(dialog, 102), "3 of 8");
    EXPECT_TRUE(close(dialog));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(Library, WithoutAModuleTheVersionDialogShowsTheLibrarysOwnBlock)
{
    auto show = Get<BOOL(WINAPI*)(HMODULE, HWND)>("TVD_ShowVersionInfo");
    ASSERT_TRUE(show);
    std::string title, fileLine;
    // The controls exist only while the modal loop runs, so their texts are copied out before IDOK
    // ends it.
    EXPECT_TRUE(WithModalDialog([&] { return show(NULL, NULL); }, [&](HWND dialog) {
        title = ItemText(dialog, 1049);
        fileLine = ItemText(dialog, 1045);
        SendMessageA(dialog, WM_COMMAND, IDOK, (LPARAM)GetDlgItem(dialog, IDOK));
    }));
    EXPECT_EQ(title, "Tessel Common Dialogs");
    EXPECT_EQ(fileLine, "TsCommonDlg  (TsCommonDlg.dll)");
}

}  // namespace
