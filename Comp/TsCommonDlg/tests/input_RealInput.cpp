// The common dialogs with real clicks and keys: the progress dialog's Cancel button and Escape,
// and Shift + a click on the version dialog. Real input shares one pointer: this program runs
// alone.
#include "CommonDlgLibrary.h"
#include "CommonDlgTestSupport.h"
#include "DialogTestKit.h"
#include "ReminderTestSupport.h"
#include "TsCommonDlg.h"

#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

namespace {

const bool g_started = (TCD_StartLibrary(GetModuleHandleA(NULL)), true);

void ClickItem(HWND dialog, int itemId, WORD heldKey = 0)
{
    HWND item = GetDlgItem(dialog, itemId);
    RECT rect;
    GetWindowRect(item, &rect);
    POINT center = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ScreenToClient(dialog, &center);
    MouseClickAt(dialog, center.x, center.y, heldKey);
}

struct CancelCount {
    int count = 0;
    LPARAM dialog = 0;
    TestWindow window{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, NULL,
                      [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
                          if (message != RegisterWindowMessageA(TPD_CANCEL_MESSAGE_NAME) || wParam != 1)
                              return false;
                          ++count;
                          dialog = lParam;
                          return true;
                      }};
};

TEST(ProgressInput, AClickOnCancelAndEscapeEachSendTheCancelMessage)
{
    CancelCount parent;
    HWND dialog = TPD_OpenEx(parent.window, NULL, 0, "Working", "Please wait", TPD_SHOW_CANCEL);
    ASSERT_NE(dialog, (HWND)NULL);
    TPD_Show(dialog);
    ClickItem(dialog, IDCANCEL);
    EXPECT_TRUE(PumpUntil([&] { return parent.count == 1; }));
    EXPECT_EQ(parent.dialog, (LPARAM)dialog);
    EXPECT_TRUE(TPD_HasCancelled(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));

    SetForegroundWindow(dialog);
    SetFocus(dialog);
    KeyInput(VK_ESCAPE, true);
    KeyInput(VK_ESCAPE, false);
    // Escape reaches the dialog through the update's pump.
    for (DWORD start = GetTickCount(); parent.count < 2 && GetTickCount() - start < 5000;)
        TPD_Update(dialog, 50);
    EXPECT_EQ(parent.count, 2);
    EXPECT_TRUE(IsWindow(dialog));
    TPD_Close(dialog);
}

// Counts the left-button releases that this thread takes from its queue for one window: once
// a click's release is taken, its press has been handled.
class ReleaseCounter {
public:
    explicit ReleaseCounter(HWND window) : m_window(window)
    {
        s_self = this;
        m_hook = SetWindowsHookExA(WH_GETMESSAGE, Hook, NULL, GetCurrentThreadId());
    }
    ~ReleaseCounter()
    {
        UnhookWindowsHookEx(m_hook);
        s_self = NULL;
    }
    int count = 0;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* msg = (const MSG*)lParam;
        if (code == HC_ACTION && wParam == PM_REMOVE && s_self && msg->hwnd == s_self->m_window &&
            msg->message == WM_LBUTTONUP)
            ++s_self->count;
        return CallNextHookEx(NULL, code, wParam, lParam);
    }
    static ReleaseCounter* s_self;
    HWND m_window;
    HHOOK m_hook;
};
ReleaseCounter* ReleaseCounter::s_self = NULL;

// Shows the version dialog of the fixture and runs one click on it (with Shift when asked), at
// a point beside its controls or on an item; returns the dialogs that opened, in order.
std::vector<std::string> ClickOnVersionDialog(bool shift, int itemId, std::string* build)
{
    const std::string fixture = ProgramFolder() + "commondlg_ver_flagged.dll";
    std::vector<std::string> opened;
    CActivationCatcher catcher([&](HWND window) {
        const std::string caption = WindowText(window);
        if (caption == "Version Information" && opened.empty()) {
            opened.push_back(caption);
            ReleaseCounter releases(window);
            const WORD held = shift ? VK_SHIFT : 0;
            if (itemId != 0) {
                ClickItem(window, itemId, held);
                PumpUntil([&] { return opened.size() == 2; });
            } else {
                RECT client;
                GetClientRect(window, &client);
                const POINT free = {client.right - 4, client.bottom - 4};
                EXPECT_EQ(ChildWindowFromPointEx(window, free, CWP_SKIPINVISIBLE), window);
                MouseClickAt(window, free.x, free.y, held);
                // Once the release is taken, the press has been handled.
                EXPECT_TRUE(PumpUntil([&] { return releases.count == 1; })) << "the click was lost";
            }
            KeyInput(VK_SHIFT, false);
            SendMessageA(window, WM_COMMAND, IDOK, (LPARAM)GetDlgItem(window, IDOK));
        } else if (caption == "Build Information" || caption == "System Information") {
            opened.push_back(caption);
            if (caption == "Build Information")
                *build = ItemText(window, 1067) + "|" + ItemText(window, 1065) + "|" + ItemText(window, 1066);
            SendMessageA(window, WM_COMMAND, IDOK, (LPARAM)GetDlgItem(window, IDOK));
        }
    });
    EXPECT_TRUE(TVD_ShowFileVersionInfo(fixture.c_str(), NULL));
    KeyInput(VK_SHIFT, false);
    return opened;
}

TEST(VersionInput, ShiftAndAClickOnTheClientAreaOpenBuildInformation)
{
    std::string build;
    EXPECT_EQ(ClickOnVersionDialog(false, 0, &build), (std::vector<std::string>{"Version Information"}));
    EXPECT_EQ(ClickOnVersionDialog(true, 0, &build),
              (std::vector<std::string>{"Version Information", "Build Information"}));
    EXPECT_EQ(build, "VFT_DRV (VFT2_DRV_SOUND)|VOS_NT_WINDOWS32|VS_FF_DEBUG, VS_FF_PRERELEASE");
    // On a control, Shift and a click do the control's own action.
    EXPECT_EQ(ClickOnVersionDialog(true, 1073, &build),
              (std::vector<std::string>{"Version Information", "System Information"}));
}

TEST(ReminderInput, GoToTheUpdatePageWithTheBoxCleared)
{
    CReminderProfile profile;
    CRecordingScheme scheme;
    REMD_SetReminderSettings(profile.Program(), 1, 30);
    bool cleared = false;
    CActivationCatcher catcher([&](HWND dialog) {
        if (WindowText(dialog) != "Rig Monitor - Update Reminder")
            return;
        ClickItem(dialog, 2471);
        cleared = PumpUntil([&] { return IsDlgButtonChecked(dialog, 2471) == BST_UNCHECKED; });
        ClickItem(dialog, 2468);
    });
    const std::string url = scheme.Url("updates");
    EXPECT_EQ(REMD_CheckForUpdateReminder(NULL, profile.Program(), url.c_str()), 1);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(profile.Read("UpdateReminders"), "FALSE");
    EXPECT_EQ(scheme.WaitForUrl(), url);
    EXPECT_GE(atoi(profile.Read("LastUpdate", HKEY_LOCAL_MACHINE).c_str()), (int)time(NULL) - 5);
}

}  // namespace
