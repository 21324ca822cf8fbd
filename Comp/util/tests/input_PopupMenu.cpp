/*
 * Opens a real popup menu and drives it from a timer, because tracking does not return until the
 * menu closes. The timer callback finds the open menu window and posts the case's keys to it or
 * calls EndMenu. The test then compares the returned command and checks that the owner received no
 * WM_COMMAND.
 */
#include "PopupMenu.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the timer does once the menu is open: keys posted to the menu window, or EndMenu.
std::vector<WPARAM> g_keys;
// Global, like the keys, because a timer callback gets no pointer of the caller's.
bool g_endMenu;

// "#32768" is the system's class for menu windows. Other programs' menus have it too, hence the
// thread check.
HWND ThisThreadsMenuWindow()
{
    for (HWND w = FindWindowExA(NULL, NULL, "#32768", NULL); w != NULL;
         w = FindWindowExA(NULL, w, "#32768", NULL))
        if (GetWindowThreadProcessId(w, NULL) == GetCurrentThreadId() && IsWindowVisible(w))
            return w;
    return NULL;
}

void CALLBACK DriveMenu(HWND window, UINT, UINT_PTR id, DWORD)
{
    HWND menu = ThisThreadsMenuWindow();
    if (menu == NULL)
        return;   // not open yet: try at the next tick
    // Stopped before acting, so the keys are posted once and not again at the next tick.
    KillTimer(window, id);
    if (g_endMenu) {
        EndMenu();
        return;
    }
    for (WPARAM key : g_keys) {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        PostMessageA(menu, WM_KEYUP, key, 0xC0000000);
    }
}

TEST(PopupMenuTrack, ReturnsTheChosenCommandAndSendsNoCommand)
{
    struct {
        const char* name;
        std::vector<WPARAM> keys;
        bool endMenu;
        UINT expected;
    } cases[] = {
        {"first item", {VK_DOWN, VK_RETURN}, false, 101},
        {"second item", {VK_DOWN, VK_DOWN, VK_RETURN}, false, 102},
        {"escape", {VK_ESCAPE}, false, 0},
        {"EndMenu", {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int commands = 0;
        TestWindow owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, NULL,
                         [&commands](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
                             commands += message == WM_COMMAND;
                             return false;
                         });
        SetForegroundWindow(owner);
        CPopupMenu menu(owner, GetModuleHandleA(NULL));
        menu.Append(MF_STRING, 101, "One");
        menu.Append(MF_STRING, 102, "Two");
        menu.Append(MF_STRING, 103, "Three");

        g_keys = c.keys;
        g_endMenu = c.endMenu;
        // Set before tracking starts; the menu's own message loop dispatches the timer.
        SetTimer(owner, 1, 50, DriveMenu);
        EXPECT_EQ(c.expected, menu.TrackReturnCommand(10, 10, TPM_LEFTALIGN));
        KillTimer(owner, 1);
        // Delivers a WM_COMMAND that may have been posted rather than sent, so that the count
        // below would include it.
        PumpMessages();
        EXPECT_EQ(0, commands);
    }
}

}  // namespace
