#pragma once
// The host's side of the Dialbank: opens and closes the panel through the driver, binds the host's
// window to the knobs, buttons and the disconnect notice, declares the host's variables to the
// configuration library and holds the two assignment tables that the configuration dialog edits.
// Compiled into the host and into the configuration library, so both see one object layout.
#include <windows.h>

#include <vector>

enum {
    DIALBANK_PAGE_COUNT = 10,
    DIALBANK_CONTROL_COUNT = 8,   // knobs, and buttons
    DIALBANK_PAGE_NAME_SIZE = 64,
    DIALBANK_NO_VARIABLE = -1,    // a list left without a selection
};

struct DialbankPage {
    char name[DIALBANK_PAGE_NAME_SIZE];
    int knob[DIALBANK_CONTROL_COUNT];     // variable id per knob
    int button[DIALBANK_CONTROL_COUNT];   // variable id per button
};
static_assert(sizeof(DialbankPage) == 128, "DialbankPage is 128 bytes");

// Handed to the configuration library by pointer; it never travels as bytes (hosts store it as
// profile keys), so the window and panel fields take the pointer size of the build.
struct DialbankAssignments {
    HWND window;     // the dialog's parent
    HANDLE panel;    // the driver handle that the dialog's pages monitor
    int pageCount;   // 0 to DIALBANK_PAGE_COUNT
    DialbankPage pages[DIALBANK_PAGE_COUNT];
};
#if !defined(_WIN64)
static_assert(sizeof(DialbankAssignments) == 1292, "the 32-bit table is 1292 bytes");
#endif

class CDialbankInterface {
public:
    CDialbankInterface();
    // Closes the panel and withdraws the variables this object declared. Not virtual: hosts own
    // their object by value.
    ~CDialbankInterface();
    CDialbankInterface(const CDialbankInterface&) = delete;
    CDialbankInterface& operator=(const CDialbankInterface&) = delete;

    // Declares the host's variables, names the pages and fills the default table.
    virtual void DeclareVariables() = 0;

    // An empty port opens the first panel the scan finds; "(None)" opens nothing.
    BOOL Open(int* error, const char* port);
    BOOL Close(int* error);
    BOOL IsActive();

    BOOL ScanFirst();
    BOOL ScanOk();
    BOOL ScanNext();
    BOOL ScanFor(const char* port);
    void GetScanPort(char* buffer, int size) const;
    void GetPort(char* buffer, int size) const;
    static const char* GetNoPortName();
    static int GetPortNameLength();

    void RegisterKnob(int knob);
    void UnregisterKnob(int knob);
    void RegisterButton(int button);
    void UnregisterButton(int button);
    void RegisterControls();
    void UnregisterControls();
    void RegisterDisconnect();
    void UnregisterDisconnect();
    void RegisterMonitor(HWND window);
    void UnregisterMonitor(HWND window);

    // Runs the configuration dialog on the current table; FALSE (error 0) without an active panel.
    BOOL Configure(int* error);

    // -1 for a page outside 0-9 or an index outside 0-7.
    int GetKnobVariable(int page, int knob) const;
    int GetButtonVariable(int page, int button) const;

    void SetWindow(HWND window) { m_window = window; }
    void SetClientWindow(HWND window) { SetWindow(window); }
    HWND GetWindow() const { return m_window; }

    UINT GetKnobMessage() const { return m_messages[0]; }
    UINT GetButtonMessage() const { return m_messages[1]; }
    UINT GetDisconnectMessage() const { return m_messages[2]; }
    // The disconnect notice's wParam is the address of this process's driver port name; only
    // then may a handler read through it. Compares the address only.
    BOOL IsOwnDisconnect(WPARAM wParam) const;

    void AddKnobVariable(int id, int page, const char* name);
    void AddButtonVariable(int id, int page, const char* name);

    DialbankAssignments* GetCurrentTable() const { return m_current; }
    DialbankAssignments* GetDefaultTable() const { return m_defaults; }
    static void ClearAssignments(DialbankAssignments* table);

private:
    void AddVariable(int id, int kind, int page, const char* name);
    static int TableEntry(const DialbankAssignments* table, int page, int index, bool knob);

    // The configuration library reads the two tables right after the virtual table.
    DialbankAssignments* m_current;
    DialbankAssignments* m_defaults;
    HANDLE m_panel = NULL;
    HWND m_window = NULL;
    BOOL m_active = FALSE;
    UINT m_messages[3];
    char* m_port;
    char* m_scanPort;
    std::vector<int> m_variableIds;

protected:
    BOOL m_declared = FALSE;   // set by the derived class once it has declared its variables

private:
    const char* m_caption = "Configure Dialbank";
};
