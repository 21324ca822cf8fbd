#pragma once
// The Quick Select page: the path of each quick-select button, typed or browsed for. The
// entries go to the application when the sheet closes.
#include <windows.h>

#include "sheets/OptionsPage.h"

class CQSlctPage : public COptionsPage
{
public:
    CQSlctPage(CCorvaneApp* pApp, COptionsSheet* pSheet);

    // The typed paths made full and typed, into the application's entries.
    void CommitEntries();
    // The entry for a typed path: the full path, and "configuration file" when the typed text
    // holds the configuration-file extension anywhere, else "external program". A path that
    // cannot be made full (an empty one) leaves the entry unassigned.
    static void ResolveEntry(const char* pszTyped, CString& path, int& nType);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Browse(int nIndex);
};
