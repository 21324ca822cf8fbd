// Tool tips under a real pointer: over an enabled and a disabled button, in a modal dialog and
// on a page of a child sheet.
#include "SheetFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

class CTipsDialog : public CScriptDialog {
public:
    CTipsDialog() : CScriptDialog(IDD_TIPS) {}
    std::vector<UINT_PTR> requested;   // the tools asked about, by window
    UINT flags = 0;
    bool controlsMadeLater = false;   // the tip controls are made again after EnableToolTips

    BOOL OnInitDialog() override
    {
        CScriptDialog::OnInitDialog();
        EnableToolTips();
        if (controlsMadeLater)
            for (int id : {IDC_TIP_ENABLED, IDC_TIP_DISABLED})
                MakeAgain(id);
        return TRUE;
    }

protected:
    afx_msg BOOL OnTip(UINT, NMHDR* header, LRESULT*)
    {
        requested.push_back(header->idFrom);
        flags = reinterpret_cast<NMTTDISPINFOA*>(header)->uFlags;
        return AnswerToolTip(header, m_text, sizeof m_text);
    }
    DECLARE_MESSAGE_MAP()

private:
    // Replaces the control by a new window of the same kind, place and ID.
    void MakeAgain(int id)
    {
        HWND old = GetDlgItem(id)->m_hWnd;
        CRect rect;
        ::GetWindowRect(old, &rect);
        ScreenToClient(&rect);
        char text[64] = "";
        ::GetWindowTextA(old, text, sizeof text);
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtrA(old, GWL_STYLE));
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(old, WM_GETFONT, 0, 0));
        ::DestroyWindow(old);
        HWND made = ::CreateWindowExA(0, "BUTTON", text, style, rect.left, rect.top, rect.Width(),
                                      rect.Height(), m_hWnd, reinterpret_cast<HMENU>(INT_PTR(id)),
                                      AfxGetResourceHandle(), NULL);
        ::SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    char m_text[64] = "";
};

BEGIN_MESSAGE_MAP(CTipsDialog, CScriptDialog)
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnTip)
END_MESSAGE_MAP()

// What the pointer saw over each control: the tip's text while it showed, "" when none did.
struct Hover {
    std::map<int, std::string> shown;
    bool hiddenAfterLeaving = true;
};

std::string TipText(CToolTipCtrl* tips, HWND owner, HWND control)
{
    char text[80] = "";
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    tips->SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// Steps that rest the pointer on each control of `owner()` in turn: a tip must show for the
// answered ones (within the steps' generous deadline) and go when the pointer leaves; over the
// silent one nothing may show for a while.
void AddHoverSteps(std::vector<StepList::Step>& steps, std::function<CWnd*()> owner,
                   Hover& hover)
{
    auto tips = [owner] { return owner()->GetToolTips(); };
    auto tipVisible = [tips] { return tips() && tips()->IsWindowVisible(); };
    auto offControls = [owner] {
        CRect r;
        owner()->GetDlgItem(IDC_TIP_SILENT)->GetWindowRect(&r);
        return CPoint(r.right + 40, r.top);   // empty owner area
    };
    steps.push_back([=] {
        tips()->SetDelayTime(TTDT_INITIAL, 50);
        SendPointer(offControls());
        return true;
    });
    for (int id : {IDC_TIP_ENABLED, IDC_TIP_DISABLED}) {
        steps.push_back([=] {
            SendPointer(CentreOf(owner()->GetDlgItem(id)->m_hWnd));
            return true;
        });
        steps.push_back([=, &hover] {
            if (!tipVisible()) {
                SendPointer(CentreOf(owner()->GetDlgItem(id)->m_hWnd));   // a resting pointer
                return false;
            }
            hover.shown[id] = TipText(tips(), owner()->m_hWnd, owner()->GetDlgItem(id)->m_hWnd);
            SendPointer(offControls());
            return true;
        });
        steps.push_back([=] { return !tipVisible(); });
    }
    DWORD* since = new DWORD(0);   // freed by the last step
    steps.push_back([=] {
        SendPointer(CentreOf(owner()->GetDlgItem(IDC_TIP_SILENT)->m_hWnd));
        *since = GetTickCount();
        return true;
    });
    steps.push_back([=, &hover] {
        if (tipVisible())
            hover.shown[IDC_TIP_SILENT] = "shown";
        if (GetTickCount() - *since < 800)
            return false;
        delete since;
        return true;
    });
}

// Controls made when the dialog opens, and controls made after its tool tips were enabled.
class ToolTipsInput : public ::testing::TestWithParam<bool> {};

TEST_P(ToolTipsInput, ShowForEnabledAndDisabledControlsOfADialog)
{
    CTipsDialog dlg;
    dlg.controlsMadeLater = GetParam();
    Hover hover;
    AddHoverSteps(dlg.steps, [&] { return &dlg; }, hover);
    HWND enabled = NULL, disabled = NULL;
    dlg.steps.front() = [&, first = dlg.steps.front()] {
        enabled = dlg.GetDlgItem(IDC_TIP_ENABLED)->m_hWnd;
        disabled = dlg.GetDlgItem(IDC_TIP_DISABLED)->m_hWnd;
        ::SetForegroundWindow(dlg.m_hWnd);
        return first();
    };
    dlg.steps.push_back([&] {
        dlg.EndDialog(IDOK);
        return true;
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Tip of 1021", hover.shown[IDC_TIP_ENABLED]);
    EXPECT_EQ("Tip of 1022", hover.shown[IDC_TIP_DISABLED]);
    EXPECT_EQ(0u, hover.shown.count(IDC_TIP_SILENT));
    EXPECT_TRUE(dlg.flags & TTF_IDISHWND);
    EXPECT_NE(dlg.requested.end(), std::find(dlg.requested.begin(), dlg.requested.end(),
                                             reinterpret_cast<UINT_PTR>(enabled)));
    EXPECT_NE(dlg.requested.end(), std::find(dlg.requested.begin(), dlg.requested.end(),
                                             reinterpret_cast<UINT_PTR>(disabled)));
}

INSTANTIATE_TEST_SUITE_P(Controls, ToolTipsInput, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MadeLater" : "MadeFirst"; });

TEST(SheetToolTipsInput, ShowForEnabledAndDisabledControlsOfAChildSheetsPage)
{
    CSheetHost host;
    host.pageToolTips = true;
    Hover hover;
    host.steps = {[&] {
        host.sheet.SetActivePage(1);   // the page with the tip buttons
        ::SetForegroundWindow(host.m_hWnd);
        return true;
    }};
    AddHoverSteps(host.steps, [&] { return static_cast<CWnd*>(host.sheet.GetActivePage()); },
                  hover);
    host.steps.push_back([&] {
        host.EndDialog(IDOK);
        return true;
    });
    ASSERT_EQ(IDOK, host.DoModal());
    EXPECT_EQ("Tip of 1021", hover.shown[IDC_TIP_ENABLED]);
    EXPECT_EQ("Tip of 1022", hover.shown[IDC_TIP_DISABLED]);
    EXPECT_EQ(0u, hover.shown.count(IDC_TIP_SILENT));
    EXPECT_GE(host.pages[1]->tipRequests, 2);
}

}  // namespace
