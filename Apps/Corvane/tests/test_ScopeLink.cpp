// The scope link on the simulated amplifier, with a stand-in scope program copied as
// QM417Scope.exe into a folder whose name has a blank and looks like a scope switch.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controller/RegisteredMessages.h"
#include "controller/ScopeLink.h"
#include "ControllerTestSupport.h"
#include "MessageBoxWatcher.h"
#include "RunUnique.h"
#include "ScopeStubFolder.h"

namespace {

const DWORD kDeadline = CScopeStubFolder::kDeadline;

class ScopeLinkTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        OpenAmplifier();
        ASSERT_TRUE(m_link.SetProgramPath(m_stub.Program().c_str()));
        m_client = CreateWindowA("STATIC", "client", 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL);
        ASSERT_NE(m_client, (HWND)NULL);
    }

    void TearDown() override
    {
        // Leave no stand-in running into the next test.
        if (m_link.GetThread() != 0 &&
            PostThreadMessageA(m_link.GetThread(), CorvaneMessage::ScopeCloseRequest(), 0, 0))
            m_stub.WaitForLine("close-request");
        DestroyWindow(m_client);
        ControllerTest::TearDown();
    }

    void InstallStub() { ASSERT_TRUE(m_stub.Install()); }
    std::vector<std::string> Log() const { return m_stub.Log(); }
    int CountStarts() const { return m_stub.CountStarts(); }
    bool WaitForLine(const std::string& line, DWORD deadline = kDeadline, int times = 1)
    {
        return m_stub.WaitForLine(line, deadline, times);
    }
    std::string ClientLine() const { return CScopeStubFolder::ClientLine(m_client); }

    // Takes the client window's messages until the scope's closing notice came.
    bool WaitForCloseNotice()
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kDeadline) {
            MSG msg;
            while (PeekMessageA(&msg, m_client, 0, 0, PM_REMOVE))
                if (m_link.OnClientMessage(msg.message))
                    return true;
            Sleep(20);
        }
        return false;
    }

    CScopeStubFolder m_stub;
    CScopeLink m_link{m_controller};
    HWND m_client = NULL;
};

struct LaunchCase
{
    BOOL scaledOutput;
    const char* command;  // the scope-mode command the amplifier receives
    const char* title;
};

TEST_P(ScopeLinkTest, LaunchRoutesTheSignalStartsTheScopeWithItsTitleAndHandsItTheWindow)
{
    InstallStub();
    // Scaled output first: the driver sends a scope mode only when it differs from its cache.
    const LaunchCase cases[] = {
        {TRUE, "<M0S1>", "Channel 1 Scaled Output"},
        {FALSE, "<M0S0>", "Electrode Voltage Monitor"},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.title);
        m_stub.ClearLog();
        ClearSimLog();
        ASSERT_TRUE(m_link.Launch(m_client, c.scaledOutput));
        EXPECT_NE(m_link.GetThread(), 0u);
        EXPECT_EQ(SimWrites(), std::vector<std::string>({c.command}));

        ASSERT_TRUE(WaitForLine(ClientLine()));
        // The path is quoted whole: the blank does not split it and "-s1" is no switch.
        const std::string& program = m_stub.Program();
        EXPECT_TRUE(m_stub.Logged("cmdline \"" + program + "\" /t\"" + c.title + "\""));
        EXPECT_TRUE(m_stub.Logged("argc 2"));
        EXPECT_TRUE(m_stub.Logged("argv[0] " + program));
        EXPECT_TRUE(m_stub.Logged(std::string("argv[1] /t") + c.title));

        EXPECT_TRUE(m_link.Close());
        EXPECT_EQ(m_link.GetThread(), 0u);
        EXPECT_TRUE(WaitForLine("close-request"));
    }
}

TEST_P(ScopeLinkTest, WhileAScopeRunsLaunchChangesNothing)
{
    InstallStub();
    ASSERT_TRUE(m_link.Launch(m_client, FALSE));
    DWORD thread = m_link.GetThread();
    ASSERT_TRUE(WaitForLine(ClientLine()));
    ClearSimLog();

    EXPECT_FALSE(m_link.Launch(m_client, TRUE));
    EXPECT_FALSE(m_link.Launch(m_client, FALSE));
    EXPECT_EQ(m_link.GetThread(), thread);
    EXPECT_TRUE(SimWrites().empty());
    EXPECT_EQ(CountStarts(), 1);
}

TEST_P(ScopeLinkTest, TheScopesClosingNoticeLetsTheNextLaunchStartANewOne)
{
    InstallStub();
    ASSERT_TRUE(m_link.Launch(m_client, FALSE));
    ASSERT_TRUE(WaitForLine(ClientLine()));

    // Any other message leaves the link as it is.
    EXPECT_FALSE(m_link.OnClientMessage(CorvaneMessage::ScopeCloseRequest()));
    EXPECT_NE(m_link.GetThread(), 0u);

    // The user closes the scope window.
    ASSERT_TRUE(PostThreadMessageA(m_link.GetThread(), WM_APP, 0, 0));
    ASSERT_TRUE(WaitForCloseNotice());
    EXPECT_EQ(m_link.GetThread(), 0u);
    EXPECT_FALSE(m_link.Close());  // nothing left to ask

    ASSERT_TRUE(m_link.Launch(m_client, FALSE));
    EXPECT_TRUE(WaitForLine(ClientLine(), kDeadline, 2));
    EXPECT_EQ(CountStarts(), 2);
}

TEST_P(ScopeLinkTest, AMissingProgramFailsSilentlyAndTheNextTriggerTriesAgain)
{
    {
        CMessageBoxWatcher watcher;
        EXPECT_FALSE(m_link.Launch(m_client, FALSE));
        EXPECT_TRUE(watcher.Seen().empty());
    }
    EXPECT_EQ(m_link.GetThread(), 0u);

    InstallStub();
    EXPECT_TRUE(m_link.Launch(m_client, FALSE));
    EXPECT_TRUE(WaitForLine(ClientLine()));
}

TEST_P(ScopeLinkTest, ARefusedScopeModeShowsTheDriverErrorAndStartsNothing)
{
    InstallStub();
    RejectNext(1);
    {
        CMessageBoxWatcher watcher;
        EXPECT_FALSE(m_link.Launch(m_client, TRUE));
        auto boxes = watcher.Seen();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, LoadIcon(NULL, IDI_WARNING));
    }
    EXPECT_EQ(m_link.GetThread(), 0u);
    EXPECT_EQ(CountStarts(), 0);
}

TEST_P(ScopeLinkTest, AHeldLinkNeitherStartsNorClosesNorRoutes)
{
    InstallStub();
    {
        CScopeLink::CHold hold(m_link);
        EXPECT_FALSE(m_link.Launch(m_client, TRUE));
    }
    EXPECT_TRUE(SimWrites().empty());
    EXPECT_EQ(CountStarts(), 0);

    ASSERT_TRUE(m_link.Launch(m_client, TRUE));
    DWORD thread = m_link.GetThread();
    {
        CScopeLink::CHold hold(m_link);
        EXPECT_FALSE(m_link.Close());
        EXPECT_EQ(m_link.GetThread(), thread);
    }
    EXPECT_TRUE(m_link.Close());
}

TEST_P(ScopeLinkTest, TheScopeInheritsNoHandles)
{
    InstallStub();
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, NULL, TRUE};
    HANDLE event = CreateEventA(&inheritable, TRUE, FALSE, NULL);
    char value[32];
    snprintf(value, sizeof value, "%llx", (unsigned long long)(ULONG_PTR)event);
    SetEnvironmentVariableA("SCOPE_STUB_HANDLE", value);
    BOOL launched = m_link.Launch(m_client, FALSE);
    SetEnvironmentVariableA("SCOPE_STUB_HANDLE", NULL);
    CloseHandle(event);
    ASSERT_TRUE(launched);
    ASSERT_TRUE(WaitForLine(ClientLine()));
    EXPECT_TRUE(m_stub.Logged("handle invalid"));
}

TEST_P(ScopeLinkTest, AScopeThatHangsInItsStartUpGetsTheWindowOnceItRuns)
{
    InstallStub();
    // Long enough for the stand-in to make its message queue even on a busy machine (a start
    // there has taken over a second), so that the window handle can wait in it.
    const DWORD idleTimeout = 5000;
    m_link.SetIdleTimeout(idleTimeout);
    const std::string goName = "corvane_scope_stub_go_" + RunUniqueTag();
    HANDLE go = CreateEventA(NULL, TRUE, FALSE, goName.c_str());
    ASSERT_NE(go, (HANDLE)NULL);
    SetEnvironmentVariableA("SCOPE_STUB_WAIT_EVENT", goName.c_str());
    DWORD start = GetTickCount();
    BOOL launched = m_link.Launch(m_client, FALSE);
    DWORD waited = GetTickCount() - start;
    SetEnvironmentVariableA("SCOPE_STUB_WAIT_EVENT", NULL);

    EXPECT_TRUE(launched);
    EXPECT_GE(waited, idleTimeout - 50);  // it did wait for the start-up, up to the time-out
    EXPECT_TRUE(m_stub.Logged("thread " + std::to_string(m_link.GetThread())))
        << "the stand-in had no message queue when the launch gave up waiting";
    // The launch came back while the scope was still starting; one starting is one running.
    EXPECT_FALSE(m_stub.Logged("running"));
    EXPECT_NE(m_link.GetThread(), 0u);
    EXPECT_FALSE(m_link.Launch(m_client, FALSE));
    EXPECT_EQ(CountStarts(), 1);

    SetEvent(go);
    EXPECT_TRUE(WaitForLine(ClientLine()));
    CloseHandle(go);
}

// A scope that ends without its notice (killed) is known to be gone: the next launch starts a
// new one.
TEST_P(ScopeLinkTest, AKilledScopeIsForgottenAndTheNextLaunchStartsANewOne)
{
    InstallStub();
    ASSERT_TRUE(m_link.Launch(m_client, FALSE));
    ASSERT_TRUE(WaitForLine(ClientLine()));
    DWORD thread = m_link.GetThread();
    HANDLE threadHandle = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, thread);
    ASSERT_NE(threadHandle, (HANDLE)NULL);
    DWORD process = GetProcessIdOfThread(threadHandle);
    HANDLE processHandle = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process);
    ASSERT_NE(processHandle, (HANDLE)NULL);
    ASSERT_TRUE(TerminateProcess(processHandle, 1));
    WaitForSingleObject(processHandle, kDeadline);
    CloseHandle(processHandle);
    CloseHandle(threadHandle);

    EXPECT_EQ(m_link.GetThread(), 0u);
    EXPECT_EQ(m_link.CountRunning(), 0);
    EXPECT_TRUE(m_link.Launch(m_client, FALSE));
    EXPECT_TRUE(WaitForLine(ClientLine(), kDeadline, 2));
    EXPECT_EQ(CountStarts(), 2);
}

// A scope that does not act on the close request (a dialog of its own is open) stays known: the
// next launch, and the control program's end, close it through its window before going on.
TEST_P(ScopeLinkTest, AScopeThatIgnoresTheCloseRequestIsClosedBeforeTheNextLaunchAndAtTheEnd)
{
    InstallStub();
    SetEnvironmentVariableA("SCOPE_STUB_DIALOG", "1");
    BOOL launched = m_link.Launch(m_client, FALSE);
    SetEnvironmentVariableA("SCOPE_STUB_DIALOG", NULL);
    ASSERT_TRUE(launched);
    ASSERT_TRUE(WaitForLine(ClientLine()));

    EXPECT_TRUE(m_link.Close());
    EXPECT_EQ(m_link.GetThread(), 0u);
    ASSERT_TRUE(WaitForLine("close-request ignored"));
    EXPECT_EQ(m_link.CountRunning(), 1) << "forgotten while it runs";

    // The next launch ends it first: one scope at a time.
    SetEnvironmentVariableA("SCOPE_STUB_DIALOG", "1");
    launched = m_link.Launch(m_client, FALSE);
    SetEnvironmentVariableA("SCOPE_STUB_DIALOG", NULL);
    ASSERT_TRUE(launched);
    EXPECT_TRUE(m_stub.Logged("window closed"));
    EXPECT_EQ(m_link.CountRunning(), 1);
    ASSERT_TRUE(WaitForLine(ClientLine(), kDeadline, 2));

    // The end closes the new one the same way, within the time given.
    EXPECT_TRUE(m_link.CloseAll(kDeadline));
    EXPECT_EQ(m_link.CountRunning(), 0);
    EXPECT_TRUE(WaitForLine("window closed", kDeadline, 2));
    EXPECT_EQ(m_link.GetThread(), 0u);
}

TEST(ScopeLinkPath, TheScopeProgramIsExpectedBesideThisProgram)
{
    CQM417Controller controller;
    CScopeLink link(controller);
    char own[MAX_PATH];
    GetModuleFileNameA(NULL, own, sizeof own);
    *strrchr(own, '\\') = 0;
    EXPECT_EQ(std::string(link.GetProgramPath()), std::string(own) + "\\QM417Scope.exe");
    EXPECT_EQ(link.GetThread(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Amplifier, ScopeLinkTest, ::testing::Values(Amplifier::Simulated),
                         AmplifierName);

}  // namespace
