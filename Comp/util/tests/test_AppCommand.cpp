/*
 * Checks the functions that send the TessAppCommand message to a host window, by playing the host.
 * Each test creates a Host, whose window procedure copies the code, value and payload of an
 * incoming message and replies with a preset answer. The test then calls a sender and compares the
 * sender's return value and the copies with what it passed in. The copies are overwritten by the
 * next message, so they have to be checked between sends.
 */
#include "AppCommand.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

// A host window that answers TessAppCommand with a chosen value and keeps copies of what it
// was sent (the payloads live only for the duration of the send).
struct Host {
    // The reply given to the sender. The default 1 is the one that senders report as success, so
    // tests that only look at payloads leave it alone.
    LRESULT answer = 1;
    bool handles = true;
    int calls = 0;
    WPARAM code = 0;
    LPARAM value = 0;
    std::string text;
    TSU_AppCommandRecord record = {};
    TSU_AppHelpRecord help = {};
    TestWindow window;

    // The callback captures this, so a Host has to stay where it was constructed. The window is
    // the last member, so it is built after the fields the callback uses and destroyed before
    // them.
    Host()
        : window(WS_POPUP, 0, 0, 10, 10, NULL,
                 [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
                     // The number comes from a registration at run time, so it is compared here
                     // and can't be a case label. With handles off, the message is neither
                     // recorded nor answered.
                     if (message != TSU_GetAppCommandMessage() || !handles)
                         return false;
                     Take(wParam, lParam);
                     *result = answer;
                     return true;
                 })
    {
    }

    // Interprets lParam by the code in wParam: a string, one of two record types, or a plain
    // number. Only codes known to carry a pointer are dereferenced.
    void Take(WPARAM wParam, LPARAM lParam)
    {
        ++calls;
        code = wParam;
        value = lParam;
        if (wParam == TSU_APPCMD_STATUS_TEXT || wParam == TSU_APPCMD_LONG_TEXT)
            text = (const char*)lParam;
        if (wParam == TSU_APPCMD_RECORD) {
            record = *(const TSU_AppCommandRecord*)lParam;
            // The text also goes into the std::string, so tests read formatted text from one place
            // whichever sender was used.
            text = record.text;
        }
        if (wParam == TSU_APPCMD_HELP)
            help = *(const TSU_AppHelpRecord*)lParam;
    }
};

// Each sender with a fixed payload, by its code.
struct SenderCase {
    WPARAM code;
    BOOL (*send)(HWND);
};
// The lambdas capture nothing and so convert to plain function pointers. Code 3 is listed twice
// because its short and long forms share it.
const SenderCase kSenders[] = {
    {1, [](HWND w) { return TSU_AppCommand1(w); }},
    {2, [](HWND w) { return TSU_AppShowStatusText(w, "%s", "ready"); }},
    {3, [](HWND w) { return TSU_AppCommand3(w, 1, 2, "x"); }},
    {3, [](HWND w) { return TSU_AppCommand3Ex(w, 3, 4, 5, 1, 2, "x"); }},
    {4, [](HWND w) { return TSU_AppCommand4(w, "x"); }},
    {5, [](HWND w) { return TSU_AppShowHelp(w, "help.chm", 7); }},
    {6, [](HWND w) { return TSU_AppIsHelpAvailable(w); }},
    {8, [](HWND w) { return TSU_AppCommand8(w, 8); }},
    {9, [](HWND w) { return TSU_AppCommand9(w); }},
    {10, [](HWND w) { return TSU_AppCommand10(w, 10); }},
    {11, [](HWND w) { return TSU_AppCommand11(w, 11); }},
};

TEST(AppCommand, TheMessageIsTheSystemsRegistration)
{
    EXPECT_EQ(RegisterWindowMessageA("TessAppCommand"), TSU_GetAppCommandMessage());
    // Registered messages lie between 0xC000 and 0xFFFF; a failed registration would give 0 and be
    // caught here.
    EXPECT_GE(TSU_GetAppCommandMessage(), 0xC000u);
}

TEST(AppCommand, SendersSucceedOnlyWhenTheHostAnswersOne)
{
    // The answers 2 and -1 are there to catch a sender that takes any nonzero reply for success.
    struct {
        const char* name;
        bool handles;
        LRESULT answer;
        BOOL expected;
    } answers[] = {{"answers 1", true, 1, TRUE},
                   {"answers 2", true, 2, FALSE},
                   {"answers -1", true, -1, FALSE},
                   {"does not handle it", false, 0, FALSE}};
    for (const SenderCase& sender : kSenders) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string("code ") + std::to_string(sender.code) + ", host " + a.name);
            // A fresh host for every pair starts the call count at 0, so a count of 1 proves that
            // the message was sent exactly once.
            Host host;
            host.handles = a.handles;
            host.answer = a.answer;
            EXPECT_EQ(a.expected, sender.send(host.window));
            if (a.handles) {
                EXPECT_EQ(1, host.calls);
                EXPECT_EQ(sender.code, host.code);
            }
        }
        EXPECT_FALSE(sender.send(NULL)) << "code " << sender.code << " without a window";
    }
}

TEST(AppCommand, StatusTextIsFormattedAndCutTo255)
{
    Host host;
    ASSERT_TRUE(TSU_AppShowStatusText(host.window, "%d channels, %s", 2, "ready"));
    EXPECT_EQ("2 channels, ready", host.text);

    // The long string is passed as an argument, so the limit is tested on the formatted result. Of
    // 300 characters the first 255 arrive.
    std::string longText(300, 'k');
    ASSERT_TRUE(TSU_AppShowStatusText(host.window, "%s", longText.c_str()));
    EXPECT_EQ(longText.substr(0, 255), host.text);
}

TEST(AppCommand, LongTextIsCutTo2047)
{
    Host host;
    std::string longText(3000, 'L');
    ASSERT_TRUE(TSU_AppCommand4(host.window, "%s", longText.c_str()));
    EXPECT_EQ(longText.substr(0, 2047), host.text);
}

TEST(AppCommand, MessageRecordCarriesTheValuesAndConstants)
{
    // The short form has no c, d and e, and its record must hold 0 there. The long form uses
    // different values and signs, so that swapped fields would show.
    struct {
        const char* name;
        bool longForm;
        int c, d, e;
    } forms[] = {{"short form", false, 0, 0, 0}, {"long form", true, 30, -40, 50}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        Host host;
        if (form.longForm)
            ASSERT_TRUE(TSU_AppCommand3Ex(host.window, form.c, form.d, form.e, 11, -22,
                                          "run %d of %s", 3, "five"));
        else
            ASSERT_TRUE(TSU_AppCommand3(host.window, 11, -22, "run %d of %s", 3, "five"));
        const TSU_AppCommandRecord& r = host.record;
        EXPECT_EQ(0, r.reserved0);
        EXPECT_EQ(11, r.a);
        EXPECT_EQ(-22, r.b);
        EXPECT_EQ("run 3 of five", host.text);
        EXPECT_EQ(0, r.reserved1);
        EXPECT_EQ(64, r.constant64);
        EXPECT_EQ(56, r.constant56);
        EXPECT_EQ(form.c, r.c);
        EXPECT_EQ(form.d, r.d);
        EXPECT_EQ(form.e, r.e);
        // The size is taken from the field itself, so the comparison covers all of its bytes even
        // if the field is resized.
        const BYTE zero[sizeof r.reserved2] = {};
        EXPECT_EQ(0, memcmp(zero, r.reserved2, sizeof zero));
    }
    // The record's text holds up to 2047 characters.
    Host host;
    std::string longText(2500, 'r');
    ASSERT_TRUE(TSU_AppCommand3(host.window, 0, 0, "%s", longText.c_str()));
    EXPECT_EQ(longText.substr(0, 2047), host.text);
}

TEST(AppCommand, HelpRecordHasKindTwoAndATopicCutTo63)
{
    // The lengths sit around the limit: 63 characters pass whole, 80 are cut to 63, and an empty
    // topic stays empty.
    struct {
        std::string topic;
        std::string expected;
    } cases[] = {{"amplifier.chm::/modes.htm", "amplifier.chm::/modes.htm"},
                 {std::string(63, 'h'), std::string(63, 'h')},
                 {std::string(80, 't'), std::string(63, 't')},
                 {"", ""}};
    for (const auto& c : cases) {
        Host host;
        ASSERT_TRUE(TSU_AppShowHelp(host.window, c.topic.c_str(), 4711));
        EXPECT_EQ(2, host.help.kind);
        // The bounded length keeps the read within 64 characters. A topic without a terminator
        // there would come out 64 long and fail the comparison.
        EXPECT_EQ(c.expected, std::string(host.help.topic, strnlen(host.help.topic, 64)));
        EXPECT_EQ(4711, host.help.contextId);
    }
}

// The number travels in lParam itself; the -3 checks that its sign survives.
TEST(AppCommand, ValueSendersPassTheValue)
{
    Host host;
    ASSERT_TRUE(TSU_AppCommand8(host.window, 0x12345678));
    EXPECT_EQ(0x12345678, host.value);
    ASSERT_TRUE(TSU_AppCommand10(host.window, -3));
    EXPECT_EQ(-3, host.value);
    ASSERT_TRUE(TSU_AppCommand11(host.window, 99));
    EXPECT_EQ(99, host.value);
}

}  // namespace
