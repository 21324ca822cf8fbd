#pragma once
// A configuration file of one test: a unique path in the temporary folder, the profile module
// switched to INI files for the test's life, and both put back afterwards.
#include "Profile.h"

#include <gtest/gtest.h>

#include <string>
#include "RunUnique.h"

class CSettingsFile {
public:
    CSettingsFile()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::string(temp) + "driver_" + RunUniqueTag() + "_" +
                 info->test_suite_name() + "_" + info->name() + ".ccf";
        DeleteFileA(m_path.c_str());
        m_savedIni = TSU_SetUseIniFiles(TRUE);
    }
    ~CSettingsFile()
    {
        TSU_SetUseIniFiles(m_savedIni);
        DeleteFileA(m_path.c_str());
    }
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    const char* Path() const { return m_path.c_str(); }
    // A path in a folder that does not exist: every write to it fails.
    static const char* Unwritable() { return "C:\\no_such_folder_for_driver_tests\\x.ccf"; }

    std::string Read(const char* section, const char* key) const
    {
        char text[256];
        GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, m_path.c_str());
        return text;
    }
    bool HasSection(const char* section) const
    {
        char names[4096];
        DWORD n = GetPrivateProfileSectionNamesA(names, sizeof names, m_path.c_str());
        for (const char* p = names; p < names + n && *p; p += strlen(p) + 1) {
            if (_stricmp(p, section) == 0)
                return true;
        }
        return false;
    }
    void Write(const char* section, const char* key, const char* value) const
    {
        WritePrivateProfileStringA(section, key, value, m_path.c_str());
    }

private:
    std::string m_path;
    BOOL m_savedIni;
};
