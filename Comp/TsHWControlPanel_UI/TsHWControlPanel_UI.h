#pragma once
// TsHWControlPanel_UI.dll: the Dialbank configuration library. It keeps the variables that a host
// declares for assignment and runs the dialog that assigns them to the panel's knobs and buttons.
// Hosts reach it through CDialbankInterface.
#include <windows.h>

class CDialbankInterface;

enum {
    DIALBANK_KNOB_VARIABLE = 0,
    DIALBANK_BUTTON_VARIABLE = 1,
    DIALBANK_VARIABLE_NAME_SIZE = 64,
};

// One declared variable, in the library's list in order of declaration.
struct DialbankVariable {
    DialbankVariable* next;
    int id;
    int kind;   // DIALBANK_KNOB_VARIABLE or DIALBANK_BUTTON_VARIABLE
    int page;   // the assignment page that offers it
    char name[DIALBANK_VARIABLE_NAME_SIZE];
};

extern "C" {
int WINAPI TSHWCP_UI_Initialize(void);
// The new record, or NULL when it cannot be allocated. Names are cut to 63 characters.
DialbankVariable* WINAPI TSHWCP_UI_AddVariable(int id, int kind, int page, const char* name);
// Removes the first record with that id, of either kind.
void WINAPI TSHWCP_UI_RemoveVariable(int id);
// Runs the configuration dialog modally on the client's current table.
void WINAPI TSHWCP_UI_Configure(CDialbankInterface* client, const char* caption);
}
