#pragma once
// The options sheet's tests: the sheet run modally over the sheet host dialog, as the main
// window runs it, with the test's steps run inside its loop once it shows, then closed with
// its "Close" button.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ModeSheetHost.h"
#include "sheets/OptionsSheet.h"

class OptionsSheetTest : public ModeSheetTest
{
protected:
    void TearDown() override;

    // The amplifier opened, the host dialog, and a sheet as the main window makes it.
    void OpenOptions(const SimAmplifierSetup& setup = SimAmplifierSetup());
    // Runs the sheet; the steps run while it shows. Returns what DoModal returned.
    INT_PTR RunSheet(const std::function<void()>& steps);

    COptionsSheet& Options() { return *m_options; }
    HWND SheetWindow() const { return m_options->m_hWnd; }
    // A control of the active page.
    HWND Item(int id);
    std::string Text(int id);
    bool Visible(int id) { return ::IsWindowVisible(Item(id)) != FALSE; }
    bool Checked(int id) { return ::SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // Shows the page with that dialog id (a tab click).
    void ShowPage(UINT dialogId);
    UINT ActivePageId();
    // A click on a button or radio of the active page.
    void Click(int id);
    // A list entry chosen as the user chooses it.
    void Choose(int id, const char* text);

    std::unique_ptr<COptionsSheet> m_options;
};
