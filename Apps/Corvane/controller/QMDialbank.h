#pragma once
// The control program's Dialbank binding: the variables that the assignment dialog offers on the
// current-clamp and voltage-clamp pages, their default assignment, and the assignments kept in a
// configuration file or, per amplifier, in the profile store.
//
// Stored as sections "DIALBANK_ICLAMP" and "DIALBANK_VCLAMP" with keys "KNOB_0".."KNOB_7" and
// "BUTTON_0".."BUTTON_7", each the decimal id of the variable assigned. In the profile store
// the sections stand behind the amplifier's serial number and a backslash.
#include <windows.h>

#include "DialbankInterface.h"
#include "Framework.h"
#include "TsHWControlPanel_UI.h"

enum
{
    QM_DIALBANK_ICLAMP_PAGE = 0,
    QM_DIALBANK_VCLAMP_PAGE = 1,
    QM_DIALBANK_PAGES = 2,
    QM_DIALBANK_DISABLED = 1,  // the variable that does nothing
};

class CQMDialbank : public CDialbankInterface
{
public:
    // Declares the variables (once), names both pages in both tables, fills the default table
    // and loads the assignments stored for the open amplifier.
    void DeclareVariables() override;

    // Every entry, page 0 then page 1, buttons then knobs of each; the first entry that fails
    // ends the walk with FALSE and the entries done keep their new values. The name is a file
    // path when bFile is TRUE, else a serial number or TSC_CONFIG_DEFAULT (the defaults, no
    // store is read).
    BOOL LoadAssignments(const char* pszName, const char* pszAppKey, BOOL bFile);
    BOOL SaveAssignments(const char* pszName, const char* pszAppKey, BOOL bFile);

    // One entry. FALSE for a kind other than knob (0) or button (1), or a page or index out of
    // range. A stored value that is not an id declared on that page for that kind, nor -1 (a
    // list left empty in the dialog), loads the default.
    virtual BOOL LoadAssignment(const char* pszName, const char* pszAppKey, BOOL bFile, int nPage,
                                int nKind, int nIndex);
    virtual BOOL SaveAssignment(const char* pszName, const char* pszAppKey, BOOL bFile, int nPage,
                                int nKind, int nIndex);

    // "DIALBANK_ICLAMP", "DIALBANK_VCLAMP"; "DIALBANK_" for any other page.
    static CString GetSectionName(int nPage);
    // "KNOB_n" or "BUTTON_n"; empty for another kind.
    static CString GetKeyName(int nKind, int nIndex);
    // -1, or a variable declared on the page for the kind.
    static BOOL IsAssignable(int nPage, int nKind, int nId);

private:
    // The filled-in default table and page names, without declaring anything.
    void SetDefaultTables();
    static int* Entry(DialbankAssignments* pTable, int nPage, int nKind, int nIndex);
    typedef BOOL (CQMDialbank::*EntryStep)(const char*, const char*, BOOL, int, int, int);
    BOOL ForEachEntry(EntryStep step, const char* pszName, const char* pszAppKey, BOOL bFile);
};
