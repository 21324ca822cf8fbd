// The tab control's pass-through operations, on a real tab control whose messages are recorded,
// and without a window.
#include "TabControl.h"

#include "DialogLibraryFixture.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One recorded message. An lParam that carried a pointer is kept as a bare number; what it pointed
// to may be a local of the call that has since ended, so tests compare it but do not follow it.
struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A tab control with three tabs "one", "two", "three" in a host window, attached to a
// TDM_TabControl; every TCM_ message it receives after the set-up is recorded.
class TabRig {
public:
    explicit TabRig(DWORD style = 0) : m_host(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300)
    {
        StartDialogLibrary();
        m_window = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | TCS_TOOLTIPS | style, 10, 10, 360,
                                   200, m_host, (HMENU)100, GetModuleHandleA(NULL), NULL);
        tab.Attach(m_window);
        // The tabs go in before the window procedure is replaced, which keeps these messages out
        // of the record.
        for (const char* text : {"one", "two", "three"})
            tab.InsertTab(-1, text);
        // Record finds its rig through this value, so it must be stored before Record is
        // installed; the next message would otherwise use a null pointer.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, (LONG_PTR)this);
        m_original = (WNDPROC)SetWindowLongPtrA(m_window, GWLP_WNDPROC, (LONG_PTR)Record);
    }
    ~TabRig()
    {
        // The original procedure goes back first, because the window can still receive messages
        // while the members are being destroyed, and Record would then write into a vector that is
        // gone.
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, (LONG_PTR)m_original);
        // A tab control does not destroy the image list it was given, so the rig frees the lists
        // it made.
        for (HIMAGELIST list : m_lists)
            ImageList_Destroy(list);
    }

    HWND Window() const { return m_window; }
    // Calls the original procedure directly and so bypasses Record. Tests prepare and inspect the
    // control this way without disturbing the count of recorded messages.
    LRESULT Raw(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return CallWindowProcA(m_original, m_window, message, wParam, lParam);   // not recorded
    }
    std::string Text(int index) const
    {
        // The buffer starts empty, so a failed query gives an empty string instead of stray bytes.
        char text[32] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        Raw(TCM_GETITEMA, index, (LPARAM)&item);
        return text;
    }
    RECT ItemRect(int index) const
    {
        RECT rect = {};
        Raw(TCM_GETITEMRECT, index, (LPARAM)&rect);
        return rect;
    }
    // An image list of three images, set on the control unless told.
    HIMAGELIST Images(bool set = true)
    {
        HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 3, 0);
        // The rig keeps the handle even when the list is not set on the control, so that its
        // destructor frees both kinds.
        m_lists.push_back(list);
        // Setting the count makes room for three images without drawing any; the tests look only
        // at the handle and the count.
        ImageList_SetImageCount(list, 3);
        if (set)
            Raw(TCM_SETIMAGELIST, 0, (LPARAM)list);
        return list;
    }

    TDM_TabControl tab;
    std::vector<Sent> sent;

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* rig = (TabRig*)GetWindowLongPtrA(window, GWLP_USERDATA);
        // Tab control messages occupy the 0x100 numbers from TCM_FIRST. The others are passed on
        // unrecorded, so painting or mouse traffic cannot upset the expected count of one.
        if (message >= TCM_FIRST && message < TCM_FIRST + 0x100)
            rig->sent.push_back({message, wParam, lParam});
        return CallWindowProcA(rig->m_original, window, message, wParam, lParam);
    }

    TestWindow m_host;
    HWND m_window;
    WNDPROC m_original = NULL;
    std::vector<HIMAGELIST> m_lists;
};

// One row of the table. The parts run in the order before, call, check, and the rig's record is
// cleared after the first. The call takes just the tab object and no rig, so the same function can
// also be run on a tab without a window.
struct Operation {
    const char* name;
    UINT message;
    DWORD style;
    std::function<void(TabRig&)> before;            // on the control, not recorded
    std::function<LRESULT(TDM_TabControl&)> call;   // the operation
    std::function<void(TabRig&, LRESULT)> check;    // its result and its effect
};

// The item only points to the caller's buffer, which must stay alive while the item is in use. The
// size counts the terminator.
TCITEMA TextItem(char* text, int size)
{
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = size;
    return item;
}

// The functions in the table capture nothing, so a row passes its data from before to call to
// check through these globals. Rows that use the same global rely on their own before step to fill
// it.
char g_text[32];
TCHITTESTINFO g_hit;
RECT g_rect;
HWND g_toolTips;
HIMAGELIST g_images;

void Nothing(TabRig&) {}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. Results are cast to LRESULT to give the rows one common signature.
const Operation kOperations[] = {
    {"GetItem", TCM_GETITEMA, 0, Nothing,
     [](TDM_TabControl& t) {
         TCITEMA item = TextItem(g_text, sizeof(g_text));
         return (LRESULT)t.GetItem(1, &item);
     },
     [](TabRig&, LRESULT r) {
         EXPECT_TRUE(r);
         EXPECT_STREQ("two", g_text);
     }},
    {"SetItem", TCM_SETITEMA, 0, Nothing,
     [](TDM_TabControl& t) {
         // A writable array is needed because the item's text pointer is not const.
         char text[] = "zwei";
         TCITEMA item = TextItem(text, sizeof(text));
         return (LRESULT)t.SetItem(1, &item);
     },
     [](TabRig& rig, LRESULT r) {
         EXPECT_TRUE(r);
         EXPECT_EQ("zwei", rig.Text(1));
     }},
    {"GetRowCount", TCM_GETROWCOUNT, 0, Nothing, [](TDM_TabControl& t) { return (LRESULT)t.GetRowCount(); },
     [](TabRig&, LRESULT r) { EXPECT_EQ(1, r); }},
    {"GetCurFocus", TCM_GETCURFOCUS, 0, [](TabRig& rig) { rig.Raw(TCM_SETCURFOCUS, 2); },
     [](TDM_TabControl& t) { return (LRESULT)t.GetCurFocus(); }, [](TabRig&, LRESULT r) { EXPECT_EQ(2, r); }},
    {"GetToolTips", TCM_GETTOOLTIPS, 0,
     [](TabRig& rig) {
         // With TCS_TOOLTIPS the control makes a tooltip window of its own. Setting another one
         // first shows that the answer is the control's current handle.
         g_toolTips = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP, 0, 0, 0, 0, rig.Window(), NULL, NULL, NULL);
         rig.Raw(TCM_SETTOOLTIPS, (WPARAM)g_toolTips);
     },
     [](TDM_TabControl& t) { return (LRESULT)t.GetToolTips(); },
     [](TabRig&, LRESULT r) { EXPECT_EQ((LRESULT)g_toolTips, r); }},
    {"SetToolTips", TCM_SETTOOLTIPS, 0,
     [](TabRig& rig) {
         g_toolTips = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP, 0, 0, 0, 0, rig.Window(), NULL, NULL, NULL);
     },
     [](TDM_TabControl& t) {
         t.SetToolTips(g_toolTips);
         // The operation returns nothing, so the row supplies 0, which also suits the test without
         // a window.
         return (LRESULT)0;
     },
     [](TabRig& rig, LRESULT) { EXPECT_EQ((LRESULT)g_toolTips, rig.Raw(TCM_GETTOOLTIPS)); }},
    {"GetImageList", TCM_GETIMAGELIST, 0, [](TabRig& rig) { g_images = rig.Images(); },
     [](TDM_TabControl& t) { return (LRESULT)t.GetImageList(); },
     [](TabRig&, LRESULT r) { EXPECT_EQ((LRESULT)g_images, r); }},
    // It answers 0 even where the message answers the list it replaced.
    {"SetImageList", TCM_SETIMAGELIST, 0,
     [](TabRig& rig) {
         rig.Images();   // the list it replaces
         g_images = rig.Images(false);
     },
     [](TDM_TabControl& t) { return (LRESULT)t.SetImageList(g_images); },
     [](TabRig& rig, LRESULT r) {
         EXPECT_EQ(0, r);
         EXPECT_EQ((LRESULT)g_images, rig.Raw(TCM_GETIMAGELIST));
     }},
    {"RemoveImage", TCM_REMOVEIMAGE, 0, [](TabRig& rig) { g_images = rig.Images(); },
     [](TDM_TabControl& t) {
         t.RemoveImage(1);
         return (LRESULT)0;
     },
     [](TabRig&, LRESULT) { EXPECT_EQ(2, ImageList_GetImageCount(g_images)); }},
    {"DeleteAllItems", TCM_DELETEALLITEMS, 0, Nothing, [](TDM_TabControl& t) { return (LRESULT)t.DeleteAllItems(); },
     [](TabRig& rig, LRESULT r) {
         EXPECT_TRUE(r);
         EXPECT_EQ(0, rig.Raw(TCM_GETITEMCOUNT));
     }},
    // The display area lies below the row of tabs and inside the client area.
    {"AdjustRect", TCM_ADJUSTRECT, 0, [](TabRig& rig) { GetClientRect(rig.Window(), &g_rect); },
     [](TDM_TabControl& t) {
         // FALSE turns a window rectangle into the display area inside it; TRUE would go the other
         // way and enlarge the rectangle.
         t.AdjustRect(FALSE, &g_rect);
         return (LRESULT)0;
     },
     [](TabRig& rig, LRESULT) {
         RECT client;
         GetClientRect(rig.Window(), &client);
         EXPECT_GE(g_rect.top, rig.ItemRect(0).bottom);
         EXPECT_GT(g_rect.left, client.left);
         EXPECT_LT(g_rect.right, client.right);
         EXPECT_LT(g_rect.bottom, client.bottom);
     }},
    {"HitTest", TCM_HITTEST, 0,
     [](TabRig& rig) {
         const RECT r = rig.ItemRect(2);
         g_hit = {};
         // The middle of the third tab is used, well away from its borders, so the hit must be
         // index 2 and on the item.
         g_hit.pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
     },
     [](TDM_TabControl& t) { return (LRESULT)t.HitTest(&g_hit); },
     [](TabRig&, LRESULT r) {
         EXPECT_EQ(2, r);
         EXPECT_NE(0u, g_hit.flags & TCHT_ONITEM);
     }},
    // A wider padding makes wider tabs once they are laid out again.
    {"SetPadding", TCM_SETPADDING, 0, [](TabRig& rig) { g_rect = rig.ItemRect(0); },
     [](TDM_TabControl& t) {
         t.SetPadding(40, 3);
         return (LRESULT)0;
     },
     [](TabRig& rig, LRESULT) {
         // Calling back() on an empty vector is undefined, so the check stops here if nothing was
         // recorded.
         ASSERT_FALSE(rig.sent.empty());
         EXPECT_EQ(MAKELPARAM(40, 3), rig.sent.back().lParam);
         char text[] = "one";
         TCITEMA item = TextItem(text, sizeof(text));
         // Setting the same text again makes the control lay out its tabs, and only then does the
         // new padding show in the rectangle.
         rig.Raw(TCM_SETITEMA, 0, (LPARAM)&item);
         const RECT after = rig.ItemRect(0);
         EXPECT_GT(after.right - after.left, g_rect.right - g_rect.left);
     }},
    // Fixed-width tabs take the size; the next call answers it as the previous one.
    {"SetItemSize", TCM_SETITEMSIZE, TCS_FIXEDWIDTH, Nothing, [](TDM_TabControl& t) { return (LRESULT)t.SetItemSize(90, 30); },
     [](TabRig& rig, LRESULT) {
         ASSERT_FALSE(rig.sent.empty());
         EXPECT_EQ(MAKELPARAM(90, 30), rig.sent.back().lParam);
         // This second call is recorded too, which does no harm because the test has already
         // checked the count. It answers the earlier 90 by 30, and the width measured below is
         // then 70.
         EXPECT_EQ(MAKELONG(90, 30), (LONG)rig.tab.SetItemSize(70, 20));
         const RECT r = rig.ItemRect(1);
         EXPECT_EQ(70, r.right - r.left);
     }},
};

class TabControlOperation : public ::testing::TestWithParam<Operation> {};

}  // namespace

TEST_P(TabControlOperation, SendsItsMessageAndAnswersItsResult)
{
    const Operation& op = GetParam();
    TabRig rig(op.style);
    op.before(rig);
    // Whatever the preparation caused is dropped, so that exactly one message must come from the
    // operation itself.
    rig.sent.clear();
    const LRESULT result = op.call(rig.tab);
    // A fatal check is needed here, since the next line reads the first element.
    ASSERT_EQ(1u, rig.sent.size()) << op.name;
    EXPECT_EQ(op.message, rig.sent[0].message) << op.name;
    op.check(rig, result);
    if (g_toolTips)
        DestroyWindow(g_toolTips);
    // The handle is shared by all rows, so it is cleared; otherwise the next test in the process
    // would try to destroy the same window again.
    g_toolTips = NULL;
}

// Each test is named after its row instead of its index, so a failure names the operation.
INSTANTIATE_TEST_SUITE_P(TabControl, TabControlOperation, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

// Without a window every operation does nothing and answers 0: the records passed in keep
// their contents.
TEST(TabControlWithoutWindow, EveryOperationAnswersZero)
{
    TDM_TabControl tab;
    char text[] = "kept";
    TCITEMA item = TextItem(text, sizeof(text));
    RECT rect = {1, 2, 3, 4};
    TCHITTESTINFO hit = {{5, 6}, 7};
    // Only the call part of each row runs; before and check need a rig with a real window.
    for (const Operation& op : kOperations)
        EXPECT_EQ(0, op.call(tab)) << op.name;
    EXPECT_EQ(0, tab.GetItem(0, &item));
    EXPECT_EQ(0, tab.SetItem(0, &item));
    tab.AdjustRect(TRUE, &rect);
    EXPECT_EQ(0, tab.HitTest(&hit));
    EXPECT_STREQ("kept", text);
    EXPECT_EQ(3, rect.right);
    EXPECT_EQ(1, rect.left);
    EXPECT_EQ(7u, hit.flags);
    EXPECT_EQ(0, tab.GetItemCount());
    EXPECT_EQ(0, tab.GetItemRect(0, &rect));
}
