// The simulated amplifier scripted from outside the program that loads it: a file of commands
// run before the first manager is opened, and a pipe that serves commands while it runs.
#include <windows.h>

#include <fstream>
#include <string>

#include "SimAmplifierControl.h"
#include "SimBus.h"

// Feeds commands from outside the process to TSSIM_AmplifierControl. StartRemoteControl acts once:
// it sets the log file, runs the script file to its end, then starts a thread that serves the pipe
// for the rest of the process. Each of the three is skipped when its environment variable gives no
// value.
extern "C" int TSSIM_AmplifierControl(const char* command, char* reply, int size);

namespace {

std::string RunCommand(const std::string& command, bool* ok)
{
    // 64 KB of room for the reply, trimmed below to the text before the terminating zero.
    std::string reply(1 << 16, '\0');
    int length = TSSIM_AmplifierControl(command.c_str(), &reply[0], (int)reply.size());
    *ok = length >= 0;
    reply.resize(strlen(reply.c_str()));
    return reply;
}

std::string Variable(const char* name)
{
    char value[MAX_PATH] = "";
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    // The call returns 0 for an unset variable and the needed size for one that does not fit; both
    // count as not set.
    return length > 0 && length < sizeof value ? value : "";
}

void RunScriptFile(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // A carriage return left here would become part of the last field's value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        bool ok = false;
        // A refused line is reported to the debugger and the lines after it still run.
        std::string reply = RunCommand(line, &ok);
        if (!ok)
            OutputDebugStringA(("simulated amplifier script: " + line + ": " + reply).c_str());
    }
}

// One command per message; the answer is "OK " or "ERROR " and the reply text.
DWORD WINAPI ServePipe(void* name)
{
    std::string pipeName = static_cast<const char*>(name);
    // The thread owns the name buffer and frees it once copied.
    delete[] static_cast<char*>(name);
    for (;;) {
        // One instance serves one client at a time; the next pass creates a new one.
        HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_DUPLEX,
                                       PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1,
                                       1 << 16, 1 << 16, 0, NULL);
        if (pipe == INVALID_HANDLE_VALUE)
            return 1;
        // ERROR_PIPE_CONNECTED means the client connected between creation and this call, which is
        // a success too.
        if (ConnectNamedPipe(pipe, NULL) || GetLastError() == ERROR_PIPE_CONNECTED) {
            std::string command(1 << 16, '\0');
            DWORD read = 0;
            // Each read takes one message; a failed read, as when the client closes its end, ends
            // the connection.
            while (ReadFile(pipe, &command[0], (DWORD)command.size(), &read, NULL)) {
                bool ok = false;
                std::string reply = RunCommand(command.substr(0, read), &ok);
                reply = (ok ? "OK " : "ERROR ") + reply;
                DWORD written = 0;
                if (!WriteFile(pipe, reply.data(), (DWORD)reply.size(), &written, NULL))
                    break;
            }
        }
        DisconnectNamedPipe(pipe);
        CloseHandle(pipe);
    }
}

}  // namespace

void StartRemoteControl()
{
    // Has no lock of its own; TSHID_OpenManager calls this with the bus lock held.
    static bool started = false;
    if (started)
        return;
    started = true;
    CSimBus::Get().SetLogFile(Variable(TSSIM_LOG_VARIABLE));
    std::string script = Variable(TSSIM_SCRIPT_VARIABLE);
    // Finishes before the pipe exists, so clients find the scripted state.
    if (!script.empty())
        RunScriptFile(script);
    std::string pipe = Variable(TSSIM_PIPE_VARIABLE);
    if (!pipe.empty()) {
        char* name = new char[pipe.size() + 1];
        memcpy(name, pipe.c_str(), pipe.size() + 1);
        // On success the buffer passes to the thread; on failure it is freed here. Closing the
        // handle does not stop the thread.
        HANDLE thread = CreateThread(NULL, 0, ServePipe, name, 0, NULL);
        if (thread != NULL)
            CloseHandle(thread);
        else
            delete[] name;
    }
}
