/*
 * Builds real menus, windows and GDI objects and asks Windows what became of them, so that a
 * wrapper's own return value is not the sole evidence. Menus are filled through the wrapper and
 * inspected through its raw handle. Menus with a hidden window are driven by messages sent
 * straight to that window, and the outcome is seen in the parent or in the pixels of a memory
 * bitmap. The GDI holders are checked by keeping raw handles and testing them after the holder
 * lets go.
 */
#include "GdiHandles.h"
#include "PopupMenu.h"

#include "WindowTestSupport.h"
#include "window_ids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// NULL asks for the running executable, so the strings and icons must be linked into the test
// program. The window class is looked up under the same handle.
HINSTANCE Module()
{
    return GetModuleHandleA(NULL);
}

// Positions count from 0 and include separators. The buffer starts empty, so a failed lookup gives
// an empty text; a text over 255 characters is cut.
std::string ItemText(HMENU menu, UINT position)
{
    char text[256] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Searches the direct children of the parent by class name and gives NULL if there is none.
HWND HiddenWindowOf(HWND parent)
{
    return FindWindowExA(parent, NULL, "TesselCPopupMenuEx", NULL);
}

TEST(PopupMenu, ValidOnlyWithAMenuAndAnOwner)
{
    TestWindow owner(WS_POPUP, 0, 0, 100, 100);
    EXPECT_TRUE(CPopupMenu(owner, Module()).IsValid());
    EXPECT_FALSE(CPopupMenu(NULL, Module()).IsValid());
}

TEST(PopupMenu, ItemsFromTheStringTable)
{
    TestWindow owner(WS_POPUP, 0, 0, 100, 100);
    CPopupMenu menu(owner, Module());
    char expected[128];
    // The expected text comes from the same resource id, so rewording the string does not break
    // the test.
    ASSERT_GT(LoadStringA(Module(), IDS_WINDOW_MENU_OPEN, expected, sizeof expected), 0);

    ASSERT_TRUE(menu.AppendString(MF_STRING, 11, IDS_WINDOW_MENU_OPEN));
    ASSERT_TRUE(menu.AppendString(MF_STRING, 12, IDS_WINDOW_MENU_MISSING));
    ASSERT_TRUE(menu.AppendSeparator());
    // The test does not destroy this submenu: once attached, it goes when Windows destroys the
    // menu holding it.
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 21, "Channel 1");
    ASSERT_TRUE(menu.AppendPopup(sub, IDS_WINDOW_MENU_SUBMENU));
    ASSERT_TRUE(menu.Append(MF_STRING, 13, "Plain"));

    // Two string items, the separator, the popup and the plain item take positions 0 to 4, so the
    // popup is at 3.
    ASSERT_EQ(5, menu.GetItemCount());
    EXPECT_EQ(expected, ItemText(menu.GetHandle(), 0));
    EXPECT_EQ(12u, GetMenuItemID(menu.GetHandle(), 1)) << "a missing string still gives an item";
    EXPECT_EQ("", ItemText(menu.GetHandle(), 1));
    EXPECT_EQ("Channels", ItemText(menu.GetHandle(), 3));
    EXPECT_EQ(sub, GetSubMenu(menu.GetHandle(), 3));
    EXPECT_EQ("Plain", ItemText(menu.GetHandle(), 4));
}

TEST(PopupMenu, CheckAndDefaultItems)
{
    TestWindow owner(WS_POPUP, 0, 0, 100, 100);
    CPopupMenu menu(owner, Module());
    for (UINT id = 31; id <= 34; ++id)
        menu.Append(MF_STRING, id, "item");

    EXPECT_TRUE(menu.CheckItem(MF_CHECKED, 32));
    EXPECT_EQ((UINT)MF_CHECKED, GetMenuState(menu.GetHandle(), 32, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu.CheckItem(MF_CHECKED, 99)) << "an id that is not in the menu";

    // Checking 33 clears the marks on the rest of 31 to 34, so 32, checked above, must now read as
    // unchecked.
    EXPECT_TRUE(menu.CheckRadioItem(MF_BYCOMMAND, 31, 34, 33));
    EXPECT_EQ((UINT)MF_CHECKED, GetMenuState(menu.GetHandle(), 33, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(0u, GetMenuState(menu.GetHandle(), 32, MF_BYCOMMAND) & MF_CHECKED);

    EXPECT_TRUE(menu.SetDefaultItem(34));
    EXPECT_EQ(34u, GetMenuDefaultItem(menu.GetHandle(), FALSE, 0));
}

TEST(PopupMenuEx, OnlyOneAliveAtATime)
{
    TestWindow parent(WS_POPUP, 0, 0, 100, 100);
    auto first = std::make_unique<CPopupMenuEx>(parent, Module());
    ASSERT_TRUE(first->IsValid());
    {
        CPopupMenuEx second(parent, Module());
        EXPECT_FALSE(second.IsValid());
    }
    // The second one going must not take the class from under the first.
    WNDCLASSA info;
    EXPECT_TRUE(GetClassInfoA(Module(), "TesselCPopupMenuEx", &info));
    // A failed menu must not free the place either: the first is still alive, so a third is
    // refused as well.
    EXPECT_FALSE(CPopupMenuEx(parent, Module()).IsValid());
    first.reset();
    EXPECT_FALSE(GetClassInfoA(Module(), "TesselCPopupMenuEx", &info));
    EXPECT_TRUE(CPopupMenuEx(parent, Module()).IsValid());
}

TEST(PopupMenuEx, CommandsAndHelpGoOnToTheParent)
{
    struct Seen {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    } seen;
    TestWindow parent(WS_POPUP, 0, 0, 100, 100, NULL,
                      [&seen](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
                          if (message == WM_COMMAND || message == WM_HELP)
                              seen = {message, wParam, lParam};
                          return false;
                      });
    CPopupMenuEx menu(parent, Module());
    ASSERT_TRUE(menu.IsValid());
    HWND hidden = HiddenWindowOf(parent);
    ASSERT_NE(nullptr, hidden);
    EXPECT_FALSE(IsWindowVisible(hidden));

    // SendMessageA returns after the hidden window has handled the message, so seen is ready at
    // once. Distinct values in both words of wParam and in lParam would show a lost or swapped
    // part.
    SendMessageA(hidden, WM_COMMAND, MAKEWPARAM(0x1234, 7), 0x55);
    EXPECT_EQ((UINT)WM_COMMAND, seen.message);
    EXPECT_EQ(MAKEWPARAM(0x1234, 7), seen.wParam);
    EXPECT_EQ(0x55, seen.lParam);

    HELPINFO help = {sizeof help};
    // The 99 does not reach the parent: help arrives with wParam 0 and the same HELPINFO pointer.
    SendMessageA(hidden, WM_HELP, 99, (LPARAM)&help);
    EXPECT_EQ((UINT)WM_HELP, seen.message);
    EXPECT_EQ(0u, seen.wParam);
    EXPECT_EQ((LPARAM)&help, seen.lParam);
}

// A 32-bit memory bitmap to draw items on.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height)
    {
        HDC screen = GetDC(NULL);
        m_dc = CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        // The negative height makes row 0 the top one; 32 bits per pixel let colours be compared
        // exactly.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        void* bits = NULL;
        m_bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        ReleaseDC(NULL, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        RECT all = {0, 0, width, height};
        FillRect(m_dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    ~MemoryCanvas()
    {
        // The old bitmap goes back first, because a bitmap must not be deleted while it is
        // selected into a device context.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

TEST(IconPopupMenu, ItemsAreIconSizedAndDrawnWithIconAndCheckDot)
{
    TestWindow parent(WS_POPUP, 0, 0, 100, 100);
    CIconPopupMenu menu(parent, Module());
    ASSERT_TRUE(menu.IsValid());
    menu.SetIconSize(32);
    ASSERT_TRUE(menu.AppendIcon(MF_STRING, 41, IDI_WINDOW_BLUE));
    EXPECT_EQ((UINT)MF_OWNERDRAW,
              GetMenuState(menu.GetHandle(), 41, MF_BYCOMMAND) & MF_OWNERDRAW);
    HWND hidden = HiddenWindowOf(parent);

    // Width and height start at zero, so 32 has to come from the handler.
    MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 41};
    SendMessageA(hidden, WM_MEASUREITEM, 0, (LPARAM)&measure);
    EXPECT_EQ(32u, measure.itemWidth);
    EXPECT_EQ(32u, measure.itemHeight);

    MENUITEMINFOA item = {sizeof item, MIIM_DATA};
    // The item's own data is fetched so that the hand-made draw message carries what Windows would
    // pass.
    ASSERT_TRUE(GetMenuItemInfoA(menu.GetHandle(), 41, FALSE, &item));
    const COLORREF blue = RGB(0, 0, 255);
    struct {
        const char* name;
        UINT state;
        int background;
    } cases[] = {{"plain", 0, COLOR_MENU},
                 {"selected", ODS_SELECTED, COLOR_HIGHLIGHT},
                 {"checked", ODS_CHECKED, COLOR_MENU},
                 {"selected and checked", ODS_SELECTED | ODS_CHECKED, COLOR_HIGHLIGHT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(100, 32);
        DRAWITEMSTRUCT draw = {ODT_MENU, 0, 41, ODA_DRAWENTIRE, c.state,
                               (HWND)menu.GetHandle(), canvas.Dc(), {0, 0, 100, 32},
                               item.dwItemData};
        SendMessageA(hidden, WM_DRAWITEM, 0, (LPARAM)&draw);
        const COLORREF background = GetSysColor(c.background);
        EXPECT_EQ(background, canvas.At(1, 1));
        // With a width of 100 and an icon of 32, the icon starts at 100 - 32 = 68, so 67 is the
        // last background column.
        EXPECT_EQ(background, canvas.At(67, 31)) << "just left of the icon";
        EXPECT_EQ(blue, canvas.At(68, 0)) << "icon at the right edge";
        EXPECT_EQ(blue, canvas.At(99, 31));
        // The dot sits at the centre of the part left of the icon: (34, 16), radius 4.
        const COLORREF dot = (c.state & ODS_CHECKED) ? GetSysColor(COLOR_MENUTEXT) : background;
        EXPECT_EQ(dot, canvas.At(34, 16));
        // 31 is 3 pixels from the centre and inside the dot; row 22 below is 6 away and outside.
        EXPECT_EQ(dot, canvas.At(31, 16));
        EXPECT_EQ(background, canvas.At(34, 22)) << "outside the dot";
    }
}

TEST(GdiHandles, BrushHolderDeletesWhatItHolds)
{
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
    HBRUSH kept = CreateSolidBrush(RGB(7, 8, 9));
    {
        CBrushHandle holder;
        EXPECT_FALSE(holder.Set(NULL));
        ASSERT_TRUE(holder.Set(first));
        EXPECT_FALSE(holder.Set(NULL)) << "NULL is refused";
        EXPECT_EQ(first, holder.Get());
        ASSERT_TRUE(holder.Set(second));
        // GetObjectType gives 0 for a handle that no longer names an object.
        EXPECT_EQ(0u, GetObjectType(first)) << "the brush it held before is deleted";
        EXPECT_EQ((DWORD)OBJ_BRUSH, GetObjectType(second));

        CBrushHandle detached;
        detached.Set(kept);
        // Detaching hands the brush back to the caller, so it outlives the holder and is deleted
        // by hand below.
        EXPECT_EQ(kept, detached.Detach());
        EXPECT_EQ(nullptr, detached.Get());
    }
    EXPECT_EQ(0u, GetObjectType(second));
    EXPECT_EQ((DWORD)OBJ_BRUSH, GetObjectType(kept));
    DeleteObject(kept);

    CBrushHandle system;
    ASSERT_TRUE(system.SetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT), system.Get());
}

TEST(GdiHandles, RegionHolderMakesAnEllipseAndDeletesIt)
{
    HRGN region;
    {
        CRegionHandle holder;
        EXPECT_EQ(nullptr, holder.Get());
        ASSERT_TRUE(holder.CreateEllipse(0, 0, 40, 20));
        region = holder.Get();
        EXPECT_TRUE(PtInRegion(region, 20, 10));
        // From the centre (20, 10) the point is 19/20 of the half width and 9/10 of the half
        // height away: 0.90 + 0.81 exceeds 1.
        EXPECT_FALSE(PtInRegion(region, 1, 1)) << "corner outside the ellipse";
        ASSERT_TRUE(holder.CreateEllipse(0, 0, 10, 10));
        EXPECT_EQ(0u, GetObjectType(region)) << "the earlier region is deleted";
        region = holder.Get();
    }
    EXPECT_EQ(0u, GetObjectType(region));
}

}  // namespace
