// The error report typed into and sent with real keys and clicks. Real input shares one pointer
// and one keyboard: this program runs alone.
#include "CommonDlgTestSupport.h"
#include "DialogTestKit.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

void ClickItem(HWND dialog, int itemId)
{
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, itemId), &rect);
    POINT center = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ScreenToClient(dialog, &center);
    MouseClickAt(dialog, center.x, center.y);
}

// Clicks the item until `done` holds, at most three times: under load, the system's echo of a
// pointer move can put the press back on the point the pointer came from.
bool ClickUntil(HWND dialog, int itemId, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        ClickItem(dialog, itemId);
        if (PumpUntil(done, 2000))
            return true;
    }
    return false;
}

// Types the text (Latin-1) into the field that has the focus, and waits until the field shows it.
bool Type(HWND field, const std::string& text)
{
    std::vector<INPUT> inputs;
    for (unsigned char c : text) {
        for (DWORD up : {0ul, (DWORD)KEYEVENTF_KEYUP}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;   // Latin-1 is the first block of Unicode
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
    return PumpUntil([&] { return WindowText(field) == text; });
}

TEST(ErrorReportInput, TypedAndSentTheServerGetsTheDialogsTexts)
{
    CReportServer server;
    ASSERT_TRUE(server.Reply("piece " + Hex("success: thank you") + "\n"));
    const struct {
        int itemId;
        std::string text;
    } typed[] = {
        {1004, "Ada & Byron"}, {1006, "Lab = 4 + 5"}, {1007, "ada+x@lab.example"},
        {1008, "100% +44  1"}, {1012, "caf\xE9 a&b=c%2"},
    };
    std::vector<std::string> shown;
    std::vector<HWND> seen;
    CActivationCatcher catcher([&](HWND dialog) {
        if (std::find(seen.begin(), seen.end(), dialog) != seen.end() || WindowText(dialog) != "Program Error")
            return;
        seen.push_back(dialog);
        if (!IsWindowVisible(dialog)) {
            ADD_FAILURE() << "the dialog is not shown";
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        for (const auto& field : typed) {
            HWND edit = GetDlgItem(dialog, field.itemId);
            EXPECT_TRUE(ClickUntil(dialog, field.itemId, [&] { return GetFocus() == edit; })) << field.itemId;
            EXPECT_TRUE(Type(edit, field.text)) << Hex(WindowText(edit)) << " for " << Hex(field.text);
        }
        shown = ReportFieldTexts(dialog);
        // Send hides the dialog at once, and its loop ends once this returns.
        if (!ClickUntil(dialog, IDOK, [&] { return !IsWindowVisible(dialog); })) {
            ADD_FAILURE() << "Send was not clicked";
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    ShowReportFn show = LoadShowReport();
    ASSERT_NE(show, (ShowReportFn)NULL);
    char result[256] = "";
    const BOOL accepted = show(NULL, "Rig Monitor", "", "", "", "", "2.5 \xE9", "Rig\r\nsystem & more",
                               "Fault = 1 + 1\r\n100% at 0x1234", "", "", result, sizeof result);
    EXPECT_TRUE(accepted);
    EXPECT_STREQ(result, "success: thank you");
    const std::vector<LoggedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ExpectReportForm(requests[0], shown);
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[0], "Ada & Byron");
    EXPECT_EQ(shown[8], "caf\xE9 a&b=c%2");
    EXPECT_EQ(shown[7], "Fault = 1 + 1\r\n100% at 0x1234");
}

}  // namespace

namespace {

// A server that takes 20 s to answer: the progress dialog shows, and a real click on its Cancel
// ends the call with nothing sent, long before the server would have answered.
TEST(ErrorReportInput, ClickingCancelOnTheProgressEndsASlowSend)
{
    CReportServer server;
    // The server answers only after ten minutes, far beyond the test's time-out: that the call
    // returns at all is Cancel's doing.
    ASSERT_TRUE(server.Reply("delay 600000\npiece " + Hex("success") + "\n"));
    std::vector<HWND> seen;
    CActivationCatcher catcher([&](HWND window) {
        if (std::find(seen.begin(), seen.end(), window) == seen.end() && WindowText(window) == "Program Error") {
            seen.push_back(window);
            SetDlgItemTextA(window, 1004, "Ada");
            SendMessageA(window, WM_COMMAND, IDOK, 0);
        }
    });
    // The user's hand: another thread clicks Cancel once the progress shows, until it is gone.
    std::atomic<bool> clicked{false};
    std::thread user([&] {
        HWND progress = NULL;
        for (int i = 0; i < 300 && progress == NULL; ++i, Sleep(50)) {
            HWND found = FindWindowA(NULL, "Sending Error Report");
            progress = found != NULL && IsWindowVisible(found) ? found : NULL;
        }
        for (int attempt = 0; progress != NULL && attempt < 3 && !clicked; ++attempt) {
            ClickItem(progress, IDCANCEL);
            for (int i = 0; i < 40 && !clicked; ++i, Sleep(50))
                clicked = !IsWindow(progress);
        }
    });
    ShowReportFn show = LoadShowReport();
    ASSERT_NE(show, (ShowReportFn)NULL);
    char result[256] = "";
    const BOOL accepted = show(NULL, "Rig Monitor", "", "", "", "", "2.5", "Rig", "Fault", "", "", result,
                               sizeof result);
    user.join();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(accepted);
    EXPECT_STREQ(result, "No error report was sent");
}

}  // namespace
