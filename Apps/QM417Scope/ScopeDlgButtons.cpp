// The main dialog's buttons (Auto Y Scale, Persistance, Copy, About) and its answers to the
// display's notifications.
#include <stdio.h>

#include <string>

#include <commctrl.h>

#include "AboutDlg.h"
#include "FileHandle.h"
#include "PathName.h"
#include "ScopeDlg.h"

namespace {

bool ShiftDown()
{
    return ::GetKeyState(VK_SHIFT) < 0;
}

// The display offers its menu only for a right press with no key held, and this program leaves
// right presses to it only while Shift is held: the Shift of a right press is taken out before
// the display sees the press, so that a person's Shift + right click opens the menu.
LRESULT CALLBACK ShiftRightPressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_RBUTTONDOWN && (wParam & (MK_SHIFT | MK_CONTROL)) == MK_SHIFT)
        wParam &= ~static_cast<WPARAM>(MK_SHIFT);
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// Undone by the system when the display is destroyed.
void CScopeDlg::LetShiftRightClickOpenTheMenu()
{
    ::SetWindowSubclass(m_scope, ShiftRightPressProc, 0, 0);
}

void CScopeDlg::OnAutoscale()
{
    SCOPE_AutoscaleMultipleTraces(m_scope, -1);
}

void CScopeDlg::OnPersistance()
{
    SCOPE_SetFlags(m_scope, 3, SCOPE_FLAG_PERSISTENT);
}

// The picture to the clipboard; with Shift also the ring's samples beside the program.
void CScopeDlg::OnCopy()
{
    SCOPE_CopyToClipboard(m_scope);
    if (ShiftDown())
        WriteSampleFile();
}

// The program's path with the extension "txt": every sample of the ring, buffer by buffer, one
// decimal number a line. A file that cannot be written is left as it is, without a message.
void CScopeDlg::WriteSampleFile() const
{
    CPathName path;
    if (!path.SetFromModule(NULL, 0) || !path.SetExt("txt"))
        return;
    std::string text;
    const ShortBufferDescriptor* buffers = m_ring.GetDescriptors();
    for (unsigned b = 0; b < m_ring.GetBufferCount(); ++b) {
        for (DWORD i = 0; i < buffers[b].sampleCount; ++i) {
            char line[16];
            const int length = snprintf(line, sizeof line, "%d\r\n", buffers[b].data[i]);
            text.append(line, length);
        }
    }
    // A read-only file is kept even where the file system would let this user write it.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return;
    CFileHandle file;
    if (file.Open(path.c_str(), FALSE))
        file.Write(text.data(), static_cast<DWORD>(text.size()));
}

void CScopeDlg::OnAbout()
{
    CAboutDlg about(m_info, this);
    about.DoModal();
}

// Right presses and left double clicks in the display are the host's (and so do nothing) unless
// Shift is held; the display handles every other notification itself.
LRESULT CScopeDlg::OnScopeNotify(WPARAM code, LPARAM)
{
    const bool hostTakesIt = code == SCOPE_NOTIFY_RBUTTONDOWN || code == SCOPE_NOTIFY_LBUTTONDBLCLK;
    return hostTakesIt && !ShiftDown() ? 1 : 0;
}
