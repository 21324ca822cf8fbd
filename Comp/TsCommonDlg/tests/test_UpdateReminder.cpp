// The update reminder: its settings, when it is due, what showing it records, and the page.
#include "CommonDlgLibrary.h"
#include "CommonDlgTestSupport.h"
#include "DialogTestKit.h"
#include "ReminderTestSupport.h"
#include "TsCommonDlg.h"
#include "UpdateReminder.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// These tests drive the reminder functions and compare what they return with what they leave in a
// CReminderProfile. RunReminder starts the check through WithModalDialog, which hands the open
// dialog to a callback; the callback copies its texts and then ends it with a button command. The
// tests judge the outcome from the count of showings, the result and the stored values. The
// initializer below starts the library during static initialization, ahead of the tests.
const bool g_started = (TCD_StartLibrary(GetModuleHandleA(NULL)), true);
const int kDay = 86400;

// Seconds since 1970 as an int, the form in which LastUpdate is compared after atoi.
int Now() { return (int)time(NULL); }

// What a showing of the reminder looked like; `end` closes it (IDOK: "Check updates later",
// IDCANCEL: Escape, IDC_REMINDER_GO: "Go to Update Page").
struct ReminderRun {
    int result = -1;
    // Counts callback calls: 0 means the check returned without opening a dialog, which the result
    // alone cannot tell from "later".
    int shown = 0;
    std::string caption, updated, days;
};

ReminderRun RunReminder(const CReminderProfile& profile, const char* url, int end = IDOK)
{
    ReminderRun run;
    run.result = WithModalDialog(
        [&] { return REMD_CheckForUpdateReminder(NULL, profile.Program(), url); },
        [&](HWND dialog) {
            ++run.shown;
            // The texts are copied before the command below, because that command ends the dialog
            // and its controls go with it.
            run.caption = WindowText(dialog);
            run.updated = ItemText(dialog, 1002);
            run.days = ItemText(dialog, 2469);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), (LPARAM)GetDlgItem(dialog, end));
        });
    return run;
}

TEST(ReminderSettings, DefaultsAndWhatIsStored)
{
    CReminderProfile profile;
    // Starting at -1 proves that the defaults 1 and 30 are written even though the call returns
    // FALSE.
    int enabled = -1, days = -1;
    EXPECT_FALSE(REMD_GetReminderSettings(profile.Program(), &enabled, &days));
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(days, 30);
    EXPECT_TRUE(REMD_SetReminderSettings(profile.Program(), 0, 45));
    // The switch is stored as a word and the days as decimal text; the getter turns "FALSE" back
    // into 0.
    EXPECT_EQ(profile.Read("UpdateReminders"), "FALSE");
    EXPECT_EQ(profile.Read("ReminderDays"), "45");
    EXPECT_TRUE(REMD_GetReminderSettings(profile.Program(), &enabled, &days));
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(days, 45);
    EXPECT_FALSE(REMD_GetReminderSettings(NULL, &enabled, &days));
    EXPECT_FALSE(REMD_SetReminderSettings(NULL, 1, 30));
}

TEST(ReminderDue, ShownOnceItsDaysHavePassed)
{
    const struct {
        const char* name;
        bool stored;
        int daysAgo;
        bool enabled;
        bool shown;
    } cases[] = {
        {"nothing stored", false, 0, true, true},
        {"30 days ago", true, 30, true, true},
        {"29 days ago", true, 29, true, false},
        {"a day in the future", true, -1, true, true},
        {"disabled", true, 400, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReminderProfile profile;
        REMD_SetReminderSettings(profile.Program(), c.enabled, 30);
        // The extra minute moves each time clear of the day boundary, so the test's own running
        // time cannot change the answer. For 29 days the time lies 2505660 seconds back, 86340
        // short of 30 days; for 30 days it lies 2592060 back, just past; for -1 it is a day and a
        // minute ahead.
        const int before = c.stored ? Now() - c.daysAgo * kDay - 60 * (c.daysAgo >= 0 ? 1 : -1) : 0;
        if (c.stored)
            profile.SetLastUpdate(before);
        const ReminderRun run = RunReminder(profile, "tsnone:page");
        EXPECT_EQ(run.shown, c.shown ? 1 : 0);
        EXPECT_EQ(run.result, 0);
        if (c.shown) {
            EXPECT_EQ(run.caption, "Rig Monitor - Update Reminder");
            EXPECT_EQ(run.updated, "Rig Monitor is updated frequently.");
            EXPECT_EQ(run.days, "30");
            // Five seconds are allowed between the dialog's write and this check.
            EXPECT_GE(atoi(profile.Read("LastUpdate", HKEY_LOCAL_MACHINE).c_str()), Now() - 5);
        } else {
            // A reminder that stays away must leave the stored time exactly as it was.
            EXPECT_EQ(profile.Read("LastUpdate", HKEY_LOCAL_MACHINE), c.stored ? std::to_string(before) : "");
        }
    }
}

TEST(ReminderDue, EscapeStillRecordsTheShowingAndSavesNothing)
{
    CReminderProfile profile;
    REMD_SetReminderSettings(profile.Program(), 1, 30);
    const ReminderRun run = RunReminder(profile, "tsnone:page", IDCANCEL);
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(run.result, 0);
    EXPECT_GE(atoi(profile.Read("LastUpdate", HKEY_LOCAL_MACHINE).c_str()), Now() - 5);
    EXPECT_EQ(RunReminder(profile, "tsnone:page").shown, 0) << "the days count again";
}

TEST(ReminderDue, AStoredNumberOutsideTheRangeIsShownAndRefused)
{
    CReminderProfile profile;
    REMD_SetReminderSettings(profile.Program(), 1, 3);
    // Three days and a minute against an interval of 3 makes the reminder due.
    profile.SetLastUpdate(Now() - 3 * kDay - 60);
    // The handles already answered, so that a box activated twice is neither counted nor clicked
    // again.
    std::vector<HWND> boxes;
    std::vector<std::string> captions;
    std::string days;
    bool stayed = false;
    size_t boxesAfterOk = 0;
    const BOOL result = WithModalDialog(
        [&] { return REMD_CheckForUpdateReminder(NULL, profile.Program(), "tsnone:page"); },
        [&](HWND dialog) {
            days = ItemText(dialog, 2469);
            // "Check updates later": the field's check answers with the library's box.
            CActivationCatcher box([&](HWND window) {
                if (window == dialog || std::find(boxes.begin(), boxes.end(), window) != boxes.end())
                    return;   // the dialog active again, or the box again
                boxes.push_back(window);
                captions.push_back(WindowText(window));
                // Pressing the box's button ends its modal loop; until then the IDOK command sent
                // below cannot return.
                SendMessageA(window, WM_COMMAND, 101, (LPARAM)GetDlgItem(window, 101));
            });
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
            // Taken as soon as the command returns, so only boxes raised by the command itself are
            // counted.
            boxesAfterOk = boxes.size();
            // Once its loop runs again, a dialog that stays is shown; an ended one has gone.
            ActAfter(1, [&, dialog] {
                // This runs after the callback has returned, so the dialog handle is captured by
                // value; the locals captured by reference still live, since WithModalDialog has
                // not returned yet.
                stayed = IsWindow(dialog) && IsWindowVisible(dialog);
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(days, "3");
    EXPECT_EQ(boxesAfterOk, 1u) << "one box";
    EXPECT_EQ(captions, std::vector<std::string>{"Error"});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(profile.Read("ReminderDays"), "3") << "nothing applied";
}

TEST(UpdatePage, OpenedThroughTheShellAndRecorded)
{
    CReminderProfile profile;
    CRecordingScheme scheme;
    EXPECT_TRUE(REMD_GotoUpdatePage(profile.Program(), scheme.Url("updates").c_str()));
    // The address must arrive at the scheme's handler unchanged.
    EXPECT_EQ(scheme.WaitForUrl(), scheme.Url("updates"));
    EXPECT_GE(atoi(profile.Read("LastUpdate", HKEY_LOCAL_MACHINE).c_str()), Now() - 5);
}

TEST(UpdatePage, AnAddressThatCannotBeOpenedRecordsNothing)
{
    CReminderProfile profile;
    // A marker that no current time can equal, so a stray write would show in the checks below.
    profile.SetLastUpdate(12345);
    // A scheme without a handler, and no ".htm" command in this prefix: the shell fails.
    EXPECT_FALSE(REMD_GotoUpdatePage(profile.Program(), "tsnohandler:updates"));
    EXPECT_EQ(profile.Read("LastUpdate", HKEY_LOCAL_MACHINE), "12345");
    EXPECT_FALSE(REMD_GotoUpdatePage(NULL, "tsnohandler:updates"));
    EXPECT_FALSE(REMD_GotoUpdatePage(profile.Program(), NULL));
    EXPECT_EQ(profile.Read("LastUpdate", HKEY_LOCAL_MACHINE), "12345");
    // Called without WithModalDialog: with no program the function must return at once, as nothing
    // here would close a dialog.
    EXPECT_EQ(REMD_CheckForUpdateReminder(NULL, NULL, "tsnone:page"), 0);

    // Asked for from the dialog, the page counts as asked for even when it cannot be opened.
    REMD_SetReminderSettings(profile.Program(), 1, 30);
    // The marker 12345 is a time in 1970, so the reminder is due; 2468 is the button that goes to
    // the page, and the result 1 reports that choice, not a successful opening.
    EXPECT_EQ(RunReminder(profile, "tsnohandler:updates", 2468).result, 1);
}

TEST(UpdatePage, ChosenFromTheDialogOpensThePage)
{
    CReminderProfile profile;
    CRecordingScheme scheme;
    REMD_SetReminderSettings(profile.Program(), 1, 30);
    // A fresh profile has no stored time, which makes the reminder due at once.
    const ReminderRun run = RunReminder(profile, scheme.Url("news").c_str(), 2468);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(scheme.WaitForUrl(), scheme.Url("news"));
}

TEST(ReminderDue, AUserWhoMayNotWriteTheMachinesKeyKeepsTheTimeInTheirOwn)
{
    CReminderProfile profile;
    REMD_SetReminderSettings(profile.Program(), 1, 30);
    profile.SetLastUpdate(Now() - 100 * kDay);
    // The refusal has to cover both runs, and is lifted before the checks so that it does not
    // reach later tests.
    TCD_RefuseMachineWrites(true);
    const ReminderRun first = RunReminder(profile, "tsnone:page");
    // The machine's key still holds the time 100 days back; only the user's own newer time can
    // keep this second showing away.
    const ReminderRun second = RunReminder(profile, "tsnone:page");
    TCD_RefuseMachineWrites(false);
    EXPECT_EQ(first.shown, 1);
    EXPECT_GE(atoi(profile.Read("LastUpdate", HKEY_CURRENT_USER).c_str()), Now() - 5);
    EXPECT_EQ(second.shown, 0) << "the later of the two times counts";
}

}  // namespace
