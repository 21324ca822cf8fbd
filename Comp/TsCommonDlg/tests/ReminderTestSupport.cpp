/*
 * Gives each reminder test a registry root and a URL scheme of its own, both named from a
 * run-unique tag and one shared serial number. The profile redirects the registry root while it
 * lives, and deletes the tree under both base keys before it restores the default. The scheme's
 * handler is a copied recorder, whose output file WaitForUrl waits for while it pumps messages.
 */
#include "ReminderTestSupport.h"

#include "CommonDlgTestSupport.h"
#include "Profile.h"
#include "TestUrlScheme.h"
#include "WindowTestSupport.h"

#include <fstream>
#include <sstream>
#include "RunUnique.h"

namespace {

int g_serial = 0;

}  // namespace

CReminderProfile::CReminderProfile()
    : m_root("TsCommonDlgTest" + RunUniqueTag() + "_" + std::to_string(++g_serial))
{
    TSU_SetRegistryRoot(m_root.c_str());
}

CReminderProfile::~CReminderProfile()
{
    const std::string key = "Software\\" + m_root;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    TSU_SetDefaultRegistryRoot();
}

std::string CReminderProfile::SectionPath() const
{
    return "Software\\" + m_root + "\\" + Program() + "\\UpdateReminder";
}

std::string CReminderProfile::Read(const char* key, HKEY base) const
{
    char value[256] = "";
    DWORD size = sizeof value;
    // A value that is missing, of another type or longer than 255 characters reads as "".
    if (RegGetValueA(base, SectionPath().c_str(), key, RRF_RT_REG_SZ, NULL, value, &size) != ERROR_SUCCESS)
        return "";
    return value;
}

void CReminderProfile::Write(const char* key, const std::string& value, HKEY base) const
{
    // The size includes the terminating NUL: "30" is stored as 3 bytes.
    RegSetKeyValueA(base, SectionPath().c_str(), key, REG_SZ, value.c_str(), (DWORD)value.size() + 1);
}

void CReminderProfile::SetLastUpdate(int when, HKEY base) const
{
    Write("LastUpdate", std::to_string(when), base);
}

struct CRecordingScheme::Registration {
    Registration(const std::string& scheme, const std::string& program) : scheme(scheme, program) {}
    CTestScheme scheme;
};

CRecordingScheme::CRecordingScheme()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string id = RunUniqueTag() + std::to_string(++g_serial);
    m_scheme = "tsreminder" + id;
    m_folder = std::string(temp) + "reminder" + id + "\\";
    CreateDirectoryA(m_folder.c_str(), NULL);
    const std::string recorder = m_folder + "recorder.exe";
    CopyFileA((ProgramFolder() + "args_recorder.exe").c_str(), recorder.c_str(), FALSE);
    m_registration = std::make_unique<Registration>(m_scheme, recorder);
}

CRecordingScheme::~CRecordingScheme()
{
    // The registration is released before the recorder it was given is deleted. RemoveDirectoryA
    // removes only an empty folder, so the three files have to go first.
    m_registration.reset();
    for (const char* name : {"recorder.exe", "recorded.txt", "working-folder.txt"})
        DeleteFileA((m_folder + name).c_str());
    RemoveDirectoryA(m_folder.c_str());
}

std::string CRecordingScheme::WaitForUrl(DWORD ms) const
{
    const std::string record = m_folder + "recorded.txt";
    if (!PumpUntil([&] { return GetFileAttributesA(record.c_str()) != INVALID_FILE_ATTRIBUTES; }, ms))
        return "";
    std::ifstream file(record);
    std::string program, url;
    // The address is the record's second line; the first has to be read past.
    std::getline(file, program);
    std::getline(file, url);
    return url;
}
