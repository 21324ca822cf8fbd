// The display's redraw, once a second while sweeps come, repaints the display alone: its own
// scroll bars, spinners and buttons are not repainted with it. Under Wine a scroll bar's paint
// took about 10 ms, more than a tick, so a redraw that took them along cost a tick every second.
#include "DlgLibrary.h"
#include "TsScope32.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM out)
{
    reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
    return TRUE;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

TEST(DisplayRedraw, RepaintsTheDisplayButNoneOfItsControls)
{
    TDM_RegisterControlClasses(GetModuleHandleA(NULL));
    SCOPE_CheckAPIVersion(SCOPE_API_VERSION);
    HWND dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_QM417SCOPE_DIALOG), NULL,
                                     PlainDialogProc, 0);
    ASSERT_NE(dialog, (HWND)NULL);
    HWND display = GetDlgItem(dialog, IDC_SCOPE);
    ASSERT_NE(display, (HWND)NULL);
    std::vector<HWND> controls;
    EnumChildWindows(display, CollectChild, reinterpret_cast<LPARAM>(&controls));
    ASSERT_FALSE(controls.empty()) << "the display has no scroll bars or spinners";

    RedrawWindow(dialog, NULL, NULL, RDW_VALIDATE | RDW_ALLCHILDREN);
    ASSERT_TRUE(SCOPE_RedrawDisplay(display));

    EXPECT_TRUE(GetUpdateRect(display, NULL, FALSE)) << "the redraw repainted nothing";
    for (HWND control : controls)
        EXPECT_FALSE(GetUpdateRect(control, NULL, FALSE))
            << ClassOf(control) << " " << GetDlgCtrlID(control) << " is repainted with the display";
    DestroyWindow(dialog);
    TDM_UnregisterControlClasses();
}

}  // namespace
