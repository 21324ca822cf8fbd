// Loading and saving the amplifier's settings and the Dialbank assignments, in configuration
// files that the user chooses or in the store kept per amplifier; the quick-select launcher.
#include "app/CorvaneApp.h"

#include <string>

#include "app/ConfigFilePath.h"
#include "FileHandle.h"
#include "FileUtil.h"
#include "PathName.h"
#include "StrUtil.h"
#include "resource.h"

namespace {

// A file inside the user's documents is named from the documents folder's own name on.
CString DisplayName(const char* pszPath)
{
    char relative[MAX_PATH];
    return TSU_GetDocumentsRelativePath(pszPath, relative, sizeof relative) ? CString(relative)
                                                                           : CString(pszPath);
}

BOOL CanOpen(const char* pszPath, DWORD dwAccess)
{
    CFileHandle file;
    return file.Create(pszPath, dwAccess, FILE_SHARE_READ, OPEN_EXISTING, 0);
}

// The new content of a configuration file, written beside it under a name of its own and put in
// its place only when complete: a save that fails half way leaves the old file as it was.
class CReplacementFile
{
public:
    explicit CReplacementFile(const char* pszTarget) : m_target(pszTarget)
    {
        CPathName target(pszTarget);
        char folder[MAX_PATH];
        target.GetFolder(folder, sizeof folder);
        // Wine reports success without making the file when the folder refuses it.
        if (GetTempFileNameA(folder, "ccf", 0, m_szPath) == 0 ||
            GetFileAttributesA(m_szPath) == INVALID_FILE_ATTRIBUTES)
            m_szPath[0] = '\0';
    }
    ~CReplacementFile()
    {
        if (m_szPath[0] != '\0')
            DeleteFileA(m_szPath);
    }
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    BOOL IsCreated() const { return m_szPath[0] != '\0'; }
    const char* GetPath() const { return m_szPath; }

    BOOL Commit()
    {
        // Whatever the profile functions still hold goes to disk first.
        WritePrivateProfileStringA(NULL, NULL, NULL, m_szPath);
        if (!MoveFileExA(m_szPath, m_target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return FALSE;
        m_szPath[0] = '\0';
        return TRUE;
    }

private:
    std::string m_target;
    char m_szPath[MAX_PATH];
};

const char kProgramNotFound[] =
    "File not found. Please verify that the path and\nfile name are correct.\n";

}  // namespace

int CCorvaneApp::ShowFileBox(UINT uTextId, const char* pszPath, UINT uType)
{
    // A string resource with one %s for the file's display name; never behind the splash.
    CString format, text;
    format.LoadString(uTextId);
    text.Format(format, DisplayName(pszPath).GetString());
    m_splash.Close();
    return AfxMessageBox(text, uType);
}

BOOL CCorvaneApp::LoadConfiguration(const char* pszName, BOOL bFile)
{
    char path[MAX_PATH];
    const char* name = pszName;
    if (bFile) {
        // The file is only looked at here, so that a save right after a load can replace it.
        if (!GetConfigFilePath(pszName, path) || !CanOpen(path, GENERIC_READ)) {
            ShowFileBox(IDS_CONFIG_NOT_FOUND, path[0] != '\0' ? path : (pszName != NULL ? pszName : ""),
                    MB_OK | MB_ICONWARNING);
            return FALSE;
        }
        name = path;
    }
    if (!m_controller.LoadProperties(name, GetAppKey(), bFile)) {
        ShowControllerError();
        return FALSE;
    }
    return m_dialbank.LoadAssignments(name, GetAppKey(), bFile);
}

BOOL CCorvaneApp::SaveConfiguration(const char* pszName, BOOL bFile)
{
    if (!bFile) {
        if (!m_controller.SaveProperties(pszName, GetAppKey(), FALSE)) {
            ShowControllerError();
            return FALSE;
        }
        return m_dialbank.SaveAssignments(pszName, GetAppKey(), FALSE);
    }

    char path[MAX_PATH];
    if (!GetConfigFilePath(pszName, path)) {
        ShowFileBox(IDS_CONFIG_NOT_OPENED, pszName != NULL ? pszName : "", MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            ShowFileBox(IDS_CONFIG_REPLACE, path, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return TRUE;
        // The attribute is checked as well: the system does not always enforce it.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 || !CanOpen(path, GENERIC_WRITE)) {
            ShowFileBox(IDS_CONFIG_NOT_OPENED, path, MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }
    CReplacementFile replacement(path);
    if (!replacement.IsCreated()) {
        ShowFileBox(IDS_CONFIG_NOT_OPENED, path, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    if (!m_controller.SaveProperties(replacement.GetPath(), GetAppKey(), TRUE)) {
        ShowControllerError();
        return FALSE;
    }
    if (!m_dialbank.SaveAssignments(replacement.GetPath(), GetAppKey(), TRUE) ||
        !replacement.Commit()) {
        ShowFileBox(IDS_CONFIG_NOT_OPENED, path, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

int CCorvaneApp::BrowseLoadConfiguration(CWnd* pParent, CString& path)
{
    return BrowseConfiguration(pParent, path, TRUE);
}

int CCorvaneApp::BrowseSaveConfiguration(CWnd* pParent, CString& path)
{
    return BrowseConfiguration(pParent, path, FALSE);
}

int CCorvaneApp::BrowseConfiguration(CWnd* pParent, CString& path, BOOL bLoad)
{
    CString filter, title, extension;
    if (!filter.LoadString(bLoad ? IDS_CONFIG_LOAD_FILTER : IDS_CONFIG_SAVE_FILTER) ||
        !title.LoadString(bLoad ? IDS_LOAD_CONFIG_TITLE : IDS_SAVE_CONFIG_TITLE) ||
        (!bLoad && !extension.LoadString(IDS_CONFIG_EXTENSION)))
        return BROWSE_CANCELLED;

    // The dialog opens where the last chosen file lies, with its name preselected.
    CPathName configPath(m_szConfigPath);
    char folder[MAX_PATH], name[MAX_PATH];
    configPath.GetFolder(folder, sizeof folder);
    configPath.GetNameExt(name, sizeof name);
    if (name[0] == '\0')
        TSU_StrCopy(name, "*.ccf", sizeof name);

    CFileDialog dialog(bLoad, bLoad ? NULL : extension.GetString(), name, OFN_HIDEREADONLY, filter,
                       pParent);
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return BROWSE_CANCELLED;
    path = dialog.GetPathName();
    SetConfigPath(path);
    return BROWSE_CHOSEN;
}

BOOL CCorvaneApp::RunProgram(const char* pszPath)
{
    if (pszPath == NULL)
        pszPath = "";
    // The path names the program itself: given as a command line, a path with blanks would
    // start whatever program its first words name.
    std::string commandLine = std::string("\"") + pszPath + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(pszPath, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return TRUE;
    }
    AfxMessageBox(CString(pszPath) + "\n\n" + kProgramNotFound, MB_OK | MB_ICONWARNING);
    return FALSE;
}
