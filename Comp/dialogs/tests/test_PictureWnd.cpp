/*
 * Attaches a picture object to a placeholder control in a real dialog and checks that its own
 * window takes over the placeholder's id, text, font, rectangle and position among the siblings,
 * then paints in the dialog's colour. The dialog procedure stores the placeholder's rectangle and
 * font before attaching, and ExpectReplaced compares the new window with them. One context serves
 * two dialogs in turn, so the picture must let go of the first window before the second is
 * attached.
 */
#include "PictureWnd.h"

#include "ControlTestRes.h"
#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kBack = RGB(10, 200, 30);

// A plain dialog procedure that binds the picture to the placeholder, as a library dialog does.
struct PictureDialog {
    TDM_PictureWnd picture;
    HBRUSH brush = CreateSolidBrush(kBack);
    RECT placeholderRect = {};
    HFONT placeholderFont = NULL;
    ~PictureDialog() { DeleteObject(brush); }

    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while DWLP_USER is still 0, so
        // self can be null here; the cases that use it run after the pointer is stored.
        auto* self = (PictureDialog*)GetWindowLongPtrA(dialog, DWLP_USER);
        switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            self = (PictureDialog*)lParam;
            HWND placeholder = GetDlgItem(dialog, IDC_PICTURE_PLACEHOLDER);
            GetWindowRect(placeholder, &self->placeholderRect);
            MapWindowPoints(NULL, dialog, (POINT*)&self->placeholderRect, 2);
            // Rectangle and font have to be read before Attach, because the placeholder window is
            // gone afterwards.
            self->placeholderFont = (HFONT)SendMessageA(placeholder, WM_GETFONT, 0, 0);
            self->picture.Attach(placeholder);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            SetBkColor((HDC)wParam, kBack);
            // The dialog does not take over the brush, so the context keeps it until its
            // destructor runs.
            return (INT_PTR)self->brush;
        case WM_DESTROY:
            // A dialog gets WM_DESTROY before its children are destroyed, so the picture detaches
            // while its window still exists.
            self->picture.Attach(NULL);
            return FALSE;
        }
        return FALSE;
    }

    HWND Create()
    {
        return CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_PICTURE), NULL, Proc,
                                  (LPARAM)this);
    }
};

int CountChildren(HWND dialog)
{
    int count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ++count;
    return count;
}

void ExpectReplaced(PictureDialog& context, HWND dialog)
{
    HWND own = GetDlgItem(dialog, IDC_PICTURE_PLACEHOLDER);
    ASSERT_TRUE(own != NULL);
    EXPECT_EQ(own, context.picture.GetWindow());
    char className[64], text[64];
    GetClassNameA(own, className, sizeof className);
    GetWindowTextA(own, text, sizeof text);
    EXPECT_STREQ("TESS_TDM_PictureWndCl32", className);
    EXPECT_STREQ("Sample", text);
    EXPECT_EQ(context.placeholderFont, (HFONT)SendMessageA(own, WM_GETFONT, 0, 0));
    RECT rect;
    GetWindowRect(own, &rect);
    MapWindowPoints(NULL, dialog, (POINT*)&rect, 2);
    EXPECT_TRUE(EqualRect(&rect, &context.placeholderRect));
    // In the placeholder's place: between the two edits, and the placeholder gone.
    EXPECT_EQ(3, CountChildren(dialog));
    // GW_HWNDNEXT follows the z-order, which is also the tab order of a dialog.
    EXPECT_EQ(own, GetWindow(GetDlgItem(dialog, IDC_PICTURE_BEFORE), GW_HWNDNEXT));
    EXPECT_EQ(GetDlgItem(dialog, IDC_PICTURE_AFTER), GetWindow(own, GW_HWNDNEXT));

    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    RedrawWindow(own, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    auto picture = GrabClient(own);
    EXPECT_EQ(kBack, picture->At(0, 0));
    EXPECT_EQ(kBack, picture->At(picture->Width() - 1, picture->Height() - 1));
    EXPECT_EQ(kBack, picture->At(picture->Width() / 2, picture->Height() / 2));
}

TEST(PictureWnd, ReplacesThePlaceholderInEveryRun)
{
    StartDialogLibrary();
    PictureDialog context;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        HWND dialog = context.Create();
        ASSERT_TRUE(dialog != NULL);
        ExpectReplaced(context, dialog);
        DestroyWindow(dialog);
        EXPECT_TRUE(context.picture.GetWindow() == NULL);
    }
}

}  // namespace
