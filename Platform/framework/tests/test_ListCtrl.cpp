// The list view wrapper on a real report-view list.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReportList {
    HWND parent = NULL;
    CListCtrl list;

    ReportList()
    {
        parent = ::CreateWindowExA(0, TestPanelClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200,
                                   NULL, NULL, NULL, NULL);
        HWND view = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 380,
                                      180, parent, reinterpret_cast<HMENU>(1015), NULL, NULL);
        list.Attach(view);
    }
    ~ReportList()
    {
        list.Detach();
        ::DestroyWindow(parent);
    }

    std::string Text(int item, int subItem) const
    {
        char buffer[64];
        list.GetItemText(item, subItem, buffer, sizeof buffer);
        return buffer;
    }
};

TEST(ListCtrl, RowsKeepTheirCellTextsAndData)
{
    ReportList r;
    ASSERT_NE(r.list.m_hWnd, (HWND)NULL);
    r.list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(r.list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(r.list.InsertColumn(0, "Serial"), 0);
    EXPECT_EQ(r.list.InsertColumn(1, "Firmware"), 1);
    EXPECT_EQ(r.list.InsertColumn(2, "Name"), 2);

    // Rows given with data and rows whose data is set afterwards read back alike; a row
    // inserted before another moves it down with its data.
    EXPECT_EQ(r.list.InsertItem(0, "5678", 5678), 0);
    EXPECT_EQ(r.list.InsertItem(0, "1234"), 0);
    EXPECT_TRUE(r.list.SetItemData(0, 1234));
    EXPECT_TRUE(r.list.SetItemText(0, 1, "S3.1.5"));
    EXPECT_TRUE(r.list.SetItemText(1, 2, "Scope"));
    EXPECT_EQ(r.list.GetItemCount(), 2);
    EXPECT_EQ(r.Text(0, 0), "1234");
    EXPECT_EQ(r.Text(0, 1), "S3.1.5");
    EXPECT_EQ(r.Text(1, 0), "5678");
    EXPECT_EQ(r.Text(1, 2), "Scope");
    EXPECT_EQ(r.list.GetItemData(0), 1234u);
    EXPECT_EQ(r.list.GetItemData(1), 5678u);

    // A cell text longer than the buffer is cut and terminated.
    char small[3];
    r.list.GetItemText(0, 0, small, sizeof small);
    EXPECT_STREQ(small, "12");

    EXPECT_TRUE(r.list.DeleteAllItems());
    EXPECT_EQ(r.list.GetItemCount(), 0);
}

TEST(ListCtrl, SelectionIsFoundFromTheStart)
{
    ReportList r;
    r.list.InsertColumn(0, "Serial");
    for (int i = 0; i < 3; ++i)
        r.list.InsertItem(i, "row", 100 + i);
    EXPECT_EQ(r.list.GetFirstSelectedItem(), -1);
    EXPECT_EQ(r.list.GetSelectedCount(), 0u);
    r.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(r.list.GetFirstSelectedItem(), 2);
    EXPECT_EQ(r.list.GetItemData(r.list.GetFirstSelectedItem()), 102u);

    // Sized to its header, a column is at least as wide as the header's text.
    EXPECT_TRUE(r.list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_GT(r.list.GetColumnWidth(0), 0);
}

}  // namespace
