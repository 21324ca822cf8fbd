/*
 * Drives the shell-facing functions against the live system: real shortcut files, the real folder
 * browser, the current user's registry and real windows. Helpers at the top prepare what a test
 * cannot do on its own thread, namely saving a shortcut under COM and pressing OK in a dialog that
 * blocks its caller. Results come back through variables captured by reference, which are read
 * after the helper thread is joined. The icon test changes a user setting and must reach its last
 * lines to put it back.
 */
#include "FileUtil.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Saves a shortcut to `target` with the shell's own object.
bool SaveShortcut(const std::string& link, const std::string& target)
{
    // The work runs on a thread of its own so that COM is set up and torn down there, and the
    // calling test thread stays without an apartment. The join makes the result ready to read.
    bool saved = false;
    std::thread([&] {
        CoInitialize(NULL);
        IShellLinkA* shellLink = NULL;
        IPersistFile* file = NULL;
        wchar_t wide[MAX_PATH];
        // IPersistFile takes a wide path, while the rest of the test uses ANSI ones. The length -1
        // converts the terminator too.
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
        // Each step runs only if the one before it succeeded, so a failure leaves the later
        // pointers NULL and the result false.
        if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER,
                                       IID_IShellLinkA, (void**)&shellLink)) &&
            SUCCEEDED(shellLink->SetPath(target.c_str())) &&
            SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, (void**)&file)))
            saved = SUCCEEDED(file->Save(wide, TRUE));
        // Both interfaces must be released before CoUninitialize closes the apartment they live
        // in.
        if (file)
            file->Release();
        if (shellLink)
            shellLink->Release();
        CoUninitialize();
    }).join();
    return saved;
}

TEST(Shortcuts, ResolveASavedShortcut)
{
    ScratchFolder scratch;
    const std::string target = scratch.WriteText("Target File.txt", "x");
    const std::string link = scratch.Path("Target.lnk");
    ASSERT_TRUE(SaveShortcut(link, target));

    // On a thread without COM, as the function initialises it itself.
    int length = 0;
    char out[MAX_PATH] = "";
    std::thread([&] { length = TSU_ResolveShortcut(link.c_str(), out, sizeof out); }).join();
    // The returned length counts the terminator, so it is the buffer size a caller needs.
    EXPECT_EQ((int)target.size() + 1, length);
    EXPECT_EQ(target, out);

    std::thread([&] { length = TSU_ResolveShortcut(link.c_str(), NULL, 0); }).join();
    EXPECT_EQ((int)target.size() + 1, length) << "the length alone";

    // A thread already in the multithreaded apartment cannot enter the single-threaded one.
    std::thread([&] {
        CoInitializeEx(NULL, COINIT_MULTITHREADED);
        length = TSU_ResolveShortcut(link.c_str(), out, sizeof out);
        CoUninitialize();
    }).join();
    EXPECT_EQ(0, length);

    EXPECT_EQ(0, TSU_ResolveShortcut(scratch.Path("missing.lnk").c_str(), out, sizeof out));
}

TEST(Shortcuts, OtherPathsAreTakenAsTheyAre)
{
    char out[MAX_PATH] = "";
    // The text has 11 characters and the terminator makes 12. A path that is no shortcut is copied
    // through unchanged.
    EXPECT_EQ(12, TSU_ResolveShortcut("C:\\tool.exe", out, sizeof out));
    EXPECT_STREQ("C:\\tool.exe", out);
    char same[MAX_PATH] = "C:\\a.txt";
    // Input and output may be the same buffer: 8 characters plus the terminator give 9.
    EXPECT_EQ(9, TSU_ResolveShortcut(same, same, sizeof same));
    EXPECT_STREQ("C:\\a.txt", same);
}

// Window enumeration callback: TRUE moves on to the next window, FALSE ends the search. "#32770"
// is the system's class for dialogs, and a hidden one is passed over because it is not ready yet.
// The flag arrives through the LPARAM and stops the polling loop.
BOOL CALLBACK PressOkInDialog(HWND window, LPARAM pressed)
{
    char className[16];
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    // Posted rather than sent, so this thread does not wait while the dialog closes.
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    *(std::atomic<bool>*)pressed = true;
    return FALSE;
}

// Presses OK in the folder browser of `thread` once it shows.
void PressOkWhenShown(DWORD thread, std::atomic<bool>& pressed)
{
    // Polls every 50 ms for at most 400 rounds, about 20 seconds, so a dialog that does not appear
    // cannot keep the thread alive forever.
    for (int i = 0; i < 400 && !pressed; ++i) {
        Sleep(50);
        EnumThreadWindows(thread, PressOkInDialog, (LPARAM)&pressed);
    }
}

TEST(FolderBrowser, OkReturnsTheStartFolderAndTheDirectoryIsPutBack)
{
    ScratchFolder scratch;
    const std::string start = scratch.MakeFolder("Start Here");
    struct {
        const char* name;
        int flags;
    } styles[] = {{"classic", 0}, {"new style", 1 << 26}};
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        char before[MAX_PATH], after[MAX_PATH], out[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof before, before);
        std::atomic<bool> pressed(false);
        // Must start before the browse call, which blocks until the dialog closes. The thread id
        // is taken here, on the test's thread, because that is the one owning the dialog.
        std::thread presser(PressOkWhenShown, GetCurrentThreadId(), std::ref(pressed));
        BOOL chosen = TSU_BrowseForFolder(NULL, "Pick a folder", start.c_str(), style.flags, out,
                                          sizeof out);
        // Ends the polling even if no dialog came up, so the join does not wait out the full time.
        pressed = true;
        presser.join();
        EXPECT_TRUE(chosen);
        EXPECT_EQ(0, _stricmp(start.c_str(), out)) << out;
        GetCurrentDirectoryA(sizeof after, after);
        EXPECT_STREQ(before, after);
    }

    // A folder chosen that does not fit into out is no result, rather than a cut one.
    char small[8] = "?";
    std::atomic<bool> pressed(false);
    std::thread presser(PressOkWhenShown, GetCurrentThreadId(), std::ref(pressed));
    // The folder name "Start Here" alone has 10 characters, so no full path to it fits into 8
    // bytes. The "?" must survive.
    BOOL chosen = TSU_BrowseForFolder(NULL, "Pick a folder", start.c_str(), 0, small, sizeof small);
    pressed = true;
    presser.join();
    EXPECT_FALSE(chosen);
    EXPECT_STREQ("?", small);
}

// The desktop icon size lowered and put back, for each type the value may have.
TEST(DesktopIcons, RefreshLeavesTheIconSizeAsItWas)
{
    const char keyPath[] = "Control Panel\\Desktop\\WindowMetrics";
    const char name[] = "Shell Icon Size";
    HKEY key;
    ASSERT_EQ(0, RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                 &key, NULL));
    // The user's own value is kept with its type and size, to be written back in the same form at
    // the end.
    BYTE saved[258];
    DWORD savedType = 0, savedSize = sizeof saved;
    const bool hadValue =
        RegQueryValueExA(key, name, NULL, &savedType, saved, &savedSize) == ERROR_SUCCESS;

    // The size 3 counts the terminator of "32", as REG_SZ data should include it.
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)"32", 3);
    EXPECT_TRUE(TSU_RefreshDesktopIcons());
    char text[16] = "";
    DWORD type = 0, size = sizeof text;
    RegQueryValueExA(key, name, NULL, &type, (BYTE*)text, &size);
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_STREQ("32", text);

    DWORD number = 48;
    RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE*)&number, sizeof number);
    EXPECT_TRUE(TSU_RefreshDesktopIcons());
    // Cleared so that a failed read cannot pass by leaving the 48 in place.
    number = 0;
    size = sizeof number;
    RegQueryValueExA(key, name, NULL, &type, (BYTE*)&number, &size);
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ(48u, number);

    RegSetValueExA(key, name, 0, REG_BINARY, (const BYTE*)"\x20", 1);
    EXPECT_FALSE(TSU_RefreshDesktopIcons()) << "another type";
    RegDeleteValueA(key, name);
    EXPECT_FALSE(TSU_RefreshDesktopIcons()) << "no value";

    // If there was no value at the start, the deletion above has already restored that state.
    if (hadValue)
        RegSetValueExA(key, name, 0, savedType, saved, savedSize);
    RegCloseKey(key);
}

TEST(PathCompact, WindowTextFitsTheClientWidth)
{
    const char path[] = "C:\\data\\projects\\2019\\run\\file.txt";
    const char expected[] = "C:\\data\\...\\run\\file.txt";
    // The window is made just wide enough for the expected text in its font, plus the 2 pixels
    // kept free: the longer "C:\data\...\2019\run\file.txt" does not fit then.
    HDC screen = GetDC(NULL);
    // The text is measured in the same font the window gets below, as the width would not match
    // otherwise. The old font is selected back before the DC is released.
    HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent;
    GetTextExtentPoint32A(screen, expected, (int)strlen(expected), &extent);
    SelectObject(screen, old);
    ReleaseDC(NULL, screen);

    // A static control without a border: its client area is the whole window.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, extent.cx + 2, 20, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, window);
    SendMessageA(window, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    ASSERT_TRUE(TSU_SetWindowTextCompactPath(window, path));
    char text[MAX_PATH];
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(expected, text);

    // One pixel less and the next shorter form is taken.
    SetWindowPos(window, NULL, 0, 0, extent.cx + 1, 20, SWP_NOZORDER | SWP_NOMOVE);
    // The width less the 2 free pixels is now one pixel short of the expected text, so another
    // folder is dropped.
    ASSERT_TRUE(TSU_SetWindowTextCompactPath(window, path));
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ("C:\\data\\...\\file.txt", text);

    DestroyWindow(window);
    EXPECT_FALSE(TSU_SetWindowTextCompactPath(NULL, path));
}

}  // namespace
