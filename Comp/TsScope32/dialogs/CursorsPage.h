#pragma once
// The Cursors page: colour, visibility and lock of a cursor pair, or of all cursors.
#include "Button.h"
#include "ColorCombo.h"
#include "dialogs/PropertyPage.h"

class CCursorsPage : public CScopePropertyPage {
public:
    explicit CCursorsPage(CScopeSheetData& data);

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnApply() override;

private:
    void LoadPair();
    void StorePair();

    TDM_ComboBox m_pair;
    TDM_ColorCombo m_color{TRUE};
    TDM_CheckBox m_visible, m_lock, m_applyToAll;
    SCOPE_Cursor m_cursors[SCOPE_CURSOR_COUNT] = {};
    BOOL m_loading = TRUE;
};
