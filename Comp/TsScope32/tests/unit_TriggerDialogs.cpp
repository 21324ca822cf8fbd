// "Set Threshold" and "Set Pretrigger Length", driven inside their modal loops.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/ScopeDialogIds.h"
#include "DialogScript.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

namespace {


// A sweep display of 1000 sequences at 0.1 ms per sequence with one trace in millivolts (full scale -50..50) as
// the event trace, threshold 12.5.
class TriggerDialogs : public ::testing::Test {
protected:
    // The steps build on each other: the trace must exist before it can be named as the event
    // trace, and the timebase gives the 0.1 ms per sequence by which the pretrigger tests convert
    // milliseconds to samples.
    void SetUp() override
    {
        SCOPE_Trace trace = MakeTrace("in", 50.0f);
        lstrcpynA(trace.units, "mV", sizeof trace.units);
        ASSERT_TRUE(SCOPE_SetTraces(scope, &trace, 1));
        const SCOPE_Timebase timebase = {0.1, 1000};
        ASSERT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
        ASSERT_TRUE(SCOPE_SetEventDisplay(scope, 2, 0));
        ASSERT_TRUE(SCOPE_SetThreshold(scope, 12.5f));
        // Drops what the setup itself reported, so that the tests' counts start from zero.
        host.ClearNotifications();
    }

public:
    // Public because the help test takes these methods' addresses as &TriggerDialogs::..., which a
    // test class derived from this one may not do with protected members.
    int Threshold() { return DisplayOf(scope)->RunThresholdDialog(); }
    int Pretrigger() { return DisplayOf(scope)->RunPretriggerDialog(); }

protected:
    // Must stay declared before host, whose constructor receives its address; members are
    // initialised in the order of their declaration, and scope in turn needs a finished host.
    int sweepMode = 1;
    CScopeHost host{CScopeHost::Made::CreateScope, &sweepMode};
    HWND scope = host.Scope();
};

// A step that types a text and then presses a button. The lambda copies the pointer and not the
// characters, so the text must outlive the script; the callers pass string literals.
DialogStep Type(int id, const char* text, int button)
{
    return [=](HWND dialog) {
        SetDlgItemTextA(dialog, id, text);
        PressButton(dialog, button);
    };
}

// OK on an untouched value still returns IDOK, so the absent notification is what shows that
// nothing was proposed.
TEST_F(TriggerDialogs, ThresholdShowsTheUnitsAndValueAndOkUntouchedProposesNothing)
{
    std::string label, value;
    const DialogRun run = RunDialogScript([&] { return Threshold(); }, {[&](HWND dialog) {
        label = ItemText(dialog, IDC_THRESHOLD_LABEL);
        value = ItemText(dialog, IDC_THRESHOLD_VALUE);
        PressButton(dialog, IDOK);
    }});
    EXPECT_EQ(IDOK, run.result);
    ASSERT_EQ(1u, run.captions.size());
    EXPECT_EQ("Set Threshold", run.captions[0]);
    EXPECT_EQ("&Threshold (mV):", label);
    EXPECT_EQ("12.5", value);
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_THRESHOLD_SET));
}

TEST_F(TriggerDialogs, ThresholdTypedValueIsProposedOnOkOnly)
{
    // The same text is entered in both runs, so the button alone accounts for the difference in
    // notifications.
    EXPECT_EQ(IDCANCEL, RunDialogScript([&] { return Threshold(); }, {Type(IDC_THRESHOLD_VALUE, "-20", IDCANCEL)}).result);
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_THRESHOLD_SET));

    EXPECT_EQ(IDOK, RunDialogScript([&] { return Threshold(); }, {Type(IDC_THRESHOLD_VALUE, "-20", IDOK)}).result);
    ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_THRESHOLD_SET));
    // -20 and 12.5 have exact float values, so plain equality will do here and for the threshold
    // below.
    EXPECT_EQ(-20.0f, host.Notifications().back().floatValue);
    // The display leaves the threshold to the host.
    EXPECT_EQ(12.5f, DisplayOf(scope)->GetThreshold());
}

// 50.5 lies just above the trace's full scale of 50. The script needs three steps: the dialog, the
// message box that OK raises, and the dialog again once the box is closed.
TEST_F(TriggerDialogs, ThresholdOutsideTheFullScaleRangeIsRefusedAndTheDialogStays)
{
    std::string stillThere;
    // The box's OK is posted and not sent, so the second step returns before the box handles it.
    const DialogRun run = RunDialogScript([&] { return Threshold(); },
                                          {Type(IDC_THRESHOLD_VALUE, "50.5", IDOK),
                                           [&](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); },
                                           [&](HWND dialog) {
                                               stillThere = ItemText(dialog, IDC_THRESHOLD_VALUE);
                                               PressButton(dialog, IDCANCEL);
                                           }});
    ASSERT_EQ(3u, run.captions.size());
    EXPECT_EQ("Set Threshold", run.captions[0]);
    EXPECT_EQ("Error", run.captions[1]);   // the validation box
    EXPECT_EQ("Set Threshold", run.captions[2]);
    // The refused text is kept for the user to correct; it is not reset to 12.5.
    EXPECT_EQ("50.5", stillThere);
    EXPECT_EQ(IDCANCEL, run.result);
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_THRESHOLD_SET));
}

struct PretriggerCase {
    const char* typed;
    const char* shown;
    // Typed milliseconds divided by 0.1 ms per sequence, with a part sample dropped: 0.15 ms is
    // 1.5 samples and gives 1. In doubles 0.7 / 0.1 comes out just under 7 and 2.3 / 0.1 just
    // under 23, so bare truncation would give 6 and 22.
    int samples;
};

// Lengths whose binary fractions fall just short of the whole count still give it.
const PretriggerCase kPretriggerCases[] = {
    {"2.5", "= 25 samples", 25},
    {"0.1", "= 1 sample", 1},
    {"0.7", "= 7 samples", 7},
    {"2.3", "= 23 samples", 23},
    {"0", "= 0 samples", 0},
    {"0.15", "= 1 sample", 1},
};

TEST_F(TriggerDialogs, PretriggerShowsSamplesAndProposesThem)
{
    // 30 samples at 0.1 ms are the 3 ms expected as the initial text. It is set once before the
    // loop, so finding "3" again in each pass also shows that an earlier OK left the display's
    // pretrigger alone.
    ASSERT_TRUE(SCOPE_SetPretrigger(scope, 30));
    for (const PretriggerCase& c : kPretriggerCases) {
        host.ClearNotifications();
        std::string initial, shown;
        const DialogRun run = RunDialogScript([&] { return Pretrigger(); }, {[&](HWND dialog) {
            initial = ItemText(dialog, IDC_PRETRIGGER_VALUE);
            SetDlgItemTextA(dialog, IDC_PRETRIGGER_VALUE, c.typed);
            // Read before OK is pressed, so the count has to follow the text as it changes.
            shown = ItemText(dialog, IDC_PRETRIGGER_SAMPLES);
            PressButton(dialog, IDOK);
        }});
        EXPECT_EQ(1, run.result) << c.typed;
        EXPECT_EQ("Set Pretrigger Length", run.captions.at(0));
        EXPECT_EQ("3", initial);
        EXPECT_EQ(c.shown, shown) << c.typed;
        ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_PRETRIGGER_SET)) << c.typed;
        EXPECT_EQ(c.samples, host.Notifications().back().value) << c.typed;
    }
}

TEST_F(TriggerDialogs, PretriggerUntouchedOrCancelledProposesNothing)
{
    // 25 samples are 2.5 ms, a length that is not a whole number of milliseconds.
    ASSERT_TRUE(SCOPE_SetPretrigger(scope, 25));
    std::string shown;
    const DialogRun run = RunDialogScript([&] { return Pretrigger(); }, {[&](HWND dialog) {
        shown = ItemText(dialog, IDC_PRETRIGGER_SAMPLES);
        PressButton(dialog, IDOK);
    }});
    EXPECT_EQ(1, run.result);
    EXPECT_EQ("= 25 samples", shown);
    // This dialog returns 1 after Cancel as well, unlike the threshold dialog with its IDCANCEL,
    // so a caller can't tell the buttons apart by the result.
    EXPECT_EQ(1, RunDialogScript([&] { return Pretrigger(); }, {Type(IDC_PRETRIGGER_VALUE, "4", IDCANCEL)}).result);
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_PRETRIGGER_SET));
}

TEST_F(TriggerDialogs, PretriggerSpinnerStepsOneMillisecond)
{
    ASSERT_TRUE(SCOPE_SetPretrigger(scope, 25));
    std::string text, shown;
    RunDialogScript([&] { return Pretrigger(); }, {[&](HWND dialog) {
        HWND spinner = GetDlgItem(dialog, IDC_PRETRIGGER_SPINNER);
        // Notification code 1 stands for the spinner's first arrow, which steps up: 2.5 ms becomes
        // 3, not 3.5, and 3 / 0.1 gives 30 samples.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRETRIGGER_SPINNER, 1), (LPARAM)spinner);
        text = ItemText(dialog, IDC_PRETRIGGER_VALUE);
        shown = ItemText(dialog, IDC_PRETRIGGER_SAMPLES);
        PressButton(dialog, IDOK);
    }});
    EXPECT_EQ("3", text);
    EXPECT_EQ("= 30 samples", shown);
    ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_PRETRIGGER_SET));
    EXPECT_EQ(30, host.Notifications().back().value);
}

TEST_F(TriggerDialogs, NeitherOpensWithoutPropertiesOrTraces)
{
    // The empty scripts hold no step to close a dialog, as none may open; the result is then 0.
    SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_NO_PROPERTIES);
    DialogRun threshold = RunDialogScript([&] { return Threshold(); }, {});
    DialogRun pretrigger = RunDialogScript([&] { return Pretrigger(); }, {});
    EXPECT_EQ(0, threshold.result);
    EXPECT_EQ(0, pretrigger.result);

    // XOR clears the flag because the OR above has set it; on a clear flag it would set it. With
    // properties allowed again, the missing traces are the sole reason left for a refusal.
    SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_NO_PROPERTIES);
    SCOPE_Trace none = {};
    SCOPE_SetTraces(scope, &none, 0);
    ASSERT_EQ(0, SCOPE_GetNumTraces(scope));
    threshold = RunDialogScript([&] { return Threshold(); }, {});
    pretrigger = RunDialogScript([&] { return Pretrigger(); }, {});
    EXPECT_EQ(0, threshold.result);
    EXPECT_EQ(0, pretrigger.result);
    EXPECT_TRUE(threshold.captions.empty());
    EXPECT_TRUE(pretrigger.captions.empty());
    EXPECT_TRUE(host.Notifications().empty() || host.Count(SCOPE_NOTIFY_THRESHOLD_SET) == 0);
}

TEST_F(TriggerDialogs, HelpFollowsTheHostAndAsksForTheDialogsTopic)
{
    struct {
        int (TriggerDialogs::*run)();
        int topic;
    } const dialogs[] = {{&TriggerDialogs::Threshold, 1}, {&TriggerDialogs::Pretrigger, 2}};
    for (const auto& d : dialogs) {
        for (bool available : {false, true}) {
            host.SetHelpAvailable(available);
            // Help requests pile up over the passes of both loops, so each pass compares with the
            // count before it.
            const size_t before = host.HelpRequests().size();
            // Neither TRUE nor FALSE, so the check below fails if the step never ran.
            BOOL enabled = -1;
            RunDialogScript([&] { return (this->*d.run)(); }, {[&](HWND dialog) {
                enabled = IsWindowEnabled(GetDlgItem(dialog, IDC_SCOPE_HELP));
                // A sent WM_COMMAND would reach the dialog even with the button disabled, so the
                // click is made only when a user could make it.
                if (enabled)
                    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SCOPE_HELP, BN_CLICKED),
                                 (LPARAM)GetDlgItem(dialog, IDC_SCOPE_HELP));
                PressButton(dialog, IDCANCEL);
            }});
            EXPECT_EQ(available ? TRUE : FALSE, enabled) << d.topic;
            ASSERT_EQ(before + (available ? 1 : 0), host.HelpRequests().size()) << d.topic;
            if (available) {
                EXPECT_EQ("TSSCOPE32", host.HelpRequests().back().file);
                EXPECT_EQ(d.topic, host.HelpRequests().back().topic);
            }
        }
    }
}

}  // namespace
