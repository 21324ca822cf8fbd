/*
 * Start makes three named events, launches the client with their name and a record path, and waits
 * for m_done before it reads the list of the client's windows. Act posts to one of those windows
 * and waits for the same event, so it needs a successful Start. Both wait through PumpUntil, which
 * keeps this thread's windows answering. What the client received comes back through the record
 * file, which Received parses from its beginning each time.
 */
#include "TelegraphClientProcess.h"

#include <stdio.h>

#include <fstream>
#include <string>
#include <iterator>

#include "RunUnique.h"
#include "TestProcess.h"

namespace {

// Keeps the separator at the end, so a file name can be appended directly.
std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

}  // namespace

bool PumpUntil(HANDLE event, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        // The queue is emptied before each wait, because MsgWaitForMultipleObjects does not wake
        // for messages that an earlier look has already seen.
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DWORD elapsed = GetTickCount() - start;
        // Tested before the subtraction below, which would otherwise wrap to a huge wait. The
        // event gets a last look without waiting.
        if (elapsed >= timeoutMs)
            return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        DWORD wait = MsgWaitForMultipleObjects(1, &event, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        // Other results mean a message or the end of the time, and the next round deals with both.
        if (wait == WAIT_OBJECT_0)
            return true;
    }
}

void PumpFor(DWORD ms)
{
    // Nobody sets this event, so the pump runs for the whole time.
    HANDLE never = CreateEventA(NULL, TRUE, FALSE, NULL);
    PumpUntil(never, ms);
    CloseHandle(never);
}

CTelegraphClientProcess::~CTelegraphClientProcess()
{
    // The handle is NULL when no client was launched. Termination is only begun by the call, so
    // the wait lets the process end before its files are deleted below.
    if (m_process.hProcess != NULL) {
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    for (HANDLE event : {m_done, m_release, m_resumed})
        if (event != NULL)
            CloseHandle(event);
    if (!m_record.empty()) {
        DeleteFileA(m_record.c_str());
        DeleteFileA((m_record + ".windows").c_str());
    }
}

::testing::AssertionResult CTelegraphClientProcess::Start(HWND hServer, int nWindows,
                                                          const std::string& folder)
{
    static int s_count = 0;
    const std::string name = "TelegraphClient" + RunUniqueTag() + "_" + std::to_string(++s_count);
    // An event that exists already belongs to someone else, whose "done" would pass for ours.
    std::string existing;
    // For a name in use CreateEventA still succeeds and tells so only through the last error,
    // which must be read at once.
    auto create = [&](BOOL manualReset, const std::string& eventName) {
        HANDLE event = CreateEventA(NULL, manualReset, FALSE, eventName.c_str());
        if (event != NULL && ::GetLastError() == ERROR_ALREADY_EXISTS)
            existing += " " + eventName;
        return event;
    };
    // m_done resets itself when a wait sees it, so the ready signal taken in Start can't pass for
    // the end of a later action. The other two stay set, so Resumed can be asked repeatedly.
    m_done = create(FALSE, name);
    m_release = create(TRUE, name + "Release");
    m_resumed = create(TRUE, name + "Resumed");
    if (m_done == NULL || m_release == NULL || m_resumed == NULL)
        return ::testing::AssertionFailure() << "its events could not be made, error " << ::GetLastError();
    if (!existing.empty())
        return ::testing::AssertionFailure() << "its events existed already:" << existing;
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    m_record = std::string(temp) + name + ".bin";
    DeleteFileA(m_record.c_str());
    DeleteFileA((m_record + ".windows").c_str());

    char line[1024];
    // The folder is put straight before the program name, so one given by the caller must end with
    // a separator. The server's handle goes over in hexadecimal, the number of windows in decimal.
    snprintf(line, sizeof line, "\"%stelegraph_client.exe\" \"%s\" %s %llx %d",
             (folder.empty() ? ProgramFolder() : folder).c_str(), m_record.c_str(), name.c_str(),
             (unsigned long long)(uintptr_t)hServer, nWindows);
    STARTUPINFOA startup = {sizeof startup};
    if (!CreateTestProcess(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &m_process))
        return ::testing::AssertionFailure() << "CreateProcess failed with error " << ::GetLastError()
                                             << ": " << line;
    // What became of the client, for a start that failed.
    auto fate = [&] {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code == STILL_ACTIVE ? std::string("it is still running")
                                    : "it ended with exit code " + std::to_string(code);
    };
    const DWORD started = GetTickCount();
    if (!PumpUntil(m_done, 20000))
        return ::testing::AssertionFailure() << "it did not say it was ready within 20 s; " << fate();
    // Read only after the ready signal; the handles are hexadecimal and separated by white space.
    // Their order gives the indexes that Window and Act use.
    std::ifstream list(m_record + ".windows");
    unsigned long long handle = 0;
    while (list >> std::hex >> handle)
        m_windows.push_back((HWND)(uintptr_t)handle);
    if ((int)m_windows.size() != nWindows)
        return ::testing::AssertionFailure()
               << "it said it was ready after " << GetTickCount() - started << " ms, listing "
               << m_windows.size() << " of its " << nWindows << " windows; " << fate();
    return ::testing::AssertionSuccess();
}

bool CTelegraphClientProcess::Act(int window, ClientAction action, LPARAM argument)
{
    // An index outside the list throws from Window; a window that is gone makes the post fail, and
    // there is then nothing to wait for.
    if (!PostMessageA(Window(window), kAction, (WPARAM)action, argument))
        return false;
    return PumpUntil(m_done, 20000);
}

std::vector<ReceivedPacket> CTelegraphClientProcess::Received() const
{
    std::ifstream file(m_record, std::ios::binary);
    std::vector<uint8_t> all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<ReceivedPacket> packets;
    size_t at = 0;
    // Copies a field and moves on only if all of it is there, so a record cut off at the end of
    // the file stops the parsing and is not returned.
    auto take = [&](void* field, size_t size) {
        if (at + size > all.size())
            return false;
        memcpy(field, all.data() + at, size);
        at += size;
        return true;
    };
    for (;;) {
        ReceivedPacket packet = {};
        int32_t index = 0;
        uint32_t size = 0;
        // A record is a header of 4 + 8 + 8 + 4 = 24 bytes and then its data: with a size of 16
        // the next one starts 40 bytes on.
        if (!take(&index, 4) || !take(&packet.data, 8) || !take(&packet.sender, 8) || !take(&size, 4))
            break;
        packet.window = index;
        // The marker takes the place of a size, and no data follows it, so it must not be used as
        // a length.
        packet.reconnect = size == kReconnectMarker;
        if (!packet.reconnect) {
            packet.bytes.resize(size);
            if (size != 0 && !take(packet.bytes.data(), size))
                break;
        }
        packets.push_back(packet);
    }
    return packets;
}

void CTelegraphClientProcess::Clear()
{
    // The list of windows stays. Until the client writes again there is no file, and Received
    // returns an empty list.
    DeleteFileA(m_record.c_str());
}
