#pragma once
// Pages and sheets of the property sheet tests.
#include "TestSupport.h"
#include "test_ids.h"

#include <memory>
#include <string>
#include <vector>

// A page with one edit bound to `text`, writing what happens to it into a shared log.
class CLoggingPage : public CPropertyPage {
public:
    CLoggingPage(UINT templateId, const char* name, std::vector<std::string>* log)
        : CPropertyPage(templateId), m_name(name), m_log(log)
    {
    }
    CString text;
    // Shown by OnInitDialog after the base moved the members.
    CString initText;
    bool toolTips = false;
    bool refuse = false;   // OnSetActive answers FALSE
    int tipRequests = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_EDIT, text); }
    BOOL OnSetActive() override { return refuse ? FALSE : CPropertyPage::OnSetActive(); }
    void OnOK() override { Log("ok"); }
    void OnCancel() override { Log("cancel"); }

protected:
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Log(const char* what) { m_log->push_back(std::string(what) + " " + m_name); }
    std::string m_name;
    std::vector<std::string>* m_log;
    char m_tip[64] = "";
};

// The tool-tip texts of the test controls: enabled and disabled buttons answer, the silent one
// does not.
BOOL AnswerToolTip(NMHDR* header, char* buffer, int size);

// A sheet with three logging pages ("A", "B", "C"); its DestroyWindow removes and deletes them,
// so every run starts with fresh pages.
class CThreePageSheet : public CPropertySheet {
public:
    explicit CThreePageSheet(CWnd* parent = NULL) : CPropertySheet("Three pages", parent) {}
    std::vector<std::string> log;
    std::vector<std::unique_ptr<CLoggingPage>> pages;
    int destroys = 0;
    bool hideOk = false;

    void BuildPages();
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
};

// A tab control that draws a square of its own colour on each tab.
class CSquareTabs : public CTabCtrl {
public:
    static COLORREF ColourOf(int item);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
};

class CChildSheet : public CPropertySheet {
public:
    CSquareTabs tabs;
    BOOL OnInitDialog() override;
};

// A dialog holding a child sheet of three pages at the placeholder's rectangle.
class CSheetHost : public CScriptDialog {
public:
    CSheetHost() : CScriptDialog(IDD_SHEET_HOST)
    {
        onOK = [] {};   // Enter must not end the host either
    }
    CChildSheet sheet;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<CLoggingPage>> pages;

    bool pageToolTips = false;

    BOOL MakeSheet();
    void DropSheet();
    BOOL OnInitDialog() override;
};
