#pragma once
// The General page: display flags as checks, the erase strategy, and a preview.
#include "Button.h"
#include "dialogs/PropertyPage.h"

class CScopeGeneralPage : public CScopePropertyPage {
public:
    explicit CScopeGeneralPage(CScopeSheetData& data);

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnUpdateControls() override;
    void OnApply() override;

    enum { CHECK_COUNT = 16 };

private:
    // The working flags from the checks; a disabled check leaves its bit as it was.
    void StoreFlags();

    TDM_CheckBox m_checks[CHECK_COUNT];
    TDM_RadioGroup m_erase;
    CTracePreview m_preview;
};
