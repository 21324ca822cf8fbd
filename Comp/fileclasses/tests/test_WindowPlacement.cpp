/*
 * Checks saving, loading and restoring window placements against the real registry and real
 * windows. Tests write with Save or Store, then read the raw values back through Stored, or let
 * Restore use them and look at what the window did. Window creates a top-level window that stays
 * hidden until shown and destroys it at the end of its scope. Restore needs a placement marked by
 * the Saved value, and leaves the window alone when its title strip would be on no display.
 */
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include "RunUnique.h"

namespace {

const char kSection[] = "DialogFrame";

// Each test keeps its placement under a profile of its own (test programs run in parallel)
// below the default registry root, removed afterwards.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // NULL removes the variable from this process, so the code under test uses the default
        // root that KeyPath spells out.
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", NULL);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_profile = std::string("placement_") + RunUniqueTag() + "_" +
                    info->name();
        // Clears what an interrupted run may have left under the same name; the result is ignored
        // because the key is normally missing.
        RegDeleteTreeA(HKEY_CURRENT_USER, KeyPath().c_str());
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, KeyPath().c_str()); }

    std::string KeyPath() const { return "Software\\Tessel\\" + m_profile; }
    const char* Profile() const { return m_profile.c_str(); }

    // Every value of the section as REG_SZ text ("<type n>" for another type).
    std::map<std::string, std::string> Stored() const
    {
        std::map<std::string, std::string> values;
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (KeyPath() + "\\" + kSection).c_str(), 0, KEY_READ,
                          &key) != 0)
            return values;
        // Any nonzero result ends the loop, normally the one for no more values. A name over 63
        // characters or data over 127 bytes would end it as well.
        for (DWORD i = 0;; ++i) {
            char name[64], data[128] = "";
            // The call overwrites both sizes, so they are set anew for each value. One byte of
            // data is held back and stays zero, which ends the text even if it was stored without
            // a terminator.
            DWORD nameSize = sizeof name, dataSize = sizeof data - 1, type = 0;
            if (RegEnumValueA(key, i, name, &nameSize, NULL, &type, (BYTE*)data, &dataSize) != 0)
                break;
            values[name] = type == REG_SZ ? std::string(data) : "<type " + std::to_string(type) + ">";
        }
        RegCloseKey(key);
        return values;
    }

    std::string m_profile;
};

class Window {
public:
    Window(DWORD style, RECT rect)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "TsPlacementTest";
        // From the second window on this fails because the class already exists; the result is
        // ignored and CreateWindowExA uses the class registered first.
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, "TsPlacementTest", "placement", style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, NULL, NULL,
                                   GetModuleHandleA(NULL), NULL);
    }
    ~Window() { DestroyWindow(m_window); }
    operator HWND() const { return m_window; }
    RECT Rect() const
    {
        RECT rect;
        GetWindowRect(m_window, &rect);
        return rect;
    }
    // The rectangle the window has when neither minimised nor maximised, unlike Rect, which gives
    // the one it occupies now.
    RECT NormalRect() const
    {
        WINDOWPLACEMENT placement = {sizeof placement};
        GetWindowPlacement(m_window, &placement);
        return placement.rcNormalPosition;
    }

private:
    HWND m_window;
};

// Same layout as the stored rcNormalPosition, so the result can be compared with the registry text
// directly.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom);
}

TEST_F(WindowPlacementTest, SaveWritesEveryValueAndSavedLast)
{
    CWindowPlacement placement;
    // Three 4-byte fields, two points of 8 bytes and a rectangle of 16: 12 + 16 + 16 = 44. Windows
    // checks this length, so the constructor has to set it.
    EXPECT_EQ(44u, placement.length);
    placement.showCmd = SW_SHOWMAXIMIZED;
    placement.flags = WPF_RESTORETOMAXIMIZED;
    placement.ptMinPosition = {-32000, -32000};
    placement.ptMaxPosition = {-4, -5};
    placement.rcNormalPosition = {10, 20, 310, 220};
    ASSERT_TRUE(placement.Save(kSection, Profile()));

    std::map<std::string, std::string> expected = {
        {"showCmd", "3"},
        {"flags", "2"},
        {"ptMinPosition", "-32000, -32000"},
        {"ptMaxPosition", "-4, -5"},
        {"rcNormalPosition", "10, 20, 310, 220"},
        {"Saved", "TRUE"},
    };
    // Comparing whole maps also catches a value that should not be there.
    EXPECT_EQ(expected, Stored());

    CWindowPlacement loaded;
    ASSERT_TRUE(loaded.Load(kSection, Profile()));
    EXPECT_EQ(0, memcmp(static_cast<WINDOWPLACEMENT*>(&placement),
                        static_cast<WINDOWPLACEMENT*>(&loaded), sizeof(WINDOWPLACEMENT)));

    ASSERT_TRUE(placement.SaveShowCmd(SW_SHOWMINIMIZED, kSection, Profile()));
    expected["showCmd"] = "2";
    EXPECT_EQ(expected, Stored());
}

TEST_F(WindowPlacementTest, NothingSavedMeansNothingLoadedOrMoved)
{
    CWindowPlacement placement;
    // An arbitrary marker: a failed Load must not overwrite the fields.
    placement.showCmd = 77;
    EXPECT_FALSE(placement.Load(kSection, Profile()));
    EXPECT_EQ(77u, placement.showCmd) << "nothing read";

    // Values without "Saved" (or with Saved false) are not a saved placement.
    RECT elsewhere = {500, 400, 700, 600};
    CWindowPlacement other;
    other.rcNormalPosition = elsewhere;
    other.Save(kSection, Profile());
    // The 6 bytes are FALSE and its terminator. The other values stay complete, so only this one
    // keeps Restore from moving the window to the other rectangle.
    RegSetKeyValueA(HKEY_CURRENT_USER, (KeyPath() + "\\" + kSection).c_str(), "Saved", REG_SZ,
                    "FALSE", 6);
    Window window(WS_OVERLAPPEDWINDOW, {50, 60, 350, 260});
    RECT before = window.Rect();
    EXPECT_FALSE(CWindowPlacement().Restore(window, kSection, Profile()));
    RECT after = window.Rect();
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(WindowPlacementTest, StoreTakesTheWindowsState)
{
    struct {
        const char* name;
        int show;     // -1: never shown
        // When TRUE, a window that is not visible is stored with showCmd 0, which is SW_HIDE; a
        // visible one keeps its own state.
        BOOL hiddenIfInvisible;
        const char* showCmd;
        const char* flags;
    } cases[] = {
        {"invisible, hidden asked", -1, TRUE, "0", "0"},
        {"visible, hidden asked", SW_SHOWNORMAL, TRUE, "1", "0"},
        {"maximised", SW_SHOWMAXIMIZED, FALSE, "3", "2"},
        {"minimised", SW_SHOWMINIMIZED, FALSE, "2", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window window(WS_OVERLAPPEDWINDOW, {50, 60, 350, 260});
        if (c.show >= 0)
            ShowWindow(window, c.show);
        CWindowPlacement placement;
        ASSERT_TRUE(placement.Store(window, kSection, Profile(), c.hiddenIfInvisible));
        std::map<std::string, std::string> stored = Stored();
        EXPECT_EQ(c.showCmd, stored["showCmd"]);
        EXPECT_EQ(c.flags, stored["flags"]);
        // Holds for the maximised and minimised rows too: what is stored is the normal rectangle,
        // not the one currently occupied.
        EXPECT_EQ(Text(window.NormalRect()), stored["rcNormalPosition"]);
        EXPECT_EQ("TRUE", stored["Saved"]);
    }
}

TEST_F(WindowPlacementTest, AWindowThatCannotBeReadIsNotStored)
{
    Window window(WS_OVERLAPPEDWINDOW, {50, 60, 350, 260});
    ShowWindow(window, SW_SHOWNORMAL);
    CWindowPlacement saved;
    ASSERT_TRUE(saved.Store(window, kSection, Profile(), FALSE));
    const std::map<std::string, std::string> before = Stored();

    HWND gone;
    {
        Window closed(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
        // The handle outlives its window, which the closing brace destroys, so Store meets a
        // handle it cannot read.
        gone = closed;
    }
    CWindowPlacement placement;
    EXPECT_FALSE(placement.Store(gone, kSection, Profile(), FALSE));
    EXPECT_EQ(before, Stored()) << "the placement saved before stays";

    // The window comes back as it was saved, not shrunk to a zero rectangle at 0, 0.
    SetWindowPos(window, NULL, 10, 10, 120, 90, SWP_NOZORDER);
    EXPECT_TRUE(CWindowPlacement().Restore(window, kSection, Profile()));
    const RECT expected = {50, 60, 350, 260};
    RECT now = window.Rect();
    EXPECT_TRUE(EqualRect(&expected, &now)) << Text(now);
}

TEST_F(WindowPlacementTest, RestorePutsTheWindowBackWhereItsTitleStripIsOnADisplay)
{
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The title strip decides. The row from -400 to 300 is refused although its lower part is on
    // the screen, while the row starting one caption height above the bottom edge passes with 50
    // of its 400 pixels of width visible. A window without a sizing border takes just the
    // position: 300 by 200 placed at 200, 150 ends at 500, 350, not at the saved 900, 700.
    struct {
        const char* name;
        DWORD style;
        UINT savedShow;
        RECT saved;
        BOOL restored;
        UINT showAfter;   // when restored
        RECT normalAfter; // when restored
    } cases[] = {
        {"on the screen", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, {120, 90, 520, 390}, TRUE,
         SW_SHOWNORMAL, {120, 90, 520, 390}},
        {"saved minimised comes back normal", WS_OVERLAPPEDWINDOW, SW_SHOWMINIMIZED,
         {120, 90, 520, 390}, TRUE, SW_SHOWNORMAL, {120, 90, 520, 390}},
        {"saved maximised comes back maximised", WS_OVERLAPPEDWINDOW, SW_SHOWMAXIMIZED,
         {120, 90, 520, 390}, TRUE, SW_SHOWMAXIMIZED, {120, 90, 520, 390}},
        {"on a monitor that is gone", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL,
         {screen.right + 100, 100, screen.right + 500, 400}, FALSE, 0, {}},
        {"title strip just below the screen", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL,
         {100, screen.bottom + 1, 500, screen.bottom + 300}, FALSE, 0, {}},
        {"title strip above the screen, the rest on it", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL,
         {100, -400, 500, 300}, FALSE, 0, {}},
        {"title strip on, most of it off the screen", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL,
         {-350, screen.bottom - caption, 50, screen.bottom + 600}, TRUE, SW_SHOWNORMAL,
         {-350, screen.bottom - caption, 50, screen.bottom + 600}},
        {"fixed size keeps its size", WS_POPUP | WS_CAPTION | WS_SYSMENU, SW_SHOWNORMAL,
         {200, 150, 900, 700}, TRUE, SW_SHOWNORMAL, {200, 150, 500, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWindowPlacement saved;
        saved.showCmd = c.savedShow;
        saved.flags = c.savedShow == SW_SHOWMAXIMIZED ? WPF_RESTORETOMAXIMIZED : 0;
        saved.rcNormalPosition = c.saved;
        ASSERT_TRUE(saved.Save(kSection, Profile()));

        // Starts at a place none of the rows uses, so a window that did not move cannot pass for a
        // restored one.
        Window window(c.style, {10, 20, 310, 220});
        RECT before = window.Rect();
        EXPECT_EQ(c.restored, CWindowPlacement().Restore(window, kSection, Profile()));
        if (!c.restored) {
            RECT after = window.Rect();
            EXPECT_TRUE(EqualRect(&before, &after)) << "left where it was";
            continue;
        }
        WINDOWPLACEMENT now = {sizeof now};
        GetWindowPlacement(window, &now);
        EXPECT_EQ(c.showAfter, now.showCmd);
        EXPECT_EQ(Text(c.normalAfter), Text(now.rcNormalPosition));
        if (c.savedShow == SW_SHOWMAXIMIZED) {
            // While maximised the window does not occupy its normal rectangle, so it is restored
            // to see that it really goes back there.
            ShowWindow(window, SW_RESTORE);
            EXPECT_EQ(Text(c.normalAfter), Text(window.Rect())) << "restores to the saved rectangle";
        }
    }
}

// A window still being set up takes its place but is not shown halfway through; a shown one
// stays shown either way.
TEST_F(WindowPlacementTest, AHiddenWindowCanTakeItsPlaceAndStayHidden)
{
    CWindowPlacement saved;
    saved.showCmd = SW_SHOWNORMAL;
    saved.rcNormalPosition = {120, 90, 520, 390};
    ASSERT_TRUE(saved.Save(kSection, Profile()));
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        Window window(WS_OVERLAPPEDWINDOW, {10, 20, 310, 220});
        if (shown)
            ShowWindow(window, SW_SHOWNORMAL);
        // The last argument asks for the place without showing the window; the other tests leave
        // it out.
        EXPECT_TRUE(CWindowPlacement().Restore(window, kSection, Profile(), TRUE));
        EXPECT_EQ(shown, IsWindowVisible(window) != FALSE);
        EXPECT_EQ(Text(saved.rcNormalPosition), Text(window.Rect()));
    }
}

}  // namespace
