/*
 * Fills an OPENFILENAMEA in the constructor and runs the system dialog on it in DoModal. The
 * structure points into the object's own m_fileName, m_filter and m_defaultExt, so these must live
 * unchanged as long as it is used. The chosen path comes back in m_fileName, from which
 * GetFileName takes the last part.
 */
#include "FileDialog.h"

#include <string.h>

#include "ModalLoop.h"
#include "Wnd.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName,
                         DWORD flags, const char* filter, CWnd* parent)
    : m_open(openFileDialog), m_parent(parent)
{
    memset(&m_ofn, 0, sizeof m_ofn);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
    lstrcpynA(m_fileName, fileName != NULL ? fileName : "", sizeof m_fileName);
    m_ofn.lpstrFile = m_fileName;
    m_ofn.nMaxFile = sizeof m_fileName;
    if (defaultExt != NULL) {
        m_defaultExt = defaultExt;
        m_ofn.lpstrDefExt = m_defaultExt.c_str();
    }
    if (filter != NULL) {
        // "a|b|c|d||" becomes "a\0b\0c\0d\0\0".
        m_filter = filter;
        for (char& c : m_filter)
            if (c == '|')
                c = '\0';
        // Closes the list even when the text lacks its final bars. It comes before c_str() because
        // appending may move the buffer.
        m_filter.append(2, '\0');
        m_ofn.lpstrFilter = m_filter.c_str();
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = fw::ModalOwnerOf(NULL, m_parent);
    m_ofn.hInstance = NULL;
    BOOL chosen = m_open ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    // Drops a suggested name, so that GetPathName is empty after a cancel.
    if (!chosen)
        m_fileName[0] = '\0';
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const
{
    const char* name = m_fileName;
    // Keeps the position after the last separator: "C:\dir\a.txt" gives "a.txt", and a bare name
    // stays whole.
    for (const char* c = m_fileName; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            name = c + 1;
    return CString(name);
}
