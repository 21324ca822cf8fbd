#pragma once
// The system's open-file and save-file dialogs. The filter is given as one text of
// "description|pattern|" pairs ended by "||"; the dialog gets it as NUL-separated pairs.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "String.h"

class CWnd;

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = NULL, const char* fileName = NULL,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = NULL,
                CWnd* parent = NULL);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when a file was chosen, else IDCANCEL (also when the dialog could not be shown).
    virtual INT_PTR DoModal();

    CString GetPathName() const { return m_fileName; }
    CString GetFileName() const;

    // Set before DoModal: lpstrInitialDir, lpstrTitle and the other fields the caller wants.
    OPENFILENAMEA m_ofn;

private:
    BOOL m_open;
    std::string m_filter;   // NUL-separated, with room for the closing NULs
    std::string m_defaultExt;
    char m_fileName[MAX_PATH];
    CWnd* m_parent;
};
