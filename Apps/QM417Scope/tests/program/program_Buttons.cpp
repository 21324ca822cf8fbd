// QM417Scope.exe's buttons and its answers to the display, used as a person uses them: Copy
// (with Shift also the sample file), Persistance, Auto Y Scale, About, and right and double
// clicks in the display.
#include "ProgramInput.h"
#include "ScopeProgram.h"
#include "TsScope32.h"

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "SimScopeControl.h"

namespace {

enum {
    kAboutId = 1017,
    kCopyId = 1018,
    kAutoscaleId = 1019,
};

const char kSequenceDevice[] =
    "add serial=1234;ramware=S3.1.5;maker=Tessel Instruments;product=Corvane 417A Scope;waveform=sequence";

std::string SampleFilePath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string file = path;
    return file.substr(0, file.find_last_of('\\') + 1) + "QM417Scope.txt";
}

std::string ReadWhole(const std::string& path)
{
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

void WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The sample file of a test: none at the start, none left at the end.
class SampleFile {
public:
    SampleFile() { Remove(); }
    ~SampleFile() { Remove(); }
    void Remove() const
    {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    bool Exists() const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    const std::string path = SampleFilePath();
};

// A real click on a control of the program.
void ClickControl(HWND main, int id)
{
    ASSERT_TRUE(BringToFront(main));
    ClickWindow(GetDlgItem(main, id));
    ParkPointer();
}

// The program's answer to a notification of its display, as the display asks it.
int NotificationAnswer(HWND main, int code)
{
    static const UINT notify = RegisterWindowMessageA(SCOPE_NOTIFY_MESSAGE);
    DWORD_PTR result = 99;
    SendMessageTimeoutA(main, notify, code, 0, SMTO_NORMAL, 10000, &result);
    return (int)result;
}

// A real click on a control while Shift is held.
void ClickHeld(HWND main, int id)
{
    const RECT rect = ScreenRect(GetDlgItem(main, id));
    ClicksWindowAt(GetDlgItem(main, id), {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, 1, VK_SHIFT);
}

// Shift held in the program's input while it lives, the program's window in front. The program
// reads the key's state as it handles each input: the hold begins once the program sees the key
// down (it answers a right press in the display with 0 then), and the test lets go only once the
// program has handled what was to see it held. Clicks meanwhile press it again (ClickHeld).
// The key is pressed again while the program does not see it: when the pointer enters one of
// its windows (a menu closed under the pointer, say) Wine takes the keys' state afresh from the
// display server, which knows nothing of keys sent as input, and that entry can reach the
// program after the press.
class HeldShift {
public:
    explicit HeldShift(HWND main)
    {
        if (GetForegroundWindow() != main) {
            EXPECT_TRUE(BringToFront(main));
        }
        const DWORD kPressAgainMs = 500;
        Send(0);
        DWORD pressed = GetTickCount();
        EXPECT_TRUE(WaitUntil([&] {
            if (NotificationAnswer(main, SCOPE_NOTIFY_RBUTTONDOWN) == 0)
                return true;
            if (GetTickCount() - pressed >= kPressAgainMs) {
                Send(0);
                pressed = GetTickCount();
            }
            return false;
        })) << "Shift not seen by the program";
    }
    ~HeldShift() { Send(KEYEVENTF_KEYUP); }

private:
    static void Send(DWORD flags)
    {
        INPUT key = {};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_SHIFT;
        key.ki.wScan = (WORD)MapVirtualKeyA(VK_SHIFT, MAPVK_VK_TO_VSC);
        key.ki.dwFlags = flags;
        SendInput(1, &key, sizeof key);
    }
};

bool Checked(HWND main, int id)
{
    return SendMessageA(GetDlgItem(main, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click on Persistance (its window brought to the front first unless asked not to), and the
// wait until its box has changed: every click made before has been handled by then.
void TogglePersistance(HWND main, bool toFront = true)
{
    const bool before = Checked(main, kPersistanceId);
    if (toFront)
        ClickControl(main, kPersistanceId);
    else
        ClickHeld(main, kPersistanceId);
    EXPECT_TRUE(WaitUntil([&] { return Checked(main, kPersistanceId) != before; }));
}

bool ClipboardHasBitmap()
{
    return IsClipboardFormatAvailable(CF_BITMAP) != FALSE;
}

void EmptyTheClipboard()
{
    ASSERT_TRUE(WaitUntil([] { return OpenClipboard(NULL) != FALSE; }));
    EmptyClipboard();
    CloseClipboard();
}

std::vector<int> Lines(const std::string& text, bool* allEndInCrLf)
{
    std::vector<int> values;
    *allEndInCrLf = true;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (end == start || text[end - 1] != '\r')
            *allEndInCrLf = false;
        values.push_back(atoi(text.substr(start, end - start).c_str()));
    }
    if (start != text.size())
        *allEndInCrLf = false;
    return values;
}

// Starts the program (on the scenario's devices, when given); its main window once it acquires
// (the sweep count shows), NULL when it does not.
HWND StartAcquiring(CScopeProgram& program, const std::vector<std::string>& scenario = {})
{
    if (!scenario.empty())
        program.Scenario(scenario);
    std::string text;
    HWND main = program.Start() ? program.WaitForMain() : NULL;
    return main != NULL && CScopeProgram::WaitForText(main, kSweepRateId, "[0-9]+/s", 30000, &text) ? main : NULL;
}

// The close box, and the program's end with exit code 0.
void CloseAndExpectExit(CScopeProgram& program, HWND main)
{
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
}

// The lines from `first` on are one sweep of the device, whole: the same block, the samples of
// the block in order from its first, each a device value (14 bits, times 4).
::testing::AssertionResult OneWholeSweep(const std::vector<int>& values, size_t first, size_t count)
{
    const unsigned block = SimScopeSampleBlock((short)(values[first] / 4));
    for (size_t i = 0; i < count; ++i) {
        const int value = values[first + i];
        const short sample = (short)(value / 4);
        if (value % 4 != 0 || SimScopeSampleBlock(sample) != block || SimScopeSampleIndex(sample) != (i & 0xFF))
            return ::testing::AssertionFailure() << "line " << first + i + 1 << ": " << value;
    }
    return ::testing::AssertionSuccess();
}

TEST(Buttons, CopyPutsThePictureOnTheClipboardAndWithShiftWritesTheSamples)
{
    SampleFile file;
    CScopeProgram program;
    HWND main = StartAcquiring(program, {kSequenceDevice});
    ASSERT_NE(main, (HWND)NULL);

    {
        SCOPED_TRACE("a click");
        EmptyTheClipboard();
        ClickControl(main, kCopyId);
        TogglePersistance(main);
        EXPECT_FALSE(file.Exists());
        EXPECT_TRUE(ClipboardHasBitmap());
        TogglePersistance(main);
    }
    {
        SCOPED_TRACE("Shift and a click, over a longer file");
        WriteWhole(file.path, std::string(40000, '7'));
        bool crlf = false;
        std::vector<int> values;
        // An empty clipboard tells a click that never came from a Shift the program did not see.
        EmptyTheClipboard();
        // The pointer comes into the window before Shift goes down: Wine takes the keys' state
        // afresh from the display server (which knows nothing of keys sent as input) when the
        // pointer enters a window, and could let go of Shift between the press and the release.
        PointAt(GetDlgItem(main, kCopyId));
        {
            HeldShift shift(main);
            ClickHeld(main, kCopyId);
            EXPECT_TRUE(WaitUntil([&] {
                values = Lines(ReadWhole(file.path), &crlf);
                return values.size() == 2048 && crlf;
            })) << values.size() << " lines; copied " << ClipboardHasBitmap() << ", Shift seen "
                << (NotificationAnswer(main, SCOPE_NOTIFY_RBUTTONDOWN) == 0);
        }
        if (values.size() == 2048) {
            EXPECT_TRUE(OneWholeSweep(values, 0, 1024));
            EXPECT_TRUE(OneWholeSweep(values, 1024, 1024));
        }
    }
    {
        SCOPED_TRACE("Shift and a click on a read-only file");
        file.Remove();
        WriteWhole(file.path, "old\r\n");
        SetFileAttributesA(file.path.c_str(), FILE_ATTRIBUTE_READONLY);
        EmptyTheClipboard();
        PointAt(GetDlgItem(main, kCopyId));
        {
            HeldShift shift(main);
            ClickHeld(main, kCopyId);
            TogglePersistance(main, false);
        }
        EXPECT_EQ(ReadWhole(file.path), "old\r\n");
        // The copy's first effect arrives within the watch; a box about the file would come from
        // the same click right after it.
        EXPECT_TRUE(WaitUntil(ClipboardHasBitmap, CScopeProgram::kWatchMs));
        EXPECT_EQ(program.WaitForBox(nullptr, nullptr, CScopeProgram::kWatchMs), (HWND)NULL);
    }
    CloseAndExpectExit(program, main);
}

TEST(Buttons, PersistanceIsToggledAndKeptAndAutoYScaleEnlargesASmallTrace)
{
    CScopeProgram program;
    // A sine of +-1 V: a tenth of the range.
    HWND main = StartAcquiring(program, {kDevice1234 + std::string(";amplitude=819")});
    ASSERT_NE(main, (HWND)NULL);

    // Nothing stored: on; a click turns it off.
    ASSERT_TRUE(Checked(main, kPersistanceId));
    TogglePersistance(main);
    EXPECT_FALSE(Checked(main, kPersistanceId));

    const int before = TraceHeight(GetDlgItem(main, kScopeId));
    ASSERT_GT(before, 0);
    ClickControl(main, kAutoscaleId);
    EXPECT_TRUE(WaitUntil([&] { return TraceHeight(GetDlgItem(main, kScopeId)) >= 3 * before; })) << before;

    ASSERT_TRUE(BringToFront(main));
    TypeKeys({VK_ESCAPE});
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    const unsigned long flags = strtoul(program.Setting("Scope", "Flags").c_str(), NULL, 0);
    EXPECT_EQ(flags & SCOPE_FLAG_PERSISTENT, 0ul) << program.Setting("Scope", "Flags");

    // The next start shows what was stored.
    main = StartAcquiring(program);
    ASSERT_NE(main, (HWND)NULL);
    EXPECT_FALSE(Checked(main, kPersistanceId));
    CloseAndExpectExit(program, main);
}

// The display's notifications as the display sends them to the program: right presses and left
// double clicks are the program's (answered 1) unless Shift is held; every other one is the
// display's.
TEST(Buttons, TheProgramTakesRightPressesAndDoubleClicksUnlessShiftIsHeld)
{
    CScopeProgram program;
    HWND main = StartAcquiring(program, {kDevice1234});
    ASSERT_NE(main, (HWND)NULL);
    auto answer = [&](int code) { return NotificationAnswer(main, code); };
    const int taken[] = {SCOPE_NOTIFY_RBUTTONDOWN, SCOPE_NOTIFY_LBUTTONDBLCLK};
    const int others[] = {SCOPE_NOTIFY_SCALE_CHANGED, SCOPE_NOTIFY_DESTROYED, SCOPE_NOTIFY_ACTIVE_TRACE,
                          SCOPE_NOTIFY_LBUTTONDOWN,   SCOPE_NOTIFY_LBUTTONUP, SCOPE_NOTIFY_RBUTTONUP,
                          SCOPE_NOTIFY_RBUTTONDBLCLK, SCOPE_NOTIFY_MOUSEMOVE};
    for (int code : taken)
        EXPECT_EQ(answer(code), 1) << code;
    for (int code : others)
        EXPECT_EQ(answer(code), 0) << code;

    {
        // Once the program sees Shift down (it answers a right press with 0), every code is 0.
        HeldShift shift(main);
        for (int code : taken)
            EXPECT_EQ(answer(code), 0) << code;
        for (int code : others)
            EXPECT_EQ(answer(code), 0) << code;
    }
    EXPECT_TRUE(WaitUntil([&] { return answer(SCOPE_NOTIFY_LBUTTONDBLCLK) == 1; }));

    CloseAndExpectExit(program, main);
}

// The program's open context menu, NULL when none is up.
HWND OpenMenu(const CScopeProgram& program)
{
    // Windows() holds the visible ones.
    for (HWND window : program.Windows()) {
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        if (strcmp(name, "#32768") == 0)
            return window;
    }
    return NULL;
}

HWND FocusOf(HWND main)
{
    GUITHREADINFO info = {sizeof info};
    return GetGUIThreadInfo(GetWindowThreadProcessId(main, NULL), &info) ? info.hwndFocus : NULL;
}

// A right press in the display, and the context menu it leaves up (closed again), NULL for none.
// The display takes the focus first of all: once it has, the program answers a message sent
// after that only when the press is handled or the menu it opened runs its loop, with its window
// up. That order, not a time, tells that no menu comes.
HWND MenuAfterRightPress(const CScopeProgram& program, HWND main, const std::function<void(HWND)>& press)
{
    HWND scope = GetDlgItem(main, kScopeId);
    HWND other = GetDlgItem(main, kPersistanceId);
    PostMessageA(main, WM_NEXTDLGCTL, (WPARAM)other, TRUE);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(main) == other; }));
    press(scope);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(main) == scope; }));
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result), 0);
    HWND menu = OpenMenu(program);
    if (menu != NULL) {
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_TRUE(WaitUntil([&] { return OpenMenu(program) == NULL; }));
    }
    return menu;
}

// A real right click in the display is the program's: no menu. With Shift held the program
// leaves a right press to the display, which opens its menu, for a bare press (one it is sent)
// and for a person's Shift + right click, whose press carries the key in its state.
TEST(Buttons, ARightClickInTheDisplayOpensNoMenuUnlessShiftLeavesItToTheDisplay)
{
    CScopeProgram program;
    HWND main = StartAcquiring(program, {kDevice1234});
    ASSERT_NE(main, (HWND)NULL);
    auto realClick = [](WORD key) {
        return [key](HWND scope) {
            const RECT rect = ScreenRect(scope);
            ClicksWindowAt(scope, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, 1, key, true);
        };
    };
    auto barePress = [](HWND scope) {
        RECT client;
        GetClientRect(scope, &client);
        const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
        // No release: the menu's loop would take it as a choice.
        PostMessageA(scope, WM_RBUTTONDOWN, MK_RBUTTON, middle);
    };
    const struct {
        const char* name;
        bool shift;
        std::function<void(HWND)> press;
        bool menu;
    } cases[] = {
        {"a right click", false, realClick(0), false},
        {"a bare press, Shift up", false, barePress, false},
        {"a bare press, Shift held", true, barePress, true},
        {"a right click, Shift held", true, realClick(VK_SHIFT), true},
    };
    ASSERT_TRUE(BringToFront(main));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HeldShift> shift(c.shift ? new HeldShift(main) : nullptr);
        EXPECT_EQ(MenuAfterRightPress(program, main, c.press) != NULL, c.menu);
    }
    ParkPointer();
    CloseAndExpectExit(program, main);
}

// The program's file version, as its version resource gives it.
std::string ProgramVersion(DWORD* high)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string program = path;
    program = program.substr(0, program.find_last_of('\\') + 1) + "QM417Scope.exe";
    std::vector<char> block(GetFileVersionInfoSizeA(program.c_str(), NULL));
    VS_FIXEDFILEINFO* fixed = nullptr;
    char* version = nullptr;
    UINT size = 0;
    if (block.empty() || !GetFileVersionInfoA(program.c_str(), 0, (DWORD)block.size(), block.data()) ||
        !VerQueryValueA(block.data(), "\\", (void**)&fixed, &size) ||
        !VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", (void**)&version, &size))
        return "";
    *high = fixed->dwFileVersionMS;
    return version;
}

TEST(Buttons, AboutShowsTheProgramsVersionAndTheDevice)
{
    CScopeProgram program;
    HWND main = StartAcquiring(program, {kDevice1234});
    ASSERT_NE(main, (HWND)NULL);

    ClickControl(main, kAboutId);
    HWND about = program.WaitForWindow("#32770", "About...");
    ASSERT_NE(about, (HWND)NULL);
    DWORD high = 0;
    const std::string version = ProgramVersion(&high);
    ASSERT_FALSE(version.empty());
    const struct {
        int id;
        std::string text;
    } items[] = {
        {1008, "Corvane 417A Scope"},
        {1010, "S3.1.5"},
        {1011, "1024"},
        {1012, "1000"},
        {1014, "100"},
        {1013, "1234"},
        {1021, "QM417Scope " + std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high))},
        {1023, "QM417Scope\n" + version},
    };
    for (const auto& item : items)
        EXPECT_EQ(CScopeProgram::ItemText(about, item.id), item.text) << item.id;

    ClickControl(about, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    CloseAndExpectExit(program, main);
}

}  // namespace
