// The version and system information exports: modal dialogs, TRUE when closed with their
// Close or OK button.
#include "CommonDlgLibrary.h"
#include "TsCommonDlg.h"
#include "VersionDialogs.h"

namespace {

BOOL ShowVersionBlock(const CFileVersionInfo& info, HWND parent)
{
    CVersionInfoDialog dialog(&info, parent);
    return dialog.DoModal() == IDOK;
}

}  // namespace

extern "C" BOOL WINAPI TVD_ShowVersionInfo(HMODULE module, HWND parent)
{
    char path[MAX_PATH] = "";
    HMODULE source = module != NULL ? module : TCD_GetLibraryModule();
    // A handle that is no module gives no path, and so no version block.
    const DWORD length = GetModuleFileNameA(source, path, sizeof path);
    CFileVersionInfo info;
    if (length > 0 && length < sizeof path)
        info.Load(path);
    return ShowVersionBlock(info, parent);
}

extern "C" BOOL WINAPI TVD_ShowFileVersionInfo(const char* path, HWND parent)
{
    CFileVersionInfo info;
    if (path != NULL && !IsBadStringPtrA(path, MAX_PATH))
        info.Load(path);
    return ShowVersionBlock(info, parent);
}

extern "C" BOOL WINAPI TVD_ShowSystemInfo(HWND parent)
{
    CSystemInfoDialog dialog(parent);
    return dialog.DoModal() == IDOK;
}
