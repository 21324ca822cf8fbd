#include "SimulatedPorts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include "RunUnique.h"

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

}  // namespace

void SimPorts::Control(const std::string& lines)
{
    const std::string dir = PortsFolder();
    ASSERT_FALSE(dir.empty()) << "TS_SERIAL_DIR is not set: the simulated ports are not running";
    const std::string path = dir + "/control";
    // One temporary name per thread: two threads' controls must not share a file.
    const std::string temp = path + "." + RunUniqueTag() + "." + std::to_string(GetCurrentThreadId()) + ".tmp";
    FILE* f = fopen(temp.c_str(), "wb");
    ASSERT_TRUE(f != NULL) << temp;
    fwrite(lines.data(), 1, lines.size(), f);
    fclose(f);
    // The rename can fail for a moment on a loaded machine (seen as error 8 under Wine); the
    // ports read "control" only once it is whole, so trying again is safe. Wine can also report
    // a failure for a rename that was done: once the temporary file is gone, it is in place.
    DWORD error = ERROR_SUCCESS;
    auto placed = [&] {
        if (MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        error = GetLastError();
        return GetFileAttributesA(temp.c_str()) == INVALID_FILE_ATTRIBUTES &&
               GetLastError() == ERROR_FILE_NOT_FOUND;
    };
    bool inPlace = false;
    for (int attempt = 0; attempt < 50 && !(inPlace = placed()); ++attempt)
        Sleep(20);
    if (!inPlace)
        DeleteFileA(temp.c_str());
    ASSERT_TRUE(inPlace) << "the control file could not be put in place, error " << error;
    // The ports take the file within their next poll; a loaded machine may delay that a lot.
    for (int wait = 0; wait < 6000 && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; ++wait)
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
