// The error report through the library built for the test server: the dialog's texts, the
// contact rule, the form the server receives and how its replies end the call.
#include "CommonDlgTestSupport.h"
#include "DialogTestKit.h"
#include "ErrorReport.h"
#include "ReportTestSupport.h"
#include "SystemDescription.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The result text after Cancel or Escape in the dialog and after a cancelled send; a server or
// connection that fails gives a text of its own.
const char kNotSent[] = "No error report was sent";

// The export's ten texts: program, name, institute, email, phone, version, system, error report,
// comments, first line.
using ReportArgs = std::array<const char*, 10>;
// The four contact details are empty, so Send is refused until a test fills one in. Version and
// system text are given, so neither is replaced by a default. Tests copy the array and change
// single entries by index.
const ReportArgs kArgs = {"Rig Monitor", "", "", "", "", "2.5", "Rig system", "Access violation", "", ""};

// shown counts the distinct report dialogs that came up. result starts as neither TRUE nor FALSE
// until the export has returned.
struct ReportRun {
    int shown = 0;
    BOOL result = -1;
    std::string text;
};

// Calls the export; `act` gets the dialog once it is up, and ends it.
ReportRun RunReport(const ReportArgs& args, const std::function<void(HWND)>& act, HWND parent = NULL,
                    int size = 512)
{
    ShowReportFn show = LoadShowReport();
    ReportRun run;
    // At least one NUL is kept even for size 0, so that reading the buffer back as a string stays
    // defined.
    std::vector<char> buffer(std::max(size, 1), '\0');
    std::vector<HWND> seen;
    CActivationCatcher catcher([&](HWND window) {
        if (std::find(seen.begin(), seen.end(), window) != seen.end() || WindowText(window) != "Program Error")
            return;
        // Noted before act runs: act can open a message box, and closing that activates the dialog
        // again while act is still at work.
        seen.push_back(window);
        ++run.shown;
        act(window);
    });
    run.result = show(parent, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8],
                      args[9], buffer.data(), size);
    run.text = buffer.data();
    return run;
}

void Click(HWND dialog, int itemId)
{
    // Sent, not posted, so the dialog has dealt with the click when this returns; a refusal's
    // message box has been opened and closed by then.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(itemId, BN_CLICKED), (LPARAM)GetDlgItem(dialog, itemId));
}

// Fills the name, keeps the texts shown, and sends.
std::function<void(HWND)> SendWithName(std::vector<std::string>* shown = NULL)
{
    return [shown](HWND dialog) {
        SetDlgItemTextA(dialog, 1004, "Ada Byron");
        // The texts are read after the name is filled in and before Send, while the controls
        // exist. They are what the request is later compared with, and the vector has to outlive
        // the dialog.
        if (shown != NULL)
            *shown = ReportFieldTexts(dialog);
        Click(dialog, IDOK);
    };
}

TEST(ErrorReportDialog, ShowsTheCallersTexts)
{
    CReportServer server;
    // Even an empty reply takes a fresh id, so the empty list of requests at the end covers
    // exactly this test.
    ASSERT_TRUE(server.Reply(""));
    std::string caption, heading, program, version, system, error;
    // The first line belongs to the generated system description. A system text is given here, so
    // "ignored" must not turn up in the dialog.
    const ReportArgs args = {"Rig Monitor", "Ada", "Lab 4", "ada@lab.example", "123", "2.5",
                             "Rig system\r\nline two", "Access violation\r\nat 0x1234", "none", "ignored"};
    const ReportRun run = RunReport(args, [&](HWND dialog) {
        caption = WindowText(dialog);
        heading = ItemText(dialog, 1005);
        program = ItemText(dialog, 1009);
        version = ItemText(dialog, 1013);
        system = ItemText(dialog, 1010);
        error = ItemText(dialog, 1011);
        const std::pair<int, const char*> editable[] = {
            {1004, "Ada"}, {1006, "Lab 4"}, {1007, "ada@lab.example"}, {1008, "123"}, {1012, "none"}};
        for (const auto& field : editable) {
            EXPECT_EQ(ItemText(dialog, field.first), field.second);
            EXPECT_FALSE(GetWindowLongA(GetDlgItem(dialog, field.first), GWL_STYLE) & ES_READONLY);
        }
        // The caller's four texts are read-only and the five fields above can be edited. The same
        // division decides which texts may be cut when a report is too long.
        for (int id : {1009, 1013, 1010, 1011})
            EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & ES_READONLY) << id;
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(caption, "Program Error");
    EXPECT_EQ(heading, "Rig Monitor has generated an error.");
    EXPECT_EQ(program, "Rig Monitor");
    EXPECT_EQ(version, "2.5");
    EXPECT_EQ(system, "Rig system\r\nline two");
    EXPECT_EQ(error, "Access violation\r\nat 0x1234");
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.text, kNotSent);
    EXPECT_TRUE(server.Requests().empty());
}

// The clock in the processor's text is measured anew each time.
std::string WithoutClock(const std::string& description)
{
    // "2904MHz" and "2911MHz" both become "#MHz", so two descriptions taken moments apart compare
    // equal.
    return std::regex_replace(description, std::regex("[0-9]+MHz"), "#MHz");
}

TEST(ErrorReportDialog, AnEmptyVersionIsTheParentsProductAndAnEmptySystemTheDescription)
{
    HMODULE fixture = LoadLibraryA((ProgramFolder() + "..\\commondlg_ver_report.dll").c_str());
    ASSERT_NE(fixture, (HMODULE)NULL);
    HWND parent = CreateWindowExA(0, "STATIC", "Rig", WS_POPUP, 0, 0, 100, 100, NULL, NULL, fixture, NULL);
    ASSERT_NE(parent, (HWND)NULL);
    ReportArgs args = kArgs;
    args[5] = "";
    args[6] = "";
    args[9] = "Rig Monitor 2.5, run 7";
    std::string version, system;
    const ReportRun run = RunReport(args, [&](HWND dialog) {
        version = ItemText(dialog, 1013);
        system = ItemText(dialog, 1010);
        Click(dialog, IDCANCEL);
    }, parent);
    // The window goes before the module it was created with.
    DestroyWindow(parent);
    FreeLibrary(fixture);
    EXPECT_EQ(version, "7.8.9.10");
    char description[TCD_DESCRIPTION_SIZE];
    TCD_DescribeSystem(TCD_MachineFacts(), args[9], description);
    EXPECT_EQ(WithoutClock(system), WithoutClock(description));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the first line followed by the description.
    EXPECT_EQ(system.rfind("Rig Monitor 2.5, run 7\r\nOperating system: ", 0), 0u) << system;
    EXPECT_FALSE(run.result);
}

TEST(ErrorReportDialog, CancelAndEscapeSendNothing)
{
    CReportServer server;
    // The server would accept a report, so a FALSE result and an empty log come from the dialog
    // and not from a failing server.
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    const ReportRun cancelled = RunReport(kArgs, [](HWND dialog) { Click(dialog, IDCANCEL); });
    const ReportRun escaped = RunReport(kArgs, [](HWND dialog) {
        SetDlgItemTextA(dialog, 1004, "Ada");
        SetFocus(GetDlgItem(dialog, 1004));
        // A key taken from the queue passes through the modal loop's dialog handling, which turns
        // Escape into IDCANCEL. Clicking Cancel directly would not exercise that step.
        PostKey(GetFocus(), VK_ESCAPE);
    });
    for (const ReportRun* run : {&cancelled, &escaped}) {
        EXPECT_EQ(run->shown, 1);
        EXPECT_FALSE(run->result);
        EXPECT_EQ(run->text, kNotSent);
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(ErrorReportDialog, SendNeedsOneContactDetail)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    // Has to be in place before Send, because the box's text is checked through what the library
    // draws.
    CDrawnTexts drawn;
    std::vector<std::string> captions;
    std::vector<HWND> boxes, owners;
    HWND reportDialog = NULL, focus = NULL, phone = NULL;
    bool stayed = false;
    const ReportRun refused = RunReport(kArgs, [&](HWND dialog) {
        reportDialog = dialog;
        phone = GetDlgItem(dialog, 1008);
        // The focus starts on the name, so finding it on the phone afterwards shows that the
        // refusal moved it.
        SetFocus(GetDlgItem(dialog, 1004));
        // Works inside the outer catcher, for the message box alone. The report dialog is skipped
        // because it becomes active again when the box closes, and a box already seen is skipped
        // so that each is recorded once.
        CActivationCatcher box([&](HWND window) {
            if (window == dialog || std::find(boxes.begin(), boxes.end(), window) != boxes.end())
                return;
            boxes.push_back(window);
            captions.push_back(WindowText(window));
            owners.push_back(GetWindow(window, GW_OWNER));
            SendMessageA(window, WM_COMMAND, IDOK, 0);
        });
        Click(dialog, IDOK);
        focus = GetFocus();
        // The look at the dialog is put off until the click and this callback have returned; only
        // then does a dialog that is still up show that the refusal kept it. The handle is copied
        // because the parameter is gone by that time, while the variables taken by reference
        // outlive the modal call.
        ActAfter(1, [&, dialog] {
            stayed = IsWindow(dialog) && IsWindowVisible(dialog);
            Click(dialog, IDCANCEL);
        });
    });
    EXPECT_EQ(captions, std::vector<std::string>{"Error"}) << "one box, with the error icon";
    EXPECT_EQ(owners, std::vector<HWND>{reportDialog});
    EXPECT_TRUE(drawn.Contains("At least one of the contact details must be filled in"));
    EXPECT_EQ(focus, phone);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.text, kNotSent);
    EXPECT_TRUE(server.Requests().empty());

    // Any one of the four is enough.
    for (int id : {1004, 1006, 1007, 1008}) {
        const ReportRun sent = RunReport(kArgs, [id](HWND dialog) {
            SetDlgItemTextA(dialog, id, "x");
            Click(dialog, IDOK);
        });
        EXPECT_TRUE(sent.result) << id;
    }
    // One reply stays in force for all four reports, so its id collects one request for each
    // contact field. The refused attempt added none, as checked above.
    EXPECT_EQ(server.Requests().size(), 4u);
}

// Fills the name and email and sends; a refusal's message box, which keeps the dialog, is closed
// with the dialog and noted in *refused.
std::function<void(HWND)> SendOrCloseRefused(bool* refused)
{
    return [refused](HWND dialog) {
        SetDlgItemTextA(dialog, 1004, "Ada Byron");
        SetDlgItemTextA(dialog, 1007, "ada@lab.example");
        CActivationCatcher box([refused, dialog](HWND window) {
            if (window == dialog || *refused)
                return;
            *refused = true;
            SendMessageA(window, WM_COMMAND, IDOK, 0);
        });
        Click(dialog, IDOK);
        // A refused dialog stays open. Without this delayed Cancel the export would not return,
        // and the test would hang instead of failing.
        if (*refused)
            ActAfter(1, [dialog] { Click(dialog, IDCANCEL); });
    };
}

// The export's texts with the caller's program, version, system description and error report.
ReportArgs WithCallerTexts(const std::array<const std::string*, 4>& texts)
{
    ReportArgs args = kArgs;
    // Places in ReportArgs; in the posted form the same texts are fields 4 to 7. The result points
    // into the strings passed in, so they have to outlive the call.
    const int at[] = {0, 5, 6, 7};
    for (int i = 0; i < 4; ++i)
        args[at[i]] = texts[i]->c_str();
    return args;
}

TEST(ErrorReportForm, TheServerGetsTheDialogsTextsDecoded)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    // Holds the characters with a meaning in a form body (&, =, + and %), line breaks and Latin-1
    // bytes. "x%20y&z" shows that a percent sign is escaped itself: left as it is, it would be
    // decoded to "x y&z".
    const ReportArgs args = {"Rig & Co = 1+1", "", "100% sure", "a+b@lab.example", "+44 (0) 1",
                             "2.5 \xE9t\xE9", "Rig\r\nsystem \xE9", "a&b=c%d+e\r\n  f", "x%20y&z", ""};
    std::vector<std::string> shown;
    const ReportRun run = RunReport(args, SendWithName(&shown));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.text, "success");
    const std::vector<LoggedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ExpectReportForm(requests[0], shown);
    EXPECT_EQ(shown[8], "x%20y&z") << "the texts as given";
}

// A report too long for the form's 3999 bytes loses the end of the caller's read-only texts
// (program, version, system, error report): never what the user typed, and never inside an
// escape. Nothing asks the user to shorten what only the caller can.
TEST(ErrorReportForm, ALongReportIsCutFromTheCallersTexts)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    // An ampersand takes three bytes once escaped (%26) and a letter takes one. A body of 3999
    // bytes holds at most 1333 such ampersands, so a cut that counted characters instead of
    // encoded bytes would miss the limit.
    const std::string ampersands(5000, '&'), letters(5000, 'x'), shortError(200, 'e'), program(4000, 'p');
    const std::string comments = "it & crashed = twice, 100% of runs " + std::string(300, 'c');
    const std::string program0 = kArgs[0], version = kArgs[5], system = kArgs[6];
    // The form's fields 4 to 7: program, version, system, error report.
    const struct {
        const char* name;
        std::array<const std::string*, 4> texts;
        std::array<bool, 4> cut;
    } cases[] = {
        {"escapes in the error report", {&program0, &version, &system, &ampersands}, {false, false, false, true}},
        {"plain error report", {&program0, &version, &system, &letters}, {false, false, false, true}},
        {"long system description", {&program0, &version, &letters, &shortError}, {false, false, true, false}},
        {"both long", {&program0, &version, &ampersands, &letters}, {false, false, true, true}},
        {"long program name", {&program, &version, &system, &shortError}, {true, false, false, false}},
        {"long version, escapes", {&program0, &ampersands, &system, &shortError}, {false, true, false, false}},
        {"program and error report long", {&program, &version, &system, &letters}, {true, false, false, true}},
    };
    const char kCut[] = " [cut]";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportArgs args = WithCallerTexts(c.texts);
        args[8] = comments.c_str();
        bool refused = false;
        const ReportRun run = RunReport(args, SendOrCloseRefused(&refused));
        EXPECT_FALSE(refused);
        EXPECT_TRUE(run.result);
        const std::vector<LoggedRequest> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const std::string& body = requests.back().body;
        EXPECT_LE(body.size(), 3999u);
        // The nine bytes of slack leave room for an escape that no longer fits: it takes three
        // bytes and goes in whole or not at all.
        EXPECT_GE(body.size(), 3990u) << "cut only as far as needed";
        // Looks at the raw body, before any decoding: each percent sign has to be followed by two
        // hex digits.
        for (size_t at = body.find('%'); at != std::string::npos; at = body.find('%', at + 1))
            ASSERT_TRUE(at + 2 < body.size() && isxdigit((unsigned char)body[at + 1]) &&
                        isxdigit((unsigned char)body[at + 2]))
                << "an escape cut at " << at;
        const auto& fields = requests.back().fields;
        ASSERT_EQ(fields.size(), 9u) << "every field is sent";
        EXPECT_EQ(fields[0].second, "Ada Byron");
        EXPECT_EQ(fields[2].second, "ada@lab.example");
        EXPECT_EQ(fields[8].first, "Comments");
        EXPECT_EQ(fields[8].second, comments) << "what the user typed arrives whole";
        for (int i = 0; i < 4; ++i) {
            const std::string& sent = fields[4 + i].second;
            const std::string& whole = *c.texts[i];
            // A text not marked as cut has to arrive unchanged, even when another one in the same
            // report was shortened.
            if (!c.cut[i]) {
                EXPECT_EQ(sent, whole) << fields[4 + i].first;
                continue;
            }
            ASSERT_GE(sent.size(), strlen(kCut)) << fields[4 + i].first;
            EXPECT_EQ(sent.substr(sent.size() - strlen(kCut)), kCut) << "the cut is marked";
            const std::string kept = sent.substr(0, sent.size() - strlen(kCut));
            EXPECT_LT(kept.size(), whole.size());
            // Compares only as many characters as were kept; 0 means that they are the beginning
            // of the whole text.
            EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << "the text's beginning is kept";
        }
        // The new reply brings a new id, so the next case starts with no requests and can expect
        // exactly one.
        ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    }
}

// The program's name and version give way first, down to 100 characters that still name the
// program; the error report and the system description, which are what a report is for, then
// share what is left, a shorter one keeping all of itself.
TEST(ErrorReportForm, TheErrorReportAndSystemKeepTheRoomBeforeTheProgramsName)
{
    CReportServer server;
    const std::string program(4000, 'p'), version(4000, 'v'), error(5013, 'e'), system(5000, 's'),
        shortSystem(1200, 's');
    const std::string program0 = kArgs[0], version0 = kArgs[5], system0 = kArgs[6], error0 = kArgs[7];
    // The form's fields 4 to 7: program, version, system, error report; and the least of the
    // system description and error report that arrives (all of it when not cut).
    const struct {
        // A least of 0 sets no lower bound for a text that is short in that case. 1200 is the full
        // length of the shorter system description, so that one may not lose anything.
        const char* name;
        std::array<const std::string*, 4> texts;
        size_t leastSystem, leastError;
    } cases[] = {
        {"long program name, long error report", {&program, &version0, &system0, &error}, 0, 3000},
        {"long version, long system description", {&program0, &version, &system, &error0}, 3000, 0},
        {"both long, each its share", {&program0, &version0, &system, &error}, 1800, 1800},
        {"a shorter system description whole", {&program0, &version0, &shortSystem, &error}, 1200, 2000},
    };
    const std::string kCut = " [cut]";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
        bool refused = false;
        EXPECT_TRUE(RunReport(WithCallerTexts(c.texts), SendOrCloseRefused(&refused)).result);
        EXPECT_FALSE(refused);
        const std::vector<LoggedRequest> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_LE(requests[0].body.size(), 3999u);
        const auto& fields = requests[0].fields;
        ASSERT_EQ(fields.size(), 9u);
        for (int i : {0, 1}) {
            const std::string& whole = *c.texts[i];
            const std::string& sent = fields[i == 0 ? 4 : 5].second;
            // The 100 characters include the mark: " [cut]" has 6, so 94 of the 4000 letters stay.
            // "Rig Monitor", with 11, is under the limit and arrives whole.
            EXPECT_EQ(sent, whole.size() > 100 ? whole.substr(0, 100 - kCut.size()) + kCut : whole);
        }
        const std::pair<const std::string*, size_t> shared[] = {{c.texts[2], c.leastSystem},
                                                                {c.texts[3], c.leastError}};
        for (int i : {0, 1}) {
            const std::string& sent = fields[6 + i].second;
            const std::string& whole = *shared[i].first;
            if (sent == whole)
                continue;
            ASSERT_GE(sent.size(), kCut.size());
            EXPECT_EQ(sent.substr(sent.size() - kCut.size()), kCut) << fields[6 + i].first;
            EXPECT_GE(sent.size() - kCut.size(), shared[i].second) << fields[6 + i].first;
            // Reached only for a text that was cut. Where the least equals the whole length, as
            // with 1200 of 1200, this fails and so reports a cut that should not have happened.
            EXPECT_LT(shared[i].second, whole.size()) << fields[6 + i].first << " should have arrived whole";
        }
    }
}

// What the user typed is never cut: when it does not fit with the form's other fields, Send says
// so, the dialog stays with everything in it, and the focus goes to the longest of the user's
// texts, which the user can shorten.
TEST(ErrorReportForm, UserTextsTooLongToSendKeepTheDialog)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    // Escaped, these take 11970 bytes, about three times the limit of 3999, so they would not fit
    // even if the caller's texts were cut to nothing.
    const std::string tooLong(3990, '&');
    const struct {
        const char* name;
        int itemId;   // the field given the long text
    } cases[] = {{"comments", 1012}, {"name, with empty comments", 1004}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawnTexts drawn;
        std::vector<std::string> captions;
        std::string kept;
        bool stayed = false;
        HWND focus = NULL, longField = NULL;
        const ReportRun run = RunReport(kArgs, [&](HWND dialog) {
            SetDlgItemTextA(dialog, 1004, "Ada");
            // In the second case this replaces "Ada" and leaves the comments empty. The focus then
            // has to go to the name, which shows that the longest text is looked for and not
            // simply the comments field.
            SetDlgItemTextA(dialog, c.itemId, tooLong.c_str());
            longField = GetDlgItem(dialog, c.itemId);
            std::vector<HWND> boxes;
            CActivationCatcher box([&](HWND window) {
                if (window == dialog || std::find(boxes.begin(), boxes.end(), window) != boxes.end())
                    return;
                boxes.push_back(window);
                captions.push_back(WindowText(window));
                SendMessageA(window, WM_COMMAND, IDOK, 0);
            });
            Click(dialog, IDOK);
            // Taken once the box has closed and before anything else happens, so it is where the
            // refusal left the focus.
            focus = GetFocus();
            ActAfter(1, [&, dialog] {
                stayed = IsWindow(dialog) && IsWindowVisible(dialog);
                // Read before Cancel, while the field still exists, to see that the long text was
                // neither cut nor cleared.
                kept = ItemText(dialog, c.itemId);
                Click(dialog, IDCANCEL);
            });
        });
        EXPECT_EQ(captions, std::vector<std::string>{"Error"});
        EXPECT_TRUE(
            drawn.Contains("The contact details and comments are too long to be sent. Please shorten them."));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(kept, tooLong);
        EXPECT_EQ(focus, longField);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.text, kNotSent);
    }
    EXPECT_TRUE(server.Requests().empty());
}

// The whole answer as the server sends it, head and all, then the connection closed.
std::string Raw(const std::string& answer)
{
    // The answer brings its own status line and headers, so a case can cut the head at any place
    // or leave it out. Written as hex, its line breaks stay inside one line of the reply file.
    return "raw\npiece " + Hex(answer) + "\n";
}

// A reply of the test server, and the result and text it gives.
struct ReplyCase {
    const char* name;
    std::string reply;
    BOOL result;
    const char* text;
};

TEST(ErrorReportReplies, ResultAndTextFollowTheReply)
{
    const std::string success = "piece " + Hex("success") + "\n";
    const char kCut[] = "The server's reply was cut short.";
    const char kNotUnderstood[] = "The server's answer was not understood.";
    // "success: report" has 15 characters, so "cut 15" ends after the first whole chunk and "cut
    // 18" three characters into " stored". What arrives begins with "success" both times; only the
    // missing end tells it from an accepted reply.
    const std::string stored = CReportServer::Pieces({{"success: report", -1}, {" stored", -1}});
    // The word "success" is accepted in any letter case and with more text after it, but it is not
    // enough alone: with status 500, with fewer bytes than announced or without a proper head, the
    // same word gives FALSE and a text saying what went wrong.
    const ReplyCase cases[] = {
        {"success", success, TRUE, "success"},
        {"any case, trimmed", "piece " + Hex("SUCCESS: stored 12 \r\n") + "\n", TRUE, "SUCCESS: stored 12"},
        {"refused", "piece " + Hex("error: bad form") + "\n", FALSE, "error: bad form"},
        {"in two pieces", CReportServer::Pieces({{"suc", 300}, {"cess", -1}}), TRUE, "success"},
        {"status 500", "status 500\n" + success, FALSE, "The server answered with status 500."},
        {"empty body", "", FALSE, "The server sent an empty reply."},
        {"closed without a reply", "hangup\n", FALSE, "The server closed the connection without a reply."},
        {"a NUL inside", "piece " + Hex(std::string("suc\0cess", 8)) + "\n", FALSE, "suc"},
        {"port closed", "closed\n", FALSE, "The attempt to connect to the server failed."},
        {"a head of its own", Raw("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nsuccess"), TRUE, "success"},
        {"body shorter than announced", "length 20\n" + success, FALSE, kCut},
        {"chunks, whole", "chunked\n" + stored, TRUE, "success: report stored"},
        {"chunks, cut inside one", "chunked\ncut 18\n" + stored, FALSE, kCut},
        {"chunks, ended after a whole one without the last", "chunked\ncut 15\n" + stored, FALSE, kCut},
        {"chunks of a head of its own",
         Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7\r\nsuccess\r\n0\r\n\r\n"), TRUE, "success"},
        {"head cut inside a header", Raw("HTTP/1.1 200 OK\r\nContent-Le"), FALSE, kCut},
        {"head cut after the status line", Raw("HTTP/1.1 200 OK\r\n"), FALSE, kCut},
        {"head cut before its end", Raw("HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: cl"), FALSE, kCut},
        {"a bare line", Raw("success\r\n"), FALSE, kNotUnderstood},
        {"a banner", Raw("SSH-2.0-OpenSSH_9.2\r\n"), FALSE, kNotUnderstood},
        {"a page without a status line", Raw("<html>\r\n<body>success</body>\r\n</html>\r\n"), FALSE,
         kNotUnderstood},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReportServer server;
        ASSERT_TRUE(server.Reply(c.reply));
        const DWORD start = GetTickCount();
        const ReportRun run = RunReport(kArgs, SendWithName());
        const DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.text, c.text);
        // Holds for the case in two pieces, whose pause is 300 ms.
        if (c.reply.find("pause") != std::string::npos) {
            EXPECT_GE(elapsed, 300u) << "the second piece was waited for";
        }
        // A closed port logs nothing. In each other case the request had arrived before the reply
        // went wrong, and exactly one shows that a failure does not make the library post again.
        EXPECT_EQ(server.Requests().size(), strcmp(c.name, "port closed") == 0 ? 0u : 1u);
    }
}

// A server that takes its time: the call still returns only when the post has ended, but the
// caller's window answers meanwhile, the library's progress dialog says what is going on, and
// its Cancel ends the wait at once.
class ErrorReportSlowServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window belongs to the test's thread, which is the one inside the export. It can
        // answer a probe only while the export keeps handling messages during its wait.
        m_parent = CreateWindowExA(0, "STATIC", "Rig", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, NULL,
                                   NULL, NULL, NULL);
        ASSERT_NE(m_parent, (HWND)NULL);
        // Another thread asks the caller's window for an answer every 100 ms while the post runs,
        // and watches for the progress dialog to show.
        m_prober = std::thread([this] {
            while (!m_stop) {
                // Send raises this flag at the click and lowers it after the return, so time spent
                // outside the post is not probed.
                if (m_probing) {
                    DWORD_PTR answer = 0;
                    const bool answered =
                        SendMessageTimeoutA(m_parent, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer) != 0;
                    ++(answered ? m_answered : m_unanswered);
                    HWND progress = FindWindowA(NULL, "Sending Error Report");
                    // Zero means not seen yet, so only the first sighting is recorded. The
                    // progress dialog exists hidden before it shows, hence the test for
                    // visibility.
                    if (m_progressShownAt == 0 && progress != NULL && IsWindowVisible(progress)) {
                        m_parentDisabledThen = !IsWindowEnabled(m_parent);
                        m_progressText = ItemText(progress, 102);
                        m_progressShownAt = GetTickCount();
                        // The cancel is posted, so the prober does not wait for it; it reaches the
                        // dialog through the messages that the waiting call handles.
                        if (m_cancelOnShow)
                            PostMessageA(progress, WM_COMMAND, IDCANCEL, 0);
                    }
                }
                Sleep(100);
            }
        });
    }
    void TearDown() override
    {
        // The prober uses the window and this object, so it is stopped and joined before either
        // goes away. If SetUp failed before starting it, there is nothing to join.
        m_stop = true;
        if (m_prober.joinable())
            m_prober.join();
        DestroyWindow(m_parent);
    }

    // Sends a report with a name, and probes until the call returns.
    ReportRun Send()
    {
        std::vector<HWND> seen;
        CActivationCatcher catcher([&](HWND window) {
            if (std::find(seen.begin(), seen.end(), window) != seen.end() || WindowText(window) != "Program Error")
                return;
            seen.push_back(window);
            SetDlgItemTextA(window, 1004, "Ada Byron");
            // Time and flag are set before the click, so that the measured span and the probes
            // cover the whole post.
            m_sentAt = GetTickCount();
            m_probing = true;
            Click(window, IDOK);
        });
        char text[256] = "";
        ReportRun run;
        run.result = LoadShowReport()(m_parent, kArgs[0], kArgs[1], kArgs[2], kArgs[3], kArgs[4], kArgs[5],
                                      kArgs[6], kArgs[7], kArgs[8], kArgs[9], text, sizeof text);
        run.text = text;
        m_returnedAt = GetTickCount();
        m_probing = false;
        return run;
    }

    // Cancels the send once the progress dialog shows, against a server that answers so.
    void ExpectCancelEnds(const std::string& reply)
    {
        CReportServer server;
        ASSERT_TRUE(server.Reply(reply));
        m_cancelOnShow = true;
        const ReportRun run = Send();
        // The prober presses Cancel when it sees the dialog, so zero here would mean that the call
        // ended for another reason.
        ASSERT_NE(m_progressShownAt, 0u);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.text, "No error report was sent");
        EXPECT_GE(m_returnedAt, m_progressShownAt);
        EXPECT_EQ(m_unanswered, 0);
        // A cancelled send has to clean up like a finished one: the parent is enabled again and
        // the progress dialog is gone.
        EXPECT_TRUE(IsWindowEnabled(m_parent));
        EXPECT_EQ(FindWindowA(NULL, "Sending Error Report"), (HWND)NULL);
    }

    HWND m_parent = NULL;
    std::thread m_prober;
    // The atomics are shared between the test's thread and the prober. The two plain times below
    // are used by the test's thread alone.
    std::atomic<bool> m_stop{false}, m_probing{false}, m_cancelOnShow{false}, m_parentDisabledThen{false};
    std::atomic<int> m_answered{0}, m_unanswered{0};
    std::atomic<DWORD> m_progressShownAt{0};
    DWORD m_sentAt = 0, m_returnedAt = 0;
    std::string m_progressText;   // written before m_progressShownAt
};

TEST_F(ErrorReportSlowServer, TheCallerAnswersAndSeesTheProgressUntilTheReply)
{
    CReportServer server;
    // In 3000 ms, with 100 ms between probes, up to about thirty fit. The test asks for ten, which
    // leaves room for a slow machine.
    ASSERT_TRUE(server.Reply("delay 3000\npiece " + Hex("success") + "\n"));
    const ReportRun run = Send();
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.text, "success");
    EXPECT_GE(m_returnedAt - m_sentAt, 3000u) << "the call returns once the server has answered";
    EXPECT_GE(m_answered, 10) << "probes during the wait";
    EXPECT_EQ(m_unanswered, 0) << "the caller's window answered every probe";
    ASSERT_NE(m_progressShownAt, 0u) << "the progress dialog showed";
    // 900 and not 1000, to allow for the coarse steps of GetTickCount.
    EXPECT_GE(m_progressShownAt - m_sentAt, 900u) << "not for the first second";
    EXPECT_EQ(m_progressText, "Sending the error report...");
    EXPECT_TRUE(m_parentDisabledThen);
    EXPECT_TRUE(IsWindowEnabled(m_parent)) << "enabled again";
    EXPECT_EQ(FindWindowA(NULL, "Sending Error Report"), (HWND)NULL);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(ErrorReportSlowServer, CancelEndsTheWait)
{
    // The server answers only after ten minutes, far beyond the test's time-out: that the call
    // returns at all is Cancel's doing.
    ExpectCancelEnds("delay 600000\npiece " + Hex("success") + "\n");
}

TEST_F(ErrorReportSlowServer, CancelEndsAConnectThatWaits)
{
    // The server never takes the connection; the connect's own limit (30 s) is far off.
    ExpectCancelEnds("unaccepted\n");
}

// A time limit of the post, shortened while this lives.
struct CShortLimit {
    // The setter returns the limit it replaces. That value is kept and put back by the destructor,
    // even when a failed assertion leaves the test early.
    CShortLimit(DWORD (*setter)(DWORD), DWORD ms) : set(setter), shipped(setter(ms)) {}
    ~CShortLimit() { set(shipped); }
    DWORD (*const set)(DWORD);
    const DWORD shipped;   // the limit it replaced
};

// A server that keeps silent: the send fails once the reply time limit has passed (shortened
// here from its 30 s), before the head or inside the body; a server that keeps answering, if
// slowly, is waited for longer than that.
TEST(ReportSend, ASilentServerFailsAtTheReplyTimeLimit)
{
    const DWORD kLimitMs = 2000;
    const CShortLimit limit(TCD_SetReplyTimeLimit, kLimitMs);
    // Checks the limit that was in force before, since the test itself waits only for the
    // shortened one.
    EXPECT_EQ(limit.shipped, 30000u);
    const char kSilent[] = "The server did not answer within 2 seconds.";
    // The last case is silent three times for 900 ms, 2700 ms together. Each silence is under the
    // limit of 2000, so it succeeds only if the limit runs from the last answer and not over the
    // whole reply.
    const ReplyCase cases[] = {
        {"no answer at all", "delay 600000\npiece " + Hex("success") + "\n", FALSE, kSilent},
        {"silent inside the body", CReportServer::Pieces({{"suc", 600000}, {"cess", -1}}), FALSE, kSilent},
        {"a pause shorter than the limit each time",
         "delay 900\n" + CReportServer::Pieces({{"s", 900}, {"ucc", 900}, {"ess", -1}}), TRUE, "success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReportServer server;
        ASSERT_TRUE(server.Reply(c.reply));
        const DWORD start = GetTickCount();
        const TCD_ReportOutcome outcome = TCD_SendReport(NULL, TS_REPORT_TEST_HOST, "Name=Ada", 256);
        const DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(outcome.accepted, c.result);
        EXPECT_EQ(outcome.text, c.text);
        // 1900 ms suits all three cases: two wait out the limit of 2000 and the third takes about
        // 2700.
        EXPECT_GE(elapsed, kLimitMs - 100) << "the whole limit, or the slow answer, was waited for";
        // The request was received and logged although the send failed; this is silence after the
        // post, unlike a connection that is not taken.
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

// A server that never takes the connection: the send fails once the connect time limit has
// passed (shortened here from its 30 s), saying that the server could not be reached, not that
// it kept silent; nothing was sent.
TEST(ReportSend, AServerThatNeverTakesTheConnectionFailsAtTheConnectTimeLimit)
{
    const DWORD kLimitMs = 2000;
    // Only the connect limit is shortened and the reply limit is left alone, so failing after two
    // seconds, with the text about reaching the server, shows which of the two ended the wait.
    const CShortLimit limit(TCD_SetConnectTimeLimit, kLimitMs);
    EXPECT_EQ(limit.shipped, 30000u);
    CReportServer server;
    ASSERT_TRUE(server.Reply("unaccepted\n"));
    const DWORD start = GetTickCount();
    const TCD_ReportOutcome outcome = TCD_SendReport(NULL, TS_REPORT_TEST_HOST, "Name=Ada", 256);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.text, "The server could not be reached within 2 seconds.");
    EXPECT_GE(elapsed, kLimitMs - 100) << "the whole limit was waited for";
    EXPECT_TRUE(server.Requests().empty());
}

TEST(ErrorReportReplies, TheResultTextKeepsToItsBuffer)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success ") + "\npiece " + Hex("x") + " 1048576\n"));
    const ReportRun small = RunReport(kArgs, SendWithName(), NULL, 100);
    EXPECT_TRUE(small.result);
    // A buffer of 100 holds 99 characters and the NUL: the 8 of "success " and 91 of the x that
    // follow. The result is still TRUE, so cutting the text does not change the verdict.
    EXPECT_EQ(small.text, "success " + std::string(91, 'x'));

    // No buffer, or one of no size: nothing is written, the report is still sent.
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    ShowReportFn show = LoadShowReport();
    // Size 0 goes with a real buffer and 512 with NULL. The sentinel would show even a lone NUL
    // written to the buffer of no size.
    for (int size : {0, 512}) {
        char sentinel[4] = "abc";
        std::vector<HWND> seen;
        CActivationCatcher catcher([&](HWND window) {
            if (std::find(seen.begin(), seen.end(), window) == seen.end() && WindowText(window) == "Program Error") {
                seen.push_back(window);
                SendWithName()(window);
            }
        });
        EXPECT_TRUE(show(NULL, "Rig", "", "", "", "", "1", "s", "e", "", "", size == 0 ? sentinel : NULL, size));
        EXPECT_STREQ(sentinel, "abc");
    }
    // Two and not three: the second reply took a new id, so the request with the small buffer is
    // no longer counted.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(ErrorReportReplies, NullTextsReadAsEmpty)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    std::string heading, program, system;
    // The empty braces make all ten pointers NULL.
    const ReportArgs nulls = {};
    const ReportRun run = RunReport(nulls, [&](HWND dialog) {
        heading = ItemText(dialog, 1005);
        program = ItemText(dialog, 1009);
        system = ItemText(dialog, 1010);
        SendWithName()(dialog);
    });
    EXPECT_EQ(heading, " has generated an error.");
    EXPECT_EQ(program, "");
    EXPECT_EQ(system.rfind("\r\nOperating system: ", 0), 0u) << "the description, with no first line";
    EXPECT_TRUE(run.result);
    const std::vector<LoggedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Field 7 is the error report. Its NULL is posted as an empty field and not left out of the
    // form.
    EXPECT_EQ(requests[0].fields[7].second, "");
}

TEST(ErrorReportReplies, ADialogThatCannotBeMadeSaysWhy)
{
    // A parent that is no window: the dialog is refused, with the system's text for it.
    const ReportRun run = RunReport(kArgs, [](HWND dialog) { Click(dialog, IDCANCEL); }, (HWND)(UINT_PTR)0x7FF0);
    // No dialog came up, so the callback did not run. Its Cancel is there for a dialog that opens
    // after all, which would otherwise keep the call waiting.
    EXPECT_EQ(run.shown, 0);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.text, TCD_ErrorMessage(ERROR_INVALID_WINDOW_HANDLE));
    // 1400 is ERROR_INVALID_WINDOW_HANDLE. The comparison above would also hold if both sides fell
    // back to the bare number, so that form is ruled out here.
    EXPECT_NE(run.text, "Error 1400");
}

TEST(ReportPost, AFailingCloseAfterTheReplyKeepsTheResult)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success") + "\n"));
    TCD_CloseSessionAfterReply(true);
    const TCD_ReportOutcome outcome = TCD_PostReport(TS_REPORT_TEST_HOST, "Name=Ada", 256);
    // Switched off right after the post and before the expectations, so that later tests do not
    // run with it.
    TCD_CloseSessionAfterReply(false);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(outcome.text, "success");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(ReportPost, ErrorMessages)
{
    // The text of error 12029 is in this module's own message table, not in the system's. Loading
    // it here makes the check independent of whether an earlier test already did.
    LoadLibraryA("wininet.dll");
    EXPECT_EQ(TCD_ErrorMessage(12029), "The attempt to connect to the server failed.");
    EXPECT_EQ(TCD_ErrorMessage(ERROR_FILE_NOT_FOUND).empty(), false);
    EXPECT_NE(TCD_ErrorMessage(ERROR_FILE_NOT_FOUND), "Error 2");
    // 0x2000ABCD is 536914893 in decimal. Bit 29 marks codes that applications define for
    // themselves, for which the system has no text, so the number is what remains.
    EXPECT_EQ(TCD_ErrorMessage(0x2000ABCD), "Error 536914893");
}

}  // namespace
