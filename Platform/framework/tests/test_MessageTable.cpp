/*
 * Checks how a window's message table finds a handler and returns its result, and how the maps
 * from window handles to CWnd objects fill and empty. Messages are sent, not posted, so a handler
 * has run and left its mark in the window object before the test reads it. The map tests compare
 * counts with one taken at their start, or run a modal loop to see what idle time and nested loops
 * do to temporary objects.
 */
#include "ModalLoop.h"
#include "TestApp.h"
#include "TestSupport.h"
#include "WndMaps.h"
#include "test_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The system gives out a registered message's number at run time, so the table entry has to name
// this variable and not a constant.
UINT g_registeredPing = RegisterWindowMessageA("FwTestRegisteredPing");
// Has no entry in either table, so sending it shows the answer of default handling.
UINT g_registeredUnhandled = RegisterWindowMessageA("FwTestRegisteredUnhandled");

// The handlers note their calls in order, so a test can compare the whole sequence and also catch
// a handler that ran twice.
class CBaseWindow : public CWnd {
public:
    std::vector<std::string> calls;
    std::vector<UINT> modes;
    BOOL Make()
    {
        return CreateEx(0, TestPanelClass(), "", WS_POPUP, CRect(0, 0, 50, 50), NULL, 0);
    }

protected:
    afx_msg void OnPress() { calls.push_back("base press"); }
    afx_msg void OnEdit() { calls.push_back("base edit"); }
    afx_msg void OnMode(UINT id) { modes.push_back(id); }
    // Adding one tells the handler's answer from the 0 of an unhandled message.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) { return wParam + 1; }
    afx_msg LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    afx_msg LRESULT OnNested(WPARAM, LPARAM)
    {
        // An empty std::function throws when called, so a window without a nested action skips it.
        if (nested)
            nested();
        return 0;
    }
    DECLARE_MESSAGE_MAP()

public:
    std::function<void()> nested;
};

// Both ends of the command range belong to it, and OnPing serves a fixed message as well as a
// registered one.
BEGIN_MESSAGE_MAP(CBaseWindow, CWnd)
    ON_COMMAND(IDC_PRESS, OnPress)
    ON_COMMAND(IDC_EDIT, OnEdit)
    ON_COMMAND_RANGE(1181, 1188, OnMode)
    ON_MESSAGE(WM_APP + 1, OnPing)
    ON_MESSAGE(WM_APP + 2, OnThrow)
    ON_MESSAGE(WM_APP + 3, OnNested)
    ON_REGISTERED_MESSAGE(g_registeredPing, OnPing)
END_MESSAGE_MAP()

class CDerivedWindow : public CBaseWindow {
protected:
    afx_msg void OnPressHere() { calls.push_back("derived press"); }
    DECLARE_MESSAGE_MAP()
};

// IDC_EDIT has no entry here and is found through the base class named as the second argument.
BEGIN_MESSAGE_MAP(CDerivedWindow, CBaseWindow)
    ON_COMMAND(IDC_PRESS, OnPressHere)
END_MESSAGE_MAP()

void Command(CWnd& wnd, UINT id)
{
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

TEST(MessageTable, DerivedEntriesOverrideTheBaseAndTheBaseStillServesTheRest)
{
    CDerivedWindow wnd;
    ASSERT_TRUE(wnd.Make());
    Command(wnd, IDC_PRESS);
    Command(wnd, IDC_EDIT);
    EXPECT_EQ((std::vector<std::string>{"derived press", "base edit"}), wnd.calls);
}

TEST(MessageTable, OneHandlerServesAnIdRangeAndOnlyIt)
{
    CBaseWindow wnd;
    ASSERT_TRUE(wnd.Make());
    // Goes one id past each end of the range; 1180 and 1189 must leave nothing in modes.
    for (UINT id = 1180; id <= 1189; ++id)
        Command(wnd, id);
    // An accelerator's command (code 1) is a command like a menu's.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(1184, 1), 0);
    EXPECT_EQ((std::vector<UINT>{1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188, 1184}), wnd.modes);
}

TEST(MessageTable, MessagesAndRegisteredMessagesReturnTheHandlersResult)
{
    CBaseWindow wnd;
    ASSERT_TRUE(wnd.Make());
    EXPECT_EQ(42, wnd.SendMessage(WM_APP + 1, 41));
    EXPECT_EQ(8, wnd.SendMessage(g_registeredPing, 7));
    // OnPing would have answered 8 here.
    EXPECT_EQ(0, wnd.SendMessage(g_registeredUnhandled, 7));
}

TEST(MessageTable, AThrowingHandlerIsContainedAndTheWindowGoesOn)
{
    CBaseWindow wnd;
    ASSERT_TRUE(wnd.Make());
    EXPECT_EQ(0, wnd.SendMessage(WM_APP + 2));
    // The same window still dispatches after the exception: 5 comes back as 6.
    EXPECT_EQ(6, wnd.SendMessage(WM_APP + 1, 5));
}

// A window class whose CWnd part does not start the object, so that a handler called through
// the table must be given the object's own address back.
struct CLeadingBase {
    virtual ~CLeadingBase() = default;
    // Gives the first base a size, so that the CWnd part lies at an offset within the object.
    int padding[3] = {};
};

class CMixedWindow : public CLeadingBase, public CWnd {
public:
    const void* calledOn = nullptr;
    template <class R, class... A>
    R Handle(A...)
    {
        // If the stored pointer lost its adjustment, the address of the CWnd part would arrive
        // here instead.
        calledOn = this;
        // R() is also valid for void, so one template covers handlers with and without a result.
        return R();
    }
};

// Stores a handler of the signature's type in the table's form, takes it back and calls it on
// a CWnd pointer: the same member and the same object.
template <FwSig sig, class R, class... A>
void RoundTrip(R (*)(A...))
{
    using S = typename FwSigType<sig>::type;
    auto member = &CMixedWindow::Handle<R, A...>;
    auto back = FwHandlerAs<sig>(FwHandlerFor<sig, S>(member));
    EXPECT_TRUE(back == static_cast<S CWnd::*>(member)) << "signature " << sig;
    CMixedWindow object;
    CWnd* wnd = &object;
    // With equal addresses the last check would pass even without any adjustment.
    ASSERT_NE(static_cast<void*>(wnd), static_cast<void*>(&object));
    (wnd->*back)(A()...);
    EXPECT_EQ(&object, object.calledOn) << "signature " << sig;
}

// The sequence counts from 0 and the signatures from 1, hence the + 1. The null pointer only
// carries the function type and is never called.
template <int... sigs>
void RoundTripEach(std::integer_sequence<int, sigs...>)
{
    (RoundTrip<static_cast<FwSig>(sigs + 1)>(
         static_cast<typename FwSigType<static_cast<FwSig>(sigs + 1)>::type*>(nullptr)),
     ...);
}

TEST(MessageTable, EveryHandlerSignatureSurvivesTheTablesStorage)
{
    // Gives 0 to FwSig_minMax - 1, so signatures 1 to FwSig_minMax are tested.
    RoundTripEach(std::make_integer_sequence<int, FwSig_minMax>());
}

TEST(HandleMap, WindowsAreAttachedBeforeTheirFirstMessageAndLeaveWithThem)
{
    // Windows from elsewhere may be in the map already, so only differences from this count
    // matter.
    size_t before = fw::PermanentCount();
    {
        CBaseWindow a, b;
        ASSERT_TRUE(a.Make());
        ASSERT_TRUE(b.Make());
        EXPECT_EQ(&a, CWnd::FromHandlePermanent(a.m_hWnd));
        EXPECT_EQ(before + 2, fw::PermanentCount());
        a.DestroyWindow();
        EXPECT_EQ(NULL, a.m_hWnd);
        EXPECT_EQ(before + 1, fw::PermanentCount());
    }   // b's window goes with its object
    EXPECT_EQ(before, fw::PermanentCount());
}

TEST(HandleMap, TemporaryObjectsAreGoneAfterIdle)
{
    HWND desktop = GetDesktopWindow();
    CWnd* temporary = CWnd::FromHandle(desktop);
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(desktop, temporary->m_hWnd);
    // A second lookup finds the same temporary object instead of making another.
    EXPECT_EQ(temporary, CWnd::FromHandle(desktop));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(desktop));
    EXPECT_GE(fw::TemporaryCount(), 1u);

    bool seen = false;
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    theApp.onPreTranslate = [&seen](MSG* msg) {
        seen |= msg->hwnd == NULL && msg->message == WM_NULL;
        return FALSE;
    };
    // The condition needs both the posted message seen and the temporaries gone.
    fw::RunModalLoop([&seen] { return seen && fw::TemporaryCount() == 0; }, NULL);
    theApp.onPreTranslate = nullptr;
    EXPECT_EQ(0u, fw::TemporaryCount());
}

TEST(HandleMap, ALoopNestedInAHandlerKeepsTheHandlersTemporaries)
{
    CBaseWindow wnd;
    ASSERT_TRUE(wnd.Make());
    CWnd* held = nullptr;
    size_t during = 0;
    // A handler holds a temporary across a modal run of its own, as a button handler that
    // opens a dialog would.
    theApp.onPreTranslate = nullptr;
    wnd.nested = [&] {
        held = CWnd::FromHandle(GetDesktopWindow());
        CScriptDialog dlg(IDD_PLAIN);
        dlg.steps = {[&] {
            dlg.EndDialog(IDOK);
            return true;
        }};
        dlg.DoModal();
        // Counted after the dialog's loop has ended but before the handler returns, while held is
        // still in use.
        during = fw::TemporaryCount();
        EXPECT_EQ(GetDesktopWindow(), held->m_hWnd);
    };
    wnd.SendMessage(WM_APP + 3);
    EXPECT_GE(during, 1u);
}

}  // namespace
