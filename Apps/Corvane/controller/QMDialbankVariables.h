#pragma once
// The variables that the control program offers for the Dialbank's knobs and buttons, and their
// default assignment.
#include <stddef.h>

enum
{
    ON_ICLAMP_PAGE = 1,
    ON_VCLAMP_PAGE = 2,
    ON_BOTH_PAGES = ON_ICLAMP_PAGE | ON_VCLAMP_PAGE,
};

struct QMDialbankVariable
{
    int id;
    const char* name;
    unsigned pages;  // ON_ICLAMP_PAGE, ON_VCLAMP_PAGE or both
};

struct QMDialbankVariableList
{
    const QMDialbankVariable* variables;
    size_t count;
};

// The variables of one kind (DIALBANK_KNOB_VARIABLE or DIALBANK_BUTTON_VARIABLE), in the order in
// which each page declares those it offers; an empty list for another kind.
QMDialbankVariableList GetQMDialbankVariables(int nKind);

// The default id of knob or button nIndex (0-7) of page 0 or 1.
int GetQMDialbankDefault(int nPage, int nKind, int nIndex);
