#pragma once
// A scratch folder whose name has a blank and looks like a scope switch ("...\Corvane Test\-s1"),
// holding the stand-in scope program as QM417Scope.exe, and what the stand-in logged there.
#include <windows.h>

#include <string>
#include <vector>

class CScopeStubFolder
{
public:
    CScopeStubFolder();
    ~CScopeStubFolder();
    CScopeStubFolder(const CScopeStubFolder&) = delete;
    CScopeStubFolder& operator=(const CScopeStubFolder&) = delete;

    // Copies the stand-in in, from the test program's folder unless another is given (which
    // ends with a backslash); false when it could not.
    bool Install(const std::string& fromFolder = "") const;
    const std::string& Folder() const { return m_folder; }
    const std::string& Program() const { return m_program; }

    std::vector<std::string> Log() const;
    void ClearLog() const;
    bool Logged(const std::string& line) const;
    // How many stand-ins have started.
    int CountStarts() const;
    // Waits (generously) until the line was logged that many times; a miss fails the test with
    // the log.
    bool WaitForLine(const std::string& line, DWORD deadline = kDeadline, int times = 1) const;
    // Closes the last stand-in started as its user would: it posts the closing notice to the
    // client window it received and ends. False when no stand-in has logged its thread.
    bool CloseAsUser() const;
    // The line the stand-in logs for the client window it received.
    static std::string ClientLine(HWND client);

    static const DWORD kDeadline = 20000;  // process starts under Wine are slow on a busy machine

private:
    std::string m_root;
    std::string m_folder;
    std::string m_program;
};
