/*
 * Connects a host to the panel driver and to the configuration library. Open finds or takes a port
 * name, opens the panel and registers the host's window for its messages; Close undoes this in
 * reverse. Most calls depend on m_panel, the driver handle, while m_active records that an open
 * succeeded. Configure lends the window and handle to the current table for the dialog, and the
 * host then looks up its variable ids in that table.
 */
#include "DialbankInterface.h"

#include <stddef.h>
#include <string.h>

#include "StrUtil.h"
#include "TsHWControlPanel.h"
#include "TsHWControlPanel_UI.h"

namespace {

// Serves both as the initial port name and as the name that Open refuses.
const char kNoPortName[] = "(None)";

// The caller owns the array; the destructor frees it with delete[].
char* NewPortName()
{
    char* name = new char[TSHWCP_PORT_NAME_SIZE];
    TSU_StrCopy(name, kNoPortName, TSHWCP_PORT_NAME_SIZE);
    return name;
}

DialbankAssignments* NewTable()
{
    DialbankAssignments* table = new DialbankAssignments;
    CDialbankInterface::ClearAssignments(table);
    return table;
}

bool InRange(int value, int count)
{
    return value >= 0 && value < count;
}

}  // namespace

CDialbankInterface::CDialbankInterface()
    : m_current(NewTable()), m_defaults(NewTable()), m_port(NewPortName()), m_scanPort(NewPortName())
{
    TSHWCP_Initialize();
    TSHWCP_UI_Initialize();
    // The order matters: GetKnobMessage, GetButtonMessage and GetDisconnectMessage read slots 0, 1
    // and 2.
    m_messages[0] = RegisterWindowMessageA(TSHWCP_KNOBS_MESSAGE);
    m_messages[1] = RegisterWindowMessageA(TSHWCP_BUTTONS_MESSAGE);
    m_messages[2] = RegisterWindowMessageA(TSHWCP_DISCONNECT_MESSAGE);
}

CDialbankInterface::~CDialbankInterface()
{
    Close(NULL);
    delete m_current;
    delete m_defaults;
    // An id declared twice is in m_variableIds twice, so there is one removal for each
    // declaration.
    for (int id : m_variableIds)
        TSHWCP_UI_RemoveVariable(id);
    delete[] m_port;
    delete[] m_scanPort;
}

// Refuses when a panel is already active, and in that case returns before touching *error. A FALSE
// with error 0 can also mean that the scan found nothing or that the name was "(None)".
BOOL CDialbankInterface::Open(int* error, const char* port)
{
    if (IsActive())
        return FALSE;
    int code = 0;
    if (error != NULL)
        *error = 0;
    char name[TSHWCP_PORT_NAME_SIZE];
    if (port == NULL || port[0] == '\0') {
        if (!ScanFirst())
            return FALSE;
        TSU_StrCopy(name, m_scanPort, sizeof name);
        Close(error);
    } else {
        TSU_StrCopy(name, port, sizeof name);
    }
    if (strcmp(name, kNoPortName) == 0 || IsActive())
        return FALSE;
    if (!TSHWCP_Open(name, &m_panel, &code)) {
        if (error != NULL)
            *error = code;
        return FALSE;   // the handle written stays held until Close
    }
    // Stored only after a successful open, so after a failure GetPort still gives the earlier
    // name.
    TSU_StrCopy(m_port, name, TSHWCP_PORT_NAME_SIZE);
    // Registration passes m_window as it stands now, so the host has to call SetWindow before
    // Open.
    RegisterDisconnect();
    RegisterControls();
    m_active = TRUE;
    return TRUE;
}

// Clears m_active first, so IsActive is FALSE even when the driver fails to close. In that case
// m_panel is kept and Close can be tried again. With no handle held it returns TRUE and leaves
// *error alone.
BOOL CDialbankInterface::Close(int* error)
{
    m_active = FALSE;
    if (m_panel != NULL) {
        // Has to run while m_panel is still set, because the unregister methods do nothing on a
        // null handle.
        UnregisterControls();
        UnregisterDisconnect();
        if (!TSHWCP_Close(m_panel, error))
            return FALSE;
        m_panel = NULL;
    }
    return TRUE;
}

// A handle alone does not mean an open panel: a failed open or close can leave m_panel set while
// m_active is FALSE.
BOOL CDialbankInterface::IsActive()
{
    // In this order: the driver's test makes a driver object when there is none.
    return m_panel != NULL && m_active && TSHWCP_IsActive(m_panel);
}

BOOL CDialbankInterface::ScanFirst()
{
    TSHWCP_ScanInit();
    // Emptied before the active test, so a refused scan leaves no earlier port name for
    // GetScanPort.
    m_scanPort[0] = '\0';
    if (IsActive())
        return FALSE;
    return ScanNext();
}

BOOL CDialbankInterface::ScanOk()
{
    return TSHWCP_ScanOk();
}

BOOL CDialbankInterface::ScanNext()
{
    return TSHWCP_ScanNext(m_scanPort, TSHWCP_PORT_NAME_SIZE);
}

// Leaves m_scanPort as it is, so GetScanPort does not report this port.
BOOL CDialbankInterface::ScanFor(const char* port)
{
    return TSHWCP_ScanFor(port);
}

void CDialbankInterface::GetScanPort(char* buffer, int size) const
{
    TSU_StrCopy(buffer, m_scanPort, size);
}

void CDialbankInterface::GetPort(char* buffer, int size) const
{
    TSU_StrCopy(buffer, m_port, size);
}

const char* CDialbankInterface::GetNoPortName()
{
    return kNoPortName;
}

// Both stored names are allocated at this size, so a buffer this long holds whatever GetPort or
// GetScanPort copies.
int CDialbankInterface::GetPortNameLength()
{
    return TSHWCP_PORT_NAME_SIZE;
}

void CDialbankInterface::RegisterKnob(int knob)
{
    if (m_panel != NULL)
        TSHWCP_RegisterToKnob(m_panel, knob, m_window, 0);
}

void CDialbankInterface::UnregisterKnob(int knob)
{
    if (m_panel != NULL)
        TSHWCP_UnRegisterKnob(m_panel, knob, m_window, 0);
}

void CDialbankInterface::RegisterButton(int button)
{
    if (m_panel != NULL)
        TSHWCP_RegisterToButton(m_panel, button, m_window, 0);
}

void CDialbankInterface::UnregisterButton(int button)
{
    if (m_panel != NULL)
        TSHWCP_UnRegisterButton(m_panel, button, m_window, 0);
}

void CDialbankInterface::RegisterControls()
{
    for (int knob = 0; knob < DIALBANK_CONTROL_COUNT; ++knob)
        RegisterKnob(knob);
    for (int button = 0; button < DIALBANK_CONTROL_COUNT; ++button)
        RegisterButton(button);
}

// Names the current m_window, so it matches RegisterControls only if the window has not been
// changed in between.
void CDialbankInterface::UnregisterControls()
{
    for (int knob = 0; knob < DIALBANK_CONTROL_COUNT; ++knob)
        UnregisterKnob(knob);
    for (int button = 0; button < DIALBANK_CONTROL_COUNT; ++button)
        UnregisterButton(button);
}

void CDialbankInterface::RegisterDisconnect()
{
    if (m_panel != NULL)
        TSHWCP_RegisterDisconnect(m_panel, m_window, 0);
}

void CDialbankInterface::UnregisterDisconnect()
{
    if (m_panel != NULL)
        TSHWCP_UnRegisterDisconnect(m_panel, m_window, 0);
}

// Takes the window to notify from the caller, unlike the knob and button calls, which use
// m_window.
void CDialbankInterface::RegisterMonitor(HWND window)
{
    if (m_panel != NULL)
        TSHWCP_RegisterMonitor(m_panel, window, 0);
}

void CDialbankInterface::UnregisterMonitor(HWND window)
{
    if (m_panel != NULL)
        TSHWCP_UnRegisterMonitor(m_panel, window, 0);
}

BOOL CDialbankInterface::Configure(int* error)
{
    if (error != NULL)
        *error = 0;
    if (!IsActive())
        return FALSE;
    // The dialog takes its parent window and the panel to monitor from the table, not from the
    // client, so both are refreshed before each run.
    m_current->window = m_window;
    m_current->panel = m_panel;
    TSHWCP_UI_Configure(this, m_caption);
    RegisterControls();
    // TRUE says that the dialog was run, not that the user accepted any changes.
    return TRUE;
}

int CDialbankInterface::TableEntry(const DialbankAssignments* table, int page, int index, bool knob)
{
    // The indexes come from message parameters that any process can send.
    if (!InRange(page, DIALBANK_PAGE_COUNT) || !InRange(index, DIALBANK_CONTROL_COUNT))
        return DIALBANK_NO_VARIABLE;
    const DialbankPage& entry = table->pages[page];
    return knob ? entry.knob[index] : entry.button[index];
}

int CDialbankInterface::GetKnobVariable(int page, int knob) const
{
    return TableEntry(m_current, page, knob, true);
}

int CDialbankInterface::GetButtonVariable(int page, int button) const
{
    return TableEntry(m_current, page, button, false);
}

BOOL CDialbankInterface::IsOwnDisconnect(WPARAM wParam) const
{
    // Any process can send the registered notice; the driver's own points into its panel record.
    if (m_panel == NULL)
        return FALSE;
    // The handle is used as the address of the panel record. Adding the field's offset gives the
    // expected value without reading memory: with a handle of 0x1000 and an offset of 8, only
    // 0x1008 would match.
    return wParam == (WPARAM)m_panel + offsetof(TSHWCP_PanelRecord, portName);
}

void CDialbankInterface::AddVariable(int id, int kind, int page, const char* name)
{
    TSHWCP_UI_AddVariable(id, kind, page, name);
    // Remembered so that the destructor can withdraw it from the library's list.
    m_variableIds.push_back(id);
}

void CDialbankInterface::AddKnobVariable(int id, int page, const char* name)
{
    AddVariable(id, DIALBANK_KNOB_VARIABLE, page, name);
}

void CDialbankInterface::AddButtonVariable(int id, int page, const char* name)
{
    AddVariable(id, DIALBANK_BUTTON_VARIABLE, page, name);
}

void CDialbankInterface::ClearAssignments(DialbankAssignments* table)
{
    // Leaves no window, panel or pages in use. Each knob and button then holds id 0, which differs
    // from DIALBANK_NO_VARIABLE (-1).
    memset(table, 0, sizeof *table);
}
