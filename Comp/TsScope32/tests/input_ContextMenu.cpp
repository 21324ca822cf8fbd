// Real right clicks on the display: the context menu of each region with its items' states,
// read inside the menu's loop; the presses that open no menu; commands chosen with keys; and
// the "#" menu of the visible traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DataRig.h"
#include "KeyboardRig.h"
#include "MenuReader.h"

namespace {

// The right button down and up at the client point, each with the move there in the same input
// (a late echo of an earlier move cannot carry the press elsewhere). The pointer is there already:
// the session's echo of a move would also report Shift and Ctrl as up.
void RightButtonAt(HWND window, int x, int y)
{
    SendMouseAt(window, x, y, MOUSEEVENTF_RIGHTDOWN);
    SendMouseAt(window, x, y, MOUSEEVENTF_RIGHTUP);
}

void RightClickAt(HWND window, int x, int y)
{
    MouseMoveTo(window, x, y);
    RightButtonAt(window, x, y);
}

// Where the regions are.
int PaneMiddle(const KeyboardRig& rig, UINT pane)
{
    const RECT& r = rig.Display()->Panes().GetPane(pane)->GetRect();
    return (r.top + r.bottom) / 2;
}
POINT DataPoint(const KeyboardRig& rig, UINT pane) { return {rig.Data().left + 100, PaneMiddle(rig, pane)}; }
// Above the middle, where the event pane's threshold marker is not.
POINT YAxisPoint(const KeyboardRig& rig, UINT pane)
{
    const RECT& r = rig.Display()->Panes().GetPane(pane)->GetRect();
    return {rig.Data().left - 6, r.top + (r.bottom - r.top) / 4};
}
POINT NamePoint(const KeyboardRig& rig, UINT pane) { return {2, PaneMiddle(rig, pane)}; }
POINT XAxisPoint(const KeyboardRig& rig) { return {(rig.Data().left + rig.Data().right) / 2, rig.Data().bottom + 4}; }
POINT CursorPoint(const KeyboardRig& rig, int i)
{
    return {rig.Pixel(rig.Cursors().GetPosition(i)), rig.Data().top - 3};
}
POINT NothingPoint(const KeyboardRig& rig) { return {rig.Pixel(800), rig.Data().top - 3}; }

// The notifications without the mouse moves' (which the pointer's handling sends) and the
// right button's release (which the menu's loop takes when the menu opened before it came).
std::vector<int> PressCodes(const KeyboardRig& rig)
{
    std::vector<int> codes = rig.Codes();
    for (int left : {(int)SCOPE_NOTIFY_MOUSEMOVE, (int)SCOPE_NOTIFY_RBUTTONUP})
        codes.erase(std::remove(codes.begin(), codes.end(), left), codes.end());
    return codes;
}

// A rig in the foreground with the focus on the display.
struct MenuRig : KeyboardRig {
    MenuRig()
    {
        SetForegroundWindow(host.Window());
        SetFocus(scope);
        PumpMessages();
        Clear();
    }
    void RightClick(POINT p) const { RightClickAt(scope, p.x, p.y); }
};

const int RDOWN = SCOPE_NOTIFY_RBUTTONDOWN, ACTIVE = SCOPE_NOTIFY_ACTIVE_TRACE;

}  // namespace

TEST(ContextMenu, EachRegionOffersItsItemsByState)
{
    using Prepare = std::function<void(KeyboardRig&)>;
    using Where = std::function<POINT(const KeyboardRig&)>;
    const Prepare none = [](KeyboardRig&) {};
    const auto flags = [](UINT bits) { return [bits](KeyboardRig& r) { SCOPE_SetFlags(r.scope, SCOPE_OP_OR, bits); }; };
    const struct {
        const char* name;
        Prepare prepare;
        Where where;
        const char* items;
        int active;        // -1: not a trace's menu
        int cursor = -1;   // the cursor whose menu it is
    } cases[] = {
        {"data, three visible", none, [](const KeyboardRig& r) { return DataPoint(r, 1); },
         "1127*|-|1125|1126|-|1825|1135~|1924|1725|-|1130|1131|-|1132", 1},
        {"data, two of three visible", [](KeyboardRig& r) { SCOPE_ShowTrace(r.scope, 2, FALSE); },
         [](const KeyboardRig& r) { return DataPoint(r, 1); },
         "1127*|-|1125|1126|-|1825|1135~|1924|1725|-|1130|1131|-|1132", 1},
        {"data, one maximised", [](KeyboardRig& r) { SCOPE_MaximizeTrace(r.scope, 0); },
         [](const KeyboardRig& r) { return DataPoint(r, 0); },
         "1127*|-|1125|1126|-|1824~|1135|1924|1724~|-|1130|1131|-|1132", 0},
        {"data, overlap", flags(SCOPE_FLAG_OVERLAP), [](const KeyboardRig& r) { return DataPoint(r, 0); },
         "1127*|-|1125|1126|-|1824~|1135~|1924~|1724|-|1130|1131|-|1132", 0},
        {"data, no edit protocol", flags(SCOPE_FLAG_NO_EDIT_PROTOCOL),
         [](const KeyboardRig& r) { return DataPoint(r, 2); }, "1127*|-|1125|1126|-|1826|1135~|1924|1726|-|1130|1131", 2},
        {"Y axis at full scale", none, [](const KeyboardRig& r) { return YAxisPoint(r, 1); },
         "1129*|-|1325|1425~|2425|1625|1525~|-|2025|2225|2325", 1},
        {"Y axis zoomed, apply to all",
         [](KeyboardRig& r) {
             r.Display()->Panes().GetPane(1)->SetYRange(5.0f, -5.0f);
             SCOPE_ApplyToAll(r.scope, 0, TRUE);
         },
         [](const KeyboardRig& r) { return YAxisPoint(r, 1); }, "1129*|-|1325|1425|2425!|1625|1525~|-|2025|2225|2325", 1},
        {"Y axis, no lab bench", flags(SCOPE_FLAG_NO_LAB_BENCH), [](const KeyboardRig& r) { return YAxisPoint(r, 0); },
         "1129*|-|1324|1424~|2424|1624|1524~|-|2024|2224", 0},
        {"trace name", none, [](const KeyboardRig& r) { return NamePoint(r, 1); },
         "1129|-|1325|1425~|2425|1625|1525~|-|2025|2225|2325*", 1},
        {"trace name, no lab bench", flags(SCOPE_FLAG_NO_LAB_BENCH), [](const KeyboardRig& r) { return NamePoint(r, 1); },
         "1129|-|1325|1425~|2425|1625|1525~|-|2025|2225*", 1},
        {"trace name, neither", flags(SCOPE_FLAG_NO_LAB_BENCH | SCOPE_FLAG_NO_EDIT_PROTOCOL),
         [](const KeyboardRig& r) { return NamePoint(r, 1); }, "1129*|-|1325|1425~|2425|1625|1525~|-|2025", 1},
        {"X axis, whole sweep", none, XAxisPoint, "1128*|-|1224|1225~|1226~|-|1132", -1},
        {"X axis, part of the sweep", [](KeyboardRig& r) { SCOPE_SetDisplayLimits(r.scope, 0.0f, 500.0f, NULL); },
         XAxisPoint, "1128*|-|1224|1225|1226|-|1132", -1},
        {"cursor", none, [](const KeyboardRig& r) { return CursorPoint(r, 4); }, "3024*|-|3128|3328|-|1227", -1, 4},
        {"locked cursor", none, [](const KeyboardRig& r) { return CursorPoint(r, 2); }, "3024*|-|3226|3326|-|1227", -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        c.prepare(rig);
        SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA);
        rig.Clear();
        CMenuReader reader;
        rig.RightClick(c.where(rig));
        ASSERT_TRUE(reader.WaitForMenus(1));
        EXPECT_EQ(c.items, reader.Menus()[0].items);
        EXPECT_EQ(0u, SCOPE_GetFlags(rig.scope) & SCOPE_FLAG_ZOOM_AREA);
        if (c.active >= 0) {
            EXPECT_EQ((std::vector<int>{RDOWN, ACTIVE}), PressCodes(rig));
            EXPECT_EQ(c.active, SCOPE_GetActiveTrace(rig.scope));
        } else {
            EXPECT_EQ(std::vector<int>{RDOWN}, PressCodes(rig));
        }
        if (c.cursor >= 0) {
            EXPECT_TRUE(rig.Cursors().IsSelected());
            EXPECT_EQ(c.cursor, rig.Cursors().GetSelected());
        }
        EXPECT_EQ(1u, reader.Menus().size());
    }
}

TEST(ContextMenu, ItemsCarryTheirTexts)
{
    const std::vector<std::string> dataTexts = {"Properties...", "", "Zoom Area...", "Full Scale All Axes", "",
                                                "Maximize Signal", "Unmaximize Signal", "Tile Signals", "Hide Signal",
                                                "", "Standard Data Area", "Maximum Data Area", "", "Edit Protocol..."};
    const std::vector<std::string> traceTexts = {"Properties...", "", "Zoom In x2", "Zoom Out x2", "Apply To All",
                                                 "Full Scale", "Auto Scale", "", "Invert Axis", "Edit Protocol...",
                                                 "Lab Bench..."};
    const std::vector<std::string> cursorTexts = {"Cursor Properties...", "", "Lock to Partner", "Hide", "",
                                                  "Hide All"};
    const std::vector<std::string> lockedTexts = {"Cursor Properties...", "", "Unlock", "Hide", "", "Hide All"};
    MenuRig rig;
    CMenuReader reader;
    rig.RightClick(DataPoint(rig, 0));
    ASSERT_TRUE(reader.WaitForMenus(1));
    rig.RightClick(YAxisPoint(rig, 0));
    ASSERT_TRUE(reader.WaitForMenus(2));
    rig.RightClick(CursorPoint(rig, 4));
    ASSERT_TRUE(reader.WaitForMenus(3));
    rig.RightClick(CursorPoint(rig, 2));
    ASSERT_TRUE(reader.WaitForMenus(4));
    EXPECT_EQ(dataTexts, reader.Menus()[0].texts);
    EXPECT_EQ(traceTexts, reader.Menus()[1].texts);
    EXPECT_EQ(cursorTexts, reader.Menus()[2].texts);
    EXPECT_EQ(lockedTexts, reader.Menus()[3].texts);
}

// Each press is followed by one that opens the data area's menu: had the first opened a menu,
// the reader would have met it first. A region without items opens at most an empty menu.
TEST(ContextMenu, PressesThatOpenNoMenu)
{
    using Act = std::function<void(MenuRig&)>;
    const auto withKey = [](UINT key) {
        return [key](MenuRig& r) {
            const POINT p = DataPoint(r, 0);
            MouseMoveTo(r.scope, p.x, p.y);
            KeyInput(key, true);
            RightButtonAt(r.scope, p.x, p.y);
            KeyInput(key, false);
        };
    };
    const struct {
        const char* name;
        Act act;
        Act undo;
        std::vector<int> codes;   // of the right presses (202, 205), the second press's 202 included
    } cases[] = {
        {"Ctrl held", withKey(VK_CONTROL), [](MenuRig&) {}, {RDOWN}},
        {"Shift held", withKey(VK_SHIFT), [](MenuRig&) {}, {RDOWN}},
        {"left button held",
         [](MenuRig& r) {
             const POINT p = DataPoint(r, 0);
             MouseMoveTo(r.scope, p.x, p.y);
             MouseButtonAt(r.scope, p.x, p.y, true);
             RightButtonAt(r.scope, p.x, p.y);
             MouseButtonAt(r.scope, p.x, p.y, false);
         },
         [](MenuRig&) {}, {RDOWN}},
        {"host answers 1",
         [](MenuRig& r) {
             r.host.Answer(RDOWN, 1);
             r.RightClick(DataPoint(r, 0));
         },
         [](MenuRig& r) { r.host.Answer(RDOWN, 0); }, {RDOWN, RDOWN}},
        {"no properties",
         [](MenuRig& r) {
             SCOPE_SetFlags(r.scope, SCOPE_OP_OR, SCOPE_FLAG_NO_PROPERTIES);
             r.RightClick(DataPoint(r, 0));
         },
         [](MenuRig& r) { SCOPE_SetFlags(r.scope, SCOPE_OP_ANDNOT, SCOPE_FLAG_NO_PROPERTIES); }, {RDOWN, RDOWN}},
        {"double click",
         [](MenuRig& r) {
             const POINT p = DataPoint(r, 0);
             SendMessageA(r.scope, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(p.x, p.y));
         },
         [](MenuRig&) {}, {SCOPE_NOTIFY_RBUTTONDBLCLK, RDOWN}},
        {"nothing there", [](MenuRig& r) { r.RightClick(NothingPoint(r)); }, [](MenuRig&) {}, {RDOWN, RDOWN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        CMenuReader reader;
        c.act(rig);
        PumpMessages();
        c.undo(rig);
        rig.RightClick(DataPoint(rig, 1));
        const auto withItems = [&] {
            return std::count_if(reader.Menus().begin(), reader.Menus().end(),
                                 [](const SeenMenu& m) { return !m.items.empty(); });
        };
        ASSERT_TRUE(PumpUntil([&] { return withItems() == 1; }, 10000));
        ASSERT_TRUE(reader.WaitForMenus(reader.Menus().size()));
        EXPECT_EQ(0, reader.Menus().back().items.find("1127*"));
        std::vector<int> codes;
        for (int code : rig.Codes())
            if (code == RDOWN || code == SCOPE_NOTIFY_RBUTTONDBLCLK)
                codes.push_back(code);
        EXPECT_EQ(c.codes, codes);
        EXPECT_EQ(1, SCOPE_GetActiveTrace(rig.scope));
    }
}

TEST(ContextMenu, CommandsChosenWithKeysTakeEffect)
{
    using Where = std::function<POINT(const KeyboardRig&)>;
    using Check = std::function<void(KeyboardRig&)>;
    const struct {
        const char* name;
        Where where;
        Check check;
    } cases[] = {
        {"zoom area", [](const KeyboardRig& r) { return DataPoint(r, 1); },
         [](KeyboardRig& r) { EXPECT_TRUE(SCOPE_GetFlags(r.scope) & SCOPE_FLAG_ZOOM_AREA); }},
        {"zoom in", [](const KeyboardRig& r) { return YAxisPoint(r, 1); },
         [](KeyboardRig& r) {
             const CTracePane& pane = *r.Display()->Panes().GetPane(1);
             EXPECT_FLOAT_EQ(10.0f, pane.GetYTop() - pane.GetYBottom());
             EXPECT_EQ(1, r.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
         }},
        {"lock", [](const KeyboardRig& r) { return CursorPoint(r, 4); },
         [](KeyboardRig& r) { EXPECT_EQ(0x3Cu, SCOPE_GetCursorsLockedState(r.scope)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig;
        CMenuReader reader({VK_DOWN, VK_DOWN, VK_RETURN});
        rig.RightClick(c.where(rig));
        ASSERT_TRUE(reader.WaitForMenus(1));
        PumpMessages();
        c.check(rig);
    }
}

// The "#" button's menu opens at the button; called elsewhere, at the pointer. Choosing makes
// the trace active without telling the host.
TEST(ContextMenu, TraceChoiceListsTheVisibleTraces)
{
    MenuRig rig;
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_OVERLAP);   // the button shows with overlap
    SCOPE_SetActiveTrace(rig.scope, 1, FALSE);
    HWND button = rig.Display()->GetChild(CScopeDisplay::ID_CHOOSE_TRACE);
    ASSERT_TRUE(IsWindowVisible(button));
    RECT frame;
    GetWindowRect(button, &frame);
    {
        CMenuReader reader({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
        MouseClickAt(button, (frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2);
        ASSERT_TRUE(reader.WaitForMenus(1));
        PumpMessages();
        EXPECT_EQ("2124|2125!|2126", reader.Menus()[0].items);
        EXPECT_EQ((std::vector<std::string>{"t0", "t1", "t2"}), reader.Menus()[0].texts);
        EXPECT_EQ(frame.left, reader.Menus()[0].frame.left);
        EXPECT_EQ(frame.top, reader.Menus()[0].frame.top);
        EXPECT_EQ(2, SCOPE_GetActiveTrace(rig.scope));
        for (const ScopeNotification& n : rig.host.Notifications())
            EXPECT_FALSE(n.code == ACTIVE && n.trace.name == std::string("t2"));
    }
    SCOPE_ShowTrace(rig.scope, 2, FALSE);
    SCOPE_SetActiveTrace(rig.scope, 0, FALSE);
    const POINT p = DataPoint(rig, 0);
    MouseMoveTo(rig.scope, p.x, p.y);
    POINT pointer;
    GetCursorPos(&pointer);
    CMenuReader reader;
    EXPECT_TRUE(SCOPE_ChooseActiveTrace(rig.scope));
    ASSERT_TRUE(reader.WaitForMenus(1));
    EXPECT_EQ("2124!|2125", reader.Menus()[0].items);
    EXPECT_EQ(pointer.x, reader.Menus()[0].frame.left);
    EXPECT_EQ(pointer.y, reader.Menus()[0].frame.top);
}

// The "#" menu opens with the pointer over its first item. A move that reaches the menu before
// the keys do (under load, the system's late echo of the click's own move) highlights that item;
// the keys still count from the top. The move is sent with the click, so the menu takes it first.
TEST(ContextMenu, KeysCountFromTheTopAfterAMoveHighlightedAnItem)
{
    MenuRig rig;
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_OVERLAP);
    SCOPE_SetActiveTrace(rig.scope, 1, FALSE);
    HWND button = rig.Display()->GetChild(CScopeDisplay::ID_CHOOSE_TRACE);
    ASSERT_TRUE(IsWindowVisible(button));
    RECT frame;
    GetWindowRect(button, &frame);
    const int x = (frame.right - frame.left) / 2, y = (frame.bottom - frame.top) / 2;
    MouseMoveTo(button, x, y);
    CMenuReader reader({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    SendMouseAt(button, x, y, MOUSEEVENTF_LEFTDOWN);
    SendMouseAt(button, x, y, MOUSEEVENTF_LEFTUP);
    SendMouseAt(button, x + 1, y, 0);
    ASSERT_TRUE(reader.WaitForMenus(1));
    PumpMessages();
    EXPECT_EQ(2, SCOPE_GetActiveTrace(rig.scope));
}

// "Auto Scale" needs sequences to redraw and no autozero in effect (which a sweep display allows).
TEST(ContextMenu, AutoScaleNeedsDataWithoutAutozero)
{
    DataRig rig;
    ASSERT_TRUE(SCOPE_ChangeMode(rig.scope, SCOPE_MODE_SWEEP));
    const SCOPE_Timebase timebase = {0.1, 1000};
    ASSERT_TRUE(SCOPE_SetTimebases(rig.scope, &timebase, 1));
    ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), NULL, NULL, NULL, 4));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 500));
    ASSERT_NE(0u, rig.Display()->GetRedrawSampleCount());
    SetForegroundWindow(rig.host.Window());
    const RECT& pane = rig.Pane(0)->GetRect();
    const int x = rig.Display()->GetDataRect().left - 6, y = (pane.top + pane.bottom) / 2;
    CMenuReader reader;
    RightClickAt(rig.scope, x, y);
    ASSERT_TRUE(reader.WaitForMenus(1));
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_AUTOZERO);
    RightClickAt(rig.scope, x, y + 20);   // not where a second press makes a double click
    ASSERT_TRUE(reader.WaitForMenus(2));
    EXPECT_EQ("1129*|-|1324|1424~|2424|1624|1524|-|2024|2224|2324", reader.Menus()[0].items);
    EXPECT_EQ("1129*|-|1324|1424~|2424|1624|1524~|-|2024|2224|2324", reader.Menus()[1].items);
}
