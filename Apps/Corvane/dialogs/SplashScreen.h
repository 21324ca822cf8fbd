#pragma once
// The modeless window shown while the amplifier is being opened at start-up.
#include "Framework.h"

class CSplashScreen : public CDialog
{
public:
    CSplashScreen() = default;

    // Creates it (no parent), shows it and paints it at once.
    BOOL Show();
    // Destroys it when it exists and is visible.
    void Close();
    BOOL IsShown() const { return m_hWnd != NULL && ::IsWindowVisible(m_hWnd); }

protected:
    // Centres it on the desktop.
    BOOL OnInitDialog() override;
};
