/*
 * Holds which variable each knob and button operates on each page, in a current and a default
 * table of ids, and moves the current one to and from the registry or a configuration file.
 * DeclareVariables sets everything up: it registers the variables, fills the default table, then
 * loads the entries stored for the connected amplifier's serial number. Loading and saving both go
 * through ForEachEntry, which runs a one-entry step over every page, kind and index. Entry is the
 * single bounds-checked way to a table cell, and IsAssignable decides whether a stored id is
 * accepted.
 */
#include "controller/QMDialbank.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/ConfigFilePath.h"
#include "app/CorvaneApp.h"
#include "controller/QMDialbankVariables.h"
#include "Profile.h"
#include "TscApi.h"

namespace {

// Every loop over the kinds uses this array, so its order is also the order of declaring, loading
// and saving.
const int kKinds[] = {DIALBANK_BUTTON_VARIABLE, DIALBANK_KNOB_VARIABLE};
const char* const kPageNames[QM_DIALBANK_PAGES] = {"I-Clamp", "V-Clamp"};
const int kEntryTextSize = 512;

bool InRange(int value, int count)
{
    return value >= 0 && value < count;
}

// Any page other than the I-Clamp one counts as V-Clamp, so callers check the range first.
unsigned PageBit(int nPage)
{
    return nPage == QM_DIALBANK_ICLAMP_PAGE ? ON_ICLAMP_PAGE : ON_VCLAMP_PAGE;
}

// A whole decimal number and nothing else.
bool ParseId(const char* text, int* id)
{
    char* end = NULL;
    // strtol sets errno on overflow but does not reset it on success, so a value left by an
    // earlier call would reject a good number.
    errno = 0;
    long value = strtol(text, &end, 10);
    // Text without digits leaves end at text, and "12x" stops at the x; both are refused. Leading
    // blanks pass, because strtol skips them: " 7" gives 7. On refusal *id keeps its old value.
    if (end == text || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
        return false;
    *id = (int)value;
    return true;
}

// The registry sections of an amplifier stand behind its serial number.
CString RegistrySection(const char* pszName, int nPage)
{
    // For example, the name "S1" and page 0 give "S1\DIALBANK_ICLAMP". In a file the section is
    // the last part alone, since the file itself belongs to one configuration.
    return CString(pszName) + "\\" + CQMDialbank::GetSectionName(nPage);
}

}  // namespace

void CQMDialbank::DeclareVariables()
{
    // Buttons before knobs, page 0 before page 1 within each kind.
    if (!m_declared) {
        for (int kind : kKinds) {
            QMDialbankVariableList list = GetQMDialbankVariables(kind);
            for (int page = 0; page < QM_DIALBANK_PAGES; ++page) {
                for (size_t i = 0; i < list.count; ++i) {
                    const QMDialbankVariable& variable = list.variables[i];
                    if ((variable.pages & PageBit(page)) == 0)
                        continue;
                    if (kind == DIALBANK_KNOB_VARIABLE)
                        AddKnobVariable(variable.id, page, variable.name);
                    else
                        AddButtonVariable(variable.id, page, variable.name);
                }
            }
        }
        // Later calls add no variable twice; they only reset the tables and load again.
        m_declared = TRUE;
    }
    // Has to run before the load, which falls back on the default table for each missing or
    // refused entry.
    SetDefaultTables();

    CQM417Controller& controller = GetCorvaneApp()->GetController();
    char serial[16] = "";
    if (!controller.GetSerialNumber(serial, sizeof serial))
        controller.ShowError();
    LoadAssignments(serial, CCorvaneApp::GetAppKey(), FALSE);
}

void CQMDialbank::SetDefaultTables()
{
    // Both tables get the page count and names, but only the default table gets ids here. Those of
    // the current table come from the load.
    DialbankAssignments* tables[] = {GetCurrentTable(), GetDefaultTable()};
    for (DialbankAssignments* table : tables) {
        table->pageCount = QM_DIALBANK_PAGES;
        for (int page = 0; page < QM_DIALBANK_PAGES; ++page)
            lstrcpynA(table->pages[page].name, kPageNames[page], DIALBANK_PAGE_NAME_SIZE);
    }
    for (int page = 0; page < QM_DIALBANK_PAGES; ++page)
        for (int kind : kKinds)
            for (int index = 0; index < DIALBANK_CONTROL_COUNT; ++index)
                *Entry(GetDefaultTable(), page, kind, index) = GetQMDialbankDefault(page, kind, index);
}

// Returns a pointer into the table itself, for reading and writing, or NULL when the page, the
// kind or the index is out of range.
int* CQMDialbank::Entry(DialbankAssignments* pTable, int nPage, int nKind, int nIndex)
{
    if (!InRange(nPage, QM_DIALBANK_PAGES) || !InRange(nIndex, DIALBANK_CONTROL_COUNT))
        return NULL;
    DialbankPage& page = pTable->pages[nPage];
    switch (nKind) {
    case DIALBANK_KNOB_VARIABLE:
        return &page.knob[nIndex];
    case DIALBANK_BUTTON_VARIABLE:
        return &page.button[nIndex];
    default:
        return NULL;
    }
}

CString CQMDialbank::GetSectionName(int nPage)
{
    static const char* const suffixes[QM_DIALBANK_PAGES] = {"ICLAMP", "VCLAMP"};
    return CString("DIALBANK_") + (InRange(nPage, QM_DIALBANK_PAGES) ? suffixes[nPage] : "");
}

CString CQMDialbank::GetKeyName(int nKind, int nIndex)
{
    CString key;
    if (nKind == DIALBANK_KNOB_VARIABLE)
        key.Format("KNOB_%d", nIndex);
    else if (nKind == DIALBANK_BUTTON_VARIABLE)
        key.Format("BUTTON_%d", nIndex);
    return key;
}

BOOL CQMDialbank::IsAssignable(int nPage, int nKind, int nId)
{
    // An unassigned control is valid everywhere, so this is answered before the page and the kind
    // are looked at.
    if (nId == DIALBANK_NO_VARIABLE)
        return TRUE;
    if (!InRange(nPage, QM_DIALBANK_PAGES))
        return FALSE;
    QMDialbankVariableList list = GetQMDialbankVariables(nKind);
    for (size_t i = 0; i < list.count; ++i) {
        // The first variable with this id decides; an id that the kind's list does not hold is
        // refused.
        if (list.variables[i].id == nId)
            return (list.variables[i].pages & PageBit(nPage)) != 0;
    }
    return FALSE;
}

BOOL CQMDialbank::LoadAssignment(const char* pszName, const char* pszAppKey, BOOL bFile, int nPage,
                                 int nKind, int nIndex)
{
    int* current = Entry(GetCurrentTable(), nPage, nKind, nIndex);
    if (current == NULL || pszName == NULL)
        return FALSE;
    // Cannot be NULL: the same page, kind and index have just passed the check for the current
    // table.
    const int defaultId = *Entry(GetDefaultTable(), nPage, nKind, nIndex);
    // This reserved name stands for the built-in assignments, so neither the registry nor a file
    // is read.
    if (strcmp(pszName, TSC_CONFIG_DEFAULT) == 0) {
        *current = defaultId;
        return TRUE;
    }

    char defaultText[16];
    // The default travels as text, so a missing entry takes the same route as a stored one: with
    // default 12 the read yields "12", which parses back to 12.
    snprintf(defaultText, sizeof defaultText, "%d", defaultId);
    char text[kEntryTextSize] = "";
    const CString key = GetKeyName(nKind, nIndex);
    if (bFile) {
        char path[MAX_PATH];
        if (!GetConfigFilePath(pszName, path))
            return FALSE;
        GetPrivateProfileStringA(GetSectionName(nPage), key, defaultText, text, sizeof text, path);
    } else {
        TSU_GetProfileString(RegistrySection(pszName, nPage), key, defaultText, text, sizeof text,
                             pszAppKey);
    }
    // Only what the assignment dialog could have stored is taken.
    int id = 0;
    *current = ParseId(text, &id) && IsAssignable(nPage, nKind, id) ? id : defaultId;
    // A refused entry still counts as success, so that one bad value does not make ForEachEntry
    // give up on the rest.
    return TRUE;
}

BOOL CQMDialbank::SaveAssignment(const char* pszName, const char* pszAppKey, BOOL bFile, int nPage,
                                 int nKind, int nIndex)
{
    const int* current = Entry(GetCurrentTable(), nPage, nKind, nIndex);
    if (current == NULL || pszName == NULL)
        return FALSE;
    // An unassigned control is written too, as the number of DIALBANK_NO_VARIABLE; left out, it
    // would come back as the default on the next load.
    char value[16];
    snprintf(value, sizeof value, "%d", *current);
    const CString key = GetKeyName(nKind, nIndex);
    if (bFile) {
        char path[MAX_PATH];
        return GetConfigFilePath(pszName, path) &&
               WritePrivateProfileStringA(GetSectionName(nPage), key, value, path);
    }
    return TSU_WriteProfileString(RegistrySection(pszName, nPage), key, value, pszAppKey);
}

// Stops at the first step that fails. Entries handled before it keep their new values, so after
// FALSE a table or a store may be partly updated.
BOOL CQMDialbank::ForEachEntry(EntryStep step, const char* pszName, const char* pszAppKey,
                               BOOL bFile)
{
    CProfileKeyBatch keys(bFile ? NULL : pszAppKey);
    for (int page = 0; page < QM_DIALBANK_PAGES; ++page)
        for (int kind : kKinds)
            for (int index = 0; index < DIALBANK_CONTROL_COUNT; ++index)
                if (!(this->*step)(pszName, pszAppKey, bFile, page, kind, index))
                    return FALSE;
    return TRUE;
}

// With bFile set, pszName is a configuration name that is turned into a path, and pszAppKey is not
// used; otherwise it is the serial number that starts the registry section.
BOOL CQMDialbank::LoadAssignments(const char* pszName, const char* pszAppKey, BOOL bFile)
{
    return ForEachEntry(&CQMDialbank::LoadAssignment, pszName, pszAppKey, bFile);
}

BOOL CQMDialbank::SaveAssignments(const char* pszName, const char* pszAppKey, BOOL bFile)
{
    return ForEachEntry(&CQMDialbank::SaveAssignment, pszName, pszAppKey, bFile);
}
