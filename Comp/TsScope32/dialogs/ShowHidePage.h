#pragma once
// The Show/Hide page: the listed traces in a list of shown and a list of hidden ones, moved
// between them and reordered among the shown ones.
#include <vector>

#include "Button.h"
#include "dialogs/PropertyPage.h"
#include "ListControls.h"

class CShowHidePage : public CScopePropertyPage {
public:
    explicit CShowHidePage(CScopeSheetData& data);
    ~CShowHidePage() override;

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnUpdateControls() override;
    void OnApply() override;

private:
    // Adds the trace's line before the first line of a higher position; returns the line.
    int InsertTrace(TDM_ListBox& list, int trace);
    std::vector<int> SelectedTraces(TDM_ListBox& list);
    void MoveSelection(TDM_ListBox& from, TDM_ListBox& to);
    void MoveShown(int step);
    void Enable(int id, BOOL on);

    TDM_ListBox m_hidden, m_shown;
    TDM_Button m_move, m_up, m_down;
    HICON m_icons[2] = {NULL, NULL};   // to the hidden list, to the shown list
    int m_shownAtStart = 0;
};
