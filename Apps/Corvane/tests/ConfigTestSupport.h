#pragma once
// What the configuration and Dialbank tests share: the application's controller on the demo
// amplifier, a registry root of the test's own, the assignment tables as references, the
// profile store as the tests read it, and the recorder program that tests start.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/CorvaneApp.h"

extern const char kAppKey[];   // "Corvane 417A Commander"

class ConfigTest : public ::testing::Test
{
protected:
    // Opens the demo amplifier at its defaults and declares the Dialbank variables (nothing is
    // stored yet: the current table holds the defaults).
    void SetUp() override;
    // Closes the amplifier and removes the registry root.
    void TearDown() override;

    CQMDialbank& Dialbank() { return m_app->GetDialbank(); }
    // Every value under the test's registry root, as "path\name=value" lines.
    std::string RegistrySnapshot();
    // A value of the program's profile store, "<missing>" when absent.
    std::string RegistryValue(const std::string& section, const std::string& key);

    CCorvaneApp* m_app = nullptr;
    std::string m_root;
};

// An entry of the current or default table (kind DIALBANK_KNOB_VARIABLE or _BUTTON_VARIABLE).
int& Assigned(CQMDialbank& dialbank, int page, int kind, int index);
int Default(CQMDialbank& dialbank, int page, int kind, int index);
// The defaults in the order of TableEntries.
std::vector<std::string> DefaultEntries();

// A value as the profile functions read the file, "<missing>" when absent.
std::string IniValue(const std::string& path, const char* section, const char* key);
// A name no other test or process uses.
std::string UniqueName(const char* stem);
// The names of the files in a folder, sorted.
std::vector<std::string> FolderFiles(const std::string& folder);

// The recorder program beside the test program; it writes its arguments, one a line, into
// "recorded.txt" beside itself.
std::string RecorderPath();
// The record's text once it appears (a generous wait), else "".
std::string WaitForRecord(const std::string& path);
