// The one place that shows driver errors: a warning box over the main window, never behind a
// dialog of it (the trace keeps the text then), never for an amplifier held elsewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/CorvaneApp.h"
#include "ControllerTestSupport.h"
#include "MessageBoxWatcher.h"
#include "Trace.h"
#include "RunUnique.h"

namespace {

// A top-level window of this thread, destroyed with the object.
class CTestWindow : public CWnd
{
public:
    CTestWindow(DWORD exStyle, DWORD style, HWND owner = NULL)
    {
        Attach(CreateWindowExA(exStyle, "STATIC", "Corvane test window", style, 100, 100, 300, 200,
                               owner, NULL, GetModuleHandleA(NULL), NULL));
    }
    ~CTestWindow() override { ::DestroyWindow(Detach()); }
};

class ShowError : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = GetCorvaneApp();
        ASSERT_NE(m_app, nullptr);
        ASSERT_TRUE(m_controller.CreateHandle(TRUE));
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        m_tracePath = std::string(folder) + "corvane_showerror_" +
                      RunUniqueTag() + ".log";
        DeleteFileA(m_tracePath.c_str());
        TSU_SetTraceLogFile(m_tracePath.c_str(), TRUE);
    }
    void TearDown() override
    {
        TSU_SetTraceLogFile(NULL, FALSE);
        DeleteFileA(m_tracePath.c_str());
        m_app->m_pMainWnd = NULL;
    }
    std::string Traced()
    {
        std::ifstream file(m_tracePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    CCorvaneApp* m_app = nullptr;
    CQM417Controller m_controller;
    std::string m_tracePath;
};

// With the main window alone: the driver's text in a warning box, except for an amplifier held
// by another process; the error is cleared either way.
TEST_F(ShowError, BoxOverTheMainWindow)
{
    const struct
    {
        int error;
        const char* text;  // NULL: no box
    } cases[] = {
        {TSC_ERROR_INVALID_PARAMETER, "TSCAPI: Invalid parameter"},
        {TSC_ERROR_COMMAND_FAILED, "TSCAPI: Command failed to respond.\n\nPlease contact technical support."},
        {TSC_ERROR_DEVICE_ALREADY_OPEN, NULL},
    };
    CTestWindow main(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    m_app->m_pMainWnd = &main;
    for (const auto& c : cases) {
        CMessageBoxWatcher watcher;
        m_controller.SetLastError(c.error);
        EXPECT_FALSE(m_controller.ShowError()) << c.error;
        EXPECT_EQ(m_controller.GetLastError(), 0);
        EXPECT_TRUE(m_controller.ShowError()) << "nothing left to show";
        auto seen = watcher.Seen();
        ASSERT_EQ(seen.size(), c.text ? 1u : 0u) << c.error;
        if (c.text) {
            EXPECT_EQ(seen[0].text, c.text);
            EXPECT_EQ(seen[0].icon, LoadIcon(NULL, IDI_WARNING)) << "a warning icon";
        }
    }
}

// A box opened now would sit behind the dialog: no box, and the text is not lost.
TEST_F(ShowError, DialogOverTheMainWindowGetsNoBox)
{
    CTestWindow main(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    m_app->m_pMainWnd = &main;
    CTestWindow dialog(WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION | WS_VISIBLE, main.m_hWnd);
    EnableWindow(main.m_hWnd, FALSE);  // as a modal run does
    SetActiveWindow(dialog.m_hWnd);
    ASSERT_EQ(GetLastActivePopup(main.m_hWnd), dialog.m_hWnd);

    CMessageBoxWatcher watcher;
    m_controller.SetLastError(TSC_ERROR_INVALID_MODE);
    EXPECT_FALSE(m_controller.ShowError());
    EXPECT_EQ(m_controller.GetLastError(), 0);
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_NE(Traced().find("TSCAPI: Invalid mode"), std::string::npos) << Traced();
    EnableWindow(main.m_hWnd, TRUE);
}

// During start-up the main window is a tool window that is never shown.
TEST_F(ShowError, InvisibleStartUpWindowGetsTheBox)
{
    CTestWindow startup(WS_EX_TOOLWINDOW, 0);
    m_app->m_pMainWnd = &startup;
    ASSERT_EQ(GetLastActivePopup(startup.m_hWnd), startup.m_hWnd);
    CMessageBoxWatcher watcher;
    m_controller.SetLastError(TSC_ERROR_INVALID_HEADSTAGE);
    EXPECT_FALSE(m_controller.ShowError());
    auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "TSCAPI: Invalid headstage type");
}

}  // namespace
