#pragma once
// A URL scheme of a test's own whose open command runs the given program with the address,
// removed when the holder ends. Registered in the classes root itself: this system's shell does
// not look at the user's classes.
#include <windows.h>

#include <string>

class CTestScheme {
public:
    CTestScheme(const std::string& scheme, const std::string& program) : m_key(scheme)
    {
        const std::string command = "\"" + program + "\" \"%1\"";
        RegSetKeyValueA(HKEY_CLASSES_ROOT, m_key.c_str(), NULL, REG_SZ, "URL:test scheme", 16);
        RegSetKeyValueA(HKEY_CLASSES_ROOT, m_key.c_str(), "URL Protocol", REG_SZ, "", 1);
        RegSetKeyValueA(HKEY_CLASSES_ROOT, (m_key + "\\shell\\open\\command").c_str(), NULL, REG_SZ,
                        command.c_str(), (DWORD)command.size() + 1);
    }
    ~CTestScheme() { RegDeleteTreeA(HKEY_CLASSES_ROOT, m_key.c_str()); }
    CTestScheme(const CTestScheme&) = delete;
    CTestScheme& operator=(const CTestScheme&) = delete;

private:
    std::string m_key;
};
