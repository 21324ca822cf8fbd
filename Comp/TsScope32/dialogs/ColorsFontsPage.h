/*
 * Edits the colours and font with a live sample and trace preview. Colour edits go into the
 * sheet's shared data and the font into m_font; OnApply passes both to the display.
 */
#pragma once
// The Colors/Fonts page: the display's 11 colours by name, and its font.
#include "Button.h"
#include "ColorCombo.h"
#include "dialogs/PropertyPage.h"

class CColorsFontsPage : public CScopePropertyPage {
public:
    // The two named indexes address both m_items and the sheet's colours.
    enum { COLOR_COUNT = 11, TEXT_COLOR = 5, AXIS_BACKGROUND = 2 };

    explicit CColorsFontsPage(CScopeSheetData& data);

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnUpdateControls() override;
    void OnApply() override;

private:
    void ShowSelectedColor();
    void PickFont();

    TDM_OwnerDataListBox m_list;
    TDM_NamedColorItem m_items[COLOR_COUNT];
    TDM_ColorCombo m_color{FALSE};
    TDM_FontSampleWnd m_sample;
    TDM_Button m_fontButton;
    CTracePreview m_preview;
    LOGFONTA m_font = {};
    BOOL m_loading = TRUE;
};
