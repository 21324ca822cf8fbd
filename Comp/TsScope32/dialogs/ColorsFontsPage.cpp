// The Colors/Fonts page of the properties sheet.
#include "dialogs/ColorsFontsPage.h"

#include <commdlg.h>

#include "dialogs/ScopeDialogIds.h"
#include "window/ScopeLibrary.h"

namespace {

const int HELP_COLORS_FONTS = 14;

}  // namespace

CColorsFontsPage::CColorsFontsPage(CScopeSheetData& data)
    : CScopePropertyPage(data, IDD_PAGE_COLORS_FONTS, IDS_TAB_COLORS_FONTS, HELP_COLORS_FONTS)
{
    AddControl(IDC_CF_LIST, &m_list);
    AddControl(IDC_CF_COLOR, &m_color);
    AddControl(IDC_CF_SAMPLE, &m_sample);
    AddControl(IDC_CF_FONT, &m_fontButton);
    AddControl(IDC_TRACE_PREVIEW, &m_preview);
    // Name strings are found by adding the colour index to the first id, so the string ids must be
    // consecutive and in the order of data.colors.
    for (int i = 0; i < COLOR_COUNT; ++i) {
        m_items[i].SetColor(data.colors[i]);
        m_items[i].LoadName(ScopeModule(), IDS_COLOR_NAME_FIRST + i);
    }
    SCOPE_GetFont(data.scope, &m_font);
}

BOOL CColorsFontsPage::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = CScopePropertyPage::OnInitDialog(dialog, wParam, lParam);
    // Lines are added in index order, because the handlers use the selected line directly as an
    // index into m_items and m_data.colors.
    for (TDM_NamedColorItem& item : m_items)
        m_list.AddItem(&item);
    m_list.SetCurSel(0);
    m_color.UpdateControl();
    ShowSelectedColor();
    // Cleared only after the controls are filled, so that events raised during the filling cannot
    // count as edits by the user.
    m_loading = FALSE;
    OnUpdateControls();
    return result;
}

void CColorsFontsPage::ShowSelectedColor()
{
    // A negative line means that nothing is selected; the colour box then keeps what it shows.
    const int line = m_list.GetCurSel();
    if (line < 0)
        return;
    m_color.SelectColor(m_items[line].GetColor());
}

BOOL CColorsFontsPage::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = CScopePropertyPage::OnControlEvent(source, itemId, event, data);
    // The base class has already seen the event by now; only this page's own reactions are held
    // back while loading.
    if (m_loading)
        return result;
    if (source == &m_list && event == TDM_EV_LIST_SELCHANGE) {
        ShowSelectedColor();
    } else if (source == &m_list && event == TDM_EV_LIST_DBLCLK) {
        // A double-click on a colour name opens the colour box's list, or closes it if it is open.
        m_color.ShowDropDown(!m_color.GetDroppedState());
    } else if (source == &m_color && event == TDM_EV_COMBO_SELCHANGE) {
        const int line = m_list.GetCurSel();
        if (line >= 0) {
            // The choice goes to the list item and the sheet's data together, so the list, the
            // previews and a later OnApply agree. The display itself is not touched yet.
            m_items[line].SetColor(m_color.GetSelectedColor());
            m_data.colors[line] = m_items[line].GetColor();
            m_list.Invalidate();
            SetModified(TRUE);
            OnUpdateControls();
        }
    } else if (source == &m_fontButton && event == TDM_EV_BUTTON_CLICKED) {
        PickFont();
    }
    return result;
}

void CColorsFontsPage::PickFont()
{
    // The dialog edits a copy: on cancel or failure ChooseFontA returns FALSE and m_font and the
    // colours stay as they were.
    LOGFONTA font = m_font;
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = GetOwnerWindow();
    choose.lpLogFont = &font;
    // CF_INITTOLOGFONTSTRUCT opens the dialog on the current font, and CF_EFFECTS offers the text
    // colour, which is why rgbColors is passed in and read back.
    choose.Flags = CF_TTONLY | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS;
    choose.nFontType = SCREEN_FONTTYPE;
    choose.rgbColors = m_items[TEXT_COLOR].GetColor();
    if (!ChooseFontA(&choose))
        return;
    m_font = font;
    m_items[TEXT_COLOR].SetColor(choose.rgbColors);
    m_data.colors[TEXT_COLOR] = choose.rgbColors;
    m_list.Invalidate();
    // The colour box shows the selected line, so it needs refreshing only if that is the text
    // colour.
    if (m_list.GetCurSel() == TEXT_COLOR)
        ShowSelectedColor();
    SetModified(TRUE);
    OnUpdateControls();
}

void CColorsFontsPage::OnUpdateControls()
{
    StylePreview(m_preview);
    // The sample uses the edited font and colours, so changes show before they are applied.
    m_sample.SetSampleFont(&m_font, m_data.colors[TEXT_COLOR]);
    m_sample.SetBackColor(m_data.colors[AXIS_BACKGROUND]);
}

void CColorsFontsPage::OnApply()
{
    // The array index doubles as the colour number of SCOPE_SetColor; all 11 are sent, changed or
    // not.
    for (UINT i = 0; i < COLOR_COUNT; ++i)
        SCOPE_SetColor(Scope(), i, m_data.colors[i]);
    SCOPE_SetFont(Scope(), &m_font, TRUE);
}
