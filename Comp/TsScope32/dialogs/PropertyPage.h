#pragma once
// The base of the properties sheet's pages: the sheet's working copies, the page's help topic,
// and the preview's style from them.
#include "dialogs/PropertySheetData.h"
#include "dialogs/TracePreview.h"
#include "TabbedDialog.h"

class CScopePropertyPage : public TDM_TabbedSubDialog {
public:
    CScopePropertyPage(CScopeSheetData& data, int templateId, int titleId, int helpTopic);

    void ShowHelp() override;
    // Owner-drawn lines take the item height of the page's hidden list box.
    void OnMeasureItem(HWND dialog, MEASUREITEMSTRUCT* item) override;

protected:
    HWND Scope() const { return m_data.scope; }
    // The preview trace's dots, width and colour; the grids the working flags show; display
    // colours 0 and 1.
    void StylePreview(CTracePreview& preview) const;

    CScopeSheetData& m_data;

private:
    int m_helpTopic;
};
