#pragma once
// The update reminder's tests: a registry root of each test's own (removed afterwards, with the
// machine's copy), values written as a program's profile would hold them, and a URL scheme
// whose handler records the address.
#include <windows.h>

#include <memory>
#include <string>

class CReminderProfile {
public:
    CReminderProfile();
    ~CReminderProfile();
    const char* Program() const { return "Rig Monitor"; }
    // A value of section "UpdateReminder" under the user's or the machine's key; "" when missing.
    std::string Read(const char* key, HKEY base = HKEY_CURRENT_USER) const;
    void Write(const char* key, const std::string& value, HKEY base = HKEY_CURRENT_USER) const;
    // "LastUpdate" as seconds since 1970, under the machine's key (and the user's when asked).
    void SetLastUpdate(int when, HKEY base = HKEY_LOCAL_MACHINE) const;

private:
    std::string SectionPath() const;
    std::string m_root;
};

// A scheme of the test's own whose handler is a copy of the recorder in a scratch folder.
class CRecordingScheme {
public:
    CRecordingScheme();
    ~CRecordingScheme();
    std::string Url(const char* page) const { return m_scheme + ":" + page; }
    // The address the handler got, once it has run; "" when it did not within the wait.
    std::string WaitForUrl(DWORD ms = 10000) const;

private:
    std::string m_scheme, m_folder;
    struct Registration;
    std::unique_ptr<Registration> m_registration;
};
