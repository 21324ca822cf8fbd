/*
 * Fills and runs three modal dialogs about a file's version block and the machine's state. The
 * version dialog keeps a pointer to the caller's version information, fills its texts during
 * initialisation and opens the other two from its own events. Those two gather their values in
 * their constructors, so they show the state at the moment they were created and do not refresh
 * it.
 */
#include "VersionDialogs.h"

#include "CommonDlgLibrary.h"
#include "FileUtil.h"
#include "StrUtil.h"
#include "SystemInfo.h"
#include "VersionNames.h"
#include "resource.h"

#include <stdio.h>

namespace {

const int kNameSize = 256;
const int kShortNameSize = 40;   // product name and version are read up to 39 characters

// A count of bytes as whole megabytes.
void SetMegabytes(TDM_FormattedStatic& field, DWORDLONG bytes)
{
    // The shift drops the remainder: 1,610,612,736 bytes give "1536", and anything under 1,048,576
    // gives "0".
    char text[32];
    snprintf(text, sizeof text, "%llu", (unsigned long long)(bytes >> 20));
    field.SetArg(0, text);
}

HFONT CreateTitleFont()
{
    HDC screen = GetDC(NULL);
    // A negative height asks for the height of the characters without the internal leading. 16
    // points at 96 dots per inch are 16 * 96 / 72, rounded to 21, so the height is -21.
    const int height = -MulDiv(16, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(NULL, screen);
    // The caller owns the font and has to delete it.
    return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | VARIABLE_PITCH, "Arial");
}

}  // namespace

// The version information is held by pointer and must outlive the dialog: FillTexts reads it at
// initialisation, and DialogProc hands it on with a later Shift click.
CVersionInfoDialog::CVersionInfoDialog(const CFileVersionInfo* info, HWND parent)
    : TDM_Dialog(TCD_GetLibraryModule(), MAKEINTRESOURCEA(IDD_VERSION_INFO), parent), m_info(info)
{
    AddControl(IDC_VERSION_TITLE, &m_title);
    AddControl(IDC_VERSION_LINE, &m_versionLine);
    AddControl(IDC_VERSION_FILE, &m_fileLine);
    AddControl(IDC_VERSION_DETAILS, &m_details);
}

CVersionInfoDialog::~CVersionInfoDialog()
{
    // Set only when FillTexts chose the layout with a single name. The title draws with the font
    // while the dialog is up, so it is freed here and no earlier.
    if (m_titleFont != NULL)
        DeleteObject(m_titleFont);
}

BOOL CVersionInfoDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
    // FillTexts uses the dialog's window and hides some of its lines, so it follows the base
    // class's initialisation.
    FillTexts();
    ShowWindow(dialog, SW_SHOW);
    return result;
}

void CVersionInfoDialog::FillTexts()
{
    if (!m_info->IsValid()) {
        m_title.SetArg(0, "");
        m_versionLine.SetArg(0, "");
        m_fileLine.SetArg(0, "");
        m_details.SetTemplate("Version resource not found.");
        return;
    }
    char internalName[kNameSize], productName[kShortNameSize];
    m_info->QueryString("InternalName", internalName, sizeof internalName);
    m_info->QueryString("ProductName", productName, sizeof productName);
    // Names that differ only in case count as equal: "Tool" and "TOOL" take the second layout,
    // with one large title, no version or file line, and the product's name in the caption.
    if (lstrcmpiA(internalName, productName) != 0) {
        char productVersion[kShortNameSize], original[kNameSize], fileLine[kNameSize];
        m_info->QueryString("ProductVersion", productVersion, sizeof productVersion);
        m_info->QueryString("OriginalFilename", original, sizeof original);
        // An internal name SETUP with the original name SETUP.EXE gives "SETUP  (SETUP.EXE)"; a
        // longer text is cut at 255 characters.
        snprintf(fileLine, sizeof fileLine, "%s  (%s)", internalName, original);
        m_title.SetArg(0, productName);
        m_versionLine.SetArg(0, productVersion);
        m_fileLine.SetArg(0, fileLine);
    } else {
        m_titleFont = CreateTitleFont();
        if (m_titleFont != NULL)
            m_title.SetFont(m_titleFont);
        m_title.SetArg(0, internalName);
        m_versionLine.Show(SW_HIDE);
        m_fileLine.Show(SW_HIDE);
        // Nothing is put between the two parts of the caption, so the string resource has to bring
        // its own trailing space.
        char about[kNameSize] = "", caption[kNameSize];
        LoadStringA(TCD_GetLibraryModule(), IDS_ABOUT, about, sizeof about);
        snprintf(caption, sizeof caption, "%s%s", about, productName);
        SetWindowTextA(GetWindow(), caption);
    }
    // The position in this list is the number of the item in the details template: FileDescription
    // fills item 0, LegalTrademarks item 4. Reordering the names moves the texts.
    static const char* const kDetails[] = {"FileDescription", "FileVersion", "Comments",
                                           "LegalCopyright", "LegalTrademarks"};
    for (int i = 0; i < (int)(sizeof kDetails / sizeof kDetails[0]); ++i) {
        char text[kNameSize];
        m_info->QueryString(kDetails[i], text, sizeof text);
        m_details.SetArg(i, text);
    }
}

BOOL CVersionInfoDialog::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    // The base class handles the event first; its answer is kept while the nested dialog runs, and
    // is returned afterwards.
    const BOOL result = TDM_Dialog::OnControlEvent(source, itemId, event, data);
    if (itemId == IDC_VERSION_SYSTEM_INFO && event == TDM_EV_BUTTON_CLICKED) {
        CSystemInfoDialog systemInfo(GetWindow());
        systemInfo.DoModal();
    }
    return result;
}

INT_PTR CVersionInfoDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The key state as the thread saw it with the press as well: Wine leaves MK_SHIFT out of
    // the press of a Shift pressed by another input source.
    if (message == WM_LBUTTONDOWN && ((wParam & MK_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0)) {
        // The nested dialog runs to its end before the press goes on to the base class.
        CBuildInfoDialog buildInfo(m_info, dialog);
        buildInfo.DoModal();
    }
    return TDM_Dialog::DialogProc(dialog, message, wParam, lParam);
}

CBuildInfoDialog::CBuildInfoDialog(const CFileVersionInfo* info, HWND parent)
    : TDM_Dialog(TCD_GetLibraryModule(), MAKEINTRESOURCEA(IDD_BUILD_INFO), parent)
{
    char text[kNameSize];
    TCD_FileTypeName(info->GetFileType(), info->GetFileSubtype(), text, sizeof text);
    m_type.SetArg(0, text);
    TCD_FileOSName(info->GetFileOS(), text, sizeof text);
    m_os.SetArg(0, text);
    TCD_FileFlagsText(info->GetFileFlags(), info->GetFileFlagsMask(), text, sizeof text);
    m_flags.SetArg(0, text);
    AddControl(IDC_BUILD_TYPE, &m_type);
    AddControl(IDC_BUILD_OS, &m_os);
    AddControl(IDC_BUILD_FLAGS, &m_flags);
}

CSystemInfoDialog::CSystemInfoDialog(HWND parent)
    : TDM_Dialog(TCD_GetLibraryModule(), MAKEINTRESOURCEA(IDD_SYSTEM_INFO), parent)
{
    m_mode.SetArgResource(0, TCD_GetLibraryModule(), TSU_IsWin32s() ? IDS_WIN32S : IDS_WIN32);
    m_extra1.SetArg(0, "");
    m_extra2.SetArg(0, "");
    // The extended form: the plain one stops at 4 GB in a 32-bit process.
    MEMORYSTATUSEX memory = {sizeof memory};
    // The call needs the structure's size in its first member, which the initializer above
    // supplies. If it fails, all four memory fields show 0.
    if (GlobalMemoryStatusEx(&memory)) {
        // The virtual figures are the address space of this process, not the size of the page
        // file.
        SetMegabytes(m_virtualTotal, memory.ullTotalVirtual);
        SetMegabytes(m_virtualFree, memory.ullAvailVirtual);
        SetMegabytes(m_ramTotal, memory.ullTotalPhys);
        SetMegabytes(m_ramFree, memory.ullAvailPhys);
    } else {
        for (TDM_FormattedStatic* field : {&m_virtualTotal, &m_virtualFree, &m_ramTotal, &m_ramFree})
            field->SetArg(0, "0");
    }
    char directory[kNameSize] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    m_drive.SetArg(0, directory);
    ULARGE_INTEGER freeToCaller = {}, total = {}, totalFree = {};
    TSU_GetDiskFreeSpaceEx(directory, &freeToCaller, &total, &totalFree);
    // Of the three numbers only the space available to the caller is shown, which a disk quota can
    // hold below the drive's free space.
    SetMegabytes(m_diskFree, freeToCaller.QuadPart);
    // A field added to the dialog needs a row here as well, or its text reaches no control.
    const struct {
        int id;
        TDM_FormattedStatic* field;
    } kFields[] = {
        {IDC_SYSTEM_MODE, &m_mode},          {IDC_SYSTEM_EXTRA1, &m_extra1},
        {IDC_SYSTEM_EXTRA2, &m_extra2},      {IDC_SYSTEM_VIRTUAL_TOTAL, &m_virtualTotal},
        {IDC_SYSTEM_VIRTUAL_FREE, &m_virtualFree}, {IDC_SYSTEM_RAM_TOTAL, &m_ramTotal},
        {IDC_SYSTEM_RAM_FREE, &m_ramFree},   {IDC_SYSTEM_DRIVE, &m_drive},
        {IDC_SYSTEM_DISK_FREE, &m_diskFree},
    };
    for (const auto& entry : kFields)
        AddControl(entry.id, entry.field);
}
