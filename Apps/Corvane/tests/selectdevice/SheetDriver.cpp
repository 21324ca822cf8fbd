/*
 * Finds a window of another process, reads its controls with messages and works its buttons and
 * tabs with clicks, so that a test touches the program only from outside. Most reads and clicks go
 * through CSheetDriver::Item, which turns a control id into a window handle on each call. A click
 * goes through ClickAndWait, which returns once a condition given by the caller holds or its time
 * limit runs out. A driver keeps one sheet handle from construction on, so each opening of the
 * sheet needs a new driver. The registry helpers at the end read and delete the sections that the
 * program saves.
 */
#include "SheetDriver.h"

#include <commctrl.h>

#include <gtest/gtest.h>

std::string TextOf(HWND hWnd)
{
    // Starts empty, so a window that no longer exists gives "". Longer texts are cut at 1023
    // characters.
    char text[1024] = "";
    SendMessageA(hWnd, WM_GETTEXT, sizeof text, (LPARAM)text);
    return text;
}

std::vector<std::string> ListEntries(HWND hCombo)
{
    std::vector<std::string> entries;
    // A null handle gives 0 and a failed query gives CB_ERR (-1); both skip the loop and return an
    // empty list.
    LRESULT count = SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Across processes only the wide form comes back whole.
        wchar_t wide[256] = L"";
        // The message carries no buffer length, so an entry must stay below 256 characters.
        SendMessageW(hCombo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)wide);
        char text[256] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL);
        entries.push_back(text);
    }
    return entries;
}

bool ClickAndWait(HWND control, const std::function<bool()>& effect, DWORD limitMs)
{
    // The control may sit on a page inside the sheet, so its top-level window is the one raised.
    BringToFront(GetAncestor(control, GA_ROOT));
    ClickWindow(control);
    return WaitUntil(effect, limitMs);
}

CSheetDriver::CSheetDriver(const CProgramRunner& program, DWORD limitMs)
    : m_hSheet(program.WaitForWindow("#32770", "Select Device", limitMs))
{
}

HWND CSheetDriver::Item(int id) const
{
    // GetDlgItem searches direct children only: OK and Cancel belong to the sheet, the other
    // controls to a page.
    if (HWND own = GetDlgItem(m_hSheet, id))
        return own;
    return GetDlgItem(CProgramRunner::PageWithControl(m_hSheet, id), id);
}

bool CSheetDriver::Checked(int id) const
{
    return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CSheetDriver::Choose(int listId, int index) const
{
    HWND list = Item(listId);
    SendMessageA(list, CB_SETCURSEL, (WPARAM)index, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE by itself. The list's parent, which is the page and not
    // the sheet, gets it here.
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), (LPARAM)list);
}

bool CSheetDriver::ShowPage(int index) const
{
    HWND tabs = FindWindowExA(m_hSheet, NULL, WC_TABCONTROLA, NULL);
    if (tabs == NULL)
        return false;
    RECT tab = TabScreenRect(tabs, index);
    if (IsRectEmpty(&tab))
        return false;
    BringToFront(m_hSheet);
    ClickWindowAt(tabs, {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    return WaitUntil([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == index; }, 30000);
}

bool CSheetDriver::End(int buttonId, DWORD limitMs) const
{
    // Once this succeeds m_hSheet is a dead handle, and the driver cannot serve the next sheet.
    return ClickAndWait(Item(buttonId), [&] { return !IsWindow(m_hSheet); }, limitMs);
}

void AddAmplifier(CProgramRunner& program, const std::string& serial)
{
    for (const std::string& command : CProgramRunner::AmplifierScript(serial))
        ASSERT_EQ(0u, program.Sim(command).find("OK")) << command;
}

// Scans and waits until the scan has ended (the list is filled and the button back).
bool Scan(const CSheetDriver& sheet)
{
    // Emptied first, since entries of an earlier scan would end the wait at once.
    SendMessageA(sheet.Item(ID_SERIAL_LIST), CB_RESETCONTENT, 0, 0);
    return sheet.Click(ID_SCAN, [&] {
        return !sheet.List(ID_SERIAL_LIST).empty() && sheet.Enabled(ID_SCAN);
    });
}

// The main window's Select Device button, clicked once the window takes clicks.
bool OpenSheet(const CProgramRunner& program, HWND main)
{
    // Just after the start the window may still be coming up or busy: a click before the button
    // takes it is lost, and the sheet never comes.
    HWND button = GetDlgItem(main, ID_MAIN_SELECT_DEVICE);
    if (!WaitUntil([&] { return IsWindowVisible(button) && IsWindowEnabled(button) && IsWindowEnabled(main); },
                   60000))
        return false;
    // The limit of 0 leaves the waiting to ClickAndWait, which repeats the lookup.
    return ClickAndWait(button, [&] { return program.WaitForWindow("#32770", "Select Device", 0) != NULL; },
                        60000);
}

// Width from the amplifier page's frame, OK and Cancel centred as a pair.
void ExpectGeometry(const CSheetDriver& sheet)
{
    RECT frame = ScreenRect(sheet.Item(ID_FRAME)), own = ScreenRect(sheet.Sheet());
    // A frame 400 pixels wide calls for a sheet of 460, give or take one for rounding.
    EXPECT_NEAR((frame.right - frame.left) * 1.15, own.right - own.left, 1.0);
    RECT ok = ScreenRect(sheet.Item(IDOK)), cancel = ScreenRect(sheet.Item(IDCANCEL));
    RECT client;
    GetClientRect(sheet.Sheet(), &client);
    POINT origin = {0, 0};
    ClientToScreen(sheet.Sheet(), &origin);
    // With the client area starting at x = 100 and 460 wide, the middle is 330; OK from 250 and
    // Cancel up to 410 give 330 too.
    EXPECT_NEAR(origin.x + client.right / 2.0, (ok.left + cancel.right) / 2.0, 1.0);
    EXPECT_EQ(ok.top, cancel.top);
}

// The registry keys below a section of the program's store.
std::vector<std::string> Subsections(const CProgramRunner& program, const std::string& section)
{
    std::vector<std::string> names;
    HKEY key = NULL;
    std::string path = "Software\\" + program.RegistryRoot() + "\\Corvane 417A Commander\\" + section;
    // A section that was not saved has no key and yields an empty list.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA overwrites size with the length of the name, so it is set anew for each
        // key.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, i, name, &size, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}

void DeleteSection(const CProgramRunner& program, const std::string& section)
{
    // Removes the key with everything below it. The result is ignored, so a section that does not
    // exist is no failure.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + program.RegistryRoot() +
                                        "\\Corvane 417A Commander\\" + section).c_str());
}

