// The amplifier's mutex between two processes: the second is a copy of this program that opens
// the amplifier and holds it until told, then sends one command.
#include "HIDAmplifierDevice.h"
#include "SimAmplifierFixture.h"

#include <stdlib.h>
#include <string.h>

namespace {

const char kChildVariable[] = "HIDTRANSPORT_MUTEX_CHILD";
const char kSerial[] = "417A-0042";

// The child's two events, named after the parent's process id.
std::string EventName(DWORD parent, const char* what)
{
    return "hidtransport_" + std::to_string(parent) + "_" + what;
}

class Child {
public:
    Child()
    {
        m_ready = CreateEventA(NULL, TRUE, FALSE, EventName(GetCurrentProcessId(), "ready").c_str());
        m_go = CreateEventA(NULL, TRUE, FALSE, EventName(GetCurrentProcessId(), "go").c_str());
        char program[MAX_PATH];
        GetModuleFileNameA(NULL, program, sizeof program);
        std::string line = std::string("\"") + program + "\" --gtest_filter=MutexChild.HoldsTheAmplifier";
        SetEnvironmentVariableA(kChildVariable, std::to_string(GetCurrentProcessId()).c_str());
        STARTUPINFOA startup = {sizeof startup};
        m_started = CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &m_process) != 0;
        SetEnvironmentVariableA(kChildVariable, NULL);
    }
    ~Child()
    {
        if (m_started) {
            SetEvent(m_go);
            if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(m_process.hProcess, 99);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
        CloseHandle(m_ready);
        CloseHandle(m_go);
    }

    // True once the child holds the amplifier.
    bool WaitUntilReady()
    {
        HANDLE both[] = {m_ready, m_process.hProcess};
        return m_started && WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
    }
    // Lets the child send its command and end; its exit code: 0 when the command went through.
    DWORD Finish()
    {
        SetEvent(m_go);
        WaitForSingleObject(m_process.hProcess, 30000);
        DWORD code = 99;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }
    void Kill()
    {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 30000);
    }

private:
    HANDLE m_ready;
    HANDLE m_go;
    bool m_started = false;
    PROCESS_INFORMATION m_process = {};
};

class MutexProcesses : public SimAmplifierTest {
protected:
    void SetUp() override
    {
        SimAmplifierTest::SetUp();
        AddAmplifier(kSerial);
    }
};

TEST_F(MutexProcesses, SecondProcessIsRefusedWhileTheFirstWorks)
{
    Child first;
    ASSERT_TRUE(first.WaitUntilReady());

    CHIDAmplifierDevice second;
    EXPECT_FALSE(second.Open(kSerial));
    EXPECT_TRUE(second.IsInUseElsewhere());
    EXPECT_FALSE(second.IsOpen());

    EXPECT_EQ(first.Finish(), 0u);   // the first went on working, then closed
    EXPECT_TRUE(second.Open(kSerial)) << second.GetLastError();
    EXPECT_FALSE(second.IsInUseElsewhere());
}

TEST_F(MutexProcesses, AmplifierOfAKilledProcessCanBeOpened)
{
    Child first;
    ASSERT_TRUE(first.WaitUntilReady());
    first.Kill();

    CHIDAmplifierDevice second;
    EXPECT_TRUE(second.Open(kSerial)) << second.GetLastError();
    EXPECT_FALSE(second.IsInUseElsewhere());
}

// The child's side; skipped unless started by the tests above.
TEST(MutexChild, HoldsTheAmplifier)
{
    const char* parent = getenv(kChildVariable);
    if (parent == NULL)
        GTEST_SKIP() << "runs only as the second process of the mutex tests";
    DWORD parentId = strtoul(parent, NULL, 10);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName(parentId, "ready").c_str());
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, EventName(parentId, "go").c_str());
    ASSERT_TRUE(ready != NULL && go != NULL);

    SimAmplifier("reset");
    SimAmplifier(std::string("add serial=") + kSerial);
    CHIDAmplifierDevice device;
    ASSERT_TRUE(device.Open(kSerial));
    SetEvent(ready);
    WaitForSingleObject(go, 30000);

    char report[16] = "<I0H5>";
    char reply[16];
    bool ok = device.Write(report, sizeof report) && device.Read(reply, sizeof reply, 100);
    device.Close();
    CloseHandle(ready);
    CloseHandle(go);
    exit(ok ? 0 : 2);
}

}  // namespace
