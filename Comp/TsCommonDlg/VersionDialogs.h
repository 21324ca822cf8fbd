#pragma once
// The Version, Build and System Information dialogs: modal dialogs of the library's own
// templates whose texts are formatted statics with their %0..%n items filled in.
#include "Dialog.h"
#include "FileVersionInfo.h"
#include "StaticFields.h"

// The version block of a module or file; Shift + a click on the client area opens the Build
// Information, its button the System Information.
class CVersionInfoDialog : public TDM_Dialog {
public:
    CVersionInfoDialog(const CFileVersionInfo* info, HWND parent);
    ~CVersionInfoDialog() override;

    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;

private:
    void FillTexts();

    const CFileVersionInfo* m_info;
    TDM_FormattedStatic m_title, m_versionLine, m_fileLine, m_details;
    HFONT m_titleFont = NULL;
};

// The fixed fields of a version block by their SDK names.
class CBuildInfoDialog : public TDM_Dialog {
public:
    CBuildInfoDialog(const CFileVersionInfo* info, HWND parent);

private:
    TDM_FormattedStatic m_type, m_os, m_flags;
};

// The system's mode, memory and the free space of the current directory's drive.
class CSystemInfoDialog : public TDM_Dialog {
public:
    explicit CSystemInfoDialog(HWND parent);

private:
    TDM_FormattedStatic m_mode, m_extra1, m_extra2, m_virtualTotal, m_virtualFree, m_ramTotal,
        m_ramFree, m_drive, m_diskFree;
};
