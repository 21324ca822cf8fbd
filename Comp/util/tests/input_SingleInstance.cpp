/*
 * Checks the single-instance guard with a second real process and the activation of a window by
 * its class. The helper process takes a class name and answers through its exit code, 1 when it
 * got the mutex and 0 when it was turned away. Meanwhile this thread keeps pumping, since the
 * other process acts on a window that belongs here.
 */
#include "WindowUtil.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include "RunUnique.h"
#include "TestProcess.h"

namespace {

// Runs util_window_instance (beside this program) on the class while this thread keeps handling
// its messages (the other instance restores our window through them); its exit code.
DWORD RunSecondInstance(const std::string& className)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string command = path;
    command = "\"" + command.substr(0, command.rfind('\\') + 1) + "util_window_instance.exe\" " +
              className;
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION process;
    // Start errors are moved above 1000 to keep them apart from the helper's 0 and 1: error 2
    // becomes 1002.
    if (!CreateTestProcess(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 1000 + GetLastError();
    CloseHandle(process.hThread);
    // With one handle, WAIT_OBJECT_0 + 1 means that messages are waiting. The loop ends on process
    // exit or on 30 seconds without input; each round starts that limit anew.
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 30000, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1)
        PumpMessages();
    DWORD code = 999;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code;
}

std::string UniqueClass(const char* what)
{
    return std::string("TsInstance") + what + RunUniqueTag();
}

TEST(SingleInstance, SecondProcessIsTurnedAwayAndRestoresTheFirst)
{
    const std::string className = UniqueClass("Guard");
    HANDLE mutex = TSU_CreateSingleInstanceMutex(className.c_str());
    ASSERT_NE(nullptr, mutex) << "no window of the class yet: the first instance";

    // The window is created while the mutex is still held. After the release it is the window that
    // tells the second process an instance is running.
    TestWindow main(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, NULL, TestWindow::Handler(),
                    className.c_str());
    ShowWindow(main, SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(main));
    TSU_ReleaseSingleInstanceMutex(mutex);

    EXPECT_EQ(0u, RunSecondInstance(className)) << "the second instance gets NULL";
    // Handles what the other process may have left in the queue before the window's state is read.
    PumpMessages();
    EXPECT_FALSE(IsIconic(main)) << "the first instance's window is restored";
    EXPECT_TRUE(IsWindowVisible(main));
}

TEST(SingleInstance, FirstProcessOfAClassGetsTheMutex)
{
    // No window of this class exists, so the helper counts as the first instance.
    EXPECT_EQ(1u, RunSecondInstance(UniqueClass("Alone")));
}

TEST(SingleInstance, ActivateWindowOfClass)
{
    const std::string className = UniqueClass("Activate");
    // Without a window of the class the call must report failure.
    EXPECT_FALSE(TSU_ActivateWindowOfClass(className.c_str()));

    TestWindow main(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, NULL, TestWindow::Handler(),
                    className.c_str());
    ShowWindow(main, SW_SHOWMINIMIZED);
    ASSERT_TRUE(TSU_ActivateWindowOfClass(className.c_str()));
    PumpMessages();
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(main.Get(), GetForegroundWindow());
}

}  // namespace
