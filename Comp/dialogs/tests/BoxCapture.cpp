/*
 * Reads a message box while it is open, by hooking its activation before the blocking show call
 * starts. The catcher's callback then runs inside the box's modal loop, fills the capture and
 * dismisses the box, which lets show return with the result.
 */
#include "BoxCapture.h"

namespace {

BOOL CALLBACK CollectButton(HWND child, LPARAM param)
{
    char className[16];
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Button") != 0)
        return TRUE;
    BoxButton button;
    button.id = GetDlgCtrlID(child);
    char label[64];
    GetWindowTextA(child, label, sizeof label);
    button.label = label;
    GetWindowRect(child, &button.rect);
    // A RECT is passed as its two corner points, hence the count of 2.
    MapWindowPoints(NULL, GetParent(child), (POINT*)&button.rect, 2);
    button.isDefault = (GetWindowLongA(child, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON;
    ((std::vector<BoxButton>*)param)->push_back(button);
    return TRUE;
}

}  // namespace

BoxCapture CaptureBox(const std::function<int()>& show, const std::function<void(HWND)>& dismiss)
{
    BoxCapture capture;
    CActivationCatcher catcher([&](HWND box) {
        // The box can be activated more than once; only the first activation is read and
        // dismissed.
        if (capture.shown)
            return;
        capture.shown = true;
        capture.window = box;
        capture.owner = GetWindow(box, GW_OWNER);
        char caption[256];
        GetWindowTextA(box, caption, sizeof caption);
        capture.caption = caption;
        EnumChildWindows(box, CollectButton, (LPARAM)&capture.buttons);
        capture.focusId = GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
        if (HWND edit = GetDlgItem(box, 200)) {
            capture.hasEdit = true;
            // The extra character holds the terminator that GetWindowTextA writes; assigning
            // through c_str() drops it again.
            std::string text(GetWindowTextLengthA(edit) + 1, '\0');
            GetWindowTextA(edit, &text[0], (int)text.size());
            capture.editText = text.c_str();
        }
        GetWindowRect(box, &capture.windowRect);
        if (!capture.buttons.empty()) {
            HWND button = GetDlgItem(box, capture.buttons[0].id);
            GetObjectA((HFONT)SendMessageA(button, WM_GETFONT, 0, 0), sizeof capture.font,
                       &capture.font);
        }
        // Painting is forced now, since the pixels are copied from the window's DC and a pending
        // WM_PAINT would leave them incomplete.
        RedrawWindow(box, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        capture.pixels = GrabClient(box)->Pixels();
        if (dismiss)
            dismiss(box);
        else
            PostMessageA(GetDlgItem(box, 101), BM_CLICK, 0, 0);
    });
    const DWORD start = GetTickCount();
    // Blocks until the box closes, so the elapsed time includes the capture itself.
    capture.result = show();
    capture.elapsedMs = GetTickCount() - start;
    return capture;
}
