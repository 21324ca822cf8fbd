/*
 * Creates the window on demand, reuses it if it already exists and destroys it on closing.
 */
#include "dialogs/SplashScreen.h"

#include "WindowUtil.h"
#include "resource.h"

BOOL CSplashScreen::Show()
{
    if (m_hWnd == NULL && !Create(IDD_SPLASH, NULL))
        return FALSE;
    ShowWindow(SW_SHOWNORMAL);
    // Paints now, without waiting for the message loop.
    UpdateWindow();
    return TRUE;
}

void CSplashScreen::Close()
{
    if (IsShown())
        DestroyWindow();
}

BOOL CSplashScreen::OnInitDialog()
{
    CDialog::OnInitDialog();
    TSU_CenterWindowOver(m_hWnd, ::GetDesktopWindow());
    return TRUE;
}
