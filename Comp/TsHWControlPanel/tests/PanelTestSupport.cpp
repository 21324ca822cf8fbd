#include "PanelTestSupport.h"
#include "PanelUnderTest.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <ostream>

namespace {

std::string PortsFolder()
{
    const char* dir = getenv("TS_SERIAL_DIR");
    return dir != NULL ? dir : "";
}

bool ReadFileText(const std::string& path, std::string* text)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f == NULL)
        return false;
    char chunk[4096];
    size_t n;
    text->clear();
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        text->append(chunk, n);
    fclose(f);
    return true;
}

struct WindowState {
    std::mutex lock;
    std::vector<Received> log;
    std::function<void(const Received&)> handler;
    std::function<bool(WPARAM)> isOwnNotice;   // empty: every notice is the driver's own
    UINT ids[4] = {};
} g_windows;

const char* const kNames[] = {"Knobs", "Buttons", "Status", "Disconnect"};
const char kWindowClass[] = "PanelTestWindow";

}  // namespace

void SimPorts::Control(const std::string& lines)
{
    const std::string dir = PortsFolder();
    ASSERT_FALSE(dir.empty()) << "TS_SERIAL_DIR is not set: the simulated ports are not running";
    const std::string path = dir + "/control";
    const std::string temp = path + ".tmp";
    FILE* f = fopen(temp.c_str(), "wb");
    ASSERT_TRUE(f != NULL) << temp;
    fwrite(lines.data(), 1, lines.size(), f);
    fclose(f);
    ASSERT_TRUE(MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) << GetLastError();
    for (int wait = 0; wait < 500 && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; ++wait)
        Sleep(10);
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << "the ports took no control";
}

void SimPorts::ResetAll()
{
    std::string lines;
    for (int port = 1; port <= 16; ++port) {
        if (port < 13 || port == 16)   // the pseudo-terminals
            lines += "COM" + std::to_string(port) + " reset\n";
    }
    Control(lines);
}

std::vector<SimPorts::Command> SimPorts::Log(int port)
{
    std::vector<Command> commands;
    std::string text;
    if (!ReadFileText(PortsFolder() + "/log-com" + std::to_string(port) + ".txt", &text))
        return commands;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = text.substr(at, end - at);
        size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        commands.push_back({atof(line.substr(0, blank).c_str()), line.substr(blank + 1)});
    }
    return commands;
}

std::vector<SimPorts::Command> SimPorts::PanelCommands(int port)
{
    std::vector<Command> panel;
    for (const Command& c : Log(port)) {
        if (c.text.compare(0, 3, "AT9") == 0)
            panel.push_back(c);
    }
    return panel;
}

std::string SimPorts::Holding(int port)
{
    const char* path = getenv("TS_SERIAL_STATE");
    if (path == NULL)
        return "";
    // The ports rewrite the file on every look: two new generations are looks taken after now.
    auto generation = [&](std::string* text) {
        long value = -1;
        if (ReadFileText(path, text))
            sscanf(text->c_str(), "generation %ld", &value);
        return value;
    };
    std::string text;
    const long first = generation(&text);
    for (int wait = 0; wait < 500 && generation(&text) < first + 2; ++wait)
        Sleep(20);
    const std::string key = "\nCOM" + std::to_string(port) + " ";
    size_t at = text.find(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    return text.substr(at, text.find('\n', at) - at);
}

std::ostream& operator<<(std::ostream& out, const Received& r)
{
    return out << r.name << "(" << r.wParam << ", " << (long long)r.lParam << ") to " << r.window;
}

MessageWindows::MessageWindows()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    for (int i = 0; i < 4; ++i)
        g_windows.ids[i] = RegisterWindowMessageA(
            (std::string("TSHWCP_") + kNames[i]).c_str());
    g_windows.log.clear();
    g_windows.handler = nullptr;
    g_windows.isOwnNotice = nullptr;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);   // fails quietly when registered already
}

MessageWindows::~MessageWindows()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    g_windows.handler = nullptr;
    g_windows.isOwnNotice = nullptr;
}

HWND MessageWindows::Create()
{
    HWND window = CreateWindowA(kWindowClass, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    EXPECT_TRUE(window != NULL) << GetLastError();
    return window;
}

void MessageWindows::SetHandler(std::function<void(const Received&)> handler)
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    g_windows.handler = std::move(handler);
}

void MessageWindows::SetNoticeCheck(std::function<bool(WPARAM)> isOwn)
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    g_windows.isOwnNotice = std::move(isOwn);
}

std::vector<Received> MessageWindows::Log()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    return g_windows.log;
}

std::vector<Received> MessageWindows::Log(const std::string& name)
{
    std::vector<Received> selected;
    for (const Received& r : Log()) {
        if (r.name == name)
            selected.push_back(r);
    }
    return selected;
}

std::vector<Received> MessageWindows::Events()
{
    std::vector<Received> events;
    for (const Received& r : Log()) {
        if (r.name == "Knobs" || r.name == "Buttons")
            events.push_back(r);
    }
    return events;
}

void MessageWindows::ClearLog()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    g_windows.log.clear();
}

LRESULT CALLBACK MessageWindows::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::function<void(const Received&)> handler;
    Received received = {window, "", wParam, lParam, ""};
    {
        std::unique_lock<std::mutex> hold(g_windows.lock);
        for (int i = 0; i < 4; ++i) {
            if (message == g_windows.ids[i])
                received.name = kNames[i];
        }
        if (received.name.empty()) {
            // Not under the lock: the default handling may send this window more messages.
            hold.unlock();
            return DefWindowProcA(window, message, wParam, lParam);
        }
        if (received.name == "Disconnect" && wParam != 0 && (!g_windows.isOwnNotice || g_windows.isOwnNotice(wParam)))
            received.portName = (const char*)wParam;
        g_windows.log.push_back(received);
        handler = g_windows.handler;
    }
    if (handler)
        handler(received);
    return 0;
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (condition())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

void PanelTest::SetUp()
{
    SimPorts::ResetAll();
    PanelUnderTest::Prepare();
}

void PanelTest::TearDown()
{
    TSHWCP_Close(NULL, NULL);
    PumpFor(20);
}

HANDLE PanelTest::OpenPanel(const char* name)
{
    HANDLE panel = NULL;
    int error = 12345;
    EXPECT_TRUE(TSHWCP_Open(name, &panel, &error)) << name << ": error " << error;
    EXPECT_TRUE(panel != NULL);
    return panel;
}
