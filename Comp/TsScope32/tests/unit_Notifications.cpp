// Notifications to the host, help requests and the command dispatch.
#include <gtest/gtest.h>

#include <string>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"

// Follows messages between the display and its host in both directions: notifications and help
// requests going out, and WM_COMMAND ids coming in. CScopeHost plays the host; it records what
// arrives and gives back the answers a test has set. SendMessage and DestroyWindow work
// synchronously, so the tests look at the records straight after the call.
TEST(ScopeNotifications, DestroyedIsSentWhileTheDisplayStillAnswers)
{
    CScopeHost host;
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_SET, SCOPE_FLAG_CLIP | SCOPE_FLAG_NO_HGRID);
    UINT flagsSeen = 0;
    HWND scope = host.Scope();
    // The handler runs inside DestroyWindow. It calls back into the display there, which gives the
    // real flags only while the object is still attached to the window.
    host.OnNotification(SCOPE_NOTIFY_DESTROYED, [&](HWND, int, LPARAM value) {
        EXPECT_EQ((LPARAM)scope, value);
        flagsSeen = SCOPE_GetFlags(scope);
        return (LRESULT)0;
    });
    DestroyWindow(scope);
    // The test destroyed the display itself, so the host has to let go of the handle.
    host.ForgetScope();
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_DESTROYED));
    EXPECT_EQ(SCOPE_FLAG_CLIP | SCOPE_FLAG_NO_HGRID, flagsSeen);
    // The same call on the same handle now gives 0, as for a window that is no display.
    EXPECT_EQ(0u, SCOPE_GetFlags(scope));
}

TEST(ScopeNotifications, HostResultComesBackAndADeadNotifyWindowGivesNothing)
{
    CScopeHost host;
    host.Answer(SCOPE_NOTIFY_LAYOUT_CHANGED, 42);
    EXPECT_EQ(42, SCOPE_SendNotification(host.Scope(), SCOPE_NOTIFY_LAYOUT_CHANGED, 5));
    ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    EXPECT_EQ(5, host.Notifications().back().value);

    CScopeHost other;
    EXPECT_EQ(other.Window(), SCOPE_SetHWNDNotify(host.Scope(), other.Window()));
    other.Answer(SCOPE_NOTIFY_LAYOUT_CHANGED, 7);
    EXPECT_EQ(7, SCOPE_SendNotification(host.Scope(), SCOPE_NOTIFY_LAYOUT_CHANGED, 0));
    // Any live window will do as the notify window, so this one is accepted first and destroyed
    // afterwards.
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    EXPECT_EQ(gone, SCOPE_SetHWNDNotify(host.Scope(), gone));
    DestroyWindow(gone);
    // The display still holds the dead handle; the result is 0, not the 42 or 7 of the earlier
    // hosts.
    EXPECT_EQ(0, SCOPE_SendNotification(host.Scope(), SCOPE_NOTIFY_LAYOUT_CHANGED, 0));
    EXPECT_EQ(0, SCOPE_ShowAllComponents(host.Scope(), FALSE));
    EXPECT_EQ(nullptr, SCOPE_SetHWNDNotify(host.Scope(), (HWND)0x12345));
}

TEST(ScopeNotifications, HelpAvailabilityFollowsTheHostsAnswer)
{
    CScopeHost host;
    host.SetHelpAvailable(false);
    EXPECT_FALSE(SCOPE_IsHelpAvailable(host.Scope()));
    host.SetHelpAvailable(true);
    EXPECT_TRUE(SCOPE_IsHelpAvailable(host.Scope()));
    // The host would still answer yes, but without a help context that answer no longer counts.
    SCOPE_SetHelpContext(host.Scope(), NULL);
    EXPECT_FALSE(SCOPE_IsHelpAvailable(host.Scope()));
}

TEST(ScopeNotifications, ContextHelpSendsTheFileCutTo63Characters)
{
    CScopeHost host;
    // With 80 characters the last 17 have to be dropped.
    const std::string file(80, 'h');
    EXPECT_TRUE(SCOPE_GetContextHelp(host.Scope(), file.c_str(), 4711));
    ASSERT_EQ(1u, host.HelpRequests().size());
    EXPECT_EQ(file.substr(0, 63), host.HelpRequests()[0].file);
    EXPECT_EQ(4711, host.HelpRequests()[0].topic);
}

TEST(ScopeNotifications, CommandsWithoutAnItemDoNothing)
{
    CScopeHost host;
    const UINT flags = SCOPE_GetFlags(host.Scope());
    CScopeDisplay* display = DisplayOf(host.Scope());
    // A copy, since a reference would later be compared with itself. Cursors count from 0 to 17,
    // so 3124 + 18 names the one just behind this, and a command that slipped by one would alter
    // it.
    const SCOPE_Cursor before = display->Cursors().Get(17);
    host.ClearNotifications();
    for (UINT id : {1099u, 3124u + 18u, 3424u + 99u, 2224u + 0u, 2324u + 0u, 1724u + 3u}) {
        SendMessageA(host.Scope(), WM_COMMAND, id, 0);
        EXPECT_TRUE(host.Notifications().empty()) << id;
        EXPECT_EQ(flags, SCOPE_GetFlags(host.Scope())) << id;
    }
    // The same object must still be there: none of the commands may replace the display.
    EXPECT_EQ(display, DisplayOf(host.Scope()));
    EXPECT_EQ(0, memcmp(&before, &display->Cursors().Get(17), sizeof(before)));
}

TEST(ScopeNotifications, EditProtocolItemAsksTheHost)
{
    CScopeHost host;
    SendMessageA(host.Scope(), WM_COMMAND, 1132, 0);
    ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_EDIT_PROTOCOL));
    EXPECT_EQ(0, host.Notifications().back().value);
}

TEST(ScopeNotifications, ZoomAreaCommandSetsTheFlag)
{
    CScopeHost host;
    SendMessageA(host.Scope(), WM_COMMAND, 1125, 0);
    // Equality, not a bit test: the display starts without flags and the command adds just this
    // one.
    EXPECT_EQ(SCOPE_FLAG_ZOOM_AREA, SCOPE_GetFlags(host.Scope()));
    SendMessageA(host.Scope(), WM_COMMAND, 1131, 0);
    // The second command adds its bits to the flag already set instead of replacing it.
    EXPECT_EQ(SCOPE_FLAG_ZOOM_AREA | SCOPE_FLAGS_COMPONENTS, SCOPE_GetFlags(host.Scope()));
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}
