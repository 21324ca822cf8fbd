#pragma once
// The "Select Device" sheet of a running Corvane.exe, driven from the test process: real clicks
// (SendInput) on its buttons, radios and tabs, each made once with the sheet in front; its lists
// and texts read with messages.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramInput.h"
#include "ProgramRunner.h"

// Control ids of the sheet's pages and of the main window.
enum
{
    ID_DEMO = 1000,
    ID_HARDWARE = 1001,
    ID_SERIAL_LABEL = 1002,
    ID_SERIAL_LIST = 1003,
    ID_SCAN = 1006,
    ID_FRAME = 2108,
    ID_SCAN_RESULT = 2284,
    ID_CONNECTION = 2285,
    ID_PORT_LIST = 2101,
    ID_PORT_SCAN = 2104,
    ID_PORT_STATUS = 2106,
    ID_PORT_SCAN_RESULT = 2107,
    ID_MAIN_SELECT_DEVICE = 137,
    ID_MAIN_CONFIG_DIALBANK = 138,
};

std::string TextOf(HWND hWnd);
// The entries of a drop-down list, in order.
std::vector<std::string> ListEntries(HWND hCombo);
// Brings the control's window to the front, clicks the control's middle once, and waits until
// the click has had its effect.
bool ClickAndWait(HWND control, const std::function<bool()>& effect, DWORD limitMs = 30000);

class CSheetDriver
{
public:
    // Waits for the program's "Select Device" sheet.
    explicit CSheetDriver(const CProgramRunner& program, DWORD limitMs = 60000);

    bool Found() const { return m_hSheet != NULL; }
    HWND Sheet() const { return m_hSheet; }
    // A control of whichever page holds it, or of the sheet (OK, Cancel, the tabs).
    HWND Item(int id) const;
    std::string Text(int id) const { return TextOf(Item(id)); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) const;
    std::vector<std::string> List(int id) const { return ListEntries(Item(id)); }
    bool Click(int id, const std::function<bool()>& effect) const
    {
        return ClickAndWait(Item(id), effect);
    }
    // Selects a list entry as a user's choice does: the selection, then its notification.
    void Choose(int listId, int index) const;
    // Clicks the tab of the page (0 amplifier, 1 Dialbank) and waits until it shows.
    bool ShowPage(int index) const;
    // Clicks OK or Cancel and waits until the sheet has gone.
    bool End(int buttonId, DWORD limitMs = 60000) const;

private:
    HWND m_hSheet = NULL;
};

const char kMainCaption[] = "Corvane 417A";
const char kDemoCaption[] = "Corvane 417A ( Demo )";

// Attaches a simulated amplifier to the running program.
void AddAmplifier(CProgramRunner& program, const std::string& serial);
// Scans on the amplifier page and waits until the scan has ended.
bool Scan(const CSheetDriver& sheet);
// The main window's Select Device button, clicked; true once the sheet shows.
bool OpenSheet(const CProgramRunner& program, HWND main);
// Width from the amplifier page's frame, OK and Cancel centred as a pair.
void ExpectGeometry(const CSheetDriver& sheet);
// The keys below a section of the program's store, and a section removed.
std::vector<std::string> Subsections(const CProgramRunner& program, const std::string& section);
void DeleteSection(const CProgramRunner& program, const std::string& section);
