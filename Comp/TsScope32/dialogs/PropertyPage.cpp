// The base of the properties sheet's pages.
#include "dialogs/PropertyPage.h"

#include "dialogs/ScopeDialogIds.h"
#include "dialogs/ScopeHelpDialog.h"
#include "window/ScopeLibrary.h"

namespace {

// Supplies what the pages share: help requests, the height of owner-drawn lines and the preview's
// look. Pages hold a reference to the sheet's data, so that data must outlive them, and a preview
// restyled here shows edits not yet applied.
const UINT DEFAULT_ITEM_HEIGHT = 16;

}  // namespace

CScopePropertyPage::CScopePropertyPage(CScopeSheetData& data, int templateId, int titleId, int helpTopic)
    : TDM_TabbedSubDialog(ScopeModule(), MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(titleId)),
      m_data(data),
      m_helpTopic(helpTopic)
{
}

void CScopePropertyPage::ShowHelp()
{
    SCOPE_GetContextHelp(Scope(), SCOPE_HELP_FILE, m_helpTopic);
}

void CScopePropertyPage::OnMeasureItem(HWND dialog, MEASUREITEMSTRUCT* item)
{
    const LRESULT height = SendDlgItemMessageA(dialog, IDC_ITEM_HEIGHT, LB_GETITEMHEIGHT, 0, 0);
    // A missing list box gives 0 and a failed query LB_ERR (-1), so both fall back to the default
    // of 16.
    item->itemHeight = height > 0 ? (UINT)height : DEFAULT_ITEM_HEIGHT;
}

void CScopePropertyPage::StylePreview(CTracePreview& preview) const
{
    const SCOPE_Trace& t = m_data.preview;
    preview.SetStyle(t.drawDots, FALSE, (int)t.lineWidth,
                     (m_data.flags & SCOPE_FLAG_NO_VGRID) ? CTracePreview::GRID_NONE : CTracePreview::GRID_COARSE,
                     (m_data.flags & SCOPE_FLAG_NO_HGRID) ? CTracePreview::GRID_NONE : CTracePreview::GRID_COARSE,
                     t.color, m_data.colors[0], m_data.colors[1]);
}
