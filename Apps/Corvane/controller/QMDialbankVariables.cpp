/*
 * Two constant tables hold the variables that a Dialbank control can be given, one for buttons and
 * one for knobs, and a third holds the starting assignment. A row carries an id, a name and a mask
 * of the pages that offer it, so one list serves both pages and the caller filters it by mask.
 * Lookups hand out pointers into these tables without copying rows, and the pointers stay valid
 * for the life of the program. Each default id has to be a row of its kind's table whose mask
 * includes that page.
 */
#include "controller/QMDialbankVariables.h"

#include "TsHWControlPanel_UI.h"

namespace {

// Stored assignments hold these ids, so renumbering a row changes what existing configurations
// mean, and a new variable needs an unused id. Only id 1 stands in both tables; the other buttons
// run from 100 to 155, the other knobs from 201 to 221.
const QMDialbankVariable kButtons[] = {
    {1, "(Disabled)", ON_BOTH_PAGES},
    {100, "Channel 1", ON_BOTH_PAGES},
    {101, "Channel 2", ON_BOTH_PAGES},
    {102, "I=0", ON_BOTH_PAGES},
    {103, "I-Clamp", ON_BOTH_PAGES},
    {104, "DCC", ON_BOTH_PAGES},
    {105, "HVIC", ON_BOTH_PAGES},
    {106, "dSEVC", ON_BOTH_PAGES},
    {107, "TEVC", ON_BOTH_PAGES},
    {108, "Total Resist 1", ON_BOTH_PAGES},
    {109, "Total Resist 2", ON_BOTH_PAGES},
    {110, "Auto Switch SEVC", ON_BOTH_PAGES},
    {111, "Auto Switch TEVC", ON_BOTH_PAGES},
    {112, "Holding", ON_BOTH_PAGES},
    {113, "Tuning", ON_ICLAMP_PAGE},
    {114, "Seal Test", ON_VCLAMP_PAGE},
    {115, "Auto Pip Offset", ON_ICLAMP_PAGE},
    {116, "Lock Pip Offset", ON_ICLAMP_PAGE},
    {117, "Pipette Cap Neut", ON_BOTH_PAGES},
    {118, "DC Restore", ON_VCLAMP_PAGE},
    {119, "Inj Slow Current", ON_ICLAMP_PAGE},
    {120, "Suppress Osc", ON_BOTH_PAGES},
    {121, "Disable on Osc", ON_BOTH_PAGES},
    {122, "Reduce on Osc", ON_BOTH_PAGES},
    {123, "Bridge Balance", ON_ICLAMP_PAGE},
    {124, "Auto Bridge Bal", ON_ICLAMP_PAGE},
    {125, "Bridge Bal Lock", ON_ICLAMP_PAGE},
    {126, "Clear +", ON_ICLAMP_PAGE},
    {127, "Clear -", ON_ICLAMP_PAGE},
    {128, "Pulse", ON_BOTH_PAGES},
    {129, "Buzz", ON_ICLAMP_PAGE},
    {130, "Output Channel 1", ON_BOTH_PAGES},
    {131, "Output Channel 2", ON_BOTH_PAGES},
    {132, "Output Zero", ON_BOTH_PAGES},
    {133, "Output Offset", ON_BOTH_PAGES},
    {134, "Resize", ON_BOTH_PAGES},
    {135, "Always On Top", ON_BOTH_PAGES},
    {136, "Load Config", ON_BOTH_PAGES},
    {137, "Save Config", ON_BOTH_PAGES},
    {138, "Reset", ON_BOTH_PAGES},
    {139, "Select Device", ON_BOTH_PAGES},
    {140, "Config Dialbank", ON_BOTH_PAGES},
    {141, "Audio Options", ON_BOTH_PAGES},
    {142, "Options", ON_BOTH_PAGES},
    {143, "Monitor Scope", ON_BOTH_PAGES},
    {144, "Quick Select 1", ON_BOTH_PAGES},
    {145, "Quick Select 2", ON_BOTH_PAGES},
    {146, "Quick Select 3", ON_BOTH_PAGES},
    {147, "View Manual", ON_BOTH_PAGES},
    {148, "<Shift>", ON_BOTH_PAGES},
    {149, "<Ctrl>", ON_BOTH_PAGES},
    {150, "<Home>", ON_BOTH_PAGES},
    {151, "<End>", ON_BOTH_PAGES},
    {152, "<Page Up>", ON_BOTH_PAGES},
    {153, "<Page Down>", ON_BOTH_PAGES},
    {154, "Minimize Window", ON_BOTH_PAGES},
    {155, "Restore Window", ON_BOTH_PAGES},
};

// The voltage-clamp page offers the pipette offset before the seal test; the current-clamp page
// runs in ascending ids. This one order gives both.
const QMDialbankVariable kKnobs[] = {
    {1, "(Disabled)", ON_BOTH_PAGES},
    {201, "Holding Level", ON_BOTH_PAGES},
    {202, "Tuning Amplitude", ON_ICLAMP_PAGE},
    {203, "Tuning Frequency", ON_ICLAMP_PAGE},
    {206, "Pipette Offset", ON_BOTH_PAGES},
    {204, "Seal Test Amp", ON_VCLAMP_PAGE},
    {205, "Seal Test Freq", ON_VCLAMP_PAGE},
    {207, "Pipette Cap Neut", ON_BOTH_PAGES},
    {208, "Rate", ON_BOTH_PAGES},
    {209, "Inj Slow I Level", ON_ICLAMP_PAGE},
    {210, "Inj Slow I Speed", ON_ICLAMP_PAGE},
    {211, "V-Clamp Gain", ON_VCLAMP_PAGE},
    {212, "V-Clamp Lag", ON_VCLAMP_PAGE},
    {213, "Bridge Balance", ON_BOTH_PAGES},
    {214, "Pulse Amplitude", ON_BOTH_PAGES},
    {215, "Pulse Duration", ON_BOTH_PAGES},
    {216, "Buzz Duration", ON_ICLAMP_PAGE},
    {217, "Output Signal", ON_BOTH_PAGES},
    {218, "Output Gain", ON_BOTH_PAGES},
    {219, "Output Lowpass", ON_BOTH_PAGES},
    {220, "Output Highpass", ON_BOTH_PAGES},
    {221, "Output Offset", ON_BOTH_PAGES},
};

// [page][kind][index]
const int kDefaults[2][2][8] = {
    {{201, 202, 207, 213, 214, 216, 218, 219}, {103, 107, 113, 115, 124, 129, 100, 101}},
    {{201, 204, 207, 208, 211, 212, 218, 219}, {103, 107, 114, 112, 128, 133, 100, 101}},
};
// The kind is used directly as the middle subscript, knobs first. With the two values swapped,
// knob 0 of page 0 would get button id 103 instead of 201.
static_assert(DIALBANK_KNOB_VARIABLE == 0 && DIALBANK_BUTTON_VARIABLE == 1, "kinds index the table");

}  // namespace

QMDialbankVariableList GetQMDialbankVariables(int nKind)
{
    switch (nKind) {
    case DIALBANK_KNOB_VARIABLE:
        return {kKnobs, sizeof kKnobs / sizeof kKnobs[0]};
    case DIALBANK_BUTTON_VARIABLE:
        return {kButtons, sizeof kButtons / sizeof kButtons[0]};
    default:
        // The zero count keeps a loop over the list from touching the null pointer.
        return {nullptr, 0};
    }
}

int GetQMDialbankDefault(int nPage, int nKind, int nIndex)
{
    // No argument is range-checked here, so callers must pass page 0 or 1, a valid kind and an
    // index from 0 to 7. Button 2, for example, gives 113 on page 0 and 114 on page 1, each
    // offered on that page alone.
    return kDefaults[nPage][nKind][nIndex];
}
