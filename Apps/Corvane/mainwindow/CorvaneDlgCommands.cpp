// The main window's toolbar commands, the manual and dropped files.
#include "mainwindow/CorvaneDlg.h"

#include <cstdlib>

#include <shlobj.h>

#include "app/CorvaneApp.h"
#include "sheets/ModeSheet.h"
#include "dialogs/NoPdfReader.h"
#include "sheets/OptionsSheet.h"
#include "controller/QM417Controller.h"
#include "sheets/SelectDeviceSheet.h"
#include "resource.h"

namespace {

const UINT kAudioOptionsPage = 506;
// This text stands for having no Dialbank: OnSelectDevice does not try to open it, and stores it
// as the id when opening the chosen port fails.
const char kNoDialbankPort[] = "(None)";

// The wait cursor for the length of a command.
class CWaitCursor
{
public:
    // SetCursor returns the cursor it replaces. The destructor puts that one back on whichever
    // path leaves the scope, so the commands need no call of their own before a return.
    CWaitCursor() : m_hPrevious(::SetCursor(::LoadCursor(NULL, IDC_WAIT))) {}
    ~CWaitCursor() { ::SetCursor(m_hPrevious); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_hPrevious;
};

}  // namespace

BOOL CCorvaneDlg::AcceptsCommands() const
{
    // A disabled main window has a dialog of its own open: a command arriving now (from a
    // Dialbank button, an accelerator or another program) would run inside that dialog.
    return m_hWnd != NULL && IsWindowEnabled();
}

// Nearly all toolbar handlers here start with this call and return at once on FALSE. Moving the
// focus to the button takes it from the control that had it, so that control gets its kill-focus
// message before the command does its work.
BOOL CCorvaneDlg::BeginCommand(int nButton)
{
    if (!AcceptsCommands())
        return FALSE;
    ::SetFocus(::GetDlgItem(m_hWnd, nButton));
    return TRUE;
}

void CCorvaneDlg::OnAlwaysOnTop()
{
    if (BeginCommand(IDC_ALWAYS_ON_TOP))
        SetAlwaysOnTop(!m_pApp->GetAlwaysOnTop());
}

void CCorvaneDlg::LoadConfigurationFile(const char* pszPath)
{
    CWaitCursor wait;
    m_pApp->LoadConfiguration(pszPath, TRUE);
    // The rebuild follows whether or not the load succeeded, so the window is built again from the
    // state the amplifier is now in. The two FALSE arguments leave the telegraph connection and
    // the window layout alone.
    RebuildWindow(FALSE, FALSE);
}

void CCorvaneDlg::OnLoadConfig()
{
    if (!BeginCommand(IDC_LOAD_CONFIG))
        return;
    CString path;
    if (m_pApp->BrowseLoadConfiguration(this, path) == CCorvaneApp::BROWSE_CHOSEN && !path.IsEmpty())
        LoadConfigurationFile(path);
}

void CCorvaneDlg::OnSaveConfig()
{
    if (!BeginCommand(IDC_SAVE_CONFIG))
        return;
    CString path;
    if (m_pApp->BrowseSaveConfiguration(this, path) != CCorvaneApp::BROWSE_CHOSEN)
        return;
    // The wait cursor is set only now, after the file dialog has closed, so it covers the saving
    // and not the user's choice of a name.
    CWaitCursor wait;
    m_pApp->SaveConfiguration(path, TRUE);
}

void CCorvaneDlg::OnResetDefaults()
{
    if (!BeginCommand(IDC_RESET_DEFAULTS))
        return;
    CString question;
    question.LoadString(IDS_RESET_QUESTION);
    if (MessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Repaints the window at once, where the question stood, because the reset below keeps this
    // thread from handling paint messages until it is done.
    Invalidate();
    UpdateWindow();
    CWaitCursor wait;
    m_poll.Stop();
    CloseScopeMonitor();
    // The first failure is shown; the window is rebuilt on what the amplifier holds either way.
    const char* pszAppKey = CCorvaneApp::GetAppKey();
    const BOOL bReset = m_pController->Reset();
    if (!bReset)
        m_pController->ShowError();
    // The defaults are loaded even when the reset failed. If both fail, the reset's message has
    // already been shown, so the second error is cleared instead of being left for a later
    // ShowError to report.
    if (!m_pController->LoadProperties(TSC_CONFIG_DEFAULT, pszAppKey, FALSE)) {
        if (bReset)
            m_pController->ShowError();
        else
            m_pController->SetLastError(0);
    }
    m_pApp->GetDialbank().LoadAssignments(TSC_CONFIG_DEFAULT, pszAppKey, FALSE);
    RebuildWindow(FALSE, FALSE);
}

void CCorvaneDlg::OnSelectDevice()
{
    if (!BeginCommand(IDC_SELECT_DEVICE))
        return;
    // Polling rests while the device may change under it. The Start at the end is reached on every
    // path after this line, including a cancelled dialog and a failed RetryOpen.
    m_poll.Stop();
    // Read before the dialog runs, because the dialog may change the id. The comparison below then
    // leaves an open Dialbank alone when its port stayed the same.
    const CString previousPort = m_pApp->GetDialbankId();
    if (m_pSelectDeviceSheet->DoModal() == IDOK && m_pApp->RetryOpen()) {
        CWaitCursor wait;
        const CString port = m_pApp->GetDialbankId();
        if (port != previousPort) {
            CQMDialbank& dialbank = m_pApp->GetDialbank();
            int nError = 0;
            // The old port is closed before the new one is opened. Going from a real port to
            // "(None)" therefore closes the Dialbank and opens nothing, and a port that will not
            // open is recorded as "(None)".
            if (dialbank.IsActive())
                dialbank.Close(&nError);
            if (port != kNoDialbankPort && !dialbank.Open(&nError, port))
                m_pApp->SetDialbankId(kNoDialbankPort);
        }
        // Another amplifier may now be in use, so here the telegraph is reconnected and the layout
        // restored, unlike in the rebuilds after a load or a reset.
        RebuildWindow(TRUE, TRUE);
    }
    m_poll.Start();
}

void CCorvaneDlg::OnConfigDialbank()
{
    if (!BeginCommand(IDC_CONFIG_DIALBANK))
        return;
    int nError = 0;
    if (!m_pApp->GetDialbank().Configure(&nError)) {
        // The panel went away after the button was enabled.
        CString text;
        text.LoadString(IDS_DIALBANK_OPEN_FAILED);
        MessageBox(text, AfxGetAppName(), MB_OK | MB_ICONWARNING);
    }
    UpdateDialbankButton();
}

void CCorvaneDlg::OnAudioOptions()
{
    if (!BeginCommand(IDC_AUDIO_OPTIONS))
        return;
    // The page has to be set before DoModal, which does not return until the sheet closes.
    // OnOptions skips this and so keeps the sheet's last page.
    m_pOptionsSheet->SetLastPage(kAudioOptionsPage);
    m_pOptionsSheet->DoModal();
    UpdateQuickSelectButtons();
}

void CCorvaneDlg::OnOptions()
{
    if (!BeginCommand(IDC_OPTIONS))
        return;
    m_pOptionsSheet->DoModal();
    UpdateQuickSelectButtons();
}


void CCorvaneDlg::OnQuickSelect(UINT nId)
{
    if (!BeginCommand(nId))
        return;
    // The index is the distance from the first button's id, so the ids of the three buttons must
    // be consecutive: the third gives 2.
    const int nIndex = nId - IDC_QUICK_SELECT_1;
    const CString path = m_pApp->GetQuickSelectPath(nIndex);
    // UpdateQuickSelectButtons disables a button without a path, but BeginCommand does not look at
    // the button itself, so a command from elsewhere can still get here.
    if (path.IsEmpty()) {
        ::MessageBeep(MB_OK);
        return;
    }
    switch (m_pApp->GetQuickSelectType(nIndex)) {
    case CCorvaneApp::QSB_CONFIG_FILE:
        LoadConfigurationFile(path);
        break;
    case CCorvaneApp::QSB_PROGRAM: {
        CWaitCursor wait;
        m_pApp->RunProgram(path);
        break;
    }
    default:
        break;
    }
}

void CCorvaneDlg::OnHelpManual()
{
    if (BeginCommand(IDC_HELP_MANUAL))
        OpenManualFromStrings();
}

LRESULT CCorvaneDlg::OnHelp(WPARAM, LPARAM)
{
    // AcceptsCommands is used instead of BeginCommand, so asking for help leaves the focus where
    // it is. TRUE is returned either way, which marks the message as handled.
    if (AcceptsCommands())
        OpenManualFromStrings();
    return TRUE;
}

void CCorvaneDlg::OpenManualFromStrings()
{
    CString manual;
    manual.LoadString(IDS_MANUAL_PATH);
    OpenManual(manual);
}

BOOL CCorvaneDlg::OpenManual(const char* pszRelativePath)
{
    char szModule[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, szModule, MAX_PATH);
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR];
    // The folder is taken from the program's own path, not from the current directory, which can
    // be another one. For C:\Rig\App.exe the parts are "C:" and "\Rig\"; the closing backslash
    // lets the error text below append the relative path directly.
    _splitpath(szModule, szDrive, szDir, NULL, NULL);
    const CString folder = CString(szDrive) + szDir;

    const INT_PTR nResult = reinterpret_cast<INT_PTR>(
        ::ShellExecuteA(m_hWnd, "open", pszRelativePath, NULL, folder, SW_SHOW));
    // ShellExecute reports success by a value above 32; lower values are error codes.
    // SE_ERR_NOASSOC means that no program is registered for the file type, which gets its own
    // dialog.
    if (nResult > 32)
        return TRUE;
    if (nResult == SE_ERR_NOASSOC) {
        CNoPdfReader dialog(this);
        dialog.DoModal();
    } else {
        CString text;
        text.LoadString(IDS_CANNOT_OPEN);
        MessageBox(text + folder + pszRelativePath, AfxGetAppName(), MB_OK);
    }
    return FALSE;
}

void CCorvaneDlg::OnDropFiles(HDROP hDrop)
{
    // Only a drop list held in this process is read: another program can post WM_DROPFILES
    // with any handle.
    const int nFiles = CountDropNames(hDrop);
    // A negative count means the handle is not a drop list, so it is not passed to DragFinish,
    // which would free it. Any other count, zero included, ends in DragFinish.
    if (nFiles < 0)
        return;
    if (!AcceptsCommands()) {
        ::DragFinish(hDrop);
        return;
    }
    CWaitCursor wait;
    if (nFiles == 1) {
        char szPath[MAX_PATH] = {};
        ::DragQueryFileA(hDrop, 0, szPath, MAX_PATH);
        m_pApp->LoadConfiguration(szPath, TRUE);
        RebuildWindow(FALSE, FALSE);
    } else if (nFiles > 1) {
        CString text;
        text.LoadString(IDS_MULTIPLE_FILES);
        MessageBox(text, AfxGetAppName(), MB_OK | MB_ICONWARNING);
    }
    ::DragFinish(hDrop);
}

// A drop list is a DROPFILES header in global memory of this process, followed by its names,
// each ending in a zero character and the list ending in one more. The number of names, or -1
// for a handle that holds no such list.
int CCorvaneDlg::CountDropNames(HDROP hDrop)
{
    HGLOBAL hMemory = reinterpret_cast<HGLOBAL>(hDrop);
    const SIZE_T nSize = hMemory ? ::GlobalSize(hMemory) : 0;
    if (nSize < sizeof(DROPFILES))
        return -1;
    const BYTE* pBytes = static_cast<const BYTE*>(::GlobalLock(hMemory));
    if (pBytes == NULL)
        return -1;
    const DROPFILES* pHeader = reinterpret_cast<const DROPFILES*>(pBytes);
    // The header's flag tells whether names are in two-byte or one-byte characters. The scan steps
    // by that size, and a two-byte character counts as zero only when both its bytes are.
    const SIZE_T nChar = pHeader->fWide ? sizeof(WCHAR) : 1;
    int nNames = -1;
    if (pHeader->pFiles >= sizeof(DROPFILES)) {
        int nCount = 0;
        bool bPreviousZero = true;  // a zero right at the start ends an empty list
        // Two zeros in a row end the list. For one-byte names "a", "b" from offset 20, the zeros
        // at 21 and 23 raise nCount to 2, and the zero at 24 follows another, so 2 is returned. If
        // the block ends before such a pair, nNames stays -1.
        for (SIZE_T i = pHeader->pFiles; i + nChar <= nSize; i += nChar) {
            const bool bZero = pBytes[i] == 0 && pBytes[i + nChar - 1] == 0;
            if (bZero && bPreviousZero) {
                nNames = nCount;
                break;
            }
            if (bZero)
                ++nCount;
            bPreviousZero = bZero;
        }
    }
    ::GlobalUnlock(hMemory);
    return nNames;
}

void CCorvaneDlg::UpdateDialbankButton()
{
    EnableItem(IDC_CONFIG_DIALBANK, m_pApp->GetDialbank().IsActive());
}

void CCorvaneDlg::UpdateQuickSelectButtons()
{
    for (int i = 0; i < 3; ++i)
        EnableItem(IDC_QUICK_SELECT_1 + i, !m_pApp->GetQuickSelectPath(i).IsEmpty());
}
